#pragma once
// The response spectra of the registered waveforms that are not computed yet, in three steps so
// that a worker never touches the document: the user-interface thread takes the jobs (copies of
// the inputs), the worker computes them into results of its own, and the user-interface thread
// stores the results by record.
#include <string>
#include <vector>

#include "core/Cancellation.h"

class CKestruneDoc;
class CWaveList;

namespace torva {

struct WaveSpectrumJob {
    int index = 0;  // position of the record in the list
    std::u16string name;
    double timeStep = 0.0;
    std::vector<double> samples;
};

struct WaveSpectrumResult {
    int index = 0;
    std::u16string name;
    std::vector<double> periods;  // s, descending
    std::vector<double> values;   // gal
};

// One job for every record whose spectrum is not computed; with usedOnly, only for the records
// marked as near-site waveforms in use.
std::vector<WaveSpectrumJob> MissingWaveSpectra(const CWaveList& waves, bool usedOnly);

// The 5 %-damped response spectrum of every job (blank samples count as 0.0). A job without
// samples or without a usable time step (finite, above 0) gives an empty spectrum.
// A raised `cancel` stops the work early and gives no result at all (nothing is to be stored).
std::vector<WaveSpectrumResult> ComputeWaveSpectra(const std::vector<WaveSpectrumJob>& jobs,
                                                   const CancelFlag* cancel = nullptr);

// Stores each result into the record at its index when that record still bears its name: the
// periods, the values and the computed flag, each marking the document modified. Returns the
// number of records stored.
int StoreWaveSpectra(CKestruneDoc& doc, const std::vector<WaveSpectrumResult>& results);

}  // namespace torva
