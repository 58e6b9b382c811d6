// The reference candidates: which rows appear, their names, areas, and the actions that reach
// only the source of a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/ReferenceCandidates.h"
#include "core/WaveSpectrumJobs.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "support/ReferenceTestData.h"

using reference_test::Doubles;
using torva::ReferenceCandidate;

namespace {

// Keeps the row order, so comparing the result with an expected list checks the sequence as well
// as the names.
std::vector<std::u16string> Names(const std::vector<ReferenceCandidate>& rows)
{
    std::vector<std::u16string> names;
    for (const ReferenceCandidate& c : rows)
        names.push_back(c.name);
    return names;
}

// The project with the near-site spectra computed.
void FillWithSpectra(CKestruneDoc& doc)
{
    // The project has to be filled before the spectra, because MissingWaveSpectra picks its work
    // from the waveforms already in the document. The modified flag is cleared last, so a test
    // that later finds it set knows that its own call did so.
    reference_test::FillProject(doc);
    torva::StoreWaveSpectra(doc, torva::ComputeWaveSpectra(torva::MissingWaveSpectra(doc.m_listWaves, false)));
    doc.SetModifiedFlag(false);
}

}  // namespace

TEST(SpectrumArea, EitherPeriodOrderGivesTheSameAreaAndFewPointsNone)
{
    // The two lists are given separately and may differ in length; area is the expected trapezoid
    // sum over the period axis.
    struct Case {
        Doubles periods, values;
        double area;
    };
    // Infinity stands for a blank cell in these lists.
    const double blank = std::numeric_limits<double>::infinity();
    // Worked sum for the first case: (2.0 - 1.0) * (100 + 200) / 2 = 150 and (1.0 - 0.5) * (200 +
    // 300) / 2 = 125, together 275. The second case is the same curve reversed, so the sign of the
    // period step must not reach the result. With the blank taken as 0 the parts are 50 and 75,
    // together 125. With two values for three periods only the first trapezoid, 150, remains.
    const Case cases[] = {
        {{2.0, 1.0, 0.5}, {100, 200, 300}, 275.0},
        {{0.5, 1.0, 2.0}, {300, 200, 100}, 275.0},
        {{1.0}, {100}, 0.0},
        {{}, {}, 0.0},
        {{2.0, 1.0, 0.5}, {100, blank, 300}, 125.0},  // a blank value counts as 0
        {{2.0, 1.0, 0.5}, {100, 200}, 150.0},         // only the points with both coordinates
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(torva::SpectrumArea(c.periods, c.values), c.area);
}

TEST(BuildReferenceCandidates, RowsFollowThePathsInTheirOrder)
{
    struct Case {
        bool nearSite, attenuation;
        std::vector<std::u16string> names;
    };
    const std::u16string lower = reference_test::kLowerDefault;
    // The lower-limit row comes last and needs neither path. On the attenuation path a segment
    // gives two rows, shortest distance before equivalent distance. The fault with one segment
    // carries no number in its name, while the one with three is numbered from (1), so this case
    // expects 2 + 6 + 1 = 9 rows.
    const Case cases[] = {
        {false, false, {lower}},
        {true, false, {u"ダム観測波形", u"近隣観測波形", lower}},
        {false, true,
         {u"(最短距離)糸魚川断層", u"(等価震源距離)糸魚川断層", u"(最短距離)(1)中央断層帯", u"(等価震源距離)(1)中央断層帯",
          u"(最短距離)(2)中央断層帯", u"(等価震源距離)(2)中央断層帯", u"(最短距離)(3)中央断層帯",
          u"(等価震源距離)(3)中央断層帯", lower}},
    };
    for (const Case& c : cases) {
        // A new document for each case, since building the rows writes areas back and sets the
        // modified flag, which would otherwise carry over and make the check on the flag
        // meaningless.
        CKestruneDoc doc;
        FillWithSpectra(doc);
        doc.m_bUseNearSite = c.nearSite;
        doc.m_bUseAttenuation = c.attenuation;
        std::vector<ReferenceCandidate> rows;
        ASSERT_TRUE(torva::BuildReferenceCandidates(doc, rows));
        // Compares whole lists, so an extra, missing or misplaced row fails as well as a wrong
        // name.
        EXPECT_EQ(Names(rows), c.names);
        EXPECT_TRUE(doc.IsModified());  // the areas are stored back even when nothing else changed
    }
}

TEST(BuildReferenceCandidates, EachRowKeepsItsSourceLegendAreaAndPeak)
{
    CKestruneDoc doc;
    FillWithSpectra(doc);
    // Fault and segment are counted from 0 here, so (1, 0) is the segment shown as (1) in the row
    // names.
    doc.SetFaultAttenuationUsed(1, 0, false);  // the first segment of the three-segment fault
    std::vector<ReferenceCandidate> rows;
    ASSERT_TRUE(torva::BuildReferenceCandidates(doc, rows));
    // Two waveforms, two rows for the fault with one segment, two for each of the two segments
    // still in use, and the lower limit. Rows 0 and 1 are therefore the waveforms, 2 and 3 the
    // first fault, 4 and 5 segment (2), and row 6 the shortest-distance row of segment (3).
    ASSERT_EQ(rows.size(), 2u + 2u + 4u + 1u);
    EXPECT_EQ(rows[0].kind, torva::kSpectrumKindNearSite);
    const ReferenceCandidate& seg = rows[6];
    // Leaving out segment (1) does not renumber the others: the name still says (3) and the row's
    // index is still 2.
    EXPECT_EQ(seg.name, u"(最短距離)(3)中央断層帯");
    // The legend puts the segment number before the distance type, the name puts it after, so the
    // two texts can't be used for each other.
    EXPECT_EQ(seg.legend, u"(3)(最短距離)中央断層帯");
    EXPECT_EQ(seg.kind, torva::kSpectrumKindShortest);
    EXPECT_EQ(seg.fault, 1);
    EXPECT_EQ(seg.segment, 2);
    const Doubles periods = doc.GetFaultShortestPeriods(1, 2);
    const Doubles values = doc.GetFaultShortestValues(1, 2);
    // An empty curve has area 0, and the comparisons below could then agree without having tested
    // anything.
    ASSERT_FALSE(values.empty());
    // The same area is checked from two sides: recomputed from the curve held by the document, and
    // read back from where the build stored it.
    EXPECT_DOUBLE_EQ(seg.area, torva::SpectrumArea(periods, values));
    EXPECT_DOUBLE_EQ(doc.GetFaultShortestArea(1, 2), seg.area);
    EXPECT_DOUBLE_EQ(seg.peak, doc.GetFaultShortestPeak(1, 2));
    EXPECT_GT(seg.area, 0.0);
    const ReferenceCandidate& wave = rows[1];
    // The area of a waveform row is stored under the waveform's name, whereas a segment's is found
    // by fault and segment index.
    EXPECT_DOUBLE_EQ(doc.m_listWaves.GetSpectrumArea(u"近隣観測波形"), wave.area);
    EXPECT_GT(wave.peak, 0.0);
    const ReferenceCandidate& lower = rows.back();
    EXPECT_EQ(lower.kind, torva::kSpectrumKindLowerLimit);
    EXPECT_DOUBLE_EQ(lower.peak, 800.0);
    EXPECT_DOUBLE_EQ(doc.GetLowerSpectrumArea(), lower.area);
    EXPECT_EQ(lower.color, 0x0000C0u);
}

TEST(BuildReferenceCandidates, WithoutAnActiveLowerLimitThatRowIsLeftOut)
{
    CKestruneDoc doc;
    FillWithSpectra(doc);
    doc.m_bUseAttenuation = false;
    // Deactivating the record is enough to drop its row; the build still succeeds and returns the
    // waveforms alone.
    doc.m_listLowerSpectrum.SetActive(reference_test::kLowerDefault, false);
    std::vector<ReferenceCandidate> rows;
    ASSERT_TRUE(torva::BuildReferenceCandidates(doc, rows));
    EXPECT_EQ(Names(rows), (std::vector<std::u16string>{u"ダム観測波形", u"近隣観測波形"}));
}

TEST(BuildReferenceCandidates, ACoefficientErrorStopsWithTheComputationsMessage)
{
    std::vector<std::u16string> texts;
    // An exit request left by an earlier test would otherwise satisfy the check for 1 below.
    torva::ClearLastExitRequest();
    // The sink collects the message text and answers Ok in place of a user. It holds a reference
    // to the local texts, so it must be removed before this test returns.
    torva::SetMessageSink([&](const torva::MessageRequest& r) {
        texts.push_back(r.text);
        return torva::MessageAnswer::Ok;
    });
    CKestruneDoc doc;
    FillWithSpectra(doc);
    // One bad record at the end of the list is enough to make the coefficient lookup fail.
    doc.m_vecDamCoef.back().m_nDistanceType = 4;  // no such distance type
    std::vector<ReferenceCandidate> rows;
    // A false return does not mean an empty list: rows added before the error stay in it, so a
    // caller must look at the return value and not at the size.
    EXPECT_FALSE(torva::BuildReferenceCandidates(doc, rows));
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"ダム距離減衰式の係数取得においてエラーが発生しました。"}));
    EXPECT_EQ(torva::LastExitRequest(), 1);
    EXPECT_EQ(rows.size(), 2u);  // the near-site rows only; no segment and no lower-limit row
    // Takes the sink away while texts still exists. The checks above are EXPECT and not ASSERT, so
    // a failed one still gets this far and leaves no sink or exit request to the next test.
    torva::SetMessageSink({});
    torva::ClearLastExitRequest();
}

// A waveform named like the active lower-limit spectrum and another named like a segment
// spectrum: each row acts on its own source.
TEST(SelectReferenceCandidate, ANameCollisionAcrossSourcesMarksTheRowsOwnSource)
{
    CKestruneDoc doc;
    reference_test::FillProject(doc);
    doc.m_bUseAttenuation = true;
    // Both waveforms have to be added before the spectra are computed below, so that they count
    // among the missing ones and get a curve of their own.
    reference_test::AddWave(doc, reference_test::kLowerDefault, 50.0, true);
    reference_test::AddWave(doc, u"(最短距離)糸魚川断層", 40.0, true);
    torva::StoreWaveSpectra(doc, torva::ComputeWaveSpectra(torva::MissingWaveSpectra(doc.m_listWaves, false)));
    std::vector<ReferenceCandidate> rows;
    ASSERT_TRUE(torva::BuildReferenceCandidates(doc, rows));
    // A reference into rows, as is the iterator further down: rows must not be rebuilt or resized
    // while they are in use.
    const ReferenceCandidate& lower = rows.back();
    ASSERT_EQ(lower.kind, torva::kSpectrumKindLowerLimit);
    ASSERT_EQ(lower.name, reference_test::kLowerDefault);

    // Building the rows has set the flag, so it is cleared to show that the selection sets it by
    // itself.
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(torva::SelectReferenceCandidate(doc, lower));
    EXPECT_TRUE(doc.IsLowerSpectrumSelected());
    // A search by name alone would have marked this waveform too; the row's kind has to decide
    // which source is touched.
    EXPECT_FALSE(doc.m_listWaves.IsBaseSelected(reference_test::kLowerDefault));
    EXPECT_EQ(doc.GetBaseSpectrumName(), reference_test::kLowerDefault);
    EXPECT_TRUE(doc.IsModified());

    // The segment row: the fault's mark, not the waveform's; the earlier mark is gone.
    const auto segment = std::find_if(rows.begin(), rows.end(), [](const ReferenceCandidate& c) {
        return c.kind == torva::kSpectrumKindShortest && c.fault == 0;
    });
    // Must hold before the iterator is dereferenced in the next call.
    ASSERT_NE(segment, rows.end());
    ASSERT_TRUE(torva::SelectReferenceCandidate(doc, *segment));
    EXPECT_TRUE(doc.IsFaultShortestSelected(0, 0));
    EXPECT_FALSE(doc.m_listWaves.IsBaseSelected(u"(最短距離)糸魚川断層"));
    // The lower limit was marked by the first selection, so this shows that selecting a row clears
    // the mark of a different kind of source.
    EXPECT_FALSE(doc.IsLowerSpectrumSelected());

    // Display and colour of the lower-limit row reach the lower-limit record only.
    torva::SetCandidateShown(doc, lower, false);
    torva::SetCandidateColor(doc, lower, 0x123456);
    EXPECT_FALSE(doc.IsLowerSpectrumShown());
    EXPECT_EQ(doc.GetLowerSpectrumColor(), 0x123456u);
    // The waveform of the same name keeps its display flag and its colour, which a change looked
    // up by name would have altered.
    EXPECT_TRUE(doc.m_listWaves.IsBaseShown(reference_test::kLowerDefault));
    EXPECT_NE(doc.m_listWaves.GetBaseColor(reference_test::kLowerDefault), 0x123456u);
}

TEST(SelectReferenceCandidate, AKindOfNoSourceMarksNothingAndStoresNoName)
{
    CKestruneDoc doc;
    reference_test::FillProject(doc);
    // The lower limit is marked and its name stored beforehand, so that a selection which clears
    // the old mark before finding out that the row has no source would be caught.
    doc.m_listLowerSpectrum.SetActiveBaseSelected();
    doc.m_strBaseSpectrumName = reference_test::kLowerDefault;
    doc.SetModifiedFlag(false);
    // Only the name is set; the kind keeps its default value, which belongs to no source.
    ReferenceCandidate none;
    none.name = u"どこにもない名前";
    EXPECT_FALSE(torva::SelectReferenceCandidate(doc, none));
    EXPECT_TRUE(doc.IsLowerSpectrumSelected());
    EXPECT_EQ(doc.GetBaseSpectrumName(), reference_test::kLowerDefault);
    EXPECT_FALSE(doc.IsModified());
}

TEST(SelectReferenceCandidate, TwoFaultsOfOneNameEachRowMarksItsOwnFault)
{
    CKestruneDoc doc;
    reference_test::FillProject(doc);
    // Without the waveform rows the list starts with the segment rows, which the indices below
    // depend on.
    doc.m_bUseNearSite = false;
    reference_test::AddFault(doc, u"糸魚川断層", 1, u"6.5");
    std::vector<ReferenceCandidate> rows;
    ASSERT_TRUE(torva::BuildReferenceCandidates(doc, rows));
    // Rows 0 and 1 belong to the first fault, 2 to 7 to the three segments of the second, so the
    // added fault starts at row 8. Its name equals that of row 0, and only the fault index, 0
    // against 2, tells them apart.
    ASSERT_EQ(rows[0].name, rows[8].name);
    ASSERT_EQ(rows[8].fault, 2);
    torva::SelectReferenceCandidate(doc, rows[0]);
    EXPECT_TRUE(doc.IsFaultShortestSelected(0, 0));
    EXPECT_FALSE(doc.IsFaultShortestSelected(2, 0));
}
