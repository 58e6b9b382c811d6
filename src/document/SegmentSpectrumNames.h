#pragma once
// The names and legends of a fault segment's two attenuation spectra.
//
// A segment's spectra are named after its display name: the fault name for a fault of one segment,
// "(n)" + the fault name (n the segment number from 1) for a fault of several. The names, which
// identify a reference spectrum, put the distance kind first: "(最短距離)" + display name and
// "(等価震源距離)" + display name. The graph legends put the segment number first
// ("(n)(最短距離)name") and never serve as identifiers.
#include <string>

class CKestruneDoc;

namespace torva {

inline constexpr char16_t kShortestPrefix[] = u"(最短距離)";
inline constexpr char16_t kEquivalentPrefix[] = u"(等価震源距離)";

// The display name of segment j (0-based) of a fault with the segment count and name.
std::u16string SegmentDisplayName(const std::u16string& faultName, int segmentCount, int j);
// The reference names of the two spectra of a segment with the display name.
std::u16string ShortestSpectrumName(const std::u16string& displayName);
std::u16string EquivalentSpectrumName(const std::u16string& displayName);
// The graph legends of the two spectra of segment j of the fault.
std::u16string ShortestSpectrumLegend(const std::u16string& faultName, int segmentCount, int j);
std::u16string EquivalentSpectrumLegend(const std::u16string& faultName, int segmentCount, int j);

}  // namespace torva
