// Long computations stop when their cancel flag is raised and then hand over nothing; a flag that
// stays down changes no number.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "ElCentroFitRequest.h"
#include "core/Cancellation.h"
#include "core/ResponseFit.h"
#include "core/ResponseSpectrum.h"
#include "core/SpectralFitting.h"
#include "core/WaveSpectrum.h"
#include "core/WaveSpectrumJobs.h"
#include "support/CoreTestData.h"

namespace {

// Compares bit patterns rather than values, so 0.0 and -0.0 differ and a NaN equals the same NaN.
// The sizes are compared first, because memcmp reads a.size() doubles from both vectors.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

// The flag goes up before the first call, so the outcome does not depend on timing.
TEST(Cancellation, ARaisedFlagStopsEveryComputationWithoutResult)
{
    const torva::FitRequest r = coretest::ElCentroRequest();
    ASSERT_FALSE(r.seed.empty());
    torva::CancelFlag raised;
    raised.Request();

    // Filled beforehand, so that finding them empty afterwards proves the call cleared them and
    // did not merely leave them untouched.
    std::vector<double> values{1.0}, periods{1.0};
    const double df = 1.0 / (static_cast<double>(r.seed.size()) * r.timeStep);
    EXPECT_FALSE(CalcResponseSpectrumAtFrequencies(values, r.seed, df, df, r.timeStep, &raised));
    EXPECT_TRUE(values.empty());
    // The call above emptied values; without a fresh entry the next emptiness check would prove
    // nothing.
    values = {1.0};
    EXPECT_FALSE(CalcAccResponseSpectrum(r.seed, periods, values, r.timeStep, &raised));
    EXPECT_TRUE(periods.empty());
    EXPECT_TRUE(values.empty());

    std::vector<double> out, spectrum{1.0};
    EXPECT_FALSE(AdjustWaveToSpectrum(r.iterations, r.seed, r.targetPeriods, r.targetValues, out, r.limit, r.timeStep,
                                      spectrum, &raised));
    EXPECT_TRUE(spectrum.empty());

    const torva::FitOutcome fit = torva::RunFit(r, &raised);
    EXPECT_TRUE(fit.cancelled);
    EXPECT_FALSE(fit.converged);
    EXPECT_TRUE(fit.adjusted.empty());
    EXPECT_TRUE(fit.adjustedValues.empty());
    EXPECT_TRUE(fit.seedValues.empty());

    // Two jobs, so an empty result also shows that no partial list is handed over.
    const std::vector<torva::WaveSpectrumJob> jobs{{0, u"a", r.timeStep, r.seed}, {1, u"b", r.timeStep, r.seed}};
    EXPECT_TRUE(torva::ComputeWaveSpectra(jobs, &raised).empty());
}

TEST(Cancellation, AFlagThatStaysDownChangesNoNumber)
{
    const torva::FitRequest r = coretest::ElCentroRequest();
    torva::CancelFlag down;
    const torva::FitOutcome plain = torva::RunFit(r);
    const torva::FitOutcome flagged = torva::RunFit(r, &down);
    // Without convergence the comparisons below could pass on two equally unfinished fits.
    ASSERT_TRUE(flagged.converged);
    EXPECT_FALSE(flagged.cancelled);
    EXPECT_TRUE(SameBits(flagged.adjusted, plain.adjusted));
    EXPECT_TRUE(SameBits(flagged.adjustedValues, plain.adjustedValues));
    EXPECT_TRUE(SameBits(flagged.seedValues, plain.seedValues));

    std::vector<double> periods, values, flaggedPeriods, flaggedValues;
    // This call passes no flag and gives the reference for both the flagged call and the job
    // below.
    CalcAccResponseSpectrum(r.seed, periods, values, r.timeStep);
    EXPECT_TRUE(CalcAccResponseSpectrum(r.seed, flaggedPeriods, flaggedValues, r.timeStep, &down));
    EXPECT_TRUE(SameBits(flaggedValues, values));
    EXPECT_TRUE(SameBits(flaggedPeriods, periods));
    const std::vector<torva::WaveSpectrumJob> jobs{{3, u"a", r.timeStep, r.seed}};
    const std::vector<torva::WaveSpectrumResult> results = torva::ComputeWaveSpectra(jobs, &down);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(SameBits(results[0].values, values));
}

// A fit that would make ten thousand passes stops when the flag goes up while it runs.
TEST(Cancellation, AFitStopsWhenTheFlagIsRaisedWhileItRuns)
{
    torva::FitRequest r = coretest::ElCentroRequest();
    // The highest pass count together with a limit the fit cannot reach keeps it running until the
    // flag stops it.
    r.iterations = torva::kMaxFitIterations;
    r.limit = 1e-12;  // never reached
    torva::CancelFlag cancel;
    // RunFit occupies this thread, so the flag has to be raised from a second one, 50 ms after
    // that starts.
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel.Request();
    });
    const torva::FitOutcome fit = torva::RunFit(r, &cancel);
    // The thread refers to the local flag and must end before it does; destroying a std::thread
    // that is still joinable would terminate the program.
    raiser.join();
    EXPECT_TRUE(fit.cancelled);
    EXPECT_FALSE(fit.converged);
    EXPECT_TRUE(fit.adjusted.empty());
}
