#include "core/ResponseFit.h"

#include <algorithm>
#include <cmath>

#include "core/FourierSpectrum.h"
#include "core/SpectralFitting.h"
#include "core/WaveSpectrum.h"
#include "document/BlankSamples.h"

namespace torva {

namespace {

bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// True when a frequency (i + 1) df, i < N'/2, of the padded seed's grid lies between the frequencies
// of the target's first and last period, the range the fit measures.
bool TargetMeetsGrid(std::size_t seedLength, double timeStep, const std::vector<double>& periods)
{
    const std::size_t padded = FftPaddedLength(seedLength);
    const std::size_t half = padded / 2;
    if (half == 0 || periods.empty()) return false;
    const double lowest = 1.0 / periods.front();
    const double highest = 1.0 / periods.back();
    const double df = (1.0 / static_cast<double>(padded)) / timeStep;
    // The first grid frequency at or above the lowest target frequency.
    const double first = std::max(1.0, std::ceil(lowest / df));
    return first <= static_cast<double>(half) && first * df <= highest;
}

}  // namespace

bool CanFit(const FitRequest& r)
{
    if (r.iterations < 1 || r.iterations > kMaxFitIterations) return false;
    if (!std::isfinite(r.limit) || !(r.limit > 0.0)) return false;
    if (!std::isfinite(r.timeStep) || !(r.timeStep > 0.0)) return false;
    if (r.seed.empty() || r.targetPeriods.empty() || r.targetPeriods.size() != r.targetValues.size()) return false;
    if (!AllFinite(r.targetPeriods) || !AllFinite(r.targetValues)) return false;
    return TargetMeetsGrid(r.seed.size(), r.timeStep, r.targetPeriods);
}

FitOutcome RunFit(const FitRequest& r, const CancelFlag* cancel)
{
    FitOutcome outcome;
    if (!CanFit(r)) return outcome;
    const std::vector<double> seed = BlankSamplesAsZero(r.seed);
    outcome.converged = AdjustWaveToSpectrum(r.iterations, seed, r.targetPeriods, r.targetValues, outcome.adjusted,
                                             r.limit, r.timeStep, outcome.adjustedValues, cancel);
    if (!outcome.converged || IsCancelled(cancel)) {
        FitOutcome none;
        none.cancelled = IsCancelled(cancel);
        return none;
    }
    // The last pass computed the result's spectrum on its own grid: the periods N' dt / (i + 1).
    const double df = (1.0 / static_cast<double>(outcome.adjusted.size())) / r.timeStep;
    outcome.adjustedPeriods.resize(outcome.adjustedValues.size());
    for (std::size_t i = 0; i < outcome.adjustedPeriods.size(); ++i)
        outcome.adjustedPeriods[i] = 1.0 / (static_cast<double>(i + 1) * df);
    if (r.seedSpectrumNeeded && !CalcWaveSpectrum(seed, r.timeStep, outcome.seedPeriods, outcome.seedValues, cancel)) {
        FitOutcome none;
        none.cancelled = true;
        return none;
    }
    return outcome;
}

}  // namespace torva
