#pragma once
// The fit of the response-spectrum path: the checks that decide at once whether a seed and a target
// can be fitted, and the work of the worker (the fit, the response spectrum of the result and,
// when it is not stored yet, that of the seed).
#include <vector>

#include "core/Cancellation.h"

namespace torva {

// The iteration limit a fit accepts (values from a project file are not trusted).
inline constexpr int kMaxFitIterations = 10000;

struct FitRequest {
    std::vector<double> seed;           // gal; blank samples count as 0.0
    double timeStep = 0.0;              // s
    std::vector<double> targetPeriods;  // s, descending (the fitted copy of the target)
    std::vector<double> targetValues;   // gal
    int iterations = 0;
    double limit = 0.0;                 // convergence limit, a fraction
    bool seedSpectrumNeeded = false;    // also compute the seed's response spectrum
};

struct FitOutcome {
    bool converged = false;
    bool cancelled = false;               // stopped by the flag; nothing else is set
    std::vector<double> adjusted;         // the fitted waveform, padded to a power of two
    std::vector<double> adjustedPeriods;  // its response spectrum
    std::vector<double> adjustedValues;
    std::vector<double> seedPeriods;      // the seed's response spectrum, when asked for
    std::vector<double> seedValues;
};

// True when the fit can start: 1 to kMaxFitIterations iterations, a finite limit above 0, a finite
// time step above 0, a seed, a target of equally many finite periods and values, and at least one
// frequency of the seed's transform grid inside the target's period range.
bool CanFit(const FitRequest& request);

// The fit; the outcome is not converged when CanFit is false or the passes ran out. A raised
// `cancel` ends it within a fraction of a second, the outcome then cancelled and not converged.
FitOutcome RunFit(const FitRequest& request, const CancelFlag* cancel = nullptr);

// Whether the worker of a fit succeeded (the outcome converged).
inline bool FitSucceeded(const FitOutcome& outcome) { return outcome.converged; }

}  // namespace torva
