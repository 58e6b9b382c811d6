#pragma once
// The stored response spectrum of a registered waveform, kept up to date by the handlers that
// change the samples (never by a paint).
#include <string>
#include <vector>

#include "core/Cancellation.h"

class CKestruneDoc;

namespace torva {

// The 5 %-damped response spectrum of the samples (blank samples counted as 0.0); empty when
// there is no sample or the time step is not usable.
void CalcWaveSpectrum(const std::vector<double>& samples, double timeStep, std::vector<double>& periods,
                      std::vector<double>& values);
// The same, stopping early once `cancel` is raised: false, both outputs empty.
bool CalcWaveSpectrum(const std::vector<double>& samples, double timeStep, std::vector<double>& periods,
                      std::vector<double>& values, const CancelFlag* cancel);

// Computes and stores the spectrum of the registered waveform when its spectrum-computed flag is
// clear, then sets the flag (document modified). True when it was computed now.
bool EnsureWaveSpectrum(CKestruneDoc& doc, const std::u16string& name);

}  // namespace torva
