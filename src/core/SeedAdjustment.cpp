/*
 * Connects the document with the fitting of a seed waveform to a reference spectrum.
 * FindAdjustReference copies the reference out of the document, SeedFitRequest packs it with the
 * seed's samples and the project's limits, and StoreSeedFit writes the outcome of RunFit back. The
 * request and the outcome hold their own vectors, so the fit can run without touching the
 * document. Functions that change the document also set its modified flag.
 */
#include "core/SeedAdjustment.h"

#include <algorithm>
#include <utility>

#include "core/SpectralFitting.h"
#include "document/KestruneDoc.h"
#include "document/ReferenceNames.h"

namespace torva {

namespace {

// An index outside the vector reads as unmarked, so the shortest and equivalent vectors of a fault
// may differ in length.
bool Bit(const std::vector<bool>& bits, int j)
{
    return j >= 0 && static_cast<std::size_t>(j) < bits.size() && bits[static_cast<std::size_t>(j)];
}

// A write outside the vector is dropped; the vector is not grown.
void SetBit(std::vector<bool>& bits, int j, bool value)
{
    if (j >= 0 && static_cast<std::size_t>(j) < bits.size())
        bits[static_cast<std::size_t>(j)] = value;
}

// Stops at the first marked record in list order. ref is written only when a record is found, so a
// false result leaves it untouched for the next search.
bool FindNearSiteReference(const CKestruneDoc& doc, AdjustReference& ref)
{
    for (const CWaveRecord& wave : doc.m_listWaves.GetRecords()) {
        if (!wave.m_bBaseSelected)
            continue;
        ref.tag = kAdjustRefNearSite;
        ref.name = wave.m_strName;
        ref.periods = wave.m_vecSpectrumPeriods;
        ref.values = wave.m_vecSpectrumValues;
        ref.shown = wave.m_bBaseShownOnAdjust;
        ref.area = doc.m_listWaves.GetSpectrumArea(wave.m_strName);
        ref.peak = doc.m_listWaves.GetPeakSample(wave.m_strName);
        return true;
    }
    return false;
}

// Segment j of fault i with the spectrum of the distance kind.
void TakeSegment(const CKestruneDoc& doc, int i, int j, DistanceKind kind, AdjustReference& ref)
{
    const CFaultRecord& fault = doc.m_vecFaults[static_cast<std::size_t>(i)];
    const bool shortest = kind == DistanceKind::Shortest;
    // Every field is assigned, so nothing of an earlier marked segment remains when a later one
    // replaces it.
    ref.tag = kAdjustRefFault;
    ref.name = SegmentSpectrumName(kind, fault.m_strName, j, doc.GetFaultSegmentCount(i));
    ref.periods = shortest ? doc.GetFaultShortestPeriods(i, j) : doc.GetFaultEquivalentPeriods(i, j);
    ref.values = shortest ? doc.GetFaultShortestValues(i, j) : doc.GetFaultEquivalentValues(i, j);
    ref.shown = Bit(shortest ? fault.m_vecShortestShownOnAdjust : fault.m_vecEquivalentShownOnAdjust, j);
    ref.area = shortest ? doc.GetFaultShortestArea(i, j) : doc.GetFaultEquivalentArea(i, j);
    ref.peak = shortest ? doc.GetFaultShortestPeak(i, j) : doc.GetFaultEquivalentPeak(i, j);
}

bool FindFaultReference(const CKestruneDoc& doc, AdjustReference& ref)
{
    bool found = false;
    for (int i = 0; i < doc.GetFaultCount(); ++i) {
        const CFaultRecord& fault = doc.m_vecFaults[static_cast<std::size_t>(i)];
        // Only marked bits count; a segment count read from a file bounds nothing here.
        const std::size_t marks = std::max(fault.m_vecShortestSelected.size(), fault.m_vecEquivalentSelected.size());
        // A negative count becomes 0 before the cast to an unsigned type, where -1 would turn into
        // a huge number. With 3 marks, a stored count of 1000000 still gives only 3 rounds.
        const int segments = std::max(doc.GetFaultSegmentCount(i), 0);
        const int last = static_cast<int>(std::min<std::size_t>(marks, static_cast<std::size_t>(segments)));
        for (int j = 0; j < last; ++j) {
            // Equivalent comes second, so it wins when both marks of one segment are set.
            for (DistanceKind kind : {DistanceKind::Shortest, DistanceKind::Equivalent}) {
                const bool marked = Bit(kind == DistanceKind::Shortest ? fault.m_vecShortestSelected
                                                                       : fault.m_vecEquivalentSelected, j);
                if (marked) {
                    TakeSegment(doc, i, j, kind, ref);
                    // The search goes on after a hit: with marks on segment 0 of the first fault
                    // and segment 2 of the second, the latter is the result.
                    found = true;
                }
            }
        }
    }
    return found;
}

bool FindLowerLimitReference(const CKestruneDoc& doc, AdjustReference& ref)
{
    if (!doc.IsLowerSpectrumSelected())
        return false;
    ref.tag = kAdjustRefLowerLimit;
    ref.name = doc.GetLowerSpectrumName();
    ref.periods = doc.GetLowerSpectrumPeriods();
    ref.values = doc.GetLowerSpectrumValues();
    ref.shown = doc.IsLowerSpectrumShownOnAdjust();
    ref.area = doc.GetLowerSpectrumArea();
    ref.peak = doc.GetLowerSpectrumPeak();
    return true;
}

}  // namespace

AdjustReference FindAdjustReference(const CKestruneDoc& doc)
{
    AdjustReference ref;
    // The path flags are tested first, so a mark left on a path that is switched off is ignored
    // here. The lower limit has no such flag and serves as the fallback for both paths.
    bool found = doc.m_bUseNearSite && FindNearSiteReference(doc, ref);
    if (!found && doc.m_bUseAttenuation)
        found = FindFaultReference(doc, ref);
    if (!found)
        found = FindLowerLimitReference(doc, ref);
    return found ? ref : AdjustReference{};
}

void SetAdjustReferenceShown(CKestruneDoc& doc, bool shown)
{
    // Unlike the search, which settles on one reference, these three branches do not exclude each
    // other: with both paths on, marked waveforms, marked segments and a selected lower limit all
    // get the flag.
    if (doc.m_bUseNearSite) {
        for (const std::u16string& name : doc.GetSeedWaveNames()) {
            if (!doc.m_listWaves.IsBaseSelected(name))
                continue;
            doc.m_listWaves.SetBaseShownOnAdjust(name, shown);
            doc.SetModifiedFlag(true);
        }
    }
    if (doc.m_bUseAttenuation) {
        for (CFaultRecord& fault : doc.m_vecFaults) {
            // Each pair joins the marks that are read with the display flags that are written. The
            // pointers lead into the document's own fault record, which is why the loop above
            // takes it by non-const reference.
            const std::pair<const std::vector<bool>*, std::vector<bool>*> kinds[] = {
                {&fault.m_vecShortestSelected, &fault.m_vecShortestShownOnAdjust},
                {&fault.m_vecEquivalentSelected, &fault.m_vecEquivalentShownOnAdjust}};
            for (const auto& [selected, shownOnAdjust] : kinds) {
                for (std::size_t j = 0; j < selected->size(); ++j) {
                    if (!(*selected)[j])
                        continue;
                    // If the display vector is shorter than the marks, this bit is skipped, yet
                    // the document still counts as modified.
                    SetBit(*shownOnAdjust, static_cast<int>(j), shown);
                    doc.SetModifiedFlag(true);
                }
            }
        }
    }
    if (doc.IsLowerSpectrumSelected()) {
        doc.m_listLowerSpectrum.SetActiveBaseShownOnAdjust(shown);
        doc.SetModifiedFlag(true);
    }
}

void AdoptSeed(CKestruneDoc& doc, const std::u16string& name, const std::u16string& referenceName)
{
    doc.m_bSeedAdopted = true;
    doc.SetModifiedFlag(true);
    doc.m_strAdoptionBaseSpectrum = referenceName;
    doc.SetModifiedFlag(true);
    // Clearing has to come before SetAdopted; the other way round it would undo the adoption just
    // made.
    doc.ClearWaveAdoption();
    doc.m_listWaves.SetAdopted(name, true);
    doc.SetModifiedFlag(true);
}

void SeedSpectrumFigures(const CKestruneDoc& doc, const std::u16string& name, bool adjusted, double& area,
                         double& peak)
{
    // The area is worked out anew from the spectrum's points, while the peak is taken from the
    // document.
    if (adjusted) {
        area = CalcTrapezoidArea(doc.GetAdjustedSpectrumPeriods(name), doc.GetAdjustedSpectrumValues(name));
        peak = doc.GetAdjustedPeak(name);
    } else {
        area = CalcTrapezoidArea(doc.GetWaveSpectrumPeriods(name), doc.GetWaveSpectrumValues(name));
        peak = doc.GetWavePeak(name);
    }
}

// seedSpectrumNeeded stays false, so a caller that also wants the seed's own spectrum has to set
// it. The target periods must be descending, since CanFit takes the first as the longest and the
// last as the shortest.
FitRequest SeedFitRequest(const CKestruneDoc& doc, const std::u16string& name, const std::vector<double>& targetPeriods,
                          const std::vector<double>& targetValues)
{
    FitRequest request;
    request.seed = doc.GetWaveSamples(name);
    request.timeStep = doc.GetWaveTimeStep(name);
    request.targetPeriods = targetPeriods;
    request.targetValues = targetValues;
    request.iterations = doc.m_nMaxIterations;
    request.limit = doc.m_dConvergenceLimit;
    return request;
}

bool StoreSeedFit(CKestruneDoc& doc, const std::u16string& name, const FitOutcome& outcome)
{
    // Leaving before the first setter means a failed fit keeps whatever adjustment the waveform
    // already had.
    if (!outcome.converged)
        return false;
    doc.SetAdjustedWave(name, outcome.adjusted);
    doc.SetAdjustedSpectrumPeriods(name, outcome.adjustedPeriods);
    doc.SetAdjustedSpectrumValues(name, outcome.adjustedValues);
    // The flag is set after the samples and both spectrum vectors are in place. The seed's own
    // spectrum in the outcome is not stored here.
    doc.SetWaveAdjusted(name, true);
    doc.SetModifiedFlag(true);
    return true;
}

// Ends at the first adjusted waveform; without any waveforms the answer is false.
bool HasAdjustedSeed(const CKestruneDoc& doc)
{
    for (const std::u16string& name : doc.GetSeedWaveNames())
        if (doc.m_listWaves.IsAdjusted(name))
            return true;
    return false;
}

}  // namespace torva
