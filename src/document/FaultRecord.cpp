/*
 * Empties a fault record, takes single segments out of it and hands out copies of its corner and
 * spectrum lists. The per-segment lists run in parallel, so a removal erases the same position in
 * each list it covers and lowers the segment count along with them. A list may be shorter than the
 * count, so each erase checks the index against its own list. The spectrum lists keep their old
 * numbering after a removal until the caller brings them in line.
 */
#include "document/FaultRecord.h"

#include "document/CommonUtils.h"

namespace {

// A list too short to hold j stays as it is; erasing at or past the end would be undefined
// behaviour.
template <class T>
void EraseAt(std::vector<T>& list, int j)
{
    if (torva::InRange(list, j)) {
        list.erase(list.begin() + j);
    }
}

std::vector<double> ElementOrEmpty(const std::vector<std::vector<double>>& lists, int j)
{
    if (!torva::InRange(lists, j)) {
        return {};
    }
    return lists[static_cast<std::size_t>(j)];
}

// Corners count from 1 while the array counts from 0, so corner 4 is element 3. The range test
// comes first because k = 0 would wrap to a huge index in the cast.
std::vector<double> CornerOrEmpty(const std::array<std::vector<double>, 4>& corners, int k)
{
    if (k < 1 || k > 4) {
        return {};
    }
    return corners[static_cast<std::size_t>(k - 1)];
}

}  // namespace

CFaultRecord::CFaultRecord()
{
    Clear();
}

void CFaultRecord::Clear()
{
    for (std::u16string* text :
         {&m_strNumber, &m_strCode, &m_strName, &m_strMagnitude, &m_strIntensity, &m_strExceedance5Minus,
          &m_strExceedance5Plus, &m_strExceedance6Minus, &m_strExceedance6Plus, &m_strRecurrenceInterval,
          &m_strLatestActivity, &m_strProbability30Years, &m_strProbability50Years, &m_strSourceMagnitude}) {
        text->clear();
    }
    m_nSegmentCount = 0;
    // The loops are split by element type because a braced list of pointers can deduce only one
    // type. A new list member has to join the group of its type here, and also in RemoveSegment if
    // it holds one element per segment.
    for (auto* list : {&m_vecEarthquakeTypes, &m_vecOriginLongitudes, &m_vecOriginLatitudes, &m_vecTopDepths,
                       &m_vecLengths, &m_vecWidths, &m_vecStrikes, &m_vecDips}) {
        list->clear();
    }
    for (auto* corners : {&m_vecCornerLon, &m_vecCornerLat, &m_vecCornerDepth}) {
        for (auto& list : *corners) {
            list.clear();
        }
    }
    for (auto* list : {&m_vecCenterDepths, &m_vecSpare1, &m_vecSpare2, &m_vecShortestDistances,
                       &m_vecEquivalentDistances, &m_vecShortestAreas, &m_vecEquivalentAreas}) {
        list->clear();
    }
    for (auto* list : {&m_vecShortestPeriods, &m_vecShortestValues, &m_vecEquivalentPeriods,
                       &m_vecEquivalentValues}) {
        list->clear();
    }
    for (auto* list : {&m_vecAttenuationColors, &m_vecShortestColors, &m_vecEquivalentColors}) {
        list->clear();
    }
    for (auto* list : {&m_vecAttenuationShown, &m_vecAttenuationUsed, &m_vecShortestShown, &m_vecShortestSelected,
                       &m_vecEquivalentShown, &m_vecEquivalentSelected, &m_vecReservedFlags,
                       &m_vecShortestShownOnAdjust, &m_vecEquivalentShownOnAdjust}) {
        list->clear();
    }
}

// Later segments move down by one: with three segments, removing 1 leaves a count of 2, and the
// former segment 2 becomes segment 1. A caller that removes several by their original indices has
// to work from the highest down.
bool CFaultRecord::RemoveSegment(int j)
{
    // The count, not the length of the lists, decides whether j exists, so a list lacking element
    // j does not make the removal fail.
    if (j < 0 || j >= m_nSegmentCount) {
        return false;
    }
    --m_nSegmentCount;
    for (auto* list : {&m_vecEarthquakeTypes, &m_vecOriginLongitudes, &m_vecOriginLatitudes, &m_vecTopDepths,
                       &m_vecLengths, &m_vecWidths, &m_vecStrikes, &m_vecDips}) {
        EraseAt(*list, j);
    }
    // Each of the twelve corner lists holds one value per segment, so each loses element j; the
    // number of corners stays four.
    for (auto* corners : {&m_vecCornerLon, &m_vecCornerLat, &m_vecCornerDepth}) {
        for (auto& list : *corners) {
            EraseAt(list, j);
        }
    }
    for (auto* list : {&m_vecCenterDepths, &m_vecShortestDistances, &m_vecEquivalentDistances,
                       &m_vecShortestAreas, &m_vecEquivalentAreas}) {
        EraseAt(*list, j);
    }
    for (auto* list : {&m_vecAttenuationColors, &m_vecShortestColors, &m_vecEquivalentColors}) {
        EraseAt(*list, j);
    }
    for (auto* list : {&m_vecAttenuationShown, &m_vecAttenuationUsed, &m_vecShortestShown, &m_vecShortestSelected,
                       &m_vecEquivalentShown, &m_vecEquivalentSelected, &m_vecShortestShownOnAdjust,
                       &m_vecEquivalentShownOnAdjust}) {
        EraseAt(*list, j);
    }
    return true;
}

std::vector<double> CFaultRecord::GetCornerValues(int index) const
{
    if (index < 0 || index >= 12) {
        return {};
    }
    // Index 6 falls in the latitude group, and 6 % 4 = 2 picks its third list, which is corner 3.
    const auto& group = index < 4 ? m_vecCornerLon : index < 8 ? m_vecCornerLat : m_vecCornerDepth;
    return group[static_cast<std::size_t>(index % 4)];
}

std::vector<double> CFaultRecord::GetCornerLon(int k) const { return CornerOrEmpty(m_vecCornerLon, k); }
std::vector<double> CFaultRecord::GetCornerLat(int k) const { return CornerOrEmpty(m_vecCornerLat, k); }
std::vector<double> CFaultRecord::GetCornerDepth(int k) const { return CornerOrEmpty(m_vecCornerDepth, k); }

// The outer index is the segment and the inner vector its whole curve. The result is a copy, so
// changing it leaves the record untouched.
std::vector<double> CFaultRecord::GetShortestPeriods(int j) const { return ElementOrEmpty(m_vecShortestPeriods, j); }
std::vector<double> CFaultRecord::GetShortestValues(int j) const { return ElementOrEmpty(m_vecShortestValues, j); }
std::vector<double> CFaultRecord::GetEquivalentPeriods(int j) const
{
    return ElementOrEmpty(m_vecEquivalentPeriods, j);
}
std::vector<double> CFaultRecord::GetEquivalentValues(int j) const
{
    return ElementOrEmpty(m_vecEquivalentValues, j);
}
