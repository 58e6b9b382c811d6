#pragma once
// The fit the core tests share: the El Centro record against a plain design-like target.
#include "core/ResponseFit.h"
#include "support/CoreTestData.h"

namespace coretest {

inline torva::FitRequest ElCentroRequest()
{
    torva::FitRequest r;
    r.seed = LoadElCentroGal();
    r.timeStep = kElCentroDt;
    r.targetPeriods = {5.0, 3.0, 2.0, 1.0, 0.64, 0.3, 0.15, 0.1, 0.05};
    r.targetValues = {60.0, 110.0, 170.0, 330.0, 500.0, 500.0, 420.0, 330.0, 250.0};
    r.iterations = 100;
    r.limit = 0.05;
    r.seedSpectrumNeeded = true;
    return r;
}

}  // namespace coretest
