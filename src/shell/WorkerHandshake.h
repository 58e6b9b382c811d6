#pragma once
// The one way a page runs long work: the page copies its inputs into the work function, the worker
// computes into its own result and never touches the document or a widget, a modal progress dialog
// without close box stays up until the worker reports completion (also a report that came before the
// dialog was shown, also when the work threw), the thread is joined, and only then the caller, on the
// user-interface thread, stores the result. A message the worker must show goes through the library's
// message hook, which carries it to the user-interface thread. The dialogs are those of
// shell/ProgressDialogs.h; the completion report exists before the dialog and is posted by a guard
// when the worker leaves, whether the work returned or threw.
//
// Work whose cost grows with the record runs cancellable: the dialog offers キャンセル, which raises
// the flag the work polls; the caller then stores nothing, so the project stays as it was.
#include <functional>
#include <optional>
#include <utility>

#include "core/Cancellation.h"

class QWidget;

namespace torva {

// Which progress dialog stands while the worker runs.
enum class ProgressKind {
    Adjust,   // CDlgNowCalc: amplitude adjustment
    AccSpec,  // CDlgNowCalcAccSpec: spectra of the registered waveforms
    Fault,    // CDlgNowGetFault: fault retrieval
};

// Runs `work` on a worker thread behind the progress dialog of `kind`. Returns false when the work
// threw. The spectra and adjustment workers pause SettingWorkerPauseMs() after success before they
// report; the fault worker reports at once.
bool RunWithProgress(QWidget* owner, ProgressKind kind, const std::function<void()>& work);

// The same for work that computes a result: the result, or nothing when the work threw.
template <class Result>
std::optional<Result> RunWorkerWithProgress(QWidget* owner, ProgressKind kind, std::function<Result()> work)
{
    std::optional<Result> result;
    const bool ok = RunWithProgress(owner, kind, [&] { result.emplace(work()); });
    if (!ok)
        result.reset();
    return result;
}

// How cancellable work ended.
enum class WorkEnd {
    Succeeded,  // the work returned true
    Failed,     // the work returned false (no pause before the report)
    Cancelled,  // the engineer pressed キャンセル; whatever the work returned is to be dropped
    Threw,      // the work threw
};

// Runs `work` behind the progress dialog of `kind` with a キャンセル button that raises the flag
// given to the work. The work returns whether it succeeded; only success is followed by the pause
// (SettingWorkerPauseMs(), none for the fault dialog).
WorkEnd RunCancellableWithProgress(QWidget* owner, ProgressKind kind,
                                   const std::function<bool(const CancelFlag&)>& work);

// The same for work that computes a result; `succeeded` tells from the result whether the work
// succeeded. The result is set when the work returned and was not cancelled.
template <class Result>
struct WorkerRun {
    WorkEnd end = WorkEnd::Threw;
    std::optional<Result> result;
};

template <class Result>
WorkerRun<Result> RunCancellableWorker(QWidget* owner, ProgressKind kind,
                                       std::function<Result(const CancelFlag&)> work,
                                       std::function<bool(const Result&)> succeeded)
{
    WorkerRun<Result> run;
    run.end = RunCancellableWithProgress(owner, kind, [&](const CancelFlag& cancel) {
        run.result.emplace(work(cancel));
        return succeeded(*run.result);
    });
    if (run.end == WorkEnd::Cancelled || run.end == WorkEnd::Threw)
        run.result.reset();
    return run;
}

}  // namespace torva
