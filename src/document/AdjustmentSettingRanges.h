#pragma once
// The ranges of the amplitude-adjustment settings: what the settings dialog accepts and so what a
// project file of this program can hold.
#include <cstdint>

namespace torva {

inline constexpr std::int32_t kMinIterationLimit = 1;
inline constexpr std::int32_t kMaxIterationLimit = 10000;
// The convergence criterion is a fraction; the dialog takes it in per cent, above 0 up to 99.99.
inline constexpr double kMaxConvergencePercent = 99.99;

constexpr bool IsIterationLimitInRange(std::int32_t n) { return n >= kMinIterationLimit && n <= kMaxIterationLimit; }

// Above 0 and at most 99.99 %; the small margin takes the rounding of per cent / 100.
constexpr bool IsConvergenceLimitInRange(double fraction)
{
    return fraction > 0.0 && fraction <= kMaxConvergencePercent / 100.0 * (1.0 + 1e-12);
}

}  // namespace torva
