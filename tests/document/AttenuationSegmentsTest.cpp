/*
 * Exercises the functions that turn a document's faults into table rows, curves and decisions
 * about when to ask the user. Rows are numbered from 1 across all faults, while a SegmentRef names
 * fault and segment from 0, and several cases check the step between the two. The shared fixture
 * has three segments in two faults, no reference curve and a clear modified flag. Tests then
 * change the document directly and watch the results, or call the setters and watch the flag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "document/AttenuationSegments.h"
#include "document/KestruneDoc.h"
#include "document/ReferenceNames.h"
#include "support/KestruneDocTestSupport.h"

using torva::SegmentRef;

using doctest_support::MakeFault;
using doctest_support::OddGraphSettings;

namespace {

// 断層A with two segments, then 断層B with one; no reference mark anywhere.
struct TwoFaults : ::testing::Test {
    CKestruneDoc doc;
    void SetUp() override
    {
        doc.m_vecFaults = {MakeFault(u"断層A", 2), MakeFault(u"断層B", 1)};
        doc.m_vecFaults[1].m_strNumber = u"2";
        doc.m_vecFaults[1].m_strIntensity = u"5.1";
        doc.ClearBaseSpectrumFlags();
        // Comes last so that a set flag later in a test can only stem from what that test did.
        doc.SetModifiedFlag(false);
    }
    // Marks the shortest-distance curve of the segment as the reference, named as the page names it.
    void ChooseShortest(SegmentRef ref)
    {
        // The mark and the name belong together: the guards look at both, and a name alone does
        // not make a segment the reference.
        doc.m_vecFaults[ref.fault].m_vecShortestSelected[ref.segment] = true;
        doc.m_strBaseSpectrumName = torva::SegmentSpectrumName(torva::DistanceKind::Shortest, doc.m_vecFaults[ref.fault].m_strName, ref.segment, doc.m_vecFaults[ref.fault].m_nSegmentCount);
    }
};

}  // namespace

TEST(TypeIndexFromLetter, LettersAndAnythingElse)
{
    // Only a single capital letter from A to D picks an index; everything else falls back to 0.
    // That "BB" gives 0 and not 1 shows that the whole text counts, not its first letter.
    const std::pair<std::u16string, int> cases[] = {{u"A", 0}, {u"B", 1}, {u"C", 2}, {u"D", 3},
                                                    {u"a", 0}, {u"E", 0}, {u"", 0},  {u"BB", 0}};
    for (const auto& [text, index] : cases)
        EXPECT_EQ(TypeIndexFromLetter(text), index);
}

TEST_F(TwoFaults, RowsCountSegmentsOverTheFaults)
{
    ASSERT_EQ(torva::ListSegments(doc).size(), 3u);
    // Row 2 is the second segment of the first fault and row 3 the first segment of the next. Rows
    // 0 and 4 lie outside 1 to 3 and give no segment.
    EXPECT_EQ(torva::SegmentOfRow(doc, 1), (SegmentRef{0, 0}));
    EXPECT_EQ(torva::SegmentOfRow(doc, 2), (SegmentRef{0, 1}));
    EXPECT_EQ(torva::SegmentOfRow(doc, 3), (SegmentRef{1, 0}));
    EXPECT_FALSE(torva::SegmentOfRow(doc, 0));
    EXPECT_FALSE(torva::SegmentOfRow(doc, 4));
    // The number in front counts from 1 and appears only when the fault has more than one segment.
    EXPECT_EQ(torva::SegmentName(doc, {0, 0}), u"(1)断層A");
    EXPECT_EQ(torva::SegmentName(doc, {0, 1}), u"(2)断層A");
    EXPECT_EQ(torva::SegmentName(doc, {1, 0}), u"断層B");
}

TEST_F(TwoFaults, RowContentFollowsTheMode)
{
    doc.m_vecFaults[0].m_vecShortestDistances[1] = kNoValue;
    // In mode 0 the rank and intensity are the fault's own texts; the row number 3 passed in is
    // not used for the rank.
    torva::SegmentRowContent c = torva::RowContent(doc, {1, 0}, 3);
    EXPECT_EQ(c.rank, u"2");
    EXPECT_EQ(c.intensity, u"5.1");
    EXPECT_EQ(c.magnitude, u"7.0");
    EXPECT_EQ(c.type, u"A");
    EXPECT_DOUBLE_EQ(c.shortest, 10.0);
    EXPECT_EQ(torva::RowContent(doc, {0, 1}, 2).shortest, kNoValue);
    // A NaN distance comes out as kNoValue, so callers need to test for just one value that means
    // no distance.
    doc.m_vecFaults[0].m_vecEquivalentDistances[1] = std::nan("");
    EXPECT_EQ(torva::RowContent(doc, {0, 1}, 2).equivalent, kNoValue);

    // Outside the ranking the row number becomes the rank and a dash replaces the intensity,
    // although the fault still holds "5.1".
    doc.m_nFaultMode = 1;
    c = torva::RowContent(doc, {1, 0}, 3);
    EXPECT_EQ(c.rank, u"3");
    EXPECT_EQ(c.intensity, u"-");
}

// Only mode 0 is the ranking: a value no mode has (a damaged file) reads as the search range, as
// on the fault-data page and in the retrieval.
TEST_F(TwoFaults, EveryModeButZeroIsTheSearchRange)
{
    const struct {
        int mode;
        const char16_t* rank;
        const char16_t* intensity;
    } cases[] = {{0, u"2", u"5.1"}, {1, u"3", u"-"}, {2, u"3", u"-"}, {-1, u"3", u"-"}};
    for (const auto& c : cases) {
        doc.m_nFaultMode = c.mode;
        const torva::SegmentRowContent content = torva::RowContent(doc, {1, 0}, 3);
        EXPECT_EQ(content.rank, c.rank) << c.mode;
        EXPECT_EQ(content.intensity, c.intensity) << c.mode;
        EXPECT_EQ(torva::IsRankingMode(c.mode), c.mode == 0);
    }
}

TEST_F(TwoFaults, ACountBeyondTheListsListsOnlyTheSegmentsWithData)
{
    // The stored count is limited by the data: 2 segments of the first fault and the 1 that the
    // second really has. A negative count lists none, which leaves 2.
    doc.m_vecFaults[1].m_nSegmentCount = 100000;
    EXPECT_EQ(torva::ListSegments(doc).size(), 3u);
    doc.m_vecFaults[1].m_nSegmentCount = -4;
    EXPECT_EQ(torva::ListSegments(doc).size(), 2u);
}

TEST_F(TwoFaults, CurvesOfShownSegmentsSolidThenDotted)
{
    doc.m_vecFaults[0].m_vecAttenuationColors[0] = 0x112233;
    doc.m_vecFaults[0].m_vecAttenuationShown[1] = false;
    const std::vector<torva::AttenuationCurve> curves = torva::BuildAttenuationCurves(doc);
    // One of three segments is hidden, and each of the two left gives a pair of curves, shortest
    // distance first.
    ASSERT_EQ(curves.size(), 4u);
    // In a legend the segment number stands before the distance kind; in a reference name the kind
    // comes first, as in "(最短距離)(2)断層A".
    EXPECT_EQ(curves[0].legend, u"(1)(最短距離)断層A");
    EXPECT_EQ(curves[1].legend, u"(1)(等価震源距離)断層A");
    EXPECT_EQ(curves[2].legend, u"(最短距離)断層B");
    EXPECT_EQ(curves[3].legend, u"(等価震源距離)断層B");
    // These are the Windows pen styles PS_SOLID (0) and PS_DOT (2). The pair shares one colour, so
    // the style is what tells the two apart.
    EXPECT_EQ(curves[0].penStyle, 0);
    EXPECT_EQ(curves[1].penStyle, 2);
    EXPECT_EQ(curves[0].colour, 0x112233u);
    EXPECT_EQ(curves[1].colour, 0x112233u);
    EXPECT_EQ(curves[0].tag, 59657);
    EXPECT_EQ(curves[0].values, (std::vector<double>{100.0, 300.0}));
    EXPECT_EQ(curves[1].values, (std::vector<double>{50.0, 70.0}));
}

TEST_F(TwoFaults, NothingShownGivesThePlaceholder)
{
    for (CFaultRecord& f : doc.m_vecFaults)
        f.m_vecAttenuationShown.assign(f.m_vecAttenuationShown.size(), false);
    // With nothing to draw the result is one curve with a single point, not an empty list. A
    // document without faults gives the same.
    torva::AttenuationCurve placeholder;
    placeholder.periods = {0.0};
    placeholder.values = {1000.0};
    EXPECT_EQ(torva::BuildAttenuationCurves(doc), std::vector<torva::AttenuationCurve>{placeholder});
    CKestruneDoc empty;
    EXPECT_EQ(torva::BuildAttenuationCurves(empty), std::vector<torva::AttenuationCurve>{placeholder});
}

TEST_F(TwoFaults, EquationClickDecisions)
{
    using torva::EquationClick;
    EXPECT_EQ(torva::DecideEquationClick(doc, CKestruneDoc::kHorizontalEquation), EquationClick::Select);
    EXPECT_EQ(torva::DecideEquationClick(doc, CKestruneDoc::kVerticalEquation), EquationClick::Select);
    ChooseShortest({1, 0});
    // With a reference chosen the answer depends on the equation clicked, whereas without one both
    // are simply selected.
    EXPECT_EQ(torva::DecideEquationClick(doc, CKestruneDoc::kHorizontalEquation), EquationClick::KeepCurrent);
    EXPECT_EQ(torva::DecideEquationClick(doc, CKestruneDoc::kVerticalEquation), EquationClick::AskFirst);
}

TEST_F(TwoFaults, UseAndTypeGuardsAskOnlyForTheReferencesSegment)
{
    ChooseShortest({0, 1});
    EXPECT_EQ(doc.m_strBaseSpectrumName, u"(最短距離)(2)断層A");
    EXPECT_TRUE(torva::UseUncheckNeedsAsking(doc, {0, 1}, false));
    // Ticking the box asks nothing even for the reference's segment; only clearing it does.
    EXPECT_FALSE(torva::UseUncheckNeedsAsking(doc, {0, 1}, true));
    EXPECT_FALSE(torva::UseUncheckNeedsAsking(doc, {0, 0}, false));
    EXPECT_FALSE(torva::UseUncheckNeedsAsking(doc, {1, 0}, false));
    EXPECT_TRUE(torva::TypeChangeNeedsAsking(doc, {0, 1}));
    EXPECT_FALSE(torva::TypeChangeNeedsAsking(doc, {0, 0}));
    EXPECT_TRUE(torva::UseNoneNeedsAsking(doc));

    // The equivalent-distance name concerns the row as well.
    doc.m_strBaseSpectrumName = u"(等価震源距離)(2)断層A";
    EXPECT_TRUE(torva::TypeChangeNeedsAsking(doc, {0, 1}));
    // A name without a mark asks nothing: no segment is the reference.
    doc.ClearBaseSpectrumFlags();
    EXPECT_FALSE(torva::TypeChangeNeedsAsking(doc, {0, 1}));
    EXPECT_FALSE(torva::UseNoneNeedsAsking(doc));
}

TEST_F(TwoFaults, ChangedTypesAreStoredPerFault)
{
    const std::vector<std::u16string> rows = {u"A", u"C", u"D"};
    // Every stored type is "A" at first, so only rows 2 and 3 differ. Storing then splits the flat
    // list by segment count: two entries go to the first fault and one to the second.
    EXPECT_EQ(torva::ChangedTypeRows(doc, rows), (std::vector<int>{2, 3}));
    torva::StoreEarthquakeTypes(doc, rows);
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEarthquakeTypes, (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(doc.m_vecFaults[1].m_vecEarthquakeTypes, (std::vector<std::u16string>{u"D"}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(torva::ChangedTypeRows(doc, rows).empty());

    // A stored text that is no type shows as "A": an unchanged "A" is no change.
    doc.m_vecFaults[1].m_vecEarthquakeTypes = {u"X"};
    EXPECT_TRUE(torva::ChangedTypeRows(doc, {u"A", u"C", u"A"}).empty());
    EXPECT_EQ(torva::ChangedTypeRows(doc, {u"A", u"C", u"B"}), std::vector<int>{3});
}

TEST_F(TwoFaults, FlagWritesGrowShortListsAndRefuseUnknownSegments)
{
    // With the list emptied, the write has to create the entry for segment 0 before it can set it.
    doc.m_vecFaults[1].m_vecAttenuationUsed.clear();
    torva::SetSegmentUsed(doc, {1, 0}, false);
    EXPECT_EQ(doc.m_vecFaults[1].m_vecAttenuationUsed, std::vector<bool>{false});
    EXPECT_TRUE(doc.IsModified());

    // The write above set the flag, so it is cleared to let the next check speak for the refused
    // writes alone.
    doc.SetModifiedFlag(false);
    // The second fault has only segment 0, and there is no third fault; both writes are dropped
    // without marking the document modified.
    torva::SetSegmentShown(doc, {1, 1}, false);
    torva::SetSegmentColour(doc, {2, 0}, 1);
    EXPECT_FALSE(doc.IsModified());
}
