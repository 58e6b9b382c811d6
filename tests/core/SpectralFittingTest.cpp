/*
 * Checks the fitting of a seed waveform to a target response spectrum, starting from the helpers
 * and ending with whole fits. A target goes in as periods and values, becomes a curve over
 * frequency, and is divided by the response computed on an even frequency grid. That division
 * yields one ratio per grid point and an rms deviation from 1, which decides whether a fit stops
 * or corrects the waveform again. The fitting tests therefore rebuild the same padding, grid step
 * and rms as the fit itself, and mostly compare results bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

#include "support/CoreTestData.h"
#include "core/FourierSpectrum.h"
#include "core/ResponseSpectrum.h"
#include "core/SpectralFitting.h"

namespace {

// Stricter than == on the elements: 0.0 and -0.0 differ, while a NaN equals a NaN of the same
// bits. The sizes are compared first so that memcmp never reads past the shorter vector.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Gives what a fit returns when it makes no correction: the seed with zeros added at the end up to
// the FFT length, for example 1500 samples to 2048.
std::vector<double> Padded(std::vector<double> x)
{
    x.resize(FftPaddedLength(x.size()), 0.0);
    return x;
}

TEST(TrapezoidArea, AreaUnderThePolyline)
{
    struct Case {
        std::vector<double> x, y;
        double area;
    };
    // The first case is 1.0 * 150 between 2.0 and 1.0 plus 0.5 * 250 between 1.0 and 0.5, which is
    // 150 + 125 = 275. One point or none spans no segment, so the area is 0.
    const Case cases[] = {
        {{2.0, 1.0, 0.5}, {100.0, 200.0, 300.0}, 275.0},
        {{0.5, 1.0, 2.0}, {300.0, 200.0, 100.0}, 275.0}, // the order of the periods does not matter
        {{1.0}, {100.0}, 0.0},
        {{}, {}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CalcTrapezoidArea(c.x, c.y), c.area);
}

TEST(SpectrumCurve, FrequenciesFromPeriodsInTheGivenOrder)
{
    CSpectrumCurve curve;
    curve.AppendFrequenciesFromPeriods({2.0, 0.5, 0.1});
    curve.AppendValues({10.0, 20.0, 30.0});
    // A second call adds to the values already there. Four values beside three frequencies are
    // accepted, so the curve does not tie the two lengths together.
    curve.AppendValues({40.0});
    EXPECT_EQ(curve.Frequencies(), (std::vector<double>{0.5, 2.0, 10.0}));
    EXPECT_EQ(curve.Values(), (std::vector<double>{10.0, 20.0, 30.0, 40.0}));
}

CSpectrumCurve Curve(const std::vector<double>& periods, const std::vector<double>& values)
{
    CSpectrumCurve curve;
    curve.AppendFrequenciesFromPeriods(periods);
    curve.AppendValues(values);
    return curve;
}

TEST(SpectrumRatioRms, InterpolatesInsideTheTargetRangeOnly)
{
    // Grid frequencies 1..8 Hz; target 100 gal at 2 Hz rising to 400 gal at 5 Hz.
    const std::vector<double> computed(8, 100.0);
    std::vector<double> ratio;
    // Element i of the computed response belongs to (i + 1) * df, here 1 Hz for i = 0. The target
    // rises by 100 gal per Hz, so 3 Hz gives 200 / 100 = 2.
    const double rms = CalcSpectrumRatioRms(Curve({0.5, 0.2}, {100.0, 400.0}), ratio, computed, 1.0);
    EXPECT_EQ(ratio, (std::vector<double>{0.0, 1.0, 2.0, 3.0, 4.0, 0.0, 0.0, 0.0}));
    // The rms is taken over ratio - 1, and its divisor is the four points inside 2 .. 5 Hz, not
    // all eight. The zeros outside are markers and do not count as deviations.
    EXPECT_DOUBLE_EQ(rms, std::sqrt((0.0 + 1.0 + 4.0 + 9.0) / 4.0));

    // A single target point counts only where a grid frequency meets it, with its own value.
    const double single = CalcSpectrumRatioRms(Curve({1.0 / 3.0}, {50.0}), ratio, computed, 1.0);
    EXPECT_EQ(ratio, (std::vector<double>{0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_DOUBLE_EQ(single, 0.5);
}

TEST(SpectrumRatioRms, AnUnorderedTargetInterpolatesFromItsFirstPointAtOrAboveTheFrequency)
{
    // A typed target whose periods do not descend throughout: frequencies 1, 4, 2, 8 Hz. Between
    // 1 and 4 Hz the segment 1 -> 4 Hz is used (the first point at or above is 4 Hz), above 4 Hz
    // the segment 2 -> 8 Hz.
    const std::vector<double> computed(8, 100.0);
    std::vector<double> ratio;
    // At 2 Hz the segment from 1 to 4 Hz gives 100 + 600 / 3 = 300, although the target itself
    // holds 200 there. At 5 Hz the segment from 2 to 8 Hz gives 200 + 3 * 100 = 500.
    CalcSpectrumRatioRms(Curve({1.0, 0.25, 0.5, 0.125}, {100.0, 700.0, 200.0, 800.0}), ratio, computed, 1.0);
    EXPECT_EQ(ratio, (std::vector<double>{1.0, 3.0, 5.0, 7.0, 5.0, 6.0, 7.0, 8.0}));
}

TEST(SpectrumRatioRms, TargetPointsOnTheGridGiveTheTargetExactly)
{
    const double df = 0.25;
    std::vector<double> computed = {3.0, 7.0, 11.0, 13.0, 17.0, 19.0};
    std::vector<double> periods, values;
    for (int i = 0; i < 6; ++i) {
        periods.push_back(1.0 / ((i + 1) * df));
        values.push_back(100.0 + 37.0 * i * i);
    }
    std::vector<double> ratio;
    CalcSpectrumRatioRms(Curve(periods, values), ratio, computed, df);
    // Multiplying by the computed response undoes the division. That can cost a last bit, hence
    // the comparison within a few units in the last place.
    for (std::size_t i = 0; i < computed.size(); ++i)
        EXPECT_DOUBLE_EQ(ratio[i] * computed[i], values[i]) << i;
}

TEST(SpectrumRatioRms, UndefinedDeviationIsNotFinite)
{
    // The range runs from the first target frequency to the last. With 5 Hz first and 2 Hz last no
    // frequency lies between them, so the mean is taken over no points and becomes NaN.
    std::vector<double> ratio;
    // Periods ascending: the frequencies descend and no grid point lies inside.
    EXPECT_TRUE(std::isnan(CalcSpectrumRatioRms(Curve({0.2, 0.5}, {1.0, 2.0}), ratio, {1.0, 1.0, 1.0}, 1.0)));
    EXPECT_EQ(ratio, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_TRUE(std::isnan(CalcSpectrumRatioRms(Curve({}, {}), ratio, {1.0, 1.0}, 1.0)));
    // A zero response inside the range.
    EXPECT_FALSE(std::isfinite(CalcSpectrumRatioRms(Curve({1.0, 0.5}, {1.0, 2.0}), ratio, {0.0, 0.0}, 1.0)));
}

// A seed and a smooth target that the seed does not meet.
struct FitFixture : testing::Test {
    const double dt = 0.01;
    std::vector<double> seed = coretest::RandomWave(1500, 21);
    std::vector<double> targetPeriods, targetValues;
    void SetUp() override
    {
        // The periods descend so that the frequencies ascend, as the range test needs. The last
        // period kept is about 0.0436 s, since the next step falls below 0.04. Both branches of
        // the value meet at 800 for 0.5 s, so the target has no jump.
        for (double t = 5.0; t >= 0.04; t *= 0.9) {
            targetPeriods.push_back(t);
            targetValues.push_back(t < 0.5 ? 800.0 : 400.0 / t);
        }
    }
};

TEST_F(FitFixture, NoPassesGiveThePaddedSeed)
{
    for (int iterations : {0, -4}) {
        // Starts with a stray value to show that the output is replaced, not extended.
        std::vector<double> out = {1.0};
        EXPECT_FALSE(AdjustWaveToSpectrum(iterations, seed, targetPeriods, targetValues, out, 0.05, dt));
        ASSERT_EQ(out.size(), 2048u);
        EXPECT_TRUE(SameBits(out, Padded(seed)));
    }
}

TEST_F(FitFixture, ConvergenceNeedsAnRmsStrictlyBelowTheLimit)
{
    // The target 1.5 times the seed's own spectrum on its grid.
    const std::vector<double> x = Padded(seed);
    // The grid step is one over the padded duration: 1 / (2048 * 0.01 s), about 0.0488 Hz. Using
    // the 1500 seed samples instead would give another grid and another rms.
    const double df = (1.0 / static_cast<double>(x.size())) / dt;
    std::vector<double> periods, values;
    CalcAccResponseSpectrum(x, periods, values, dt);
    for (double& v : values)
        v *= 1.5;
    std::vector<double> computed, ratio;
    CalcResponseSpectrumAtFrequencies(computed, x, df, df, dt);
    const double rms = CalcSpectrumRatioRms(Curve(periods, values), ratio, computed, df);
    ASSERT_NEAR(rms, 0.5, 1e-12);

    // The measured rms itself serves as the limit, so the fit must arrive at the very same double.
    // An equal value does not count as met; the next larger double does, and it is checked before
    // the waveform is touched.
    std::vector<double> out;
    EXPECT_FALSE(AdjustWaveToSpectrum(1, seed, periods, values, out, rms, dt));
    EXPECT_FALSE(SameBits(out, x)); // one correction was made
    EXPECT_TRUE(AdjustWaveToSpectrum(1, seed, periods, values, out, std::nextafter(rms, 1.0), dt));
    EXPECT_TRUE(SameBits(out, x)); // met before any correction: unchanged
}

TEST_F(FitFixture, EachPassMakesOneCorrectionAndRemovesWhatLiesOutsideTheTarget)
{
    std::vector<double> once, twice, onceMore;
    // No rms is strictly below 0, so a limit of 0.0 makes a fit use up its passes and return
    // false.
    EXPECT_FALSE(AdjustWaveToSpectrum(1, seed, targetPeriods, targetValues, once, 0.0, dt));
    EXPECT_FALSE(AdjustWaveToSpectrum(2, seed, targetPeriods, targetValues, twice, 0.0, dt));
    EXPECT_FALSE(AdjustWaveToSpectrum(1, once, targetPeriods, targetValues, onceMore, 0.0, dt));
    // Two passes equal two separate calls of one pass, so nothing but the waveform carries over
    // from pass to pass. The second call starts from a waveform that already has the padded
    // length.
    EXPECT_TRUE(SameBits(twice, onceMore));

    // The mean and the components outside 0.04 .. 5 s are gone after the first correction.
    CFftWorkspace workspace(once.size());
    FftForward(workspace, once);
    const double df = (1.0 / static_cast<double>(once.size())) / dt;
    double inside = 0.0;
    for (std::size_t k = 0; k <= once.size() / 2; ++k) {
        const double f = static_cast<double>(k) * df;
        const double magnitude = std::abs(workspace.m_buffer[k]);
        // With this grid the components k = 1 .. 4 lie below 0.2 Hz and must vanish; k = 5, about
        // 0.244 Hz, is the first one inside.
        if (k == 0 || f < 1.0 / targetPeriods.front() || f > 1.0 / targetPeriods.back())
            EXPECT_NEAR(magnitude, 0.0, 1e-12) << k;
        else
            inside = std::max(inside, magnitude);
    }
    // Without this a waveform of nothing but zeros would pass the checks above.
    EXPECT_GT(inside, 0.1);
}

TEST_F(FitFixture, AnUndefinedDeviationEndsAtOnceWithFalse)
{
    struct Case {
        const char* name;
        std::vector<double> seed, periods, values;
    };
    // Both vectors are reversed, so each value stays with its period and only the order changes.
    std::vector<double> ascending(targetPeriods.rbegin(), targetPeriods.rend());
    std::vector<double> ascendingValues(targetValues.rbegin(), targetValues.rend());
    const Case cases[] = {
        {"periods ascending", seed, ascending, ascendingValues},
        {"periods beyond the grid", seed, {300.0, 100.0}, {10.0, 10.0}},
        {"seed without motion", std::vector<double>(1000, 0.0), targetPeriods, targetValues},
        {"no target", seed, {}, {}},
        {"one sample", {5.0}, targetPeriods, targetValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> out;
        // With 100 passes allowed, an output equal to the padded seed shows that the fit stopped
        // before its first correction. Periods of 300 and 100 s, for instance, lie below the first
        // grid frequency, and a seed at rest has a zero response to divide by.
        EXPECT_FALSE(AdjustWaveToSpectrum(100, c.seed, c.periods, c.values, out, 0.05, dt));
        EXPECT_TRUE(SameBits(out, Padded(c.seed)));
    }
}

TEST(Fit, ElCentroConvergesToADesignSpectrum)
{
    const std::vector<double> seed = coretest::LoadElCentroGal();
    const double dt = coretest::kElCentroDt;
    ASSERT_FALSE(seed.empty());
    const std::vector<double> periods = {5.0, 3.0, 2.0, 1.0, 0.64, 0.3, 0.15, 0.1, 0.05};
    const std::vector<double> values = {60.0, 110.0, 170.0, 330.0, 500.0, 500.0, 420.0, 330.0, 250.0};
    std::vector<double> out;
    ASSERT_TRUE(AdjustWaveToSpectrum(100, seed, periods, values, out, 0.05, dt));
    ASSERT_EQ(out.size(), 2048u);

    // The result meets the limit by the same measure on its own spectrum.
    const double df = (1.0 / static_cast<double>(out.size())) / dt;
    std::vector<double> computed, ratio;
    CalcResponseSpectrumAtFrequencies(computed, out, df, df, dt);
    EXPECT_LT(CalcSpectrumRatioRms(Curve(periods, values), ratio, computed, df), 0.05);
}

TEST_F(FitFixture, FastFitEqualsTheSerialFitBitForBit)
{
    std::vector<double> fast, serial;
    // The limit of 0.0 keeps both versions going through all four passes, so neither can end early
    // and hide a difference.
    const bool a = AdjustWaveToSpectrum(4, seed, targetPeriods, targetValues, fast, 0.0, dt);
    const bool b = torva::detail::AdjustWaveToSpectrumSerial(4, seed, targetPeriods, targetValues, serial, 0.0, dt);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(SameBits(fast, serial));
}

} // namespace

namespace {

// One correction worked out independently: the Fourier components of the corrected waveform,
// by a plain DFT, are the seed's components times the ratio of the target to the seed's own
// response at that frequency, and zero at k = 0.
TEST(Fit, OneCorrectionScalesEachFourierComponentByItsRatio)
{
    const double dt = 0.02;
    const std::vector<double> seed = coretest::RandomWave(27, 4); // padded to 32
    const std::size_t n = 32;
    const std::vector<double> x = Padded(seed);
    // The step is 1 / (32 * 0.02) = 1.5625 Hz. The target therefore covers k = 1 .. 6, up to 9.375
    // Hz, and k = 7 at 10.9375 Hz is already outside.
    const double df = (1.0 / static_cast<double>(n)) / dt;
    // Target: 120 gal flat from 0.1 s to 1.6 s (0.625 .. 10 Hz).
    const std::vector<double> periods = {1.6, 0.1};
    const std::vector<double> values = {120.0, 120.0};
    std::vector<double> response;
    torva::detail::CalcResponseSpectrumSerial(response, x, df, df, dt);

    std::vector<double> out;
    ASSERT_FALSE(AdjustWaveToSpectrum(1, seed, periods, values, out, 0.0, dt));
    ASSERT_EQ(out.size(), n);
    const long double pi = 3.141592653589793238462643383279502884L;
    auto dft = [&](const std::vector<double>& v, std::size_t k) {
        std::complex<long double> sum = 0.0L;
        for (std::size_t j = 0; j < n; ++j) {
            // Reducing k * j modulo n keeps the angle within one turn, where sine and cosine lose
            // least accuracy. For k = 16 and j = 3, 48 % 32 = 16 gives exactly half a turn.
            const long double angle = -2.0L * pi * static_cast<long double>((k * j) % n) / n;
            sum += static_cast<long double>(v[j]) * std::complex<long double>(std::cos(angle), std::sin(angle));
        }
        return sum;
    };
    for (std::size_t k = 0; k <= n / 2; ++k) {
        SCOPED_TRACE(k);
        const double f = static_cast<double>(k) * df;
        // The response grid starts at df, not at zero, so component k reads element k - 1. The
        // test for k == 0 comes first and keeps that index from wrapping round.
        const long double r = (k == 0 || f < 0.625 || f > 10.0) ? 0.0L : 120.0L / response[k - 1];
        const std::complex<long double> expected = dft(x, k) * r;
        const std::complex<long double> actual = dft(out, k);
        EXPECT_NEAR(static_cast<double>(actual.real()), static_cast<double>(expected.real()), 1e-9);
        EXPECT_NEAR(static_cast<double>(actual.imag()), static_cast<double>(expected.imag()), 1e-9);
    }
}

} // namespace
