#pragma once
// The document side of the amplitude-adjustment step on the main path: the reference spectrum the
// seed is fitted to, the adoption of a seed, the figures of a seed's row and the storing of a fit.
// The page only shows these; the fit itself runs through core/ResponseFit.h on a worker.
#include <string>
#include <vector>

#include "core/ResponseFit.h"

class CKestruneDoc;

namespace torva {

// The reference spectrum as the adjustment page finds it (tag 0: none).
struct AdjustReference {
    int tag = 0;                   // 59655 near-site waveform, 59656 fault segment, 59658 lower limit
    std::u16string name;           // the reference's identifying name
    std::vector<double> periods;   // s, descending as stored
    std::vector<double> values;    // gal
    bool shown = false;            // its display flag on the adjustment page
    double area = 0.0;             // its stored area
    double peak = 0.0;             // its largest value
};

inline constexpr int kAdjustRefNearSite = 59655;
inline constexpr int kAdjustRefFault = 59656;
inline constexpr int kAdjustRefLowerLimit = 59658;

// Looks for the reference in this order, each only while none was found: the first registered
// waveform marked as reference (near-site path only); every fault segment's shortest- then
// equivalent-distance mark, a later mark replacing an earlier one (attenuation path only); the
// active lower-limit record when it is marked.
AdjustReference FindAdjustReference(const CKestruneDoc& doc);

// The adjustment-page display flag of whatever carries the reference mark, as FindAdjustReference
// reads it (every marked source, each followed by marking the document modified).
void SetAdjustReferenceShown(CKestruneDoc& doc, bool shown);

// Adopts the waveform as the seed: the adoption flag and the reference of the adoption are stored,
// every other waveform's adoption is undone; document modified.
void AdoptSeed(CKestruneDoc& doc, const std::u16string& name, const std::u16string& referenceName);

// Area (trapezoids over the periods) and peak of the spectrum a seed row shows: its adjusted
// spectrum when `adjusted`, else its own.
void SeedSpectrumFigures(const CKestruneDoc& doc, const std::u16string& name, bool adjusted, double& area,
                         double& peak);

// The fit of the waveform to the target with the project's iteration limit and convergence limit,
// as stored (CanFit refuses values a project file may carry that no fit can use).
FitRequest SeedFitRequest(const CKestruneDoc& doc, const std::u16string& name, const std::vector<double>& targetPeriods,
                          const std::vector<double>& targetValues);

// Stores a converged fit: adjusted samples, adjusted spectrum, the adjusted flag; document
// modified. An outcome that did not converge stores nothing and gives false.
bool StoreSeedFit(CKestruneDoc& doc, const std::u16string& name, const FitOutcome& outcome);

// True when any registered waveform holds an adjustment result.
bool HasAdjustedSeed(const CKestruneDoc& doc);

}  // namespace torva
