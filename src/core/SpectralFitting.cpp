/*
 * Fits a seed waveform to a target response spectrum by rescaling its Fourier components pass
 * after pass. The public entry points differ only in the spectrum function, the spectrum output
 * and the cancel flag they hand to one shared loop. In that loop the response spectrum of the
 * working waveform becomes a list of target/computed ratios, whose deviation from 1 decides
 * whether to stop. If not, the ratios multiply the transform, and the inverse transform gives the
 * next working waveform.
 */
#include "core/SpectralFitting.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

#include "core/FourierSpectrum.h"
#include "core/ResponseSpectrum.h"

void CSpectrumCurve::AppendFrequenciesFromPeriods(const std::vector<double>& periods)
{
    // Descending periods become ascending frequencies, which is the order the interpolation needs:
    // 2, 1 and 0.5 s give 0.5, 1 and 2 Hz.
    for (double t : periods)
        m_vecFrequencies.push_back(1.0 / t);
}

void CSpectrumCurve::AppendValues(const std::vector<double>& values)
{
    m_vecValues.insert(m_vecValues.end(), values.begin(), values.end());
}

double CalcSpectrumRatioRms(const CSpectrumCurve& curve, std::vector<double>& ratio_out,
                            const std::vector<double>& computed, double df)
{
    const std::vector<double>& f = curve.Frequencies();
    const std::vector<double>& v = curve.Values();
    // Frequencies and values are appended by separate calls, so their counts may differ; only the
    // leading points that have both are used.
    const std::size_t n = std::min(f.size(), v.size());
    const std::size_t points = computed.size();
    // Grid points skipped below keep the ratio 0, and that zero is what later deletes their
    // Fourier component.
    std::vector<double> ratio(points, 0.0);
    std::size_t count = 0;
    double sum = 0.0;
    if (n > 0) {
        // The target point used is the first one, in the target's own order, at or above c; a
        // binary search finds the same point only when the frequencies ascend.
        const auto begin = f.begin();
        const auto end = f.begin() + static_cast<std::ptrdiff_t>(n);
        const bool ascending = std::is_sorted(begin, end);
        for (std::size_t i = 0; i < points; ++i) {
            const double c = static_cast<double>(i + 1) * df;
            if (c < f[0] || c > f[n - 1])
                continue;
            double target;
            if (n == 1) {
                target = v[0]; // a single point counts only where the grid meets it
            } else {
                const auto at = ascending ? std::lower_bound(begin, end, c)
                                          : std::find_if(begin, end, [c](double fj) { return fj >= c; });
                std::size_t j = static_cast<std::size_t>(at - begin);
                // When c equals f[0] the search gives 0, which has no left neighbour, so the first
                // segment is used and yields v[0].
                if (j == 0)
                    j = 1;
                if (j >= n)
                    j = n - 1;
                // Linear in frequency between the two neighbours: with f = 1, 2 and v = 100, 300,
                // c = 1.5 gives 200 * 0.5 + 100 = 200. A computed value of 160 then makes the
                // ratio 1.25 and adds 0.0625 to the sum.
                target = (v[j] - v[j - 1]) / (f[j] - f[j - 1]) * (c - f[j - 1]) + v[j - 1];
            }
            ratio[i] = target / computed[i];
            sum += (1.0 - ratio[i]) * (1.0 - ratio[i]);
            ++count;
        }
    }
    ratio_out = std::move(ratio);
    // With no point counted this is 0/0, a NaN that the fitting loop recognises as a reason to
    // stop.
    return std::sqrt(sum / static_cast<double>(count));
}

double CalcTrapezoidArea(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = std::min(x.size(), y.size());
    double area = 0.0;
    // Written as k + 1 < n because n is unsigned and n - 1 would wrap around for empty input. The
    // absolute width keeps the area of descending periods positive.
    for (std::size_t k = 0; k + 1 < n; ++k)
        area += std::fabs(x[k + 1] - x[k]) * (y[k] + y[k + 1]) * 0.5;
    return area;
}

namespace {

// Fills the response values at f0 + i step; false when it stopped because the flag was raised.
using SpectrumFn = bool (*)(std::vector<double>&, const std::vector<double>&, double, double, double,
                            const torva::CancelFlag*);

// Gives the serial calculation the signature the loop expects. The cancel flag is ignored, so this
// variant runs to its end and reports success.
bool SerialSpectrum(std::vector<double>& values_out, const std::vector<double>& samples, double f0, double step,
                    double dt, const torva::CancelFlag*)
{
    torva::detail::CalcResponseSpectrumSerial(values_out, samples, f0, step, dt);
    return true;
}

// Each pass tests the waveform before scaling it, so the outcome of the last scaling is never
// tested: with iterations = 1 the seed is tested, scaled once if needed, and false is returned.
// The waveform reached so far goes to out on every path, including a cancelled one.
bool Adjust(SpectrumFn spectrum, int iterations, const std::vector<double>& seed,
            const std::vector<double>& target_periods, const std::vector<double>& target_values,
            std::vector<double>& out, double limit, double dt, std::vector<double>* spectrum_out = nullptr,
            const torva::CancelFlag* cancel = nullptr)
{
    CSpectrumCurve curve;
    curve.AppendFrequenciesFromPeriods(target_periods);
    curve.AppendValues(target_values);

    const std::size_t padded = FftPaddedLength(seed.size());
    std::vector<double> x(seed);
    x.resize(padded, 0.0);
    if (iterations <= 0) {
        out = std::move(x);
        return false;
    }

    // Grid spacing 1/(N*dt): 1024 points at 0.01 s give about 0.0977 Hz, and the 512 grid points
    // end at 50 Hz.
    const double df = (1.0 / static_cast<double>(padded)) / dt;
    const std::size_t half = padded / 2;
    bool converged = false;
    std::vector<double> computed;
    std::vector<double> ratio;
    std::vector<std::complex<double>> y;
    // One transform set-up serves every pass: it depends on the length only.
    std::unique_ptr<CFftWorkspace> workspace;
    for (int pass = 1; pass <= iterations; ++pass) {
        // A cancelled fit has no result: the passes end where the flag was seen.
        if (!spectrum(computed, x, df, df, dt, cancel))
            break;
        const double rms = CalcSpectrumRatioRms(curve, ratio, computed, df);
        // No grid frequency inside the target's range, or a zero response: no pass can succeed.
        if (!std::isfinite(rms))
            break;
        // Leaving before x is changed keeps computed the spectrum of exactly the waveform that is
        // returned.
        if (limit > rms) {
            converged = true;
            break;
        }
        if (!workspace)
            workspace = std::make_unique<CFftWorkspace>(padded);
        FftForward(*workspace, x);
        const std::vector<std::complex<double>>& spectrumX = workspace->m_buffer;
        // Bin 0 is never filled below, which is how the mean disappears.
        y.assign(padded, {0.0, 0.0});
        for (std::size_t k = 1; k <= half; ++k) {
            // The ratios start at the frequency df, not at 0, so bin k takes entry k - 1.
            const double r = ratio[k - 1];
            y[k] = {r * spectrumX[k].real(), r * spectrumX[k].imag()};
            // The upper bins must mirror the lower ones as conjugates for the inverse to be real:
            // with 8 points bin 3 pairs with bin 5, while bin 4 is its own mirror and is left
            // alone.
            if (k != half)
                y[padded - k] = std::conj(y[k]);
        }
        FftBackward(*workspace, y);
        for (std::size_t i = 0; i < padded; ++i)
            x[i] = y[i].real();
    }
    out = std::move(x);
    if (spectrum_out) {
        spectrum_out->clear();
        // Without convergence computed may describe the waveform before its last scaling, so it is
        // not handed out.
        if (converged)
            *spectrum_out = std::move(computed);
    }
    return converged;
}

} // namespace

bool AdjustWaveToSpectrum(int iterations, const std::vector<double>& seed, const std::vector<double>& target_periods,
                          const std::vector<double>& target_values, std::vector<double>& out, double limit, double dt)
{
    // The function is overloaded; the parameter type SpectrumFn selects the version that takes a
    // cancel flag.
    return Adjust(&CalcResponseSpectrumAtFrequencies, iterations, seed, target_periods, target_values, out, limit, dt);
}

bool AdjustWaveToSpectrum(int iterations, const std::vector<double>& seed, const std::vector<double>& target_periods,
                          const std::vector<double>& target_values, std::vector<double>& out, double limit, double dt,
                          std::vector<double>& spectrum_out)
{
    return Adjust(&CalcResponseSpectrumAtFrequencies, iterations, seed, target_periods, target_values, out, limit, dt,
                  &spectrum_out);
}

bool AdjustWaveToSpectrum(int iterations, const std::vector<double>& seed, const std::vector<double>& target_periods,
                          const std::vector<double>& target_values, std::vector<double>& out, double limit, double dt,
                          std::vector<double>& spectrum_out, const torva::CancelFlag* cancel)
{
    return Adjust(&CalcResponseSpectrumAtFrequencies, iterations, seed, target_periods, target_values, out, limit, dt,
                  &spectrum_out, cancel);
}

namespace torva::detail {

bool AdjustWaveToSpectrumSerial(int iterations, const std::vector<double>& seed,
                                const std::vector<double>& target_periods, const std::vector<double>& target_values,
                                std::vector<double>& out, double limit, double dt)
{
    return Adjust(&SerialSpectrum, iterations, seed, target_periods, target_values, out, limit, dt);
}

} // namespace torva::detail
