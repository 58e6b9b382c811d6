#include "shell/WorkerHandshake.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "shell/AppSettings.h"
#include "shell/ProgressDialogs.h"

namespace torva {
namespace {

std::unique_ptr<CDlgNowCalc> MakeProgressDialog(QWidget* owner, ProgressKind kind)
{
    switch (kind) {
    case ProgressKind::AccSpec:
        return std::make_unique<CDlgNowCalcAccSpec>(owner);
    case ProgressKind::Fault:
        return std::make_unique<CDlgNowGetFault>(owner);
    case ProgressKind::Adjust:
        break;
    }
    return std::make_unique<CDlgNowCalc>(owner);
}

// Posts the completion report when the worker leaves, whether the work returned or threw.
class ReportOnExit {
public:
    explicit ReportOnExit(WorkReport& report) : m_report(report) {}
    ReportOnExit(const ReportOnExit&) = delete;
    ReportOnExit& operator=(const ReportOnExit&) = delete;
    ~ReportOnExit() { m_report.Post(1); }

private:
    WorkReport& m_report;
};

// The hand-shake itself: the work runs on its own thread and returns whether it succeeded; only
// success pauses before the report. With a flag the dialog offers キャンセル. Gives how it ended.
WorkEnd RunOnWorker(QWidget* owner, ProgressKind kind, const std::function<bool()>& work, CancelFlag* cancel)
{
    // The report exists before the dialog, so a report that comes first is never lost.
    WorkReport report;
    std::atomic<bool> threw{false};
    std::atomic<bool> succeeded{false};
    const int pauseMs = kind == ProgressKind::Fault ? 0 : SettingWorkerPauseMs();

    std::thread worker([&] {
        ReportOnExit guard(report);
        try {
            succeeded.store(work());
            if (succeeded.load() && pauseMs > 0 && !IsCancelled(cancel))
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        } catch (...) {
            threw.store(true);
        }
    });

    {
        const std::unique_ptr<CDlgNowCalc> dialog = MakeProgressDialog(owner, kind);
        dialog->SetReport(&report);
        if (cancel)
            dialog->OfferCancel(cancel);
        dialog->DoModal();
    }
    worker.join();
    if (threw.load())
        return WorkEnd::Threw;
    if (IsCancelled(cancel))
        return WorkEnd::Cancelled;
    return succeeded.load() ? WorkEnd::Succeeded : WorkEnd::Failed;
}

}  // namespace

bool RunWithProgress(QWidget* owner, ProgressKind kind, const std::function<void()>& work)
{
    return RunOnWorker(
               owner, kind,
               [&] {
                   work();
                   return true;
               },
               nullptr) != WorkEnd::Threw;
}

WorkEnd RunCancellableWithProgress(QWidget* owner, ProgressKind kind,
                                   const std::function<bool(const CancelFlag&)>& work)
{
    CancelFlag cancel;
    return RunOnWorker(owner, kind, [&] { return work(cancel); }, &cancel);
}

}  // namespace torva
