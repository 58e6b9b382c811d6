// The dependent-result resets: for each one, which members change and which stay, starting from
// a project well under way.
#include <functional>

#include <gtest/gtest.h>

#include "support/KestruneDocTestSupport.h"

using namespace doctest_support;

namespace {

// The list is expanded three times below, to declare, copy and compare the members, so the three
// can't drift apart. A data member added to the document must be added here too, or a reset that
// changes it by mistake would go unnoticed.
#define TORVA_DOC_MEMBERS(X)                                                                                       \
    X(m_bDesignMode) X(m_strBusinessTitle) X(m_strBusinessSubTitle) X(m_strBusinessDate) X(m_strCompanyName)       \
    X(m_strPhoneNumber) X(m_strFaxNumber) X(m_strSiteName) X(m_strSiteAddress) X(m_dLatDeg) X(m_dLatMin)          \
    X(m_dLatSec) X(m_dLonDeg) X(m_dLonMin) X(m_dLonSec) X(m_strPlaneZone) X(m_vecComments) X(m_nMapZoom)           \
    X(m_dMapScale) X(m_bPhaseQ2) X(m_bPhaseQ3) X(m_bCollectData) X(m_bUseAttenuation) X(m_bUseNearSite)            \
    X(m_bPathConfirmed) X(m_listWaves) X(m_recDamsiteSettings) X(m_vecDamCoef) X(m_vecFaultTable) X(m_vecFaults)  \
    X(m_nFaultMode) X(m_dSearchRange) X(m_strAttenuationEquation) X(m_recAttenuationSettings)                     \
    X(m_nJshisThreshold) X(m_dJshisParam) X(m_nJshisScenario) X(m_nJshisDamageVersion) X(m_nJshisModelVersion)     \
    X(m_nJshisCase) X(m_nJshisPeriod) X(m_listLowerSpectrum) X(m_recBaseSettings) X(m_bSeedAdopted)               \
    X(m_strAdoptionBaseSpectrum) X(m_strBaseSpectrumName) X(m_recAdjustSettings) X(m_nMaxIterations)              \
    X(m_dConvergenceLimit) X(m_recSpareSettings) X(m_bShowSeed) X(m_bShowAdjusted) X(m_bShowBase) X(m_clrSeed)    \
    X(m_clrAdjusted) X(m_clrBaseCurve) X(m_listRespSpectrum)

// A copy of every data member of the document.
struct DocState {
// Taking the type from the document with decltype keeps the copy in step when a member changes its
// type.
#define TORVA_DECLARE(m) decltype(CKestruneDoc::m) m;
    TORVA_DOC_MEMBERS(TORVA_DECLARE)
#undef TORVA_DECLARE
};

// The copy is by value, so a later reset of the document doesn't reach the captured state. The
// modified flag isn't in the list and has to be checked separately.
DocState Capture(const CKestruneDoc& d)
{
    DocState s;
#define TORVA_COPY(m) s.m = d.m;
    TORVA_DOC_MEMBERS(TORVA_COPY)
#undef TORVA_COPY
    return s;
}

// Each member type needs an operator==. The checks are EXPECT and not ASSERT, so one run names
// each member that differs, though not its values.
void ExpectSameState(const DocState& actual, const DocState& expected)
{
#define TORVA_COMPARE(m) EXPECT_TRUE(actual.m == expected.m) << #m " differs";
    TORVA_DOC_MEMBERS(TORVA_COMPARE)
#undef TORVA_COMPARE
}

template <class Fn>
void ForEachWave(CWaveList& list, Fn fn)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        fn(*list.GetRecordAt(i));
    }
}

// Sets at most the first n flags and stops at the end of the list. With n = 6 and two flags, two
// are set; with n = 2 and three flags, the third keeps its value.
void SetFirst(std::vector<bool>& flags, std::size_t n, bool value)
{
    for (std::size_t j = 0; j < n && j < flags.size(); ++j) {
        flags[j] = value;
    }
}

// What each part of the resets does to an expected state, written out from the rules.
void ExpectClearedMarks(DocState& s)
{
    // Base marks live in three places: the waveforms, the two selection lists of each fault, and
    // the lower spectrum. A project has one base spectrum name, so a clear has to visit all three.
    ForEachWave(s.m_listWaves, [](CWaveRecord& r) { r.m_bBaseSelected = false; });
    for (CFaultRecord& f : s.m_vecFaults) {
        // A negative count is raised to 0 before the cast. Without that, -3 would turn into a huge
        // unsigned number and the whole list would be changed.
        const auto n = static_cast<std::size_t>(std::max(f.m_nSegmentCount, 0));
        SetFirst(f.m_vecShortestSelected, n, false);
        SetFirst(f.m_vecEquivalentSelected, n, false);
    }
    ForEachWave(s.m_listLowerSpectrum, [](CWaveRecord& r) { r.m_bBaseSelected = false; });
}

// The adoption flag is deliberately left out, because some resets drop the adjustment results and
// keep the wave adopted. Callers that end the adoption clear m_bAdopted themselves.
void ExpectClearedAdjustment(CWaveRecord& r)
{
    r.m_bAdjustChecked = false;
    r.m_vecAdjustedSamples.clear();
    r.m_vecAdjustedPeriods.clear();
    r.m_vecAdjustedValues.clear();
    r.m_bAdjusted = false;
}

// Undoes the seed choice and what was built on it: adoption and adjustment of each waveform, then
// the document's own adoption flag and the base name stored with it. The "shown on adjust" flags
// go back to true, which is their reset value, not false.
void ExpectResetSeed(DocState& s)
{
    ForEachWave(s.m_listWaves, [](CWaveRecord& r) {
        r.m_bBaseShownOnAdjust = true;
        r.m_bAdopted = false;
        ExpectClearedAdjustment(r);
    });
    ForEachWave(s.m_listLowerSpectrum, [](CWaveRecord& r) {
        // An inactive lower spectrum record keeps its display flag as it was.
        if (r.m_bActive) {
            r.m_bBaseShownOnAdjust = true;
        }
    });
    for (CFaultRecord& f : s.m_vecFaults) {
        const auto n = static_cast<std::size_t>(std::max(f.m_nSegmentCount, 0));
        SetFirst(f.m_vecShortestShownOnAdjust, n, true);
        SetFirst(f.m_vecEquivalentShownOnAdjust, n, true);
    }
    s.m_bSeedAdopted = false;
    s.m_strAdoptionBaseSpectrum.clear();
}

// A project under way, with two awkward faults added: one whose stored segment count exceeds
// its lists, one whose lists hold a flag beyond its segment count.
void PopulateForResets(CKestruneDoc& d)
{
    // The two faults added after this call land at indexes 2 and 3, and the clamping test below
    // reads them by those indexes.
    PopulateEverything(d);
    CFaultRecord overCount = MakeFault(u"断層C", 2);
    // Six segments are claimed while the flag lists hold two entries, so a loop that trusted the
    // count would run past their end.
    overCount.m_nSegmentCount = 6;
    CFaultRecord extraBits = MakeFault(u"断層D", 2);
    // The extra flags hold the opposite of what a reset writes: true in the selection lists, false
    // in the display lists. A reset that ignored the segment count would therefore show up as a
    // changed third flag.
    extraBits.m_vecShortestSelected.push_back(true);
    extraBits.m_vecEquivalentSelected.push_back(true);
    extraBits.m_vecShortestShownOnAdjust.push_back(false);
    extraBits.m_vecEquivalentShownOnAdjust.push_back(false);
    d.m_vecFaults.push_back(overCount);
    d.m_vecFaults.push_back(extraBits);
}

// Pairs one reset of the document with the same change made by hand on a captured state. The name
// goes into the failure trace, since the cases share one loop.
struct ResetCase {
    const char* name;
    std::function<void(CKestruneDoc&)> reset;
    std::function<void(DocState&)> expectedChange;
};

// The cases build on each other: ClearBaseSpectrum is the clearing of the marks plus the seed
// reset plus an empty name, and ClearFaultData does the same after dropping the faults.
// ClearFaults, in contrast, drops only the faults and leaves the marks, the base name and the
// adoption alone.
const ResetCase kResetCases[] = {
    {"ClearBaseSpectrumFlags", [](CKestruneDoc& d) { d.ClearBaseSpectrumFlags(); }, ExpectClearedMarks},
    {"ResetSeedSelection", [](CKestruneDoc& d) { d.ResetSeedSelection(); }, ExpectResetSeed},
    {"ClearBaseSpectrum", [](CKestruneDoc& d) { d.ClearBaseSpectrum(); },
     [](DocState& s) {
         ExpectClearedMarks(s);
         s.m_strBaseSpectrumName.clear();
         ExpectResetSeed(s);
     }},
    {"ClearFaultData", [](CKestruneDoc& d) { d.ClearFaultData(); },
     [](DocState& s) {
         // With the faults gone first, the helpers that follow find no fault flags and act on the
         // waveforms and the lower spectrum only.
         s.m_vecFaults.clear();
         ExpectClearedMarks(s);
         s.m_strBaseSpectrumName.clear();
         ExpectResetSeed(s);
     }},
    {"ClearFaults", [](CKestruneDoc& d) { d.ClearFaults(); }, [](DocState& s) { s.m_vecFaults.clear(); }},
    {"ResetAllAdjustments", [](CKestruneDoc& d) { d.ResetAllAdjustments(); },
     [](DocState& s) { ForEachWave(s.m_listWaves, ExpectClearedAdjustment); }},
    {"ClearSeedAdjustments", [](CKestruneDoc& d) { d.ClearSeedAdjustments(); },
     [](DocState& s) {
         // Adoption and results go for each waveform, but the document's m_bSeedAdopted and the
         // stored base name are expected to stay, unlike in ResetSeedSelection.
         ForEachWave(s.m_listWaves, [](CWaveRecord& r) {
             r.m_bAdopted = false;
             ExpectClearedAdjustment(r);
         });
     }},
    {"ClearWaveAdoption", [](CKestruneDoc& d) { d.ClearWaveAdoption(); },
     [](DocState& s) { ForEachWave(s.m_listWaves, [](CWaveRecord& r) { r.m_bAdopted = false; }); }},
    {"ClearWaveAdjustment", [](CKestruneDoc& d) { d.ClearWaveAdjustment(u"波2"); },
     [](DocState& s) {
         ForEachWave(s.m_listWaves, [](CWaveRecord& r) {
             // The wave is picked by name, so the other waveforms keep their results, and the
             // picked one keeps its adoption.
             if (r.m_strName == u"波2") {
                 ExpectClearedAdjustment(r);
             }
         });
     }},
};

}  // namespace

TEST(DependentResets, EachResetChangesExactlyWhatItClears)
{
    for (const ResetCase& c : kResetCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh document, so no reset can profit from what an earlier one
        // cleared.
        CKestruneDoc doc;
        PopulateForResets(doc);
        DocState expected = Capture(doc);
        c.expectedChange(expected);
        // Filling the project may leave the document marked as modified. Clearing the flag just
        // before the reset makes the final check speak for the reset alone.
        doc.SetModifiedFlag(false);
        c.reset(doc);
        // The comparison covers the full member list, so it fails both when the reset forgets
        // something and when it touches something it should keep.
        ExpectSameState(Capture(doc), expected);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST(DependentResets, ThePopulatedProjectReallyHasWhatTheResetsClear)
{
    // Guards the test above: every flag it expects to change starts in the other state.
    CKestruneDoc doc;
    PopulateForResets(doc);
    EXPECT_TRUE(doc.m_listWaves.IsBaseSelected(u"波1"));
    // Adoption sits on 波2 while the base mark sits on 波1, so a reset that handled only one of the
    // two waveforms can't pass.
    EXPECT_TRUE(doc.m_listWaves.IsAdopted(u"波2"));
    EXPECT_TRUE(doc.m_listWaves.IsAdjusted(u"波1"));
    EXPECT_TRUE(doc.m_listWaves.IsAdjustChecked(u"波1"));
    EXPECT_FALSE(doc.m_listWaves.IsBaseShownOnAdjust(u"波1"));
    EXPECT_FALSE(doc.IsLowerSpectrumShownOnAdjust());
    EXPECT_TRUE(doc.IsLowerSpectrumSelected());
    EXPECT_TRUE(doc.IsFaultEquivalentSelected(0, 0));
    EXPECT_FALSE(doc.IsFaultShortestShownOnAdjust(0, 2));
    EXPECT_TRUE(doc.m_bSeedAdopted);
    EXPECT_NE(doc.m_strBaseSpectrumName, u"");
    EXPECT_NE(doc.m_strAdoptionBaseSpectrum, u"");
}

TEST(DependentResets, SegmentCountBeyondTheListsIsClampedAndBitsBeyondTheCountStay)
{
    CKestruneDoc doc;
    PopulateForResets(doc);
    // This reset goes through the selection flags and the display flags in one call, so both kinds
    // of list can be checked below.
    doc.ClearBaseSpectrum();
    const CFaultRecord& overCount = doc.m_vecFaults[2];
    // The clamp applies to the loop only; the stored count of 6 isn't corrected.
    EXPECT_EQ(overCount.m_nSegmentCount, 6);
    EXPECT_EQ(overCount.m_vecShortestSelected, (std::vector<bool>{false, false}));
    EXPECT_EQ(overCount.m_vecEquivalentShownOnAdjust, (std::vector<bool>{true, true}));
    const CFaultRecord& extraBits = doc.m_vecFaults[3];
    // The count of 2 covers the first two flags. The third, added past the count, keeps its true
    // here and its false in the display lists below.
    EXPECT_EQ(extraBits.m_vecShortestSelected, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(extraBits.m_vecEquivalentSelected, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(extraBits.m_vecShortestShownOnAdjust, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(extraBits.m_vecEquivalentShownOnAdjust, (std::vector<bool>{true, true, false}));
}

TEST(DependentResets, ANegativeSegmentCountTouchesNoFlag)
{
    CKestruneDoc doc;
    doc.m_vecFaults.push_back(MakeFault(u"断層", 2));
    doc.m_vecFaults[0].m_nSegmentCount = -3;
    doc.ClearBaseSpectrum();
    // The flags are still the ones MakeFault set for two segments: a count of -3 acts like 0, so
    // neither the clearing to false nor the setting to true happens.
    EXPECT_EQ(doc.m_vecFaults[0].m_vecShortestSelected, (std::vector<bool>{true, false}));
    EXPECT_EQ(doc.m_vecFaults[0].m_vecShortestShownOnAdjust, (std::vector<bool>{false, false}));
}

TEST(DependentResets, OnAnEmptyProjectTheyStillClearAdoptionAndMarkModified)
{
    const std::function<void(CKestruneDoc&)> resets[] = {
        [](CKestruneDoc& d) { d.ClearBaseSpectrum(); },
        [](CKestruneDoc& d) { d.ResetSeedSelection(); },
        [](CKestruneDoc& d) { d.ClearFaultData(); },
    };
    for (const auto& reset : resets) {
        CKestruneDoc doc;
        // Only the adoption members are filled, with no waveform or fault to visit. The clearing
        // and the modified mark must therefore not depend on a loop finding a record.
        doc.m_bSeedAdopted = true;
        doc.m_strAdoptionBaseSpectrum = u"何か";
        reset(doc);
        EXPECT_FALSE(doc.m_bSeedAdopted);
        EXPECT_EQ(doc.m_strAdoptionBaseSpectrum, u"");
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST(DependentResets, ClearBaseSpectrumWithoutAChoiceStillClearsAdoptionAndResults)
{
    CKestruneDoc doc;
    PopulateEverything(doc);
    // With the name empty and no waveform marked as the base, ClearBaseSpectrum must still run the
    // seed reset. Returning early on an empty name would leave old adoption and adjustment results
    // behind.
    doc.m_strBaseSpectrumName.clear();
    doc.m_listWaves.ClearBaseSelected();
    doc.SetModifiedFlag(false);
    doc.ClearBaseSpectrum();
    EXPECT_FALSE(doc.m_listWaves.IsAdopted(u"波2"));
    EXPECT_FALSE(doc.IsWaveAdjusted(u"波1"));
    EXPECT_TRUE(doc.GetAdjustedWave(u"波2").empty());
    EXPECT_TRUE(doc.IsModified());
}

TEST(DependentResets, ResetAllAdjustmentsKeepsTheAdoptedSeedAdopted)
{
    CKestruneDoc doc;
    PopulateEverything(doc);
    doc.ResetAllAdjustments();
    // Only the check mark and the results are dropped; the adopted wave, the document's adoption
    // flag and both base names survive.
    EXPECT_TRUE(doc.m_listWaves.IsAdopted(u"波2"));
    EXPECT_FALSE(doc.m_listWaves.IsAdjustChecked(u"波2"));
    EXPECT_TRUE(doc.m_bSeedAdopted);
    EXPECT_EQ(doc.GetAdoptionBaseSpectrumName(), u"波1");
    EXPECT_EQ(doc.GetBaseSpectrumName(), u"波1");
}

TEST(DependentResets, ResetAllAdjustmentsOnNoWaveformsChangesNothing)
{
    CKestruneDoc doc;
    doc.ResetAllAdjustments();
    // With no waveform there is nothing to reset, and the document must not ask to be saved for
    // it.
    EXPECT_FALSE(doc.IsModified());
}

TEST(DependentResets, OnNoWaveformsTheSeedAdjustmentsMarkNothingAndTheAdoptionMarks)
{
    CKestruneDoc doc;
    // The order matters: ClearWaveAdoption marks the document even without waveforms, so the call
    // that must leave it unmarked has to be checked first.
    doc.ClearSeedAdjustments();
    EXPECT_FALSE(doc.IsModified());
    doc.ClearWaveAdoption();
    EXPECT_TRUE(doc.IsModified());
}

TEST(DependentResets, ClearWaveAdjustmentKeepsTheAdoptionAndTheOtherWaveforms)
{
    CKestruneDoc doc;
    PopulateEverything(doc);
    doc.ClearWaveAdjustment(u"波2");
    EXPECT_TRUE(doc.m_listWaves.IsAdopted(u"波2"));
    EXPECT_FALSE(doc.m_listWaves.IsAdjustChecked(u"波2"));
    EXPECT_FALSE(doc.IsWaveAdjusted(u"波2"));
    EXPECT_TRUE(doc.GetAdjustedWave(u"波2").empty());
    EXPECT_TRUE(doc.GetAdjustedSpectrumPeriods(u"波2").empty());
    EXPECT_TRUE(doc.GetAdjustedSpectrumValues(u"波2").empty());
    // 波1 also has results, which shows that the reset goes by the given name and not over the
    // whole list.
    EXPECT_TRUE(doc.IsWaveAdjusted(u"波1"));
    EXPECT_EQ(doc.GetAdjustedWave(u"波1"), (std::vector<double>{0.5, 0.25}));
}

TEST(DependentResets, ConfirmationTexts)
{
    struct Case {
        std::u16string name;
        std::u16string warning;
        std::u16string changeWarning;
    };
    // The two texts differ only in the second sentence, where the change warning names the base
    // spectrum again. An empty name isn't treated specially and leaves the brackets with nothing
    // between them.
    const Case cases[] = {
        {u"(1)(最短距離)断層A",
         u"既に基準スペクトルとして「(1)(最短距離)断層A」を選択済みですがよろしいですか？\n\n"
         u"変更した場合、原種波形の選択、振幅調整が再度必要になります。",
         u"既に基準スペクトルとして「(1)(最短距離)断層A」を選択済みですがよろしいですか？\n\n"
         u"基準スペクトルを変更した場合、原種波形の選択、振幅調整が再度必要になります。"},
        {u"",
         u"既に基準スペクトルとして「」を選択済みですがよろしいですか？\n\n"
         u"変更した場合、原種波形の選択、振幅調整が再度必要になります。",
         u"既に基準スペクトルとして「」を選択済みですがよろしいですか？\n\n"
         u"基準スペクトルを変更した場合、原種波形の選択、振幅調整が再度必要になります。"},
    };
    for (const Case& c : cases) {
        CKestruneDoc doc;
        // Each text reads its own member, so both are given the same name here; the next test
        // gives them different ones.
        doc.m_strBaseSpectrumName = c.name;
        doc.m_strAdoptionBaseSpectrum = c.name;
        EXPECT_EQ(doc.GetBaseSpectrumWarning(), c.warning);
        EXPECT_EQ(doc.GetBaseSpectrumChangeWarning(), c.changeWarning);
        // Asking for a text is a plain read and must not mark the document.
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(DependentResets, EachConfirmationTextNamesItsOwnSpectrum)
{
    CKestruneDoc doc;
    doc.m_strBaseSpectrumName = u"今の基準";
    doc.m_strAdoptionBaseSpectrum = u"採用時の基準";
    // The search includes the brackets, so the name has to be quoted whole and not merely occur
    // somewhere in the text.
    EXPECT_NE(doc.GetBaseSpectrumWarning().find(u"「今の基準」"), std::u16string::npos);
    EXPECT_NE(doc.GetBaseSpectrumChangeWarning().find(u"「採用時の基準」"), std::u16string::npos);
}
