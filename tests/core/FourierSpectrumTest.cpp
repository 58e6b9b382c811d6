/*
 * Checks the padding, the two transforms and the amplitude spectrum built on them. The forward
 * transform is compared with a directly summed one and carries the whole 1/N scale, so the
 * backward one needs none to restore the samples. The spectrum pads its input, leaves out the
 * constant term and lists N/2 points from the longest period down. The last test runs all of this
 * on several threads at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <thread>

#include "support/CoreTestData.h"
#include "core/FourierSpectrum.h"

namespace {

TEST(FourierSpectrum, PaddedLengthIsTheNextPowerOfTwo)
{
    // Zero and exact powers of two stay as they are; anything else goes up, so 1025 already needs
    // 2048.
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {1000, 1024}, {1024, 1024}, {1025, 2048}, {1500, 2048}, {1559, 2048},
    };
    for (const auto& [n, padded] : cases)
        EXPECT_EQ(FftPaddedLength(n), padded) << n;
}

// Plain DFT of the padded sequence with the forward scale 1/N.
std::vector<std::complex<double>> NaiveForward(const std::vector<double>& x)
{
    const std::size_t n = x.size();
    std::vector<std::complex<double>> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<long double> sum = 0.0L;
        for (std::size_t j = 0; j < n; ++j) {
            // The remainder keeps the angle within one turn without changing its sine or cosine,
            // so large products k·j cost no precision.
            const long double angle = -2.0L * 3.141592653589793238462643383279502884L *
                                      static_cast<long double>((k * j) % n) / static_cast<long double>(n);
            sum += static_cast<long double>(x[j]) * std::complex<long double>(std::cos(angle), std::sin(angle));
        }
        out[k] = std::complex<double>(static_cast<double>(sum.real() / n), static_cast<double>(sum.imag() / n));
    }
    return out;
}

TEST(FourierSpectrum, ForwardGivesTheScaledFullSpectrumAndBackwardUndoesIt)
{
    for (std::size_t n : {1u, 2u, 8u, 64u}) {
        SCOPED_TRACE(n);
        const std::vector<double> x = coretest::RandomWave(n, 5);
        CFftWorkspace workspace(n);
        FftForward(workspace, x);
        const std::vector<std::complex<double>> expected = NaiveForward(x);
        ASSERT_EQ(workspace.m_buffer.size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(workspace.m_buffer[k].real(), expected[k].real(), 1e-12);
            EXPECT_NEAR(workspace.m_buffer[k].imag(), expected[k].imag(), 1e-12);
            // Real samples give mirrored conjugate values. The comparison is exact, so the two
            // halves must agree to the last bit, and the remainder pairs k = 0 with itself, which
            // forces its imaginary part to zero.
            EXPECT_EQ(workspace.m_buffer[k], std::conj(workspace.m_buffer[(n - k) % n])) << k;
        }
        // The backward transform overwrites the vector it is given, so it works on a copy of the
        // spectrum.
        std::vector<std::complex<double>> y = workspace.m_buffer;
        FftBackward(workspace, y);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR(y[i].real(), x[i], 1e-11);
    }
}

TEST(FourierSpectrum, TransformsRejectAWrongLength)
{
    // One sample too few and one too many: a workspace serves exactly the length it was created
    // for.
    CFftWorkspace workspace(8);
    EXPECT_THROW(FftForward(workspace, std::vector<double>(7)), std::invalid_argument);
    std::vector<std::complex<double>> spectrum(9);
    EXPECT_THROW(FftBackward(workspace, spectrum), std::invalid_argument);
}

TEST(FourierSpectrum, PaddedPointsAndPeriods)
{
    // The vectors start with a stale entry, so the sizes below also prove that old contents are
    // replaced. The 1000 samples are padded to 1024, and point k has the period 1024·0.01/k:
    // 10.24, 5.12, down to 0.02 at k = 512.
    std::vector<double> periods = {1.0}, amplitudes = {1.0};
    CalcFourierSpectrum(coretest::RandomWave(1000, 1), periods, amplitudes, 0.01);
    ASSERT_EQ(periods.size(), 512u);
    ASSERT_EQ(amplitudes.size(), 512u);
    EXPECT_DOUBLE_EQ(periods[0], 10.24);
    EXPECT_DOUBLE_EQ(periods[1], 5.12);
    EXPECT_DOUBLE_EQ(periods.back(), 0.02);

    CalcFourierSpectrum(coretest::RandomWave(1024, 1), periods, amplitudes, 0.01);
    EXPECT_EQ(periods.size(), 512u);
    EXPECT_DOUBLE_EQ(periods[0], 10.24);

    // Neither length has a frequency above zero, so both outputs must come back empty, even after
    // the previous call filled them.
    for (std::size_t n : {0u, 1u}) {
        CalcFourierSpectrum(std::vector<double>(n, 3.0), periods, amplitudes, 0.01);
        EXPECT_TRUE(periods.empty()) << n;
        EXPECT_TRUE(amplitudes.empty()) << n;
    }
}

TEST(FourierSpectrum, ConstantHasNoAmplitudeAndACosineItsOwn)
{
    // Already a power of two, so nothing is padded; appended zeros would put a step into the
    // constant and spread the cosine over neighbouring points.
    const std::size_t n = 512;
    const double dt = 0.01;
    std::vector<double> periods, amplitudes;
    CalcFourierSpectrum(std::vector<double>(n, 250.0), periods, amplitudes, dt);
    for (double a : amplitudes)
        EXPECT_NEAR(a, 0.0, 1e-10);

    // With these numbers a cosine gives 80·512·0.01/2 = 204.8 at its own point, and 409.6 at k =
    // 256.
    const double amplitude = 80.0;
    for (std::size_t k : {1u, 37u, 255u, 256u}) {
        SCOPED_TRACE(k);
        std::vector<double> wave(n);
        for (std::size_t j = 0; j < n; ++j)
            wave[j] = amplitude * std::cos(2.0 * std::numbers::pi * static_cast<double>(k * j) / static_cast<double>(n));
        CalcFourierSpectrum(wave, periods, amplitudes, dt);
        ASSERT_EQ(amplitudes.size(), n / 2);
        // The Nyquist component is not split between k and N-k, so it carries twice as much.
        const double expected = (k == n / 2 ? 2.0 : 1.0) * amplitude * static_cast<double>(n) * dt / 2.0;
        EXPECT_DOUBLE_EQ(periods[k - 1], static_cast<double>(n) * dt / static_cast<double>(k));
        for (std::size_t i = 0; i < amplitudes.size(); ++i)
            EXPECT_NEAR(amplitudes[i], i == k - 1 ? expected : 0.0, 1e-9) << i;
    }
}

TEST(FourierSpectrum, WorkspacesMayBeCreatedOnManyThreadsAtOnce)
{
    const std::vector<double> x = coretest::RandomWave(4096, 9);
    std::vector<double> periods, expected;
    CalcFourierSpectrum(x, periods, expected, 0.01);
    // Sized before the threads start, so each one writes to its own element and the vector never
    // reallocates under them.
    std::vector<std::vector<double>> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            std::vector<double> p;
            for (int repeat = 0; repeat < 20; ++repeat) {
                // The lengths run from 64 to 2048 and so always differ from the 4096 of the
                // spectrum itself.
                CFftWorkspace other(64 << (repeat % 6)); // planning other lengths meanwhile
                CalcFourierSpectrum(x, p, results[t], 0.01);
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (const std::vector<double>& r : results)
        EXPECT_EQ(r, expected);
}

} // namespace
