/*
 * Runs response spectrum calculations and waveform fits for the pages, choosing for spectra
 * between a direct call and a cancellable worker with progress. Short records are computed at
 * once; a single longer record sends the whole job list to the worker. The fit goes to the worker
 * whatever its size. Results reach the document or the caller's output only after a run has
 * succeeded.
 */
#include "pages/waves_spectra/LongComputations.h"

#include "core/WaveSpectrum.h"
#include "document/KestruneDoc.h"
#include "shell/UiServices.h"
#include "shell/WorkerHandshake.h"

namespace torva {

namespace {

bool IsShort(const std::vector<WaveSpectrumJob>& jobs)
{
    // A record of exactly kDirectSpectrumSamples samples still counts as short.
    for (const WaveSpectrumJob& job : jobs)
        if (job.samples.size() > kDirectSpectrumSamples)
            return false;
    return true;
}

}  // namespace

std::optional<std::vector<WaveSpectrumResult>> RunWaveSpectraWithProgress(QWidget* owner,
                                                                          const std::vector<WaveSpectrumJob>& jobs)
{
    const WorkerRun<std::vector<WaveSpectrumResult>> run = RunCancellableWorker<std::vector<WaveSpectrumResult>>(
        owner, ProgressKind::AccSpec,
        [&jobs](const CancelFlag& cancel) { return ComputeWaveSpectra(jobs, &cancel); },
        [](const std::vector<WaveSpectrumResult>&) { return true; });
    // Cancelling gives the same nullopt as a failure but shows no message, so callers cannot tell
    // the two apart and need not report either.
    if (run.end == WorkEnd::Cancelled)
        return std::nullopt;
    if (!run.result) {
        MessageBox(QStringLiteral("加速度応答スペクトルの計算に失敗しました。"), MessageIcon::Warning);
        return std::nullopt;
    }
    return run.result;
}

bool EnsureWaveSpectrumShown(QWidget* owner, CKestruneDoc& doc, const std::u16string& name)
{
    const int index = doc.m_listWaves.IndexOf(name);
    // An index at or past the count means that the list has no waveform of this name.
    if (index >= doc.m_listWaves.GetCount())
        return false;
    if (doc.m_listWaves.IsSpectrumComputed(name))
        return true;
    const std::vector<WaveSpectrumJob> jobs{
        WaveSpectrumJob{index, name, doc.GetWaveTimeStep(name), doc.GetWaveSamples(name)}};
    if (IsShort(jobs)) {
        EnsureWaveSpectrum(doc, name);
        return true;
    }
    const std::optional<std::vector<WaveSpectrumResult>> results = RunWaveSpectraWithProgress(owner, jobs);
    // One job was sent, so anything but one stored spectrum counts as failure.
    return results && StoreWaveSpectra(doc, *results) == 1;
}

FitEnd RunFitWithProgress(QWidget* owner, const FitRequest& request, FitOutcome& outcome)
{
    WorkerRun<FitOutcome> run = RunCancellableWorker<FitOutcome>(
        owner, ProgressKind::Adjust, [&request](const CancelFlag& cancel) { return RunFit(request, &cancel); },
        FitSucceeded);
    if (run.end == WorkEnd::Cancelled)
        return FitEnd::Cancelled;
    // No message is shown here, unlike for the spectra; the caller reports the failure. `outcome`
    // keeps its previous content unless the fit converged.
    if (run.end != WorkEnd::Succeeded || !run.result)
        return FitEnd::Failed;
    outcome = std::move(*run.result);
    return FitEnd::Converged;
}

bool CalcWaveSpectrumShown(QWidget* owner, const std::vector<double>& samples, double timeStep,
                           std::vector<double>& periods, std::vector<double>& values)
{
    // Cleared first, so a cancelled or failed run leaves both empty. Neither may be the same
    // vector as `samples`, which would be emptied before use.
    periods.clear();
    values.clear();
    // The index and name stay blank because this result goes straight to the caller and is never
    // stored in the document.
    const std::vector<WaveSpectrumJob> jobs{WaveSpectrumJob{0, {}, timeStep, samples}};
    if (IsShort(jobs)) {
        CalcWaveSpectrum(samples, timeStep, periods, values);
        return true;
    }
    std::optional<std::vector<WaveSpectrumResult>> results = RunWaveSpectraWithProgress(owner, jobs);
    if (!results || results->size() != 1)
        return false;
    periods = std::move(results->front().periods);
    values = std::move(results->front().values);
    return true;
}

}  // namespace torva
