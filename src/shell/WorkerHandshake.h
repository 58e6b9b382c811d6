#pragma once
// The one way a page runs long work: the page copies its inputs into the work function, the worker
// computes into its own result and never touches the document or a widget, a modal progress dialog
// without close box stays up until the worker reports completion (also a report that came before the
// dialog was shown, also when the work threw), the thread is joined, and only then the caller, on the
// user-interface thread, stores the result. A message the worker must show goes through the library's
// message hook, which carries it to the user-interface thread. The dialogs are those of
// shell/ProgressDialogs.h; the completion report exists before the dialog and is posted by a guard
// when the worker leaves, whether the work returned or threw.
#include <functional>
#include <optional>
#include <utility>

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

}  // namespace torva
