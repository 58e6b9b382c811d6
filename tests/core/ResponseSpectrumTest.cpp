/*
 * Checks the acceleration response spectrum for 5 % damping against two references. The first is
 * an independent long double solution by matrix exponential, which the values must meet within
 * 1e-9. The second is the plain serial recurrence, which every listed kernel and the public
 * function must match bit for bit, since a tolerance would hide a kernel that rounds differently.
 * The remaining tests cover the period grid, zero, short and NaN input, and several threads
 * calling at once. Input comes from the El Centro record, seeded random waves and single impulses.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <cstring>
#include <sstream>
#include <thread>

#include "support/CoreTestData.h"
#include "core/ResponseSpectrum.h"

namespace {

// Independent solution of x'' + 2*h*w*x' + w^2*x = -a(t), h = 0.05, a(t) linear between samples:
// the state (x, v, a, a') evolves by z' = F z, so one step is exp(F*dt), here by scaling and
// squaring of the Taylor series in long double. Start state x = 0, v = -a[0]*dt; the peak of
// |-2*h*w*v - w^2*x| is taken over the samples 1..N-1.
using Mat4 = std::array<std::array<long double, 4>, 4>;

// Returns a new matrix, so the result may be assigned to one of the operands, as the squaring loop
// does.
Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 c{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                c[i][j] += a[i][k] * b[k][j];
    return c;
}

// Uses exp(m) = exp(m / 2^s)^(2^s): the matrix is halved until its Taylor series converges
// quickly, and the sum is then squared s times.
Mat4 Exponential(const Mat4& m)
{
    long double norm = 0.0L;
    for (const auto& row : m) {
        long double sum = 0.0L;
        for (long double e : row)
            sum += std::fabs(e);
        norm = std::max(norm, sum);
    }
    int squarings = 0;
    // The norm is the largest row sum of absolute values. A norm of 3 goes through 1.5, 0.75 and
    // 0.375 to 0.1875, which gives four squarings and a scale of 1/16.
    while (norm > 0.25L) {
        norm /= 2.0L;
        ++squarings;
    }
    Mat4 scaled = m;
    for (auto& row : scaled)
        for (long double& e : row)
            e = std::ldexp(e, -squarings);
    // Both start as the identity matrix, which is term 0 of the series.
    Mat4 result{};
    Mat4 term{};
    for (int i = 0; i < 4; ++i)
        result[i][i] = term[i][i] = 1.0L;
    // Each term is the previous one times the scaled matrix, divided by n, so no factorial is ever
    // formed. With a norm of at most 0.25, what follows term 30 is far below long double
    // precision.
    for (int n = 1; n <= 30; ++n) {
        term = Multiply(term, scaled);
        for (auto& row : term)
            for (long double& e : row)
                e /= n;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                result[i][j] += term[i][j];
    }
    for (int s = 0; s < squarings; ++s)
        result = Multiply(result, result);
    return result;
}

// Peak absolute acceleration of an oscillator of frequency f. The samples must not be empty, since
// a[0] is read for the start state.
long double ExactPeak(const std::vector<double>& a, double f, double dt)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double w = 2.0L * pi * f;
    const long double h = 0.05L;
    const long double tau = dt;
    Mat4 fm{};
    fm[0][1] = tau;
    fm[1][0] = -w * w * tau;
    fm[1][1] = -2.0L * h * w * tau;
    fm[1][2] = -tau;
    fm[2][3] = tau;
    // Frequency and time step are fixed during a call, so one matrix serves all the steps.
    const Mat4 step = Exponential(fm);
    long double x = 0.0L;
    long double v = -static_cast<long double>(a[0]) * tau;
    long double peak = 0.0L;
    for (std::size_t k = 1; k < a.size(); ++k) {
        const long double ak1 = a[k - 1];
        // Converted before subtracting, so the difference is not first rounded to double.
        const long double slope = (static_cast<long double>(a[k]) - ak1) / tau;
        // The sample and its slope are taken afresh from the input in each step, so only the first
        // two rows of the matrix are needed.
        const long double xn = step[0][0] * x + step[0][1] * v + step[0][2] * ak1 + step[0][3] * slope;
        const long double vn = step[1][0] * x + step[1][1] * v + step[1][2] * ak1 + step[1][3] * slope;
        // Assigned after both new values are known; overwriting x earlier would feed the new
        // displacement into the velocity.
        x = xn;
        v = vn;
        // By the equation of motion this expression equals x'' + a, the absolute acceleration and
        // not the one relative to the ground.
        peak = std::max(peak, std::fabs(-2.0L * h * w * v - w * w * x));
    }
    return peak;
}

struct ExactCase {
    const char* name;
    std::vector<double> samples;
    double dt;
};

TEST(ResponseSpectrum, MatchesExactSolutionAtEveryPeriod)
{
    const std::vector<ExactCase> cases = {
        {"El Centro N-S", coretest::LoadElCentroGal(), coretest::kElCentroDt},
        {"random 1000 at 0.01 s", coretest::RandomWave(1000, 7), 0.01},
        {"random 333 at 0.005 s", coretest::RandomWave(333, 11, 500.0), 0.005},
        {"impulse then rest", {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, 0.01},
    };
    // Stops here with a clear message when the record can't be read, before the loop reports a
    // shortfall that has nothing to do with the calculation.
    ASSERT_EQ(cases[0].samples.size(), 1560u) << "El Centro record not found or incomplete";
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> periods, values;
        CalcAccResponseSpectrum(c.samples, periods, values, c.dt);
        ASSERT_EQ(values.size(), c.samples.size() / 2);
        // Frequency i is (i + 1) * df. The impulse case has 8 samples at 0.01 s, so df is 12.5 Hz
        // and its four points lie at 12.5, 25, 37.5 and 50 Hz.
        const double df = (1.0 / static_cast<double>(c.samples.size())) / c.dt;
        double worst = 0.0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const long double exact = ExactPeak(c.samples, df + static_cast<double>(i) * df, c.dt);
            // Guards the division in the next line.
            ASSERT_GT(exact, 0.0L);
            const double relative = static_cast<double>(std::fabs(values[i] - exact) / exact);
            worst = std::max(worst, relative);
            EXPECT_LE(relative, 1e-9) << "period " << periods[i] << " s: " << values[i] << " against " << static_cast<double>(exact);
        }
        std::ostringstream text;
        text << std::scientific << worst;
        // Puts the worst error of the case into the test report even when it passes, so a slow
        // loss of accuracy can be seen before the limit is reached.
        RecordProperty(std::string("worst_relative_") + c.name, text.str());
    }
}

struct GridCase {
    std::size_t n;
    double dt;
    std::size_t points;
    double firstPeriod;
    double lastPeriod;
};

TEST(ResponseSpectrum, PeriodsFollowTheFourierGrid)
{
    // There are n / 2 points, rounded down, and point i has the period n * dt / (i + 1). Five
    // samples at 0.01 s give two points, 0.05 and 0.05 / 2 = 0.025 s; 2048 samples end at 20.48 /
    // 1024 = 0.02 s.
    const GridCase cases[] = {
        {0, 0.01, 0, 0.0, 0.0},
        {1, 0.01, 0, 0.0, 0.0},
        {5, 0.01, 2, 0.05, 0.025},
        {2048, 0.01, 1024, 20.48, 0.02},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<double> periods = {9.0}, values = {9.0}; // replaced, not appended to
        CalcAccResponseSpectrum(coretest::RandomWave(c.n, 3), periods, values, c.dt);
        ASSERT_EQ(periods.size(), c.points);
        ASSERT_EQ(values.size(), c.points);
        // Calling front or back on an empty vector is undefined, so the cases without points end
        // here.
        if (c.points == 0)
            continue;
        EXPECT_NEAR(periods.front(), c.firstPeriod, 1e-12);
        EXPECT_NEAR(periods.back(), c.lastPeriod, 1e-12);
        for (std::size_t i = 1; i < periods.size(); ++i)
            EXPECT_LT(periods[i], periods[i - 1]);
    }
}

TEST(ResponseSpectrum, StillInputGivesZeroAndAFirstSampleAloneMoves)
{
    std::vector<double> periods, values;
    CalcAccResponseSpectrum(std::vector<double>(256, 0.0), periods, values, 0.01);
    ASSERT_EQ(values.size(), 128u);
    for (double v : values)
        EXPECT_EQ(v, 0.0);

    // The first sample acts through the start velocity -a[0] * dt. If that were left out, this
    // wave would give less response or, where the first interval is ignored too, none.
    std::vector<double> impulse(256, 0.0);
    impulse[0] = 1.0;
    CalcAccResponseSpectrum(impulse, periods, values, 0.01);
    for (double v : values)
        EXPECT_GT(v, 0.0);
}

TEST(ResponseSpectrum, FewerThanTwoSamplesEmptyTheOutput)
{
    // Filled beforehand, so the check fails if the function returns early and leaves old values
    // behind.
    std::vector<double> values = {1.0, 2.0};
    CalcResponseSpectrumAtFrequencies(values, {4.0}, 1.0, 1.0, 0.01);
    EXPECT_TRUE(values.empty());
}

// The fast kernels must reproduce the plain recurrence bit for bit.
TEST(ResponseSpectrum, EveryKernelEqualsThePlainRecurrenceBitForBit)
{
    // Odd and even lengths with point counts from 1 to 1024. Counts such as 127 and 511 are no
    // multiple of a usual vector width, so they also reach whatever a kernel does with the points
    // left over.
    const std::size_t lengths[] = {2, 3, 5, 17, 64, 101, 255, 1000, 1023, 1025, 2049};
    const std::vector<const char*> kernels = torva::detail::ResponseKernelNames();
    ASSERT_FALSE(kernels.empty());
    for (std::size_t n : lengths) {
        const std::vector<double> samples = coretest::RandomWave(n, static_cast<unsigned>(n));
        const double dt = (n % 2) ? 0.005 : 0.01;
        const double df = (1.0 / static_cast<double>(n)) / dt;
        // The first grid has equal start and step, as the full spectrum has. The second has them
        // unequal, which exposes a kernel that mixes the two up or takes the start for the step.
        const std::array<std::array<double, 2>, 2> grids = {{{df, df}, {0.37, 0.113}}};
        for (const auto& grid : grids) {
            std::vector<double> expected;
            torva::detail::CalcResponseSpectrumSerial(expected, samples, grid[0], grid[1], dt);
            for (std::size_t k = 0; k < kernels.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "n " << n << ", f0 " << grid[0] << ", kernel " << kernels[k]);
                std::vector<double> fast;
                torva::detail::CalcResponseSpectrumWithKernel(k, fast, samples, grid[0], grid[1], dt);
                ASSERT_EQ(fast.size(), expected.size());
                EXPECT_EQ(std::memcmp(fast.data(), expected.data(), fast.size() * sizeof(double)), 0);
            }
            std::vector<double> public_;
            // Goes through the public entry as well, so whatever kernel it uses must give the same
            // bits.
            CalcResponseSpectrumAtFrequencies(public_, samples, grid[0], grid[1], dt);
            ASSERT_EQ(public_.size(), expected.size());
            EXPECT_EQ(std::memcmp(public_.data(), expected.data(), public_.size() * sizeof(double)), 0);
        }
    }
}

TEST(ResponseSpectrum, ConcurrentCallersEachGetTheirOwnResult)
{
    constexpr int kCallers = 4;
    // The results are sized before the threads start. Each thread writes to its own element and
    // the outer vector never grows, so the threads need no lock.
    std::vector<std::vector<double>> inputs, results(kCallers), expected(kCallers);
    for (int c = 0; c < kCallers; ++c) {
        inputs.push_back(coretest::RandomWave(1500 + 100 * c, 100 + c));
        torva::detail::CalcResponseSpectrumSerial(expected[c], inputs[c], 0.05, 0.05, 0.01);
    }
    std::vector<std::thread> threads;
    // The caller's number is captured by value because the loop changes it while the threads run;
    // the vectors are captured by reference and outlive the joins.
    for (int c = 0; c < kCallers; ++c)
        threads.emplace_back([&, c] {
            for (int repeat = 0; repeat < 3; ++repeat)
                CalcResponseSpectrumAtFrequencies(results[c], inputs[c], 0.05, 0.05, 0.01);
        });
    // The results may be read only after the joins; before that a thread could still be writing
    // them.
    for (std::thread& t : threads)
        t.join();
    for (int c = 0; c < kCallers; ++c) {
        ASSERT_EQ(results[c].size(), expected[c].size());
        EXPECT_EQ(std::memcmp(results[c].data(), expected[c].data(), results[c].size() * sizeof(double)), 0) << c;
    }
}

} // namespace

TEST(ResponseSpectrum, ANaNSampleGivesNaNInEveryKernelAlike)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<const char*> kernels = torva::detail::ResponseKernelNames();
    // Sample 0 enters the start velocity, 299 only the last step, and the other two lie between.
    // The last is the hardest: std::max(peak, value) keeps the old peak when value is NaN, so a
    // peak taken that way would lose it.
    for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{150}, std::size_t{299}}) {
        std::vector<double> samples = coretest::RandomWave(300, 7);
        samples[at] = nan;
        std::vector<double> expected;
        torva::detail::CalcResponseSpectrumSerial(expected, samples, 0.5, 0.25, 0.01);
        ASSERT_EQ(expected.size(), 150u);
        for (double v : expected) EXPECT_TRUE(std::isnan(v)) << "NaN at " << at;
        for (std::size_t k = 0; k < kernels.size(); ++k) {
            std::vector<double> fast;
            torva::detail::CalcResponseSpectrumWithKernel(k, fast, samples, 0.5, 0.25, 0.01);
            ASSERT_EQ(fast.size(), expected.size());
            // NaN is unequal to itself, so comparing with == would fail even on identical output.
            // The bytes also cover the sign and payload of the NaN.
            EXPECT_EQ(std::memcmp(fast.data(), expected.data(), fast.size() * sizeof(double)), 0)
                << kernels[k] << ", NaN at " << at;
        }
    }
}
