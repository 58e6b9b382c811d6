// Response spectrum and spectral fitting: the parallel vector kernels against the plain serial
// recurrence on the same input. Each fast case reports "speedup" (serial wall time / fast wall time)
// and "threads" (the threads that share one call).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "core/ResponseSpectrum.h"
#include "core/SpectralFitting.h"

namespace {

// The sample step in seconds that both spectrum kernels and both fits receive.
constexpr double kDt = 0.01;

// The engine starts from the same seed at each call, so two cases of equal length get identical
// samples and their times can be compared. The values lie in [-200, 200).
std::vector<double> Wave(std::size_t n)
{
    std::mt19937_64 engine(42);
    std::uniform_real_distribution<double> dist(-200.0, 200.0);
    std::vector<double> samples(n);
    for (double& s : samples)
        s = dist(engine);
    return samples;
}

// A smooth design-like target from 5 s down to 0.04 s.
void Target(std::vector<double>& periods, std::vector<double>& values)
{
    // Appends, so both vectors must arrive empty. The periods fall by 5 % a step, 5.0, 4.75, 4.51
    // and so on, and the two branches meet at 0.5 s, where 400 / 0.5 = 800.
    for (double t = 5.0; t >= 0.04; t *= 0.95) {
        periods.push_back(t);
        values.push_back(t < 0.5 ? 800.0 : 400.0 / t);
    }
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Wall time of one serial run per case, filled by the serial benchmarks (or measured on demand).
std::map<std::string, double>& SerialSeconds()
{
    // Lives for the whole run, so a time stored by one benchmark is still there when a later one
    // looks it up.
    static std::map<std::string, double> seconds;
    return seconds;
}

// On a miss the serial work runs once and its time is stored. A fast case therefore has a speedup
// even when a filter leaves its serial partner out.
template <class F>
double SerialTime(const std::string& key, F run)
{
    auto& cache = SerialSeconds();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return cache[key] = Seconds(std::chrono::steady_clock::now() - t0);
}

void SpectrumSerial(benchmark::State& state)
{
    const std::vector<double> x = Wave(static_cast<std::size_t>(state.range(0)));
    // The inverse of the record length: 1024 samples last 10.24 s, which gives about 0.0977.
    const double df = (1.0 / static_cast<double>(x.size())) / kDt;
    std::vector<double> values;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        torva::detail::CalcResponseSpectrumSerial(values, x, df, df, kDt);
        benchmark::DoNotOptimize(values.data());
    }
    // The mean time of one iteration. The key, such as "spectrum1024", must be spelled as in
    // SpectrumFast, or the stored time is not found. A repeated call of this function overwrites
    // the entry.
    SerialSeconds()["spectrum" + std::to_string(x.size())] =
        Seconds(std::chrono::steady_clock::now() - t0) / static_cast<double>(state.iterations());
}

void SpectrumFast(benchmark::State& state)
{
    const std::vector<double> x = Wave(static_cast<std::size_t>(state.range(0)));
    const double df = (1.0 / static_cast<double>(x.size())) / kDt;
    std::vector<double> values;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CalcResponseSpectrumAtFrequencies(values, x, df, df, kDt);
        benchmark::DoNotOptimize(values.data());
    }
    const double fast = Seconds(std::chrono::steady_clock::now() - t0) / static_cast<double>(state.iterations());
    // The fast time is already fixed here, so a serial run on a cache miss cannot disturb it and
    // may reuse the output vector.
    const double serial = SerialTime("spectrum" + std::to_string(x.size()), [&] {
        torva::detail::CalcResponseSpectrumSerial(values, x, df, df, kDt);
    });
    state.counters["speedup"] = serial / fast;
    // The hardware thread count of the machine; the standard lets it be 0 when it is unknown.
    state.counters["threads"] = static_cast<double>(std::thread::hardware_concurrency());
    state.SetLabel(torva::detail::ResponseKernelNames().front());
}

constexpr int kPasses = 100;

// limit 0 is never reached, so every fit makes all its passes.
void FitSerial(benchmark::State& state)
{
    const std::vector<double> seed = Wave(static_cast<std::size_t>(state.range(0)));
    std::vector<double> periods, values, out;
    Target(periods, values);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(torva::detail::AdjustWaveToSpectrumSerial(kPasses, seed, periods, values, out, 0.0, kDt));
    SerialSeconds()["fit" + std::to_string(seed.size())] =
        Seconds(std::chrono::steady_clock::now() - t0) / static_cast<double>(state.iterations());
}

void FitFast(benchmark::State& state)
{
    const std::vector<double> seed = Wave(static_cast<std::size_t>(state.range(0)));
    std::vector<double> periods, values, out;
    Target(periods, values);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(AdjustWaveToSpectrum(kPasses, seed, periods, values, out, 0.0, kDt));
    const double fast = Seconds(std::chrono::steady_clock::now() - t0) / static_cast<double>(state.iterations());
    // Uses the same seed, target and pass count as the timed loop, so the quotient compares equal
    // work.
    const double serial = SerialTime("fit" + std::to_string(seed.size()), [&] {
        torva::detail::AdjustWaveToSpectrumSerial(kPasses, seed, periods, values, out, 0.0, kDt);
    });
    state.counters["speedup"] = serial / fast;
    state.counters["threads"] = static_cast<double>(std::thread::hardware_concurrency());
}

constexpr std::size_t kSampleLimit = std::size_t{1} << 20;

// One pass of the fit at the sample limit (2^20 samples): the response spectrum of the whole record
// on its Fourier grid and the two transforms of the correction. A fit of n passes takes n times this.
void FitPassAtSampleLimit(benchmark::State& state)
{
    const std::vector<double> seed = Wave(kSampleLimit);
    std::vector<double> periods, values, out;
    Target(periods, values);
    for (auto _ : state)
        benchmark::DoNotOptimize(AdjustWaveToSpectrum(1, seed, periods, values, out, 0.0, kDt));
    state.counters["threads"] = static_cast<double>(std::thread::hardware_concurrency());
    state.SetLabel(torva::detail::ResponseKernelNames().front());
}

// How long a fit at the sample limit takes to stop once its cancel flag is raised (the flag is
// raised one second into the first pass); "stop_ms" is the time from the raise to the return.
void FitCancelAtSampleLimit(benchmark::State& state)
{
    const std::vector<double> seed = Wave(kSampleLimit);
    std::vector<double> periods, values;
    Target(periods, values);
    double stopSeconds = 0.0;
    for (auto _ : state) {
        torva::CancelFlag cancel;
        std::chrono::steady_clock::time_point returned;
        std::thread fit([&] {
            std::vector<double> out, spectrum;
            benchmark::DoNotOptimize(
                AdjustWaveToSpectrum(kPasses, seed, periods, values, out, 0.0, kDt, spectrum, &cancel));
            returned = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto raised = std::chrono::steady_clock::now();
        cancel.Request();
        fit.join();
        stopSeconds = std::max(stopSeconds, Seconds(returned - raised));
    }
    state.counters["stop_ms"] = stopSeconds * 1000.0;
}

} // namespace

BENCHMARK(SpectrumSerial)->Arg(1024)->Arg(8192)->Arg(16384)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpectrumFast)->Arg(1024)->Arg(8192)->Arg(16384)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FitSerial)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(FitFast)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FitPassAtSampleLimit)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(FitCancelAtSampleLimit)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
