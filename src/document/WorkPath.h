#pragma once
// The work path of the main path: the nine boxes of the work-procedure flowchart, the colours they
// show, and the operations on the document's six work-path flags shared by the three chart pages.
#include <array>
#include <cstddef>

class CKestruneDoc;

namespace torva {

// The boxes of the flowchart, in the order of the chart's box table.
enum class FlowBox {
    PhaseQ1,      // is a seismometer installed at the dam?
    PhaseQ2,      // does it record acceleration?
    PhaseQ3,      // is there a usable record?
    Collect,      // collection of documents on faults and past ground motions
    Seed,         // the records become seed waveforms (always on the path)
    Attenuation,  // spectra by the dam distance-attenuation equations
    NearSite,     // spectra of past earthquakes nearby
    LowerLimit,   // lower-limit spectrum of the check (always on the path)
    Comparison,   // comparison of the spectra (always on the path)
};
inline constexpr std::size_t kFlowBoxCount = 9;
inline constexpr std::size_t Index(FlowBox box) { return static_cast<std::size_t>(box); }

// Red: on the chosen path. Blue: the box whose question is being asked. Grey: off the path.
enum class BoxState { Grey, Red, Blue };
using FlowBoxStates = std::array<BoxState, kFlowBoxCount>;

// The six work-path flags cleared without marking the document modified (a flowchart page shown).
void ClearWorkPathFlags(CKestruneDoc& doc);

// The confirmed path as the document holds it: phase Q1 and the three fixed boxes red, the others
// red when their flag is set, grey otherwise.
FlowBoxStates ConfirmedPathStates(const CKestruneDoc& doc);

// Everything that depends on the work path, back to its start: the path unconfirmed, no waveform
// used as a near-site waveform, no faults, only the default lower-limit spectrum marked, no
// reference spectrum, no seed adoption or adjustment, the J-SHIS parameters and the adjustment
// settings at their defaults. Marks the document modified.
void ChangeWorkPath(CKestruneDoc& doc);

}  // namespace torva
