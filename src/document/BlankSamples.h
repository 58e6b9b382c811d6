#pragma once
// A blank sample or spectrum cell is held as +infinity. Every computation counts it as 0.0.
#include <cmath>
#include <limits>
#include <vector>

namespace torva {

inline constexpr double kBlankSample = std::numeric_limits<double>::infinity();

inline bool IsBlankSample(double value) { return value == kBlankSample; }

// A copy of the samples with every blank counted as 0.0.
inline std::vector<double> BlankSamplesAsZero(const std::vector<double>& samples)
{
    std::vector<double> out(samples);
    for (double& v : out)
        if (IsBlankSample(v))
            v = 0.0;
    return out;
}

}  // namespace torva
