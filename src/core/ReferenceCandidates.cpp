/*
 * Gathers the spectra that may serve as the reference spectrum into one list and carries actions
 * on an entry back to its source in the document. Building reads each source's name, colour, flags
 * and spectrum, computes the area and writes that area back, so it changes the document too.
 * Afterwards the kind of a candidate, with its name or its fault and segment index, decides which
 * document methods are called. Candidates are snapshots: the setters change the document and leave
 * the candidate as it was.
 */
#include "core/ReferenceCandidates.h"

#include "core/DamAttenuation.h"
#include "core/SpectralFitting.h"
#include "document/BlankSamples.h"
#include "document/CommonUtils.h"
#include "document/KestruneDoc.h"

namespace torva {
namespace {

// Near-site candidates carry no index; their source is found again by name in later calls.
// Waveforms not marked as used at the dam site are passed over, and their stored area is left
// alone.
void AddNearSiteCandidates(CKestruneDoc& doc, std::vector<ReferenceCandidate>& out)
{
    for (const std::u16string& name : doc.m_listWaves.GetNames()) {
        if (!doc.m_listWaves.IsDamsiteUsed(name))
            continue;
        ReferenceCandidate c;
        c.kind = kSpectrumKindNearSite;
        c.name = c.legend = name;
        c.color = doc.m_listWaves.GetBaseColor(name);
        c.shown = doc.m_listWaves.IsBaseShown(name);
        c.selected = doc.m_listWaves.IsBaseSelected(name);
        c.area = SpectrumArea(doc.GetWaveSpectrumPeriods(name), doc.GetWaveSpectrumValues(name));
        doc.m_listWaves.SetSpectrumArea(name, c.area);
        doc.SetModifiedFlag(true);
        c.peak = doc.m_listWaves.GetPeakSample(name);
        out.push_back(std::move(c));
    }
}

// Builds one of the two candidates of a segment. The kind chosen here decides which set of colour,
// flags and area in the fault is read and written, so the two candidates of a segment stay
// independent.
ReferenceCandidate SegmentCandidate(CKestruneDoc& doc, int i, int j, DistanceKind kind)
{
    const CFaultRecord& fault = doc.m_vecFaults[static_cast<std::size_t>(i)];
    const bool shortest = kind == DistanceKind::Shortest;
    ReferenceCandidate c;
    c.kind = shortest ? kSpectrumKindShortest : kSpectrumKindEquivalent;
    c.fault = i;
    c.segment = j;
    c.name = SegmentSpectrumName(kind, fault.m_strName, j, fault.m_nSegmentCount);
    c.legend = SegmentSpectrumLegend(kind, fault.m_strName, j, fault.m_nSegmentCount);
    c.color = shortest ? doc.GetFaultShortestColor(i, j) : doc.GetFaultEquivalentColor(i, j);
    c.shown = shortest ? doc.IsFaultShortestShown(i, j) : doc.IsFaultEquivalentShown(i, j);
    c.selected = shortest ? doc.IsFaultShortestSelected(i, j) : doc.IsFaultEquivalentSelected(i, j);
    std::vector<double> periods;
    std::vector<double> values;
    // Kind, fault and segment must be set by now, because they are what this call uses to find the
    // spectrum.
    CandidateSpectrum(doc, c, periods, values);
    c.area = SpectrumArea(periods, values);
    if (shortest)
        doc.SetFaultShortestArea(i, j, c.area);
    else
        doc.SetFaultEquivalentArea(i, j, c.area);
    doc.SetModifiedFlag(true);
    // The peak is taken from the spectrum values with blanks as zero, while the near-site and
    // lower-limit candidates ask their lists for a stored peak sample.
    c.peak = LargestOrZero(BlankSamplesAsZero(values));
    return c;
}

void AddSegmentCandidates(CKestruneDoc& doc, std::vector<ReferenceCandidate>& out)
{
    for (int i = 0; i < doc.GetFaultCount(); ++i) {
        const CFaultRecord& fault = doc.m_vecFaults[static_cast<std::size_t>(i)];
        // The segment count is limited by the list of used flags, the list that decides below
        // whether a segment takes part.
        const int segments = fault.UsableSegments(fault.m_vecAttenuationUsed);
        for (int j = 0; j < segments; ++j) {
            if (!doc.IsFaultAttenuationUsed(i, j))
                continue;
            // Both candidates are added even if a spectrum is empty, as for a segment without a
            // distance; the area is then 0.0.
            out.push_back(SegmentCandidate(doc, i, j, DistanceKind::Shortest));
            out.push_back(SegmentCandidate(doc, i, j, DistanceKind::Equivalent));
        }
    }
}

bool HasActiveLowerSpectrum(const CKestruneDoc& doc)
{
    for (const CWaveRecord& record : doc.m_listLowerSpectrum.GetRecords())
        if (record.m_bActive)
            return true;
    return false;
}

void AddLowerLimitCandidate(CKestruneDoc& doc, std::vector<ReferenceCandidate>& out)
{
    // Everything below works on the active record, so without one there is nothing to describe and
    // no area to store.
    if (!HasActiveLowerSpectrum(doc))
        return;
    CWaveList& list = doc.m_listLowerSpectrum;
    ReferenceCandidate c;
    c.kind = kSpectrumKindLowerLimit;
    c.name = c.legend = list.GetActiveName();
    c.color = list.GetActiveBaseColor();
    c.shown = list.IsActiveBaseShown();
    c.selected = list.IsActiveBaseSelected();
    c.area = SpectrumArea(list.GetActivePeriods(), list.GetActiveValues());
    list.SetActiveSpectrumArea(c.area);
    doc.SetModifiedFlag(true);
    c.peak = list.GetActivePeakSample();
    out.push_back(std::move(c));
}

bool IsSegmentKind(const ReferenceCandidate& c)
{
    return c.kind == kSpectrumKindShortest || c.kind == kSpectrumKindEquivalent;
}

}  // namespace

double SpectrumArea(const std::vector<double>& periods, const std::vector<double>& values)
{
    // Blanks become zero before the sum, so they take part as points. Periods 2, 1, 0.5 with
    // values 100, 200 and a blank give 1 * 150 + 0.5 * 100 = 200.
    return CalcTrapezoidArea(periods, BlankSamplesAsZero(values));
}

bool BuildReferenceCandidates(CKestruneDoc& doc, std::vector<ReferenceCandidate>& candidates)
{
    candidates.clear();
    if (doc.m_bUseNearSite)
        AddNearSiteCandidates(doc, candidates);
    if (doc.m_bUseAttenuation) {
        // The segment spectra must be computed before the candidates are built, since those read
        // the stored lists. A failure returns at once, so the lower-limit candidate is not added
        // either.
        if (!CalcDamAttenuationSpectra(doc))
            return false;
        AddSegmentCandidates(doc, candidates);
    }
    AddLowerLimitCandidate(doc, candidates);
    return true;
}

// Reads the spectrum from the document at the time of the call, so a candidate kept across a new
// computation gives the new values, while its area and peak remain those from when it was built.
void CandidateSpectrum(const CKestruneDoc& doc, const ReferenceCandidate& c, std::vector<double>& periods,
                       std::vector<double>& values)
{
    periods.clear();
    values.clear();
    switch (c.kind) {
    case kSpectrumKindNearSite:
        periods = doc.GetWaveSpectrumPeriods(c.name);
        values = doc.GetWaveSpectrumValues(c.name);
        break;
    case kSpectrumKindShortest:
        periods = doc.GetFaultShortestPeriods(c.fault, c.segment);
        values = doc.GetFaultShortestValues(c.fault, c.segment);
        break;
    case kSpectrumKindEquivalent:
        periods = doc.GetFaultEquivalentPeriods(c.fault, c.segment);
        values = doc.GetFaultEquivalentValues(c.fault, c.segment);
        break;
    case kSpectrumKindLowerLimit:
        periods = doc.GetLowerSpectrumPeriods();
        values = doc.GetLowerSpectrumValues();
        break;
    default:
        break;
    }
}

// Asks the source rather than returning c.color, which goes out of date once SetCandidateColor has
// been called.
COLORREF CandidateColor(const CKestruneDoc& doc, const ReferenceCandidate& c)
{
    switch (c.kind) {
    case kSpectrumKindNearSite: return doc.m_listWaves.GetBaseColor(c.name);
    case kSpectrumKindShortest: return doc.GetFaultShortestColor(c.fault, c.segment);
    case kSpectrumKindEquivalent: return doc.GetFaultEquivalentColor(c.fault, c.segment);
    case kSpectrumKindLowerLimit: return doc.GetLowerSpectrumColor();
    default: return 0;
    }
}

bool IsCandidateShown(const CKestruneDoc& doc, const ReferenceCandidate& c)
{
    switch (c.kind) {
    case kSpectrumKindNearSite: return doc.m_listWaves.IsBaseShown(c.name);
    case kSpectrumKindShortest: return doc.IsFaultShortestShown(c.fault, c.segment);
    case kSpectrumKindEquivalent: return doc.IsFaultEquivalentShown(c.fault, c.segment);
    case kSpectrumKindLowerLimit: return doc.IsLowerSpectrumShown();
    default: return false;
    }
}

// The choice goes by kind and index or name, not by the displayed legend, so sources with similar
// legends are not mixed up.
void SetCandidateShown(CKestruneDoc& doc, const ReferenceCandidate& c, bool shown)
{
    switch (c.kind) {
    case kSpectrumKindNearSite: doc.SetBaseWaveShown(c.name, shown); break;
    case kSpectrumKindShortest: doc.SetFaultShortestShown(c.fault, c.segment, shown); break;
    case kSpectrumKindEquivalent: doc.SetFaultEquivalentShown(c.fault, c.segment, shown); break;
    // This case writes straight to the list instead of going through a document method, so the
    // document has to be marked modified here.
    case kSpectrumKindLowerLimit:
        doc.m_listLowerSpectrum.SetActiveBaseShown(shown);
        doc.SetModifiedFlag(true);
        break;
    default: break;
    }
}

void SetCandidateColor(CKestruneDoc& doc, const ReferenceCandidate& c, COLORREF color)
{
    switch (c.kind) {
    case kSpectrumKindNearSite: doc.SetBaseWaveColor(c.name, color); break;
    case kSpectrumKindShortest: doc.SetFaultShortestColor(c.fault, c.segment, color); break;
    case kSpectrumKindEquivalent: doc.SetFaultEquivalentColor(c.fault, c.segment, color); break;
    // As with the display flag, the list is written directly and the modified mark is set by hand.
    case kSpectrumKindLowerLimit:
        doc.m_listLowerSpectrum.SetActiveBaseColor(color);
        doc.SetModifiedFlag(true);
        break;
    default: break;
    }
}

// Moves the reference mark to the candidate's source. c.selected is not updated, so a list built
// earlier still shows the former choice until it is built again.
bool SelectReferenceCandidate(CKestruneDoc& doc, const ReferenceCandidate& c)
{
    // Checked before anything is cleared; otherwise a candidate of no source would wipe the
    // present choice and put nothing in its place.
    if (c.kind != kSpectrumKindNearSite && !IsSegmentKind(c) && c.kind != kSpectrumKindLowerLimit)
        return false;
    // Must come before the new mark is set, or it would remove that mark as well.
    doc.ClearBaseSpectrumFlags();
    switch (c.kind) {
    case kSpectrumKindNearSite: doc.m_listWaves.SetBaseSelected(c.name, true); break;
    case kSpectrumKindShortest: doc.SetFaultShortestSelected(c.fault, c.segment); break;
    case kSpectrumKindEquivalent: doc.SetFaultEquivalentSelected(c.fault, c.segment); break;
    // Only the lower-limit kind can arrive here, because the check at the top lets no other kind
    // through. A new kind needs both a place in that check and its own case, or it would mark the
    // lower-limit spectrum.
    default: doc.m_listLowerSpectrum.SetActiveBaseSelected(); break;
    }
    doc.SetModifiedFlag(true);
    // The name is stored beside the mark, so both have to change together to point to the same
    // spectrum.
    doc.m_strBaseSpectrumName = c.name;
    doc.SetModifiedFlag(true);
    return true;
}

}  // namespace torva
