// The computation of the response path's result page against the fit alone, for a 60 s record at
// 0.01 s and at 0.005 s. The page's computation is the fit, the response spectra of the result and
// of the seed, and the Fourier spectra of both; "ratio" is its wall time over the fit's, both
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "core/FourierSpectrum.h"
#include "core/ResponseFit.h"
#include "core/SpectralFitting.h"

namespace {

constexpr double kSeconds = 60.0;

// A record-like seed: smoothed noise under a build-up and decay envelope.
std::vector<double> Seed(double dt)
{
    const std::size_t n = static_cast<std::size_t>(std::lround(kSeconds / dt));
    std::mt19937_64 engine(7);
    std::normal_distribution<double> noise(0.0, 100.0);
    std::vector<double> samples(n);
    double smooth = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        smooth = 0.7 * smooth + 0.3 * noise(engine);
        const double envelope = t < 5.0 ? t / 5.0 : std::exp(-(t - 5.0) / 15.0);
        samples[i] = smooth * envelope;
    }
    return samples;
}

// A smooth design-like target from 5 s down to 0.04 s.
void Target(std::vector<double>& periods, std::vector<double>& values)
{
    for (double t = 5.0; t >= 0.04; t *= 0.95) {
        periods.push_back(t);
        values.push_back(t < 0.5 ? 800.0 : 400.0 / t);
    }
}

torva::FitRequest Request(double dt)
{
    torva::FitRequest r;
    r.seed = Seed(dt);
    r.timeStep = dt;
    Target(r.targetPeriods, r.targetValues);
    r.iterations = 100;
    r.limit = 0.05;
    r.seedSpectrumNeeded = true;
    return r;
}

double Elapsed(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fit alone.
bool Fit(const torva::FitRequest& r)
{
    std::vector<double> out;
    const bool converged = AdjustWaveToSpectrum(r.iterations, r.seed, r.targetPeriods, r.targetValues, out, r.limit,
                                                r.timeStep);
    benchmark::DoNotOptimize(out.data());
    return converged;
}

// The page's whole computation: the fit with the result's spectrum, the seed's spectrum, and the
// Fourier spectra of the result and of the seed.
bool PageComputation(const torva::FitRequest& r)
{
    const torva::FitOutcome outcome = torva::RunFit(r);
    std::vector<double> periods, amplitudes;
    CalcFourierSpectrum(outcome.adjusted, periods, amplitudes, r.timeStep);
    CalcFourierSpectrum(r.seed, periods, amplitudes, r.timeStep);
    benchmark::DoNotOptimize(amplitudes.data());
    return outcome.converged;
}

// Each iteration runs the fit alone and then the page's computation, so that both meet the same
// load of the machine; the reported time is the page's, "fit_ms" the fit's, "ratio" page / fit.
void BM_PageAgainstFit(benchmark::State& state)
{
    const double dt = 1.0 / static_cast<double>(state.range(0));
    const torva::FitRequest r = Request(dt);
    bool converged = true;
    double fitSeconds = 0.0, pageSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto fitStart = std::chrono::steady_clock::now();
        converged = Fit(r) && converged;
        fitSeconds += Elapsed(fitStart);
        state.ResumeTiming();
        const auto pageStart = std::chrono::steady_clock::now();
        converged = PageComputation(r) && converged;
        pageSeconds += Elapsed(pageStart);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["converged"] = converged ? 1 : 0;
    state.counters["fit_ms"] = 1000.0 * fitSeconds / n;
    state.counters["page_ms"] = 1000.0 * pageSeconds / n;
    state.counters["ratio"] = pageSeconds / fitSeconds;
}

// Steps of 0.01 s and 0.005 s (the argument is 1 / dt).
BENCHMARK(BM_PageAgainstFit)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
