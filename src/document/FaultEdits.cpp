/*
 * Replaces one stored equivalent distance of a fault; it tests that the segment exists before it
 * judges the value, so a refused edit touches neither the list nor the modified flag.
 */
#include "document/FaultEdits.h"

#include <cstddef>
#include <vector>

#include "document/KestruneDoc.h"

namespace torva {

DistanceEdit StoreEquivalentDistance(CKestruneDoc& doc, int fault, int segment, double km)
{
    // Negative indices must be refused before the casts, which would turn them into huge unsigned
    // values.
    if (fault < 0 || segment < 0 || static_cast<std::size_t>(fault) >= doc.m_vecFaults.size())
        return DistanceEdit::NoSegment;
    std::vector<double>& distances = doc.m_vecFaults[static_cast<std::size_t>(fault)].m_vecEquivalentDistances;
    if (static_cast<std::size_t>(segment) >= distances.size())
        return DistanceEdit::NoSegment;
    if (km < kMinEquivalentDistance)
        return DistanceEdit::TooSmall;
    distances[static_cast<std::size_t>(segment)] = km;
    doc.SetModifiedFlag(true);
    return DistanceEdit::Stored;
}

}  // namespace torva
