/*
 * Wraps FFTW's real transforms in a workspace that owns the plans and their arrays, and builds the
 * Fourier amplitude spectrum on top of it. The forward transform copies samples into the
 * workspace, runs the plan, scales the half spectrum and mirrors it into the full buffer; the
 * backward one takes a full spectrum and overwrites it with real values. Since only the forward
 * direction divides by the length, one after the other gives the samples back.
 */
#include "core/FourierSpectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

// The FFTW planner (plan creation and destruction) is not thread-safe; executing plans is.
std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::size_t FftPaddedLength(std::size_t n)
{
    if ((n & (n - 1)) == 0)
        return n; // 0, 1 and the powers of two
    std::size_t halvings = 0;
    while (n > 1) {
        n /= 2;
        ++halvings;
    }
    // For n = 1000 nine halvings lead to 1, so the result is 2^10 = 1024.
    return std::size_t{1} << (halvings + 1);
}

CFftWorkspace::CFftWorkspace(std::size_t length) : m_length(length)
{
    if (length == 0)
        return;
    // FFTW's basic interface takes the length as an int, so a larger one would be cut by the cast
    // below.
    if (length > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("CFftWorkspace: transform length too large");
    const std::size_t half = length / 2 + 1;
    m_real = static_cast<double*>(fftw_malloc(sizeof(double) * length));
    m_half = static_cast<std::complex<double>*>(fftw_malloc(sizeof(fftw_complex) * half));
    // A constructor that throws gets no destructor call, so each failure path must itself release
    // what was obtained.
    if (!m_real || !m_half) {
        fftw_free(m_real);
        fftw_free(m_half);
        throw std::bad_alloc();
    }
    const int n = static_cast<int>(length);
    auto* half_ = reinterpret_cast<fftw_complex*>(m_half);
    // Held to the end of the constructor, so the clean-up below destroys plans under the same lock
    // and must not take it again.
    std::lock_guard lock(PlannerMutex());
    // Both plans are tied to these two arrays, which must stay allocated and in place as long as
    // the plans are used.
    m_forward = fftw_plan_dft_r2c_1d(n, m_real, half_, FFTW_ESTIMATE);
    m_backward = fftw_plan_dft_c2r_1d(n, half_, m_real, FFTW_ESTIMATE);
    if (!m_forward || !m_backward) {
        if (m_forward)
            fftw_destroy_plan(static_cast<fftw_plan>(m_forward));
        if (m_backward)
            fftw_destroy_plan(static_cast<fftw_plan>(m_backward));
        fftw_free(m_real);
        fftw_free(m_half);
        throw std::runtime_error("CFftWorkspace: the transform could not be set up");
    }
}

CFftWorkspace::~CFftWorkspace()
{
    {
        std::lock_guard lock(PlannerMutex());
        if (m_forward)
            fftw_destroy_plan(static_cast<fftw_plan>(m_forward));
        if (m_backward)
            fftw_destroy_plan(static_cast<fftw_plan>(m_backward));
    }
    fftw_free(m_real);
    fftw_free(m_half);
}

void FftForward(CFftWorkspace& workspace, const std::vector<double>& samples)
{
    const std::size_t n = workspace.m_length;
    if (samples.size() != n)
        throw std::invalid_argument("FftForward: sample count differs from the transform length");
    workspace.m_buffer.assign(n, {0.0, 0.0});
    if (n == 0)
        return;
    std::copy(samples.begin(), samples.end(), workspace.m_real);
    fftw_execute(static_cast<fftw_plan>(workspace.m_forward));
    const double scale = 1.0 / static_cast<double>(n);
    for (std::size_t j = 0; j <= n / 2; ++j) {
        const std::complex<double> value(workspace.m_half[j].real() * scale, workspace.m_half[j].imag() * scale);
        workspace.m_buffer[j] = value;
        // FFTW returns only entries 0 to n/2; the rest are conjugates. For n = 8, j = 1, 2, 3 fill
        // 7, 6, 5. Entry 0 would mirror to index n, past the end, and entry 4 is its own partner.
        if (j != 0 && 2 * j != n)
            workspace.m_buffer[n - j] = std::conj(value);
    }
}

void FftBackward(CFftWorkspace& workspace, std::vector<std::complex<double>>& spectrum)
{
    const std::size_t n = workspace.m_length;
    if (spectrum.size() != n)
        throw std::invalid_argument("FftBackward: spectrum length differs from the transform length");
    if (n == 0)
        return;
    // The upper half of a conjugate-even spectrum is implied by the lower half.
    std::copy(spectrum.begin(), spectrum.begin() + static_cast<std::ptrdiff_t>(n / 2 + 1), workspace.m_half);
    // This plan overwrites m_half while it runs, but m_buffer from an earlier forward transform
    // stays intact.
    fftw_execute(static_cast<fftw_plan>(workspace.m_backward));
    for (std::size_t i = 0; i < n; ++i)
        spectrum[i] = {workspace.m_real[i], 0.0};
}

void CalcFourierSpectrum(const std::vector<double>& samples, std::vector<double>& periods_out,
                         std::vector<double>& amplitudes_out, double dt)
{
    const std::size_t padded = FftPaddedLength(samples.size());
    std::vector<double> x(samples);
    x.resize(padded, 0.0);
    std::vector<double> periods;
    std::vector<double> amplitudes;
    if (padded >= 2) {
        CFftWorkspace workspace(padded);
        FftForward(workspace, x);
        const double nd = static_cast<double>(padded);
        const double df = (1.0 / nd) / dt;
        periods.reserve(padded / 2);
        amplitudes.reserve(padded / 2);
        // k = 0 is left out because the mean has no finite period. With 8 samples at dt = 0.01, df
        // is 12.5 and the periods run 0.08, 0.04, 0.0267, 0.02.
        for (std::size_t k = 1; k <= padded / 2; ++k) {
            const double re = workspace.m_buffer[k].real();
            const double im = workspace.m_buffer[k].imag();
            // Twice the modulus times half the duration, which equals |X[k]| * N * dt.
            amplitudes.push_back(std::sqrt(4.0 * re * re + 4.0 * im * im) * (nd * dt * 0.5));
            periods.push_back(1.0 / (static_cast<double>(k) * df));
        }
    }
    // Handed over only at the end, so a transform that throws leaves the caller's lists as they
    // were.
    periods_out = std::move(periods);
    amplitudes_out = std::move(amplitudes);
}
