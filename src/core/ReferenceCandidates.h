#pragma once
// The candidates of the reference spectrum: the used near-site waveforms, the spectra of the used
// fault segments and the active lower-limit spectrum. Every candidate keeps the source it was built
// from, so the actions on it (display, colour, choice) reach that source and no other, whatever
// the names of the other sources are.
#include <string>
#include <vector>

#include "document/ReferenceNames.h"
#include "document/Types.h"

class CKestruneDoc;

namespace torva {

struct ReferenceCandidate {
    int kind = kSpectrumKindNone;  // kSpectrumKindNearSite, ...Shortest, ...Equivalent, ...LowerLimit
    int fault = -1;                // fault and segment index (0-based) of the two segment kinds
    int segment = -1;
    std::u16string name;
    std::u16string legend;
    COLORREF color = 0;
    bool shown = false;
    bool selected = false;
    double area = 0.0;  // gal s
    double peak = 0.0;  // gal
};

// The area under a spectrum: the trapezoids between neighbouring points with the absolute period
// difference as width, so the order of the periods does not matter; blank values count as 0.0.
// 0.0 for fewer than two points.
double SpectrumArea(const std::vector<double>& periods, const std::vector<double>& values);

// Builds the candidates in their order: near-site waveforms (near-site path only) in list order;
// then (attenuation path only) the attenuation spectra of every fault segment are computed and
// each used segment gives its shortest-distance and then its equivalent-distance candidate; the
// active lower-limit record last (left out when none is active). Each candidate's area is stored
// back into its source (document modified). The spectra of the waveforms are taken as stored.
// False when the attenuation spectra could not be computed (the computation has shown its
// message); candidates then holds the near-site candidates only.
bool BuildReferenceCandidates(CKestruneDoc& doc, std::vector<ReferenceCandidate>& candidates);

// The spectrum of the candidate's source (empty for a candidate of no source).
void CandidateSpectrum(const CKestruneDoc& doc, const ReferenceCandidate& candidate, std::vector<double>& periods,
                       std::vector<double>& values);
// The reference page's colour of the source (0 for a candidate of no source).
COLORREF CandidateColor(const CKestruneDoc& doc, const ReferenceCandidate& candidate);
// The display flag of the source, read and written; document modified.
bool IsCandidateShown(const CKestruneDoc& doc, const ReferenceCandidate& candidate);
void SetCandidateShown(CKestruneDoc& doc, const ReferenceCandidate& candidate, bool shown);
// The reference page's colour of the source; document modified.
void SetCandidateColor(CKestruneDoc& doc, const ReferenceCandidate& candidate, COLORREF color);

// Makes the candidate the reference spectrum: every reference mark removed, the mark set within
// its source, the name stored; document modified. A candidate of no source changes nothing and
// returns false.
bool SelectReferenceCandidate(CKestruneDoc& doc, const ReferenceCandidate& candidate);

}  // namespace torva
