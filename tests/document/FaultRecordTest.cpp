/*
 * Checks the plain data records for faults, fault table rows and dam coefficients: their empty
 * state, copying, clearing, index handling and the removal of a segment. A fault keeps one list
 * per property, with element j belonging to segment j, so a removal has to take the same element
 * from the parallel lists. ThreeSegmentFault fills the lists with values that tell both the list
 * and the element, which lets the tests see exactly what moved. Indices outside a list are
 * expected to give empty results or a refusal.
 */
#include "document/DamCoefficientSet.h"
#include "document/FaultRecord.h"
#include "document/FaultTableRow.h"
#include "support/FaultBuilder.h"

#include <gtest/gtest.h>

namespace {

// A fault of three segments with every per-segment list filled; element j carries the value j
// (plus an offset per list) so that a removal shows which element went.
CFaultRecord ThreeSegmentFault()
{
    using F = CFaultRecord;
    // Makes a one-character text from the index, "0" for segment 0; this works for indices 0 to 9
    // only.
    const auto text = [](int j) { return std::u16string(1, static_cast<char16_t>(u'0' + j)); };
    // The inner lambda captures the offset by value because it runs after plus has returned.
    const auto plus = [](double offset) { return [offset](int j) { return offset + j; }; };
    testsupport::FaultBuilder b(u"断層", 3);
    for (auto list : {&F::m_vecEarthquakeTypes, &F::m_vecOriginLongitudes, &F::m_vecOriginLatitudes, &F::m_vecTopDepths,
                      &F::m_vecLengths, &F::m_vecWidths, &F::m_vecStrikes, &F::m_vecDips})
        b.Each(list, text);
    // The corner index is ignored, so the four corners of a segment are equal: segment 2 has 102,
    // 202 and 302 at each of them.
    b.Corners([](int j, int) { return testsupport::FaultBuilder::CornerPoint{100.0 + j, 200.0 + j, 300.0 + j}; });
    for (auto list : {&F::m_vecCenterDepths, &F::m_vecSpare1, &F::m_vecSpare2})
        b.Each(list, plus(0));
    // Distances and areas start at 10, 20, 30 and 40, so a value read from the wrong list can't
    // pass for the right one.
    b.Each(&F::m_vecShortestDistances, plus(10)).Each(&F::m_vecEquivalentDistances, plus(20));
    // Each segment gets a spectrum of a single point whose value is the segment index.
    for (auto list : {&F::m_vecShortestPeriods, &F::m_vecShortestValues, &F::m_vecEquivalentPeriods,
                      &F::m_vecEquivalentValues})
        b.Each(list, [](int j) { return std::vector<double>{static_cast<double>(j)}; });
    for (auto list : {&F::m_vecAttenuationColors, &F::m_vecShortestColors, &F::m_vecEquivalentColors})
        b.Each(list, [](int j) { return static_cast<COLORREF>(j); });
    b.Each(&F::m_vecShortestAreas, plus(30)).Each(&F::m_vecEquivalentAreas, plus(40));
    // Segment 1 is the only one with false flags, so its removal is visible.
    for (auto list : {&F::m_vecAttenuationShown, &F::m_vecAttenuationUsed, &F::m_vecShortestShown,
                      &F::m_vecShortestSelected, &F::m_vecEquivalentShown, &F::m_vecEquivalentSelected,
                      &F::m_vecReservedFlags, &F::m_vecShortestShownOnAdjust, &F::m_vecEquivalentShownOnAdjust})
        b.Each(list, [](int j) { return j != 1; });
    return b.Build();
}

}  // namespace

TEST(FaultRecord, NewRecordIsEmpty)
{
    const CFaultRecord f;
    EXPECT_EQ(f.m_nSegmentCount, 0);
    EXPECT_EQ(f.m_strNumber, u"");
    EXPECT_EQ(f.m_strSourceMagnitude, u"");
    EXPECT_TRUE(f.m_vecEarthquakeTypes.empty());
    EXPECT_TRUE(f.m_vecCornerDepth[3].empty());
    EXPECT_TRUE(f.m_vecShortestPeriods.empty());
    EXPECT_TRUE(f.m_vecEquivalentShownOnAdjust.empty());
    // Index 0 is already outside an empty record, and the getter answers with an empty list.
    EXPECT_TRUE(f.GetShortestPeriods(0).empty());
}

TEST(FaultRecord, ClearEmptiesEverything)
{
    CFaultRecord f = ThreeSegmentFault();
    // Number and source magnitude are given text here, so that their clearing can be seen below.
    f.m_strNumber = u"1";
    f.m_strSourceMagnitude = u"7.2";
    f.Clear();
    EXPECT_EQ(f.m_nSegmentCount, 0);
    EXPECT_EQ(f.m_strName, u"");
    EXPECT_EQ(f.m_strNumber, u"");
    EXPECT_EQ(f.m_strSourceMagnitude, u"");
    EXPECT_TRUE(f.m_vecDips.empty());
    EXPECT_TRUE(f.m_vecCornerLat[2].empty());
    EXPECT_TRUE(f.m_vecEquivalentValues.empty());
    EXPECT_TRUE(f.m_vecEquivalentColors.empty());
    EXPECT_TRUE(f.m_vecShortestShownOnAdjust.empty());
}

TEST(FaultRecord, RemoveSegmentKeepsSpectraSparesAndReservedFlags)
{
    CFaultRecord f = ThreeSegmentFault();
    // Takes the middle segment, so the test sees both that the element before it stays and that
    // the one after it moves down.
    ASSERT_TRUE(f.RemoveSegment(1));
    EXPECT_EQ(f.m_nSegmentCount, 2);

    EXPECT_EQ(f.m_vecEarthquakeTypes, (std::vector<std::u16string>{u"0", u"2"}));
    EXPECT_EQ(f.m_vecDips, (std::vector<std::u16string>{u"0", u"2"}));
    EXPECT_EQ(f.m_vecOriginLongitudes.size(), 2u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.m_vecCornerLon[k], (std::vector<double>{100, 102}));
        EXPECT_EQ(f.m_vecCornerLat[k], (std::vector<double>{200, 202}));
        EXPECT_EQ(f.m_vecCornerDepth[k], (std::vector<double>{300, 302}));
    }
    EXPECT_EQ(f.m_vecCenterDepths, (std::vector<double>{0, 2}));
    EXPECT_EQ(f.m_vecShortestDistances, (std::vector<double>{10, 12}));
    EXPECT_EQ(f.m_vecEquivalentDistances, (std::vector<double>{20, 22}));
    EXPECT_EQ(f.m_vecShortestAreas, (std::vector<double>{30, 32}));
    EXPECT_EQ(f.m_vecEquivalentAreas, (std::vector<double>{40, 42}));
    EXPECT_EQ(f.m_vecAttenuationColors, (std::vector<COLORREF>{0, 2}));
    EXPECT_EQ(f.m_vecShortestColors, (std::vector<COLORREF>{0, 2}));
    EXPECT_EQ(f.m_vecEquivalentColors, (std::vector<COLORREF>{0, 2}));
    for (auto* list : {&f.m_vecAttenuationShown, &f.m_vecAttenuationUsed, &f.m_vecShortestShown,
                       &f.m_vecShortestSelected, &f.m_vecEquivalentShown, &f.m_vecEquivalentSelected,
                       &f.m_vecShortestShownOnAdjust, &f.m_vecEquivalentShownOnAdjust}) {
        // Only element 1 was false. Removing element 0 or 2 instead would have left a false flag
        // in the list.
        EXPECT_EQ(*list, (std::vector<bool>{true, true}));
    }

    // Left as they were: the caller resizes those four spectrum lists afterwards.
    EXPECT_EQ(f.m_vecShortestPeriods.size(), 3u);
    EXPECT_EQ(f.m_vecShortestValues.size(), 3u);
    EXPECT_EQ(f.m_vecEquivalentPeriods.size(), 3u);
    EXPECT_EQ(f.m_vecEquivalentValues.size(), 3u);
    EXPECT_EQ(f.m_vecSpare1.size(), 3u);
    EXPECT_EQ(f.m_vecSpare2.size(), 3u);
    EXPECT_EQ(f.m_vecReservedFlags.size(), 3u);
}

TEST(FaultRecord, RemoveSegmentOutsideTheSegmentsChangesNothing)
{
    // One below the range, the first index past the end (equal to the count of 3), and one far
    // outside.
    for (int j : {-1, 3, 100}) {
        CFaultRecord f = ThreeSegmentFault();
        EXPECT_FALSE(f.RemoveSegment(j)) << j;
        EXPECT_EQ(f.m_nSegmentCount, 3);
        EXPECT_EQ(f.m_vecCenterDepths.size(), 3u);
    }
}

TEST(FaultRecord, RemoveSegmentWithListsShorterThanTheCount)
{
    // A count larger than the lists (a partial answer): lists that lack the element keep their length.
    CFaultRecord f = ThreeSegmentFault();
    f.m_nSegmentCount = 5;
    // The index is checked against the count, not against the lists: 4 is below 5, so the call
    // succeeds and lowers the count, while the three-element lists have nothing to give up.
    ASSERT_TRUE(f.RemoveSegment(4));
    EXPECT_EQ(f.m_nSegmentCount, 4);
    EXPECT_EQ(f.m_vecCenterDepths.size(), 3u);
    // Element 0 exists in the lists, so this time they shrink too: {0, 1, 2} becomes {1, 2}.
    ASSERT_TRUE(f.RemoveSegment(0));
    EXPECT_EQ(f.m_vecCenterDepths, (std::vector<double>{1, 2}));
}

TEST(FaultRecord, CopyIsIndependent)
{
    CFaultRecord a = ThreeSegmentFault();
    CFaultRecord b = a;
    // Changes a nested list, which would show up in the first record if the two shared storage.
    b.m_vecShortestPeriods[0].push_back(9.0);
    b.m_strName = u"別";
    EXPECT_EQ(a.m_vecShortestPeriods[0].size(), 1u);
    EXPECT_EQ(a.GetName(), u"断層");
    a = b;
    EXPECT_EQ(a.GetName(), u"別");
    // After the assignment the list holds 0.0 from the original fill and the 9.0 that was appended
    // to the other record.
    EXPECT_EQ(a.GetShortestPeriods(0), (std::vector<double>{0.0, 9.0}));
}

TEST(FaultRecord, CornerGettersInFileOrder)
{
    CFaultRecord f;
    for (int k = 0; k < 4; ++k) {
        f.m_vecCornerLon[k] = {1.0 + k};
        f.m_vecCornerLat[k] = {11.0 + k};
        f.m_vecCornerDepth[k] = {21.0 + k};
    }
    // The index runs through the longitudes of the four corners, then the latitudes, then the
    // depths. Index 6 is 4 + 2: the third latitude, 13.
    const double expected[12] = {1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(f.GetCornerValues(i), (std::vector<double>{expected[i]})) << i;
    }
    EXPECT_TRUE(f.GetCornerValues(12).empty());
    EXPECT_TRUE(f.GetCornerValues(-1).empty());
    // These getters number the corners from 1, unlike GetCornerValues, which counts from 0.
    // GetCornerLat(4) reads m_vecCornerLat[3], which holds 14.
    EXPECT_EQ(f.GetCornerLon(1), (std::vector<double>{1.0}));
    EXPECT_EQ(f.GetCornerLat(4), (std::vector<double>{14.0}));
    EXPECT_EQ(f.GetCornerDepth(2), (std::vector<double>{22.0}));
    EXPECT_TRUE(f.GetCornerLon(0).empty());
    EXPECT_TRUE(f.GetCornerDepth(5).empty());
}

TEST(FaultRecord, SegmentSpectrumGettersCheckTheIndex)
{
    const CFaultRecord f = ThreeSegmentFault();
    EXPECT_EQ(f.GetShortestValues(2), (std::vector<double>{2.0}));
    EXPECT_EQ(f.GetEquivalentPeriods(1), (std::vector<double>{1.0}));
    // The list has entries 0 to 2, so 3 is the first index refused.
    EXPECT_TRUE(f.GetShortestPeriods(3).empty());
    EXPECT_TRUE(f.GetEquivalentValues(-1).empty());
}

TEST(FaultRecord, ColourAppendersAddZero)
{
    CFaultRecord f;
    f.AddAttenuationColor();
    f.AddShortestColor();
    f.AddShortestColor();
    f.AddEquivalentColor();
    EXPECT_EQ(f.m_vecAttenuationColors, (std::vector<COLORREF>{0}));
    EXPECT_EQ(f.m_vecShortestColors, (std::vector<COLORREF>{0, 0}));
    EXPECT_EQ(f.m_vecEquivalentColors, (std::vector<COLORREF>{0}));
}

TEST(FaultRecord, UsableSegmentsClampsTheCount)
{
    CFaultRecord f;
    // All flags are false on purpose: the result depends on the length of the list and not on what
    // it holds.
    const std::vector<bool> three(3, false);
    struct Case {
        int count;
        int expected;
    };
    // The count is limited to the range from 0 to the list length: 7 becomes 3 and -4 becomes 0,
    // so a loop over the result stays inside the list.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{7, 3}, Case{-4, 0}}) {
        f.m_nSegmentCount = c.count;
        EXPECT_EQ(f.UsableSegments(three), c.expected) << c.count;
    }
}

TEST(FaultTableRow, FourPointsFillThreeListsOfFour)
{
    CFaultTableRow row;
    EXPECT_EQ(row.m_strCode, u"");
    EXPECT_EQ(row.m_dRefLongitude, 0.0);
    EXPECT_EQ(row.m_dRefLatitude, 0.0);
    EXPECT_TRUE(row.m_vecPointX.empty());
    for (int p = 0; p < 4; ++p) {
        // The first argument is itself stored as X: point 2 gives X 2, Y 12 and Z 22.
        row.AddPoint(p, 10.0 + p, 20.0 + p);
    }
    EXPECT_EQ(row.m_vecPointX, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(row.m_vecPointY, (std::vector<double>{10, 11, 12, 13}));
    EXPECT_EQ(row.m_vecPointZ, (std::vector<double>{20, 21, 22, 23}));
}

TEST(DamCoefficientSet, ClearedSetHasTypeZeroAndNoRows)
{
    CDamCoefficientSet set;
    EXPECT_EQ(set.GetDistanceType(), 0);
    EXPECT_TRUE(set.GetColumn1().empty());

    set.m_strName = u"表";
    set.m_strEquation = u"(鉛直)H20ダム距離減衰";
    set.m_nDistanceType = 1;
    for (int k = 0; k < 12; ++k) {
        // The array counts from 0 and the getters from 1: k = 11 is what GetColumn12 returns, {0.1
        // * 11, 12.0}.
        set.m_vecColumns[k] = {0.1 * k, 1.0 + k};
    }
    EXPECT_EQ(set.GetEquationName(), u"(鉛直)H20ダム距離減衰");
    EXPECT_EQ(set.GetDistanceType(), 1);
    EXPECT_EQ(set.GetColumn1(), (std::vector<double>{0.0, 1.0}));
    // Written as the same product that filled the column, so both sides round alike.
    EXPECT_EQ(set.GetColumn12(), (std::vector<double>{0.1 * 11, 12.0}));
    EXPECT_EQ(set.GetColumn(7), set.GetColumn7());
    // Columns are numbered 1 to 12; a number outside gives an empty list.
    EXPECT_TRUE(set.GetColumn(13).empty());

    // Taken before Clear, to show that the copy keeps its own columns when the source is emptied.
    const CDamCoefficientSet copy = set;
    set.Clear();
    EXPECT_EQ(set.m_strName, u"");
    EXPECT_EQ(set.GetEquationName(), u"");
    EXPECT_EQ(set.GetDistanceType(), 0);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_TRUE(set.GetColumn(k).empty()) << k;
    }
    EXPECT_EQ(copy.GetColumn5(), (std::vector<double>{0.4, 5.0}));
}
