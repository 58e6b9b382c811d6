// Names of reference spectra and their classification back into the document's sources.
#include <gtest/gtest.h>

#include "document/KestruneDoc.h"
#include "document/ReferenceNames.h"
#include "support/ReferenceTestData.h"

using torva::DistanceKind;

// The index j counts from zero and the printed number from one, so j = 2 of 3 gives (3). In the
// name the number follows the distance kind, in the legend it comes first; with a single segment
// both texts are the same.
TEST(SegmentSpectrumName, OneSegmentHasNoNumberSeveralCountFromOne)
{
    struct Case {
        DistanceKind kind;
        int j, count;
        std::u16string name, legend;
    };
    const Case cases[] = {
        {DistanceKind::Shortest, 0, 1, u"(最短距離)F", u"(最短距離)F"},
        {DistanceKind::Equivalent, 0, 1, u"(等価震源距離)F", u"(等価震源距離)F"},
        {DistanceKind::Shortest, 0, 3, u"(最短距離)(1)F", u"(1)(最短距離)F"},
        {DistanceKind::Equivalent, 2, 3, u"(等価震源距離)(3)F", u"(3)(等価震源距離)F"},
        {DistanceKind::Shortest, 11, 12, u"(最短距離)(12)F", u"(12)(最短距離)F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(torva::SegmentSpectrumName(c.kind, u"F", c.j, c.count), c.name);
        EXPECT_EQ(torva::SegmentSpectrumLegend(c.kind, u"F", c.j, c.count), c.legend);
    }
}

TEST(FindSpectrumKind, EachSourceByItsNameAndPath)
{
    CKestruneDoc doc;
    reference_test::FillProject(doc);
    // The value -7 is no valid index, so finding it unchanged after the near-site match shows that
    // this kind leaves the fault output alone. That check has to run before a segment lookup
    // overwrites it.
    int fault = -7, segment = -7;
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"ダム観測波形", fault, segment), torva::kSpectrumKindNearSite);
    EXPECT_EQ(fault, -7);
    // An unused waveform is no candidate.
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"過去の記録", fault, segment), torva::kSpectrumKindNone);
    // This fault has one segment, so its name carries no number and resolves to segment 0.
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"(等価震源距離)糸魚川断層", fault, segment),
              torva::kSpectrumKindEquivalent);
    EXPECT_EQ(fault, 0);
    EXPECT_EQ(segment, 0);
    // The printed (3) maps back to the zero-based segment 2, the reverse of what
    // SegmentSpectrumName does.
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"(最短距離)(3)中央断層帯", fault, segment), torva::kSpectrumKindShortest);
    EXPECT_EQ(fault, 1);
    EXPECT_EQ(segment, 2);
    EXPECT_EQ(torva::FindSpectrumKind(doc, reference_test::kLowerDefault, fault, segment),
              torva::kSpectrumKindLowerLimit);
    // A lower-limit spectrum that is not active, a legend and an empty name are none.
    EXPECT_EQ(torva::FindSpectrumKind(doc, reference_test::kLowerOther, fault, segment), torva::kSpectrumKindNone);
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"(1)(最短距離)中央断層帯", fault, segment), torva::kSpectrumKindNone);
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"", fault, segment), torva::kSpectrumKindNone);

    // Off the paths the near-site and segment names are none.
    doc.m_bUseNearSite = false;
    // The project's data stays the same and only the flags change, so the near-site name that
    // matched at the start must now find nothing.
    doc.m_bUseAttenuation = false;
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"ダム観測波形", fault, segment), torva::kSpectrumKindNone);
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"(最短距離)糸魚川断層", fault, segment), torva::kSpectrumKindNone);
}

TEST(FindSpectrumKind, TwoFaultsOfOneNameReportTheLaterAndUnusedSegmentsNone)
{
    CKestruneDoc doc;
    reference_test::FillProject(doc);
    // The added fault repeats the name of fault 0 and gets index 2, after the two from
    // FillProject. With one segment each, both produce the same spectrum name, and the lookup
    // reports 2.
    reference_test::AddFault(doc, u"糸魚川断層", 1, u"6.5");
    int fault = -1, segment = -1;
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"(最短距離)糸魚川断層", fault, segment), torva::kSpectrumKindShortest);
    EXPECT_EQ(fault, 2);
    // Both indices count from zero: fault 1, segment 1 is the one whose name carries (2).
    doc.SetFaultAttenuationUsed(1, 1, false);
    EXPECT_EQ(torva::FindSpectrumKind(doc, u"(最短距離)(2)中央断層帯", fault, segment), torva::kSpectrumKindNone);
}
