#pragma once
// The edits the engineer makes to retrieved faults on the fault-data page.
#include <string>

class CKestruneDoc;

namespace torva {

// The least equivalent hypocentral distance the engineer may type, km.
inline constexpr double kMinEquivalentDistance = 0.01;
inline constexpr char16_t kEquivalentDistanceRefusal[] = u"0.01より小さい値は入力できません。";

enum class DistanceEdit {
    Stored,
    TooSmall,   // refused: below kMinEquivalentDistance
    NoSegment,  // refused: the fault or its stored distance does not exist
};
// Stores the typed equivalent hypocentral distance of segment `segment` of fault `fault` and marks
// the document modified. A refused distance changes nothing.
DistanceEdit StoreEquivalentDistance(CKestruneDoc& doc, int fault, int segment, double km);

}  // namespace torva
