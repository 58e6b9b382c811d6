// The fit of the response-spectrum path: its checks and the result's spectrum taken from the
// fit's last pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "support/CoreTestData.h"
#include "ElCentroFitRequest.h"
#include "core/ResponseFit.h"
#include "core/ResponseSpectrum.h"
#include "core/SpectralFitting.h"

namespace {

}  // namespace

// Each case breaks a fresh copy of the El Centro request in one respect. The untouched request has
// to pass CanFit first, or a refusal further down could come from the shared data instead of the
// change.
TEST(ResponseFit, RefusesWhatCannotConvergeOrComesUnchecked)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough here, as lambdas that capture nothing convert to it.
        void (*change)(torva::FitRequest&);
    };
    const Case cases[] = {
        {"no iteration", [](torva::FitRequest& r) { r.iterations = 0; }},
        {"too many iterations", [](torva::FitRequest& r) { r.iterations = torva::kMaxFitIterations + 1; }},
        {"zero limit", [](torva::FitRequest& r) { r.limit = 0.0; }},
        {"nan limit", [](torva::FitRequest& r) { r.limit = std::numeric_limits<double>::quiet_NaN(); }},
        {"zero step", [](torva::FitRequest& r) { r.timeStep = 0.0; }},
        {"infinite step", [](torva::FitRequest& r) { r.timeStep = std::numeric_limits<double>::infinity(); }},
        {"no seed", [](torva::FitRequest& r) { r.seed.clear(); }},
        {"default target", [](torva::FitRequest& r) { r.targetPeriods = {0.0}; r.targetValues = {0.0}; }},
        {"outside the grid", [](torva::FitRequest& r) { r.targetPeriods = {0.01, 0.005}; r.targetValues = {1, 2}; }},
        {"uneven target", [](torva::FitRequest& r) { r.targetValues.pop_back(); }},
    };
    EXPECT_TRUE(torva::CanFit(coretest::ElCentroRequest()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        torva::FitRequest r = coretest::ElCentroRequest();
        c.change(r);
        EXPECT_FALSE(torva::CanFit(r));
        // RunFit is called whatever CanFit answered, so it has to report the refusal itself
        // through converged.
        EXPECT_FALSE(torva::RunFit(r).converged);
    }
    // The grid's longest period is N' dt (40.96 s here): a target beyond it alone cannot be met.
    torva::FitRequest beyond = coretest::ElCentroRequest();
    // Both periods lie above 40.96 s, so no grid period falls between them. With 30 s as the lower
    // end further down, 40.96 s falls inside the band and the request passes.
    beyond.targetPeriods = {100.0, 50.0};
    beyond.targetValues = {1.0, 1.0};
    EXPECT_FALSE(torva::CanFit(beyond));
    beyond.targetPeriods = {100.0, 30.0};
    EXPECT_TRUE(torva::CanFit(beyond));
}

TEST(ResponseFit, ResultSpectrumIsTheOneOfTheResultBitForBit)
{
    const torva::FitRequest r = coretest::ElCentroRequest();
    ASSERT_FALSE(r.seed.empty());
    const torva::FitOutcome out = torva::RunFit(r);
    ASSERT_TRUE(out.converged);
    ASSERT_EQ(out.adjusted.size(), 2048u);
    std::vector<double> periods, values;
    CalcAccResponseSpectrum(out.adjusted, periods, values, r.timeStep);
    // The size is asserted first because memcmp reads as many bytes as values holds. Comparing
    // bytes also tells 0.0 from -0.0, which == on doubles does not.
    ASSERT_EQ(out.adjustedValues.size(), values.size());
    EXPECT_EQ(0, std::memcmp(out.adjustedValues.data(), values.data(), values.size() * sizeof(double)));
    EXPECT_EQ(0, std::memcmp(out.adjustedPeriods.data(), periods.data(), periods.size() * sizeof(double)));
    // The seed's spectrum on its own grid, and the plain fit gives the same waveform.
    CalcAccResponseSpectrum(r.seed, periods, values, r.timeStep);
    EXPECT_EQ(out.seedValues, values);
    std::vector<double> plain;
    // Iterations and limit are the request's own, so the two routes can only differ through their
    // arithmetic.
    ASSERT_TRUE(AdjustWaveToSpectrum(r.iterations, r.seed, r.targetPeriods, r.targetValues, plain, r.limit, r.timeStep));
    EXPECT_EQ(plain, out.adjusted);
}

TEST(ResponseFit, BlankSeedSamplesCountAsZero)
{
    torva::FitRequest r = coretest::ElCentroRequest();
    torva::FitRequest blanked = r;
    // The two requests differ in sample 10 alone, 0.0 against infinity, so equal waveforms show
    // that the infinite sample entered the fit as zero.
    r.seed[10] = 0.0;
    blanked.seed[10] = std::numeric_limits<double>::infinity();
    const torva::FitOutcome a = torva::RunFit(r);
    const torva::FitOutcome b = torva::RunFit(blanked);
    ASSERT_TRUE(a.converged);
    EXPECT_EQ(a.adjusted, b.adjusted);
}
