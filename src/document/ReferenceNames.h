#pragma once
// The names by which a reference spectrum is identified, the legends of fault-segment curves, and
// the classification of a name back into its source.
//
//   near-site waveform          the waveform's record name
//   fault segment, R spectrum   "(最短距離)<fault>" for a fault of one segment,
//                               "(最短距離)(<n>)<fault>" with the segment number n from 1 otherwise
//   fault segment, Xeq spectrum "(等価震源距離)<fault>" / "(等価震源距離)(<n>)<fault>"
//   lower-limit spectrum        the active lower-limit record's name
//
// Legends put the number first ("(<n>)(最短距離)<fault>") and never serve as names.
#include <string>

class CKestruneDoc;

namespace torva {

// Kinds of a reference candidate: the page ids of the near-site and lower-limit pages, the two
// distance kinds of a fault segment, or none.
inline constexpr int kSpectrumKindNone = -1;
inline constexpr int kSpectrumKindShortest = 0;
inline constexpr int kSpectrumKindEquivalent = 1;
inline constexpr int kSpectrumKindNearSite = 59655;
inline constexpr int kSpectrumKindLowerLimit = 59658;

enum class DistanceKind { Shortest, Equivalent };

// The candidate name of segment j (0-based) of a fault with segmentCount segments.
std::u16string SegmentSpectrumName(DistanceKind kind, const std::u16string& faultName, int j, int segmentCount);
// The graph legend of that curve.
std::u16string SegmentSpectrumLegend(DistanceKind kind, const std::u16string& faultName, int j, int segmentCount);

// The kind of a candidate name by the document's sources, in this order: a used registered
// waveform (near-site path only), a used fault segment (attenuation path only; when two faults
// give the name the later one is reported), the active lower-limit record. fault and segment are
// written only for the two segment kinds. Names compare as exact strings.
int FindSpectrumKind(const CKestruneDoc& doc, const std::u16string& name, int& fault, int& segment);

}  // namespace torva
