/*
 * Collects the waveforms whose spectrum is missing, computes them from copies and writes the
 * results back. Index and name travel with each job into its result, so that storing can tell
 * whether the record is still the same one.
 */
#include "core/WaveSpectrumJobs.h"

#include "core/WaveSpectrum.h"
#include "document/KestruneDoc.h"

namespace torva {

std::vector<WaveSpectrumJob> MissingWaveSpectra(const CWaveList& waves, bool usedOnly)
{
    std::vector<WaveSpectrumJob> jobs;
    for (int i = 0; i < waves.GetCount(); ++i) {
        const CWaveRecord& wave = *waves.GetRecordAt(i);
        if (wave.m_bSpectrumComputed || (usedOnly && !wave.m_bDamsiteUsed))
            continue;
        jobs.push_back(WaveSpectrumJob{i, wave.m_strName, wave.m_dTimeStep, wave.m_vecSamples});
    }
    return jobs;
}

std::vector<WaveSpectrumResult> ComputeWaveSpectra(const std::vector<WaveSpectrumJob>& jobs, const CancelFlag* cancel)
{
    std::vector<WaveSpectrumResult> results;
    results.reserve(jobs.size());
    for (const WaveSpectrumJob& job : jobs) {
        WaveSpectrumResult result{job.index, job.name, {}, {}};
        // Spectra already finished are dropped too. An empty list can therefore mean either no
        // jobs or a cancelled run.
        if (!CalcWaveSpectrum(job.samples, job.timeStep, result.periods, result.values, cancel))
            return {};
        results.push_back(std::move(result));
    }
    return results;
}

int StoreWaveSpectra(CKestruneDoc& doc, const std::vector<WaveSpectrumResult>& results)
{
    int stored = 0;
    for (const WaveSpectrumResult& result : results) {
        CWaveRecord* wave = doc.m_listWaves.GetRecordAt(result.index);
        // The list may have changed since the jobs were taken: if record 0 was removed, index 2
        // now holds another waveform or none. Such a result is skipped and not counted.
        if (!wave || wave->m_strName != result.name)
            continue;
        wave->m_vecSpectrumPeriods = result.periods;
        doc.SetModifiedFlag(true);
        wave->m_vecSpectrumValues = result.values;
        doc.SetModifiedFlag(true);
        wave->m_bSpectrumComputed = true;
        doc.SetModifiedFlag(true);
        ++stored;
    }
    return stored;
}

}  // namespace torva
