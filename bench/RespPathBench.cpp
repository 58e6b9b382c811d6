// The computation of the response path's result page against the fit alone, for a 60 s record at
// 0.01 s and at 0.005 s. The page's computation is the fit, the response spectra of the result and
// of the seed, and the Fourier spectra of both; "ratio" is its time over the fit's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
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

std::map<double, double>& FitSeconds()
{
    static std::map<double, double> seconds;
    return seconds;
}

double Elapsed(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FitAlone(benchmark::State& state)
{
    const double dt = 1.0 / static_cast<double>(state.range(0));
    const torva::FitRequest r = Request(dt);
    bool converged = false;
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<double> out;
        converged = AdjustWaveToSpectrum(r.iterations, r.seed, r.targetPeriods, r.targetValues, out, r.limit, dt);
        benchmark::DoNotOptimize(out.data());
        total += Elapsed(start);
    }
    FitSeconds()[dt] = total / static_cast<double>(state.iterations());
    state.counters["converged"] = converged ? 1 : 0;
}

void BM_PageComputation(benchmark::State& state)
{
    const double dt = 1.0 / static_cast<double>(state.range(0));
    const torva::FitRequest r = Request(dt);
    bool converged = false;
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const torva::FitOutcome outcome = torva::RunFit(r);
        std::vector<double> periods, amplitudes;
        CalcFourierSpectrum(outcome.adjusted, periods, amplitudes, dt);
        CalcFourierSpectrum(r.seed, periods, amplitudes, dt);
        benchmark::DoNotOptimize(amplitudes.data());
        converged = outcome.converged;
        total += Elapsed(start);
    }
    state.counters["converged"] = converged ? 1 : 0;
    if (const auto fit = FitSeconds().find(dt); fit != FitSeconds().end())
        state.counters["ratio"] = total / static_cast<double>(state.iterations()) / fit->second;
}

// Steps of 0.01 s and 0.005 s (the argument is 1 / dt).
BENCHMARK(BM_FitAlone)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PageComputation)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
