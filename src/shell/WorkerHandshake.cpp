/*
 * Runs a work function on its own thread while a modal dialog occupies the caller, then joins the
 * thread and turns an exception from the work into a false return. Both threads use the report and
 * the failure flag, locals that the join keeps alive long enough.
 */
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

}  // namespace

bool RunWithProgress(QWidget* owner, ProgressKind kind, const std::function<void()>& work)
{
    // The report exists before the dialog, so a report that comes first is never lost.
    WorkReport report;
    std::atomic<bool> failed{false};
    // Read on the calling thread before the worker starts; zero for a fault makes the worker skip
    // the sleep.
    const int pauseMs = kind == ProgressKind::Fault ? 0 : SettingWorkerPauseMs();

    std::thread worker([&] {
        // Declared outside the try block, so the failure flag is already stored when the
        // destructor posts, on either way out.
        ReportOnExit guard(report);
        try {
            work();
            if (pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        } catch (...) {
            failed.store(true);
        }
    });

    {
        const std::unique_ptr<CDlgNowCalc> dialog = MakeProgressDialog(owner, kind);
        dialog->SetReport(&report);
        dialog->DoModal();
    }
    // The report is posted before the thread has fully ended, so the dialog closing does not
    // replace this join.
    worker.join();
    return !failed.load();
}

}  // namespace torva
