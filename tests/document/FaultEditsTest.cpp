// The engineer's edit of a retrieved fault's equivalent hypocentral distance.
#include <gtest/gtest.h>

#include "document/FaultEdits.h"
#include "document/KestruneDoc.h"
#include "support/KestruneDocTestSupport.h"

using doctest_support::MakeFault;
using torva::DistanceEdit;

// The two bounds are tested separately: the distance has to be at least 0.01, and the fault and
// segment have to exist. A refusal must leave both the data and the modified flag as they were.
TEST(FaultEdits, EquivalentDistanceTable)
{
    const struct {
        int fault, segment;
        double km;
        DistanceEdit result;
    } cases[] = {
        {0, 0, 12.5, DistanceEdit::Stored},
        {0, 1, 0.01, DistanceEdit::Stored},  // the least distance itself is taken
        {1, 0, 3000.0, DistanceEdit::Stored},
        {0, 1, 0.0099, DistanceEdit::TooSmall},
        {0, 0, 0.0, DistanceEdit::TooSmall},
        {0, 0, -5.0, DistanceEdit::TooSmall},
        {0, 2, 12.5, DistanceEdit::NoSegment},  // fault 0 has two segments
        {2, 0, 12.5, DistanceEdit::NoSegment},
        {-1, 0, 12.5, DistanceEdit::NoSegment},
        {0, -1, 12.5, DistanceEdit::NoSegment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fault << "/" << c.segment << " " << c.km);
        CKestruneDoc doc;
        doc.m_vecFaults = {MakeFault(u"断層A", 2), MakeFault(u"断層B", 1)};
        // A full copy, so that a write to the wrong fault or segment is noticed as well.
        const auto before = doc.m_vecFaults;
        // Cleared after the setup, so that only the store itself can set the flag.
        doc.SetModifiedFlag(false);
        EXPECT_EQ(torva::StoreEquivalentDistance(doc, c.fault, c.segment, c.km), c.result);
        EXPECT_EQ(doc.IsModified(), c.result == DistanceEdit::Stored);
        if (c.result != DistanceEdit::Stored) {
            EXPECT_TRUE(doc.m_vecFaults == before);
            continue;
        }
        EXPECT_EQ(doc.m_vecFaults[c.fault].m_vecEquivalentDistances[c.segment], c.km);
        // Puts the old distance back, so that the comparison of whole records covers every other
        // field.
        doc.m_vecFaults[c.fault].m_vecEquivalentDistances[c.segment] = before[c.fault].m_vecEquivalentDistances[c.segment];
        EXPECT_TRUE(doc.m_vecFaults == before);  // nothing else changed
    }
}

// A damaged file may hold fewer distances than segments: the missing one is refused, not written.
TEST(FaultEdits, ADistanceListShorterThanTheSegmentsIsRefused)
{
    CKestruneDoc doc;
    doc.m_vecFaults = {MakeFault(u"断層A", 3)};
    doc.m_vecFaults[0].m_vecEquivalentDistances.resize(1);
    // Segment 2 lies within the count of 3 but past the single distance. The size check shows that
    // the list was not lengthened to make room.
    EXPECT_EQ(torva::StoreEquivalentDistance(doc, 0, 2, 5.0), DistanceEdit::NoSegment);
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentDistances.size(), 1u);
}
