/*
 * Computes acceleration response spectra of 5 % damped oscillators driven by a sampled record,
 * taken as linear between samples. A record of n samples gives n/2 frequencies; per frequency, one
 * set of step coefficients carries displacement and velocity from sample to sample, and the
 * largest absolute acceleration is the spectrum value. The public functions use the first kernel
 * the processor supports and split the frequencies into blocks, run on the calling thread or the
 * pool. The serial function follows the same recurrence without kernels, pool or cancel flag.
 */
#include "core/ResponseSpectrum.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/detail/OscillatorCoefficients.h"
#include "core/detail/ThreadPool.h"

namespace torva::detail {

// Needs f and dt above 0: w2 and theta are divisors below, so a zero gives NaN or infinite
// coefficients.
OscillatorCoefficients ComputeOscillatorCoefficients(double f, double dt)
{
    const double pi = 4.0 * std::atan(1.0);
    const double w = 2.0 * pi * f;
    const double wd = w * std::sqrt(0.9975); // damped circular frequency, 1 - h^2 = 0.9975
    const double hw = 0.05 * w;
    const double q = std::exp(-hw * dt);
    const double w2 = std::pow(w, 2);
    const double theta = wd * dt;
    const double s = std::sin(theta);
    const double c = std::cos(theta);

    // Step integrals of the free response against a constant and a linear excitation.
    const double bq = -hw * s - c * wd;
    const double eq = s * wd - hw * c;
    // With u the time back from the end of the step, cq and rq integrate exp(-hw·u)·sin(wd·u) and
    // exp(-hw·u)·cos(wd·u) over 0..dt. The divisor is w2 because hw² + wd² = (0.0025 + 0.9975)·w².
    const double cq = (bq * q + wd) / w2;
    const double rq = (eq * q + hw) / w2;
    // The same two integrals with an extra factor u, found by parts from cq and rq.
    const double b2 = (hw * cq + q * dt * bq + rq * wd) / w2;
    const double d2 = (hw * rq + q * dt * eq - cq * wd) / w2;
    const double g1 = cq * dt - b2;

    OscillatorCoefficients k;
    k.a11 = (c + s * hw / wd) * q;
    k.a12 = s * q / wd;
    k.a21 = -w2 * q * s / wd;
    k.a22 = (c - s * hw / wd) * q;
    // p0 and v0 weight the sample at the end of the step, p1 and v1 the one at its start. For a
    // constant excitation the displacement weights add up to -cq / wd, since b2 cancels.
    k.p0 = -g1 / theta;
    k.p1 = -b2 / theta;
    k.v0 = (hw * g1 - (rq * dt - d2) * wd) / theta;
    k.v1 = (hw * b2 - d2 * wd) / theta;
    k.k1 = -2.0 * hw;
    k.w2 = w2;
    return k;
}

namespace {

// Frequency i of the sequence; computed afresh for every i so that no rounding accumulates.
double FrequencyAt(double f0, double step, std::size_t i)
{
    return f0 + static_cast<double>(i) * step;
}

// Fastest first: callers that take index 0 get the widest supported kernel. The generic one is
// always added, so the list is never empty.
std::vector<ResponseKernel> AvailableKernels()
{
    std::vector<ResponseKernel> kernels;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        kernels.push_back(ResponseKernelAvx512());
    if (__builtin_cpu_supports("avx"))
        kernels.push_back(ResponseKernelAvx());
#endif
    kernels.push_back(ResponseKernelGeneric());
    return kernels;
}

const std::vector<ResponseKernel>& Kernels()
{
    // Built once, on first use, so an index keeps meaning the same kernel for the whole run.
    static const std::vector<ResponseKernel> kernels = AvailableKernels();
    return kernels;
}

// Below this many oscillator steps the work stays on the calling thread.
constexpr std::size_t kParallelThreshold = 1u << 16;

// False (values_out emptied) when the flag was raised before every frequency was done.
bool RunKernel(const ResponseKernel& kernel, std::vector<double>& values_out, const std::vector<double>& samples,
               double f0, double step, double dt, const CancelFlag* cancel)
{
    const std::size_t n = samples.size();
    const std::size_t count = n / 2;
    if (count < 1) {
        values_out.clear();
        return !IsCancelled(cancel);
    }
    std::vector<double> result(count, 0.0); // samples may be values_out itself
    const double startVelocity = -samples[0] * dt;
    // Rounded up: 10 frequencies in blocks of 4 give 3 blocks, the last holding 2.
    const std::size_t blocks = (count + kernel.block - 1) / kernel.block;
    // A raised flag skips the blocks not yet started; one block is at most kMaxKernelBlock
    // frequencies over the record, a fraction of a second even at the sample limit.
    auto block = [&](std::size_t b) {
        if (IsCancelled(cancel))
            return;
        const std::size_t begin = b * kernel.block;
        const std::size_t size = std::min(kernel.block, count - begin);
        // A fixed array local to the call, so blocks running at once share no coefficients;
        // kernel.block must not exceed kMaxKernelBlock.
        OscillatorCoefficients coef[kMaxKernelBlock];
        for (std::size_t j = 0; j < size; ++j)
            coef[j] = ComputeOscillatorCoefficients(FrequencyAt(f0, step, begin + j), dt);
        // Writes only this block's own range of result, so no lock is needed.
        kernel.run(coef, size, samples.data(), n, startVelocity, result.data() + begin);
    };
    // With several blocks, 362 samples (181 · 362 = 65522 steps) still stay here, while 363
    // (65703) go to the pool.
    if (blocks == 1 || count * n < kParallelThreshold) {
        for (std::size_t b = 0; b < blocks; ++b)
            block(b);
    } else {
        ThreadPool::Instance().Run(blocks, block);
    }
    // Skipped blocks leave zeros that look like values, so a raised flag discards the whole
    // result, even if it came after the last block.
    if (IsCancelled(cancel)) {
        values_out.clear();
        return false;
    }
    values_out = std::move(result);
    return true;
}

} // namespace

void CalcResponseSpectrumSerial(std::vector<double>& values_out, const std::vector<double>& samples, double f0,
                                double step, double dt)
{
    const std::size_t n = samples.size();
    const std::size_t count = n / 2;
    if (count < 1) {
        values_out.clear();
        return;
    }
    std::vector<double> result(count, 0.0);
    const double* a = samples.data();
    for (std::size_t i = 0; i < count; ++i) {
        const OscillatorCoefficients k = ComputeOscillatorCoefficients(FrequencyAt(f0, step, i), dt);
        double x = 0.0;
        // The oscillator starts at rest position with the velocity the first sample gives it over
        // one step; the peak is taken from the second sample on.
        double v = -a[0] * dt;
        double peak = 0.0;
        for (std::size_t j = 1; j < n; ++j) {
            // xn and vn must both come from the old x and v, so neither is assigned before both
            // are known.
            const double xn = k.a11 * x + k.a12 * v + k.p0 * a[j] + k.p1 * a[j - 1];
            const double vn = k.a21 * x + k.a22 * v + k.v0 * a[j] + k.v1 * a[j - 1];
            x = xn;
            v = vn;
            // Relative acceleration plus ground acceleration equals -2·hw·v - w²·x, so the sample
            // itself is not added here.
            const double r = std::fabs(k.k1 * v - k.w2 * x);
            if (!(r <= peak)) // a NaN becomes the peak and stays it
                peak = r;
        }
        result[i] = peak;
    }
    values_out = std::move(result);
}

void CalcResponseSpectrumWithKernel(std::size_t kernel, std::vector<double>& values_out,
                                    const std::vector<double>& samples, double f0, double step, double dt)
{
    if (kernel >= Kernels().size())
        throw std::out_of_range("no such response kernel");
    // The returned flag can be ignored, as without a cancel flag the run always completes.
    RunKernel(Kernels()[kernel], values_out, samples, f0, step, dt, nullptr);
}

std::vector<const char*> ResponseKernelNames()
{
    std::vector<const char*> names;
    for (const ResponseKernel& k : Kernels())
        names.push_back(k.name);
    return names;
}

} // namespace torva::detail

void CalcResponseSpectrumAtFrequencies(std::vector<double>& values_out, const std::vector<double>& samples,
                                       double f0, double step, double dt)
{
    torva::detail::CalcResponseSpectrumWithKernel(0, values_out, samples, f0, step, dt);
}

bool CalcResponseSpectrumAtFrequencies(std::vector<double>& values_out, const std::vector<double>& samples,
                                       double f0, double step, double dt, const torva::CancelFlag* cancel)
{
    return torva::detail::RunKernel(torva::detail::Kernels()[0], values_out, samples, f0, step, dt, cancel);
}

void CalcAccResponseSpectrum(const std::vector<double>& samples, std::vector<double>& periods_out,
                             std::vector<double>& values_out, double dt)
{
    CalcAccResponseSpectrum(samples, periods_out, values_out, dt, nullptr);
}

bool CalcAccResponseSpectrum(const std::vector<double>& samples, std::vector<double>& periods_out,
                             std::vector<double>& values_out, double dt, const torva::CancelFlag* cancel)
{
    const std::size_t n = samples.size();
    // Frequencies are df, 2·df and so on. Four samples at 0.01 s give df = 25 Hz and two values,
    // at the periods 0.04 s and 0.02 s. With fewer than two samples both lists come out empty.
    const double df = (1.0 / static_cast<double>(n)) / dt;
    std::vector<double> values;
    if (!CalcResponseSpectrumAtFrequencies(values, samples, df, df, dt, cancel)) {
        // Both lists are emptied together, so a cancelled call leaves no periods without values.
        periods_out.clear();
        values_out.clear();
        return false;
    }
    std::vector<double> periods(values.size());
    for (std::size_t i = 0; i < periods.size(); ++i)
        periods[i] = 1.0 / (static_cast<double>(i + 1) * df);
    periods_out = std::move(periods);
    values_out = std::move(values);
    return true;
}
