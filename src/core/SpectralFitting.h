#pragma once
// Amplitude adjustment of a seed waveform so that its 5 %-damped acceleration response spectrum
// follows a target spectrum, and the area under a spectrum.
#include <vector>

#include "core/Cancellation.h"

// A target spectrum in the frequency domain: frequencies (Hz) and values (gal).
class CSpectrumCurve {
public:
    // Appends 1/T for every period T, in the given order.
    void AppendFrequenciesFromPeriods(const std::vector<double>& periods);
    // Appends the values in the given order.
    void AppendValues(const std::vector<double>& values);

    const std::vector<double>& Frequencies() const { return m_vecFrequencies; }
    const std::vector<double>& Values() const { return m_vecValues; }

private:
    std::vector<double> m_vecFrequencies;
    std::vector<double> m_vecValues;
};

// Fits the seed (gal, time step dt) to the target spectrum (periods descending, values in gal).
// Each pass computes the response spectrum of the working waveform on its Fourier grid; when
// limit > the rms deviation of target/computed from 1 the fit has converged and ends; otherwise every
// Fourier component inside the target's range is scaled by its ratio, the others and the mean are
// removed. out always receives the working waveform (the seed padded to a power of two).
// Returns true on convergence; false when the passes ran out, when iterations <= 0, and at once
// when no grid frequency lies inside the target's range or a ratio would divide by a zero response.
bool AdjustWaveToSpectrum(int iterations, const std::vector<double>& seed, const std::vector<double>& target_periods,
                          const std::vector<double>& target_values, std::vector<double>& out, double limit, double dt);

// As AdjustWaveToSpectrum; on convergence spectrum_out also receives the response spectrum of out
// at the periods N'*dt/(i+1), the one the last pass computed (CalcAccResponseSpectrum of out gives
// the same values bit for bit), so that it need not be computed again. Emptied on failure.
bool AdjustWaveToSpectrum(int iterations, const std::vector<double>& seed, const std::vector<double>& target_periods,
                          const std::vector<double>& target_values, std::vector<double>& out, double limit, double dt,
                          std::vector<double>& spectrum_out);

// As the one above; once `cancel` is raised the fit stops within one block of frequencies of the
// response spectrum in progress (a fraction of a second at the sample limit) and gives false, with
// spectrum_out empty.
bool AdjustWaveToSpectrum(int iterations, const std::vector<double>& seed, const std::vector<double>& target_periods,
                          const std::vector<double>& target_values, std::vector<double>& out, double limit, double dt,
                          std::vector<double>& spectrum_out, const torva::CancelFlag* cancel);

// Replaces ratio_out with computed.size() ratios: target/computed at the frequency (i+1)*df, 0 outside
// the target's frequency range. Returns the root-mean-square deviation of the ratios inside the range
// from 1: NaN when no grid frequency lies inside it, infinite or NaN when a ratio divides by zero.
double CalcSpectrumRatioRms(const CSpectrumCurve& curve, std::vector<double>& ratio_out,
                            const std::vector<double>& computed, double df);

// Area under the polyline through (x[k], y[k]) with |x[k+1] - x[k]| as the width of each strip;
// 0 for fewer than two points.
double CalcTrapezoidArea(const std::vector<double>& x, const std::vector<double>& y);

namespace torva::detail {

// AdjustWaveToSpectrum with the plain serial response spectrum; the same result bit for bit.
bool AdjustWaveToSpectrumSerial(int iterations, const std::vector<double>& seed,
                                const std::vector<double>& target_periods, const std::vector<double>& target_values,
                                std::vector<double>& out, double limit, double dt);

} // namespace torva::detail
