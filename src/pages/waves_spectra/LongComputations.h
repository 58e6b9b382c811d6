#pragma once
// The computations of the waveform pages whose cost grows with the record, run off the
// user-interface thread behind a progress dialog with its キャンセル button: response spectra
// (加速度応答スペクトルの計算中です。) and the fit (振幅調整の計算中です。). A cancel stores nothing
// and shows nothing; a failed spectrum shows "加速度応答スペクトルの計算に失敗しました。".
#include <optional>
#include <string>
#include <vector>

#include "core/ResponseFit.h"
#include "core/WaveSpectrumJobs.h"

class CKestruneDoc;
class QWidget;

namespace torva {

// Records up to this many samples are computed at once on the calling thread: their spectrum takes
// a few hundredths of a second. Longer ones go behind the progress dialog.
inline constexpr std::size_t kDirectSpectrumSamples = 16384;

// The spectra of the jobs behind the dialog; nothing after a cancel or a failure.
std::optional<std::vector<WaveSpectrumResult>> RunWaveSpectraWithProgress(QWidget* owner,
                                                                          const std::vector<WaveSpectrumJob>& jobs);

// Computes and stores the spectrum of the registered waveform when its spectrum-computed flag is
// clear (see EnsureWaveSpectrum), a long record behind the dialog. False when the spectrum is still
// missing afterwards (cancelled, failed, or no such waveform).
bool EnsureWaveSpectrumShown(QWidget* owner, CKestruneDoc& doc, const std::u16string& name);

// The spectrum of samples that are not stored in the document (for the result files), a long record
// behind the dialog. False after a cancel or a failure; the outputs are then empty.
bool CalcWaveSpectrumShown(QWidget* owner, const std::vector<double>& samples, double timeStep,
                           std::vector<double>& periods, std::vector<double>& values);

// How a fit behind the dialog ended.
enum class FitEnd {
    Converged,  // the outcome holds the result
    Failed,     // did not converge, or the work failed: the caller shows its failure message
    Cancelled,  // the engineer pressed キャンセル: nothing to store, nothing to show
};

// Runs the fit behind the adjustment dialog; the outcome is set when it converged. The pause before
// the dialog closes follows a converged fit only.
FitEnd RunFitWithProgress(QWidget* owner, const FitRequest& request, FitOutcome& outcome);

}  // namespace torva
