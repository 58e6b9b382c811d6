/*
 * Computes the response spectrum of a waveform and keeps it with the record in the document. The
 * spectrum-computed flag decides whether a stored spectrum is reused, so it has to be cleared when
 * the samples change.
 */
#include "core/WaveSpectrum.h"

#include "core/ResponseSpectrum.h"
#include "document/BlankSamples.h"
#include "document/KestruneDoc.h"
#include "document/WaveEdits.h"

namespace torva {

void CalcWaveSpectrum(const std::vector<double>& samples, double timeStep, std::vector<double>& periods,
                      std::vector<double>& values)
{
    CalcWaveSpectrum(samples, timeStep, periods, values, nullptr);
}

bool CalcWaveSpectrum(const std::vector<double>& samples, double timeStep, std::vector<double>& periods,
                      std::vector<double>& values, const CancelFlag* cancel)
{
    periods.clear();
    values.clear();
    // Having no usable input is not a failure: the result is true with both outputs empty, unless
    // the flag is raised.
    if (samples.empty() || !IsUsableTimeStep(timeStep)) return !IsCancelled(cancel);
    return CalcAccResponseSpectrum(BlankSamplesAsZero(samples), periods, values, timeStep, cancel);
}

bool EnsureWaveSpectrum(CKestruneDoc& doc, const std::u16string& name)
{
    // An index at or beyond the count means the name is not registered, so nothing is stored for
    // it.
    if (doc.m_listWaves.IsSpectrumComputed(name) || doc.m_listWaves.IndexOf(name) >= doc.m_listWaves.GetCount())
        return false;
    std::vector<double> periods;
    std::vector<double> values;
    CalcWaveSpectrum(doc.GetWaveSamples(name), doc.GetWaveTimeStep(name), periods, values);
    doc.SetWaveSpectrumPeriods(name, periods);
    doc.SetWaveSpectrumValues(name, values);
    // Set even when the spectrum came out empty, so such a waveform is not computed again on each
    // call.
    doc.m_listWaves.SetSpectrumComputed(name, true);
    doc.SetModifiedFlag(true);
    return true;
}

}  // namespace torva
