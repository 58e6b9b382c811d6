// The document's get and set members: what they read and write, which of them mark the document
// modified, and how they treat indices outside their lists.
#include <functional>

#include <gtest/gtest.h>

#include "support/KestruneDocTestSupport.h"

using namespace doctest_support;

namespace {

using DocAction = std::function<void(CKestruneDoc&)>;
using DocCheck = std::function<bool(const CKestruneDoc&)>;

// One table row: a call on the document and the check that it had an effect. Both run on the same
// freshly filled document, so rows don't depend on each other or on their order.
struct Mutator {
    // Put into the failure trace, because the loop over the table would otherwise not tell which
    // row failed.
    const char* name;
    // A new row needs an effect that the populated document doesn't show beforehand. The check
    // runs only after the change, so it would otherwise pass even if the call did nothing.
    DocAction change;
    DocCheck changed;  // the change is visible afterwards
};

// Serves as samples, periods, values and distances alike. The falling order also shows that a list
// comes back as it was given, not sorted.
const std::vector<double> kVec{9.0, 8.0};
// No numbers, although lengths, depths and angles are set with them: the document keeps these
// fields as text and doesn't parse them.
const std::vector<std::u16string> kTexts{u"x", u"y"};

// Every document member that changes data and marks the document modified.
const Mutator kMutators[] = {
    {"SetPlaneZone", [](CKestruneDoc& d) { d.SetPlaneZone(u"II (2)"); },
     [](const CKestruneDoc& d) { return d.GetPlaneZone() == u"II (2)"; }},
    {"RenameWave", [](CKestruneDoc& d) { d.RenameWave(u"新名", 1); },
     [](const CKestruneDoc& d) { return d.GetWaveName(1) == u"新名"; }},
    {"SetWaveSamples", [](CKestruneDoc& d) { d.SetWaveSamples(u"波1", kVec); },
     [](const CKestruneDoc& d) { return d.GetWaveSamples(u"波1") == kVec; }},
    {"SetWaveSpectrumPeriods", [](CKestruneDoc& d) { d.SetWaveSpectrumPeriods(u"波1", kVec); },
     [](const CKestruneDoc& d) { return d.GetWaveSpectrumPeriods(u"波1") == kVec; }},
    {"SetWaveSpectrumValues", [](CKestruneDoc& d) { d.SetWaveSpectrumValues(u"波1", kVec); },
     [](const CKestruneDoc& d) { return d.GetWaveSpectrumValues(u"波1") == kVec; }},
    {"SetWaveShownOnAdjust", [](CKestruneDoc& d) { d.SetWaveShownOnAdjust(u"波1", true); },
     [](const CKestruneDoc& d) { return d.m_listWaves.IsShownOnAdjust(u"波1"); }},
    {"SetWaveAdjustChecked", [](CKestruneDoc& d) { d.SetWaveAdjustChecked(u"波1", false); },
     [](const CKestruneDoc& d) { return !d.m_listWaves.IsAdjustChecked(u"波1"); }},
    {"SetWaveAdjustColor", [](CKestruneDoc& d) { d.SetWaveAdjustColor(u"波1", 0x42); },
     [](const CKestruneDoc& d) { return d.m_listWaves.GetAdjustColor(u"波1") == 0x42; }},
    {"SetAdjustedWave", [](CKestruneDoc& d) { d.SetAdjustedWave(u"波1", kVec); },
     [](const CKestruneDoc& d) { return d.GetAdjustedWave(u"波1") == kVec; }},
    {"SetAdjustedSpectrumPeriods", [](CKestruneDoc& d) { d.SetAdjustedSpectrumPeriods(u"波1", kVec); },
     [](const CKestruneDoc& d) { return d.GetAdjustedSpectrumPeriods(u"波1") == kVec; }},
    {"SetAdjustedSpectrumValues", [](CKestruneDoc& d) { d.SetAdjustedSpectrumValues(u"波1", kVec); },
     [](const CKestruneDoc& d) { return d.GetAdjustedSpectrumValues(u"波1") == kVec; }},
    {"ClearWaveAdoption", [](CKestruneDoc& d) { d.ClearWaveAdoption(); },
     [](const CKestruneDoc& d) { return !d.m_listWaves.IsAdopted(u"波2"); }},
    {"ClearSeedAdjustments", [](CKestruneDoc& d) { d.ClearSeedAdjustments(); },
     [](const CKestruneDoc& d) { return !d.m_listWaves.IsAdopted(u"波2") && !d.IsWaveAdjusted(u"波2"); }},
    {"SetDamsiteWaveShown", [](CKestruneDoc& d) { d.SetDamsiteWaveShown(u"波1", false); },
     [](const CKestruneDoc& d) { return !d.m_listWaves.IsDamsiteShown(u"波1"); }},
    {"SetDamsiteWaveUsed", [](CKestruneDoc& d) { d.SetDamsiteWaveUsed(u"波1", false); },
     [](const CKestruneDoc& d) { return !d.m_listWaves.IsDamsiteUsed(u"波1"); }},
    {"SetDamsiteWaveColor", [](CKestruneDoc& d) { d.SetDamsiteWaveColor(u"波1", 0x43); },
     [](const CKestruneDoc& d) { return d.m_listWaves.GetDamsiteColor(u"波1") == 0x43; }},
    {"SetBaseWaveShown", [](CKestruneDoc& d) { d.SetBaseWaveShown(u"波1", false); },
     [](const CKestruneDoc& d) { return !d.m_listWaves.IsBaseShown(u"波1"); }},
    {"SelectLowerSpectrumAt", [](CKestruneDoc& d) { d.SelectLowerSpectrumAt(1); },
     [](const CKestruneDoc& d) { return d.GetLowerSpectrumName() == u"もう一つ"; }},
    {"SetBaseWaveColor", [](CKestruneDoc& d) { d.SetBaseWaveColor(u"波1", 0x44); },
     [](const CKestruneDoc& d) { return d.m_listWaves.GetBaseColor(u"波1") == 0x44; }},
    {"SetRespSpectrumName", [](CKestruneDoc& d) { d.SetRespSpectrumName(u"目標", 0); },
     [](const CKestruneDoc& d) { return d.GetRespSpectrumName() == u"目標"; }},
    {"SetRespSpectrumPeriods", [](CKestruneDoc& d) { d.SetRespSpectrumPeriods(u"基準スペクトル", kVec); },
     [](const CKestruneDoc& d) { return d.GetRespSpectrumPeriods(u"基準スペクトル") == kVec; }},
    {"SetRespSpectrumValues", [](CKestruneDoc& d) { d.SetRespSpectrumValues(u"基準スペクトル", kVec); },
     [](const CKestruneDoc& d) { return d.GetRespSpectrumValues(u"基準スペクトル") == kVec; }},
    {"ClearFaults", [](CKestruneDoc& d) { d.ClearFaults(); },
     [](const CKestruneDoc& d) { return d.GetFaultCount() == 0; }},
    {"SetFaultNumber", [](CKestruneDoc& d) { d.SetFaultNumber(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultNumber(1) == u"t"; }},
    {"SetFaultCode", [](CKestruneDoc& d) { d.SetFaultCode(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultCode(1) == u"t"; }},
    {"SetFaultName", [](CKestruneDoc& d) { d.SetFaultName(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultName(1) == u"t"; }},
    {"SetFaultMagnitudeText", [](CKestruneDoc& d) { d.SetFaultMagnitudeText(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultMagnitudeText(1) == u"t"; }},
    {"SetFaultIntensityText", [](CKestruneDoc& d) { d.SetFaultIntensityText(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultIntensityText(1) == u"t"; }},
    {"SetFaultExceedance5Minus", [](CKestruneDoc& d) { d.SetFaultExceedance5Minus(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultExceedance5Minus(1) == u"t"; }},
    {"SetFaultExceedance5Plus", [](CKestruneDoc& d) { d.SetFaultExceedance5Plus(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultExceedance5Plus(1) == u"t"; }},
    {"SetFaultExceedance6Minus", [](CKestruneDoc& d) { d.SetFaultExceedance6Minus(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultExceedance6Minus(1) == u"t"; }},
    {"SetFaultExceedance6Plus", [](CKestruneDoc& d) { d.SetFaultExceedance6Plus(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultExceedance6Plus(1) == u"t"; }},
    {"SetFaultRecurrenceInterval", [](CKestruneDoc& d) { d.SetFaultRecurrenceInterval(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultRecurrenceInterval(1) == u"t"; }},
    {"SetFaultLatestActivity", [](CKestruneDoc& d) { d.SetFaultLatestActivity(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultLatestActivity(1) == u"t"; }},
    {"SetFaultProbability30Years", [](CKestruneDoc& d) { d.SetFaultProbability30Years(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultProbability30Years(1) == u"t"; }},
    {"SetFaultProbability50Years", [](CKestruneDoc& d) { d.SetFaultProbability50Years(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultProbability50Years(1) == u"t"; }},
    {"SetFaultSourceMagnitudeText", [](CKestruneDoc& d) { d.SetFaultSourceMagnitudeText(1, u"t"); },
     [](const CKestruneDoc& d) { return d.GetFaultSourceMagnitudeText(1) == u"t"; }},
    {"SetFaultEarthquakeTypes", [](CKestruneDoc& d) { d.SetFaultEarthquakeTypes(1, kTexts); },
     [](const CKestruneDoc& d) { return d.GetFaultEarthquakeTypes(1) == kTexts; }},
    {"SetFaultOriginLongitudes", [](CKestruneDoc& d) { d.SetFaultOriginLongitudes(1, kTexts); },
     [](const CKestruneDoc& d) { return d.GetFaultOriginLongitudes(1) == kTexts; }},
    {"SetFaultOriginLatitudes", [](CKestruneDoc& d) { d.SetFaultOriginLatitudes(1, kTexts); },
     [](const CKestruneDoc& d) { return d.GetFaultOriginLatitudes(1) == kTexts; }},
    {"SetFaultTopDepths", [](CKestruneDoc& d) { d.SetFaultTopDepths(1, kTexts); },
     [](const CKestruneDoc& d) { return d.GetFaultTopDepths(1) == kTexts; }},
    {"SetFaultLengths", [](CKestruneDoc& d) { d.SetFaultLengths(1, kTexts); },
     [](const CKestruneDoc& d) { return d.GetFaultLengths(1) == kTexts; }},
    {"SetFaultWidths", [](CKestruneDoc& d) { d.SetFaultWidths(1, kTexts); },
     [](const CKestruneDoc& d) { return d.GetFaultWidths(1) == kTexts; }},
    {"SetFaultStrikes", [](CKestruneDoc& d) { d.SetFaultStrikes(1, kTexts); },
     [](const CKestruneDoc& d) { return d.GetFaultStrikes(1) == kTexts; }},
    {"SetFaultDips", [](CKestruneDoc& d) { d.SetFaultDips(1, kTexts); },
     [](const CKestruneDoc& d) { return d.GetFaultDips(1) == kTexts; }},
    {"SetFaultCorner1", [](CKestruneDoc& d) { d.SetFaultCorner1(1, {1.0}, {2.0}, {3.0}); },
     [](const CKestruneDoc& d) {
         // Left without values because the comparisons are reached only when the getter has
         // returned true and filled them in.
         double lon, lat, dep;
         return d.GetFaultCorner1(1, 0, lon, lat, dep) && lon == 1.0 && lat == 2.0 && dep == 3.0;
     }},
    {"SetFaultCorner2", [](CKestruneDoc& d) { d.SetFaultCorner2(1, {1.0}, {2.0}, {3.0}); },
     [](const CKestruneDoc& d) {
         // Three different values, so a mix-up of longitude, latitude and depth between setter and
         // getter would be noticed.
         double lon, lat, dep;
         return d.GetFaultCorner2(1, 0, lon, lat, dep) && lon == 1.0 && lat == 2.0 && dep == 3.0;
     }},
    {"SetFaultCorner3", [](CKestruneDoc& d) { d.SetFaultCorner3(1, {1.0}, {2.0}, {3.0}); },
     [](const CKestruneDoc& d) {
         double lon, lat, dep;
         return d.GetFaultCorner3(1, 0, lon, lat, dep) && lon == 1.0 && lat == 2.0 && dep == 3.0;
     }},
    {"SetFaultCorner4", [](CKestruneDoc& d) { d.SetFaultCorner4(1, {1.0}, {2.0}, {3.0}); },
     [](const CKestruneDoc& d) {
         double lon, lat, dep;
         return d.GetFaultCorner4(1, 0, lon, lat, dep) && lon == 1.0 && lat == 2.0 && dep == 3.0;
     }},
    {"SetFaultCenterDepths", [](CKestruneDoc& d) { d.SetFaultCenterDepths(1, kVec); },
     [](const CKestruneDoc& d) { return d.GetFaultCenterDepths(1) == kVec; }},
    {"SetFaultShortestDistances", [](CKestruneDoc& d) { d.SetFaultShortestDistances(1, kVec); },
     [](const CKestruneDoc& d) { return d.GetFaultShortestDistances(1) == kVec; }},
    {"SetFaultEquivalentDistances", [](CKestruneDoc& d) { d.SetFaultEquivalentDistances(1, kVec); },
     [](const CKestruneDoc& d) { return d.GetFaultEquivalentDistances(1) == kVec; }},
    {"SetFaultAttenuationUsed", [](CKestruneDoc& d) { d.SetFaultAttenuationUsed(1, 1, false); },
     [](const CKestruneDoc& d) { return !d.m_vecFaults[1].m_vecAttenuationUsed[1]; }},
    {"SetFaultShortestShown", [](CKestruneDoc& d) { d.SetFaultShortestShown(1, 1, false); },
     [](const CKestruneDoc& d) { return !d.m_vecFaults[1].m_vecShortestShown[1]; }},
    {"SetFaultEquivalentShown", [](CKestruneDoc& d) { d.SetFaultEquivalentShown(1, 1, false); },
     [](const CKestruneDoc& d) { return !d.m_vecFaults[1].m_vecEquivalentShown[1]; }},
    {"SetFaultEquivalentSelected", [](CKestruneDoc& d) { d.SetFaultEquivalentSelected(1, 1); },
     [](const CKestruneDoc& d) { return d.IsFaultEquivalentSelected(1, 1); }},
    {"AddFaultAttenuationShown", [](CKestruneDoc& d) { d.AddFaultAttenuationShown(1); },
     [](const CKestruneDoc& d) { return d.m_vecFaults[1].m_vecAttenuationShown == std::vector<bool>(3, true); }},
    {"AddFaultAttenuationUsed", [](CKestruneDoc& d) { d.AddFaultAttenuationUsed(1); },
     [](const CKestruneDoc& d) { return d.m_vecFaults[1].m_vecAttenuationUsed == std::vector<bool>(3, true); }},
    {"AddFaultShortestShown", [](CKestruneDoc& d) { d.AddFaultShortestShown(1); },
     [](const CKestruneDoc& d) { return d.m_vecFaults[1].m_vecShortestShown == std::vector<bool>(3, true); }},
    {"AddFaultShortestShownOnAdjust", [](CKestruneDoc& d) { d.AddFaultShortestShownOnAdjust(1); },
     [](const CKestruneDoc& d) { return d.IsFaultShortestShownOnAdjust(1, 2); }},
    {"AddFaultEquivalentShown", [](CKestruneDoc& d) { d.AddFaultEquivalentShown(1); },
     [](const CKestruneDoc& d) { return d.m_vecFaults[1].m_vecEquivalentShown == std::vector<bool>(3, true); }},
    {"AddFaultEquivalentShownOnAdjust", [](CKestruneDoc& d) { d.AddFaultEquivalentShownOnAdjust(1); },
     [](const CKestruneDoc& d) {
         // The two flags already there are false, so the true at the end can only be the appended
         // one.
         return d.m_vecFaults[1].m_vecEquivalentShownOnAdjust == (std::vector<bool>{false, false, true});
     }},
    {"AddFaultShortestSelected", [](CKestruneDoc& d) { d.AddFaultShortestSelected(1); },
     [](const CKestruneDoc& d) {
         // The new segment is appended unselected, and the choice already made, the first segment,
         // stays as it was.
         return d.m_vecFaults[1].m_vecShortestSelected == (std::vector<bool>{true, false, false});
     }},
    {"AddFaultEquivalentSelected", [](CKestruneDoc& d) { d.AddFaultEquivalentSelected(1); },
     [](const CKestruneDoc& d) {
         // The size has to be checked too: IsFaultEquivalentSelected also gives false for an index
         // outside the list, so the second half alone would pass with nothing appended.
         return d.m_vecFaults[1].m_vecEquivalentSelected.size() == 3 && !d.IsFaultEquivalentSelected(1, 2);
     }},
    {"AddFaultShortestArea", [](CKestruneDoc& d) { d.AddFaultShortestArea(1); },
     [](const CKestruneDoc& d) {
         // The same care for the area: the getter gives 0.0 for an index outside the list as well,
         // so only the size proves that an element was added.
         return d.m_vecFaults[1].m_vecShortestAreas.size() == 3 && d.GetFaultShortestArea(1, 2) == 0.0;
     }},
    {"AddFaultEquivalentArea", [](CKestruneDoc& d) { d.AddFaultEquivalentArea(1); },
     [](const CKestruneDoc& d) {
         // Index 2 is the appended element, as fault 1 starts with two segments.
         return d.m_vecFaults[1].m_vecEquivalentAreas.size() == 3 && d.GetFaultEquivalentArea(1, 2) == 0.0;
     }},
};

// Members that change data without marking the document modified.
const Mutator kUnmarkedMutators[] = {
    {"AppendFault", [](CKestruneDoc& d) { d.AppendFault(); },
     [](const CKestruneDoc& d) { return d.GetFaultCount() == 3 && d.GetFaultSegmentCount(2) == 0; }},
    {"RemoveFault", [](CKestruneDoc& d) { d.RemoveFault(0); },
     [](const CKestruneDoc& d) { return d.GetFaultCount() == 1 && d.GetFaultName(0) == u"断層B"; }},
    {"SetWaveAdjusted", [](CKestruneDoc& d) { d.SetWaveAdjusted(u"波1", false); },
     [](const CKestruneDoc& d) { return !d.IsWaveAdjusted(u"波1"); }},
    {"SelectDefaultLowerSpectrum",
     [](CKestruneDoc& d) {
         // Gives record 1 the default name, so that the choice by name has something to find
         // there. The rename goes directly to the list and doesn't mark the document.
         d.m_listLowerSpectrum.SetNameAt(1, CKestruneDoc::kDefaultLowerSpectrumName);
         d.SelectDefaultLowerSpectrum();
     },
     [](const CKestruneDoc& d) { return d.m_listLowerSpectrum.GetRecordAt(1)->m_bActive; }},
};

}  // namespace

// Any member that changes data and should mark the document belongs in kMutators. Each row is
// checked for both sides, the flag and the data, so a call that only sets the flag fails as well.
TEST(DocumentModified, EveryChangingMemberMarksTheDocumentModified)
{
    for (const Mutator& m : kMutators) {
        SCOPED_TRACE(m.name);
        CKestruneDoc doc;
        PopulateEverything(doc);
        // Filling the document must leave it unmodified. Otherwise the check after the change
        // would hold even for a member that never marks.
        ASSERT_FALSE(doc.IsModified());
        m.change(doc);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(m.changed(doc));
    }
}

// Callers of these members have to mark the document themselves if the change is to count as an
// edit.
TEST(DocumentModified, RecordBuildingAndFlagMembersLeaveTheStateAlone)
{
    for (const Mutator& m : kUnmarkedMutators) {
        SCOPED_TRACE(m.name);
        CKestruneDoc doc;
        PopulateEverything(doc);
        m.change(doc);
        // This also fails if the filling itself had set the flag, so no check is needed before the
        // change.
        EXPECT_FALSE(doc.IsModified());
        // Shows that the data did change; a call without effect would leave the flag clear too.
        EXPECT_TRUE(m.changed(doc));
    }
}

TEST(DocumentModified, ClearFaultsOnAnEmptyListStillMarks)
{
    CKestruneDoc doc;
    // A new document has no faults to remove, so the mark comes from the call itself and not from
    // a comparison of before and after.
    doc.ClearFaults();
    EXPECT_TRUE(doc.IsModified());
}

TEST(DocumentModified, SelectingAnAlreadySelectedSegmentKeepsItAndMarks)
{
    CKestruneDoc doc;
    doc.m_vecFaults.push_back(MakeFault(u"断層", 2));
    // The test rests on MakeFault selecting the first segment; without that, the call below would
    // be an ordinary first selection.
    ASSERT_TRUE(doc.IsFaultEquivalentSelected(0, 0));
    // Selecting is no toggle: a second call on the same segment must not turn the selection off.
    doc.SetFaultEquivalentSelected(0, 0);
    EXPECT_TRUE(doc.IsFaultEquivalentSelected(0, 0));
    EXPECT_TRUE(doc.IsModified());
}

// Indices outside the faults, the segments' lists or the table: nothing changes, nothing is
// marked, and the reads give empty or zero results.
TEST(DocumentIndices, SettersRefuseIndicesOutsideTheirLists)
{
    // The populated document has two faults with three and two segments, two waves and one target
    // spectrum. Most indices here are therefore the first one past the end or -1: segment 3 of
    // fault 0, segment 2 of fault 1, wave 2, spectrum 1.
    const DocAction refused[] = {
        [](CKestruneDoc& d) { d.SetFaultName(2, u"t"); },
        [](CKestruneDoc& d) { d.SetFaultNumber(-1, u"t"); },
        [](CKestruneDoc& d) { d.SetFaultDips(2, kTexts); },
        [](CKestruneDoc& d) { d.SetFaultCorner3(-1, {1.0}, {1.0}, {1.0}); },
        [](CKestruneDoc& d) { d.SetFaultCenterDepths(5, kVec); },
        [](CKestruneDoc& d) { d.SetFaultShortestDistances(2, kVec); },
        [](CKestruneDoc& d) { d.SetFaultEquivalentDistances(2, kVec); },
        [](CKestruneDoc& d) { d.SetFaultAttenuationUsed(0, 3, false); },
        [](CKestruneDoc& d) { d.SetFaultAttenuationUsed(2, 0, false); },
        [](CKestruneDoc& d) { d.SetFaultShortestShown(0, -1, false); },
        [](CKestruneDoc& d) { d.SetFaultEquivalentShown(1, 2, false); },
        [](CKestruneDoc& d) { d.SetFaultEquivalentSelected(1, 2); },
        [](CKestruneDoc& d) { d.SetFaultEquivalentSelected(-1, 0); },
        [](CKestruneDoc& d) { d.AddFaultAttenuationShown(2); },
        [](CKestruneDoc& d) { d.AddFaultShortestSelected(-1); },
        [](CKestruneDoc& d) { d.AddFaultEquivalentArea(2); },
        [](CKestruneDoc& d) { d.RemoveFault(2); },
        [](CKestruneDoc& d) { d.RemoveFault(-1); },
        [](CKestruneDoc& d) { d.RenameWave(u"新", 2); },
        [](CKestruneDoc& d) { d.SetRespSpectrumName(u"新", 1); },
    };
    for (std::size_t k = 0; k < std::size(refused); ++k) {
        // The lambdas have no names, so the trace gives the position in the list above, counted
        // from 0.
        SCOPED_TRACE(k);
        CKestruneDoc doc;
        PopulateEverything(doc);
        // Whole copies rather than single fields, so that a write which lands in a different
        // record is caught too.
        const auto faults = doc.m_vecFaults;
        const auto waves = doc.m_listWaves;
        const auto targets = doc.m_listRespSpectrum;
        refused[k](doc);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.m_vecFaults == faults);
        EXPECT_TRUE(doc.m_listWaves == waves);
        EXPECT_TRUE(doc.m_listRespSpectrum == targets);
    }
}

TEST(DocumentIndices, ReadsOutsideTheirListsGiveEmptyResults)
{
    CKestruneDoc doc;
    PopulateEverything(doc);
    // Text reads give an empty text, list reads an empty list, and numbers, colours and flags give
    // zero or false. A caller therefore can't tell an index outside the list from a stored empty
    // value.
    EXPECT_EQ(doc.GetFaultName(2), u"");
    EXPECT_EQ(doc.GetFaultSourceMagnitudeText(-1), u"");
    EXPECT_TRUE(doc.GetFaultDips(2).empty());
    EXPECT_TRUE(doc.GetFaultCenterDepths(-1).empty());
    EXPECT_EQ(doc.GetFaultSegmentCount(2), 0);
    EXPECT_TRUE(doc.GetFaultShortestPeriods(0, 3).empty());
    EXPECT_TRUE(doc.GetFaultEquivalentValues(2, 0).empty());
    EXPECT_EQ(doc.GetFaultShortestArea(0, 3), 0.0);
    EXPECT_EQ(doc.GetFaultEquivalentArea(-1, 0), 0.0);
    EXPECT_EQ(doc.GetFaultShortestPeak(0, 3), 0.0);
    EXPECT_EQ(doc.GetFaultEquivalentPeak(2, 0), 0.0);
    EXPECT_FALSE(doc.IsFaultEquivalentSelected(0, 3));
    EXPECT_FALSE(doc.IsFaultShortestShownOnAdjust(2, 0));
    EXPECT_EQ(doc.GetFaultEquivalentColor(0, -1), 0u);
    EXPECT_EQ(doc.GetFaultTableCodeAt(5), u"");
    EXPECT_EQ(doc.GetFaultTableNameAt(-1), u"");
    EXPECT_EQ(doc.GetWaveName(2), u"");
    EXPECT_EQ(doc.GetLowerSpectrumNameAt(2), u"");
    EXPECT_TRUE(doc.GetLowerSpectrumPeriodsAt(-1).empty());

    // Started at 7 so that the zeros checked below must have been written by the getter: it clears
    // the three outputs even when it returns false.
    double lon = 7, lat = 7, depth = 7;
    // Corner lists of the populated faults are empty: segment 0 has no corner yet.
    EXPECT_FALSE(doc.GetFaultCorner2(0, 0, lon, lat, depth));
    EXPECT_EQ(lon, 0.0);
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(depth, 0.0);
    // The lists have different lengths on purpose. Element 0 is complete with 1, 3 and 5, while
    // element 1 has a longitude and a latitude only; a corner counts as present only when all
    // three lists reach it.
    doc.SetFaultCorner2(0, {1.0, 2.0}, {3.0, 4.0}, {5.0});
    EXPECT_TRUE(doc.GetFaultCorner2(0, 1, lon, lat, depth) == false);  // no depth for element 1
    EXPECT_TRUE(doc.GetFaultCorner2(0, 0, lon, lat, depth));
    EXPECT_EQ(lon, 1.0);
    EXPECT_EQ(lat, 3.0);
    EXPECT_EQ(depth, 5.0);
}

TEST(DocumentFaults, SegmentCountByNameTakesTheLastFaultOfThatName)
{
    CKestruneDoc doc;
    // The first and the last fault share a name but have 3 and 2 segments, so the result tells
    // which of them was taken.
    doc.m_vecFaults = {MakeFault(u"同名", 3), MakeFault(u"別", 4), MakeFault(u"同名", 2)};
    EXPECT_EQ(doc.GetFaultSegmentCountByName(u"同名"), 2);
    EXPECT_EQ(doc.GetFaultSegmentCountByName(u"別"), 4);
    EXPECT_EQ(doc.GetFaultSegmentCountByName(u"ない"), 0);
    // The names are compared exactly: a trailing space already makes a different name, and an
    // unknown name gives 0.
    EXPECT_EQ(doc.GetFaultSegmentCountByName(u"同名 "), 0);
}

TEST(DocumentFaults, RemoveFaultKeepsTheOthersInOrder)
{
    CKestruneDoc doc;
    doc.m_vecFaults = {MakeFault(u"一", 1), MakeFault(u"二", 2), MakeFault(u"三", 3)};
    // The faults behind the removed one move down by one, so an index taken before the call then
    // means the next fault.
    doc.RemoveFault(0);
    ASSERT_EQ(doc.GetFaultCount(), 2);
    EXPECT_EQ(doc.GetFaultName(0), u"二");
    EXPECT_EQ(doc.GetFaultName(1), u"三");
    // The segment count moved together with its record: the fault that was at index 2 still has
    // its three segments.
    EXPECT_EQ(doc.GetFaultSegmentCount(1), 3);
}

TEST(DocumentFaults, BuildingAFaultAsTheRetrievalDoes)
{
    CKestruneDoc doc;
    doc.AppendFault();
    doc.SetFaultName(0, u"断層");
    // An appended fault starts with a segment count of 0, so the count is set here before the
    // lists are filled.
    doc.m_vecFaults[0].m_nSegmentCount = 2;
    // Each pass adds one element to each of these lists, which keeps them parallel: element j
    // always belongs to segment j. Leaving out one call would shift or shorten that list against
    // the others.
    for (int j = 0; j < 2; ++j) {
        doc.m_vecFaults[0].AddAttenuationColor();
        doc.m_vecFaults[0].AddShortestColor();
        doc.m_vecFaults[0].AddEquivalentColor();
        doc.AddFaultAttenuationShown(0);
        doc.AddFaultAttenuationUsed(0);
        doc.AddFaultShortestShown(0);
        doc.AddFaultShortestSelected(0);
        doc.AddFaultShortestArea(0);
        doc.AddFaultEquivalentShown(0);
        doc.AddFaultEquivalentSelected(0);
        doc.AddFaultEquivalentArea(0);
        doc.AddFaultShortestShownOnAdjust(0);
        doc.AddFaultEquivalentShownOnAdjust(0);
    }
    // Taken after the fault was appended: another append could move the records in memory and
    // leave this reference dangling.
    const CFaultRecord& f = doc.m_vecFaults[0];
    EXPECT_EQ(f.m_vecAttenuationShown, std::vector<bool>(2, true));
    EXPECT_EQ(f.m_vecAttenuationUsed, std::vector<bool>(2, true));
    EXPECT_EQ(f.m_vecShortestShown, std::vector<bool>(2, true));
    // A new segment starts shown and used but not selected, with both areas at 0.0 and black as
    // its colour.
    EXPECT_EQ(f.m_vecShortestSelected, std::vector<bool>(2, false));
    EXPECT_EQ(f.m_vecEquivalentShown, std::vector<bool>(2, true));
    EXPECT_EQ(f.m_vecEquivalentSelected, std::vector<bool>(2, false));
    EXPECT_EQ(f.m_vecShortestShownOnAdjust, std::vector<bool>(2, true));
    EXPECT_EQ(f.m_vecEquivalentShownOnAdjust, std::vector<bool>(2, true));
    EXPECT_EQ(f.m_vecShortestAreas, std::vector<double>(2, 0.0));
    EXPECT_EQ(f.m_vecEquivalentAreas, std::vector<double>(2, 0.0));
    EXPECT_EQ(doc.GetFaultEquivalentColor(0, 1), 0u);
}

TEST(DocumentFaults, ShownFlagsAreSetAndCleared)
{
    CKestruneDoc doc;
    doc.m_vecFaults.push_back(MakeFault(u"断層", 2));
    // A different segment is switched off in each list, so the checks show that the neighbour and
    // the other list keep their flags.
    doc.SetFaultShortestShown(0, 1, false);
    doc.SetFaultEquivalentShown(0, 0, false);
    EXPECT_EQ(doc.m_vecFaults[0].m_vecShortestShown, (std::vector<bool>{true, false}));
    EXPECT_EQ(doc.m_vecFaults[0].m_vecEquivalentShown, (std::vector<bool>{false, true}));
    doc.SetFaultShortestShown(0, 1, true);
    EXPECT_EQ(doc.m_vecFaults[0].m_vecShortestShown, (std::vector<bool>{true, true}));
}

TEST(DocumentFaults, PeaksAndAreasOfASegment)
{
    CKestruneDoc doc;
    doc.m_vecFaults.push_back(MakeFault(u"断層", 2));
    // The largest value appears twice and a negative one comes last, so neither the tie nor the
    // last element may change the peak.
    doc.m_vecFaults[0].m_vecShortestValues[1] = {3.0, 9.5, 9.5, -1.0};
    // Only negative values: the peak must be -2.0, which a search starting from 0 would miss.
    doc.m_vecFaults[0].m_vecEquivalentValues[0] = {-5.0, -2.0};
    doc.m_vecFaults[0].m_vecEquivalentValues[1].clear();
    EXPECT_EQ(doc.GetFaultShortestPeak(0, 1), 9.5);
    EXPECT_EQ(doc.GetFaultEquivalentPeak(0, 0), -2.0);
    // A segment without any values gives 0.0. That is the same answer as for an index outside the
    // list.
    EXPECT_EQ(doc.GetFaultEquivalentPeak(0, 1), 0.0);
    // The area is read from the record; replacing the spectrum values above doesn't recompute it.
    EXPECT_EQ(doc.GetFaultShortestArea(0, 1), 2.5);
    EXPECT_EQ(doc.GetFaultEquivalentArea(0, 0), 2.5);
    EXPECT_EQ(doc.GetFaultEquivalentColor(0, 1), 0xFF0001u);
}

TEST(DocumentLists, LowerSpectrumAreaComesFromTheFirstActiveRecord)
{
    CKestruneDoc doc;
    doc.m_listLowerSpectrum.AddSpectrum(u"A", {1.0}, {1.0});
    doc.m_listLowerSpectrum.AddSpectrum(u"B", {1.0}, {1.0});
    doc.m_listLowerSpectrum.SetSpectrumArea(u"A", 4.0);
    doc.m_listLowerSpectrum.SetSpectrumArea(u"B", 6.0);
    // Both records have an area, but as long as none is active the document reports 0.0.
    EXPECT_EQ(doc.GetLowerSpectrumArea(), 0.0);
    // Activates the second record, so the result shows that an inactive record before it is passed
    // over: 6.0 and not 4.0.
    doc.m_listLowerSpectrum.SetActive(u"B", true);
    EXPECT_EQ(doc.GetLowerSpectrumArea(), 6.0);
    EXPECT_EQ(doc.GetLowerSpectrumName(), u"B");
}

TEST(DocumentLists, RenamingAddressesTheRecordByIndex)
{
    CKestruneDoc doc;
    PopulateEverything(doc);
    doc.RenameWave(u"改名", 0);
    // The renamed wave keeps its place at the front of the list.
    EXPECT_EQ(doc.GetSeedWaveNames(), (std::vector<std::u16string>{u"改名", u"波2"}));
    // The samples are found under the new name, so the rename changed the record itself and did
    // not add an empty one.
    EXPECT_EQ(doc.GetWaveSamples(u"改名"), (std::vector<double>{1.0, -2.0, 3.0}));

    doc.SetRespSpectrumName(u"目標", 0);
    EXPECT_EQ(doc.GetRespSpectrumName(), u"目標");
    EXPECT_EQ(doc.GetRespSpectrumPeriods(u"目標"), (std::vector<double>{1.0}));

    // With no target spectrum in the list the name is an empty text.
    CKestruneDoc empty;
    EXPECT_EQ(empty.GetRespSpectrumName(), u"");
}

TEST(DocumentLists, ForwardedReadsOfTheWaveforms)
{
    CKestruneDoc doc;
    PopulateEverything(doc);
    // The current wave is the second one, while the reads below ask for the first by name: they
    // follow the name and not the current choice.
    EXPECT_EQ(doc.GetCurrentWaveName(), u"波2");
    EXPECT_EQ(doc.GetWaveTimeStep(u"波1"), 0.01);
    // Read from the record and not worked out from the samples, whose largest value is 3.0. The
    // adjusted peak differs by one, so a mix-up of the two would show.
    EXPECT_EQ(doc.GetWavePeak(u"波1"), 30.0);
    EXPECT_EQ(doc.GetAdjustedPeak(u"波1"), 31.0);
    EXPECT_TRUE(doc.IsLowerSpectrumSelected());
    EXPECT_TRUE(doc.IsLowerSpectrumShown());
    EXPECT_EQ(doc.GetLowerSpectrumColor(), 0x00ABCDEFu);
    EXPECT_EQ(doc.GetLowerSpectrumPeak(), 300.0);
    EXPECT_EQ(doc.GetLowerSpectrumArea(), 12.5);
    EXPECT_EQ(doc.GetBaseGraphSettings(), OddGraphSettings(300));
}

// The lower-limit choice by row: exactly the record at the index is active, none for an index
// outside the list; a record of the same name elsewhere stays inactive.
TEST(DocumentLowerSpectrum, SelectingByIndexActivatesThatRecordOnly)
{
    const struct {
        int index;
        std::vector<bool> active;
    } cases[] = {{0, {true, false, false}}, {1, {false, true, false}}, {2, {false, false, true}},
                 {3, {false, false, false}}, {-1, {false, false, false}}};
    for (const auto& c : cases) {
        CKestruneDoc doc;
        // Empties the list first, so that the indices in the table count only the three records
        // added here.
        doc.m_listLowerSpectrum.Clear();
        // The first and the third record share a name. Choosing by name could activate the wrong
        // one or both, so only a choice by index passes for 0 and 2.
        for (const char16_t* name : {u"甲", u"乙", u"甲"})
            doc.m_listLowerSpectrum.AddSpectrum(name, {1.0}, {100.0});
        // Record 0 is active beforehand, so the other cases must also switch it off: index 1 moves
        // the choice, and 3 or -1 leaves no record active.
        doc.m_listLowerSpectrum.GetRecordAt(0)->m_bActive = true;
        doc.SetModifiedFlag(false);
        doc.SelectLowerSpectrumAt(c.index);
        // An index outside the list marks the document as well, because it clears the choice. The
        // setters that refuse such an index leave the flag alone.
        EXPECT_TRUE(doc.IsModified()) << c.index;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(doc.m_listLowerSpectrum.GetRecordAt(i)->m_bActive, c.active[static_cast<std::size_t>(i)])
                << c.index << " record " << i;
    }
}

// Edit runs the page's change first and marks the document modified after it, also when the
// change leaves every value as it was.
TEST(DocumentModified, EditRunsTheChangeThenMarks)
{
    CKestruneDoc doc;
    doc.SetModifiedFlag(false);
    // Starts as true so that the check below also fails if Edit never runs the change at all.
    bool modifiedDuringChange = true;
    doc.Edit([&] {
        modifiedDuringChange = doc.IsModified();
        doc.m_dSearchRange = 12.5;
    });
    // While the change runs the flag still has its earlier state, so code inside it that asks
    // IsModified doesn't see its own edit yet.
    EXPECT_FALSE(modifiedDuringChange);
    EXPECT_EQ(doc.m_dSearchRange, 12.5);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    // Stores the value that is already there. Edit compares nothing, so a caller that wants no
    // mark for an unchanged value has to decide that before calling it.
    doc.Edit([&] { doc.m_dSearchRange = 12.5; });
    EXPECT_TRUE(doc.IsModified());
}
