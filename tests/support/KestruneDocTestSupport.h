/*
 * Stands in for the user interface and the data files around a document, and builds project state
 * for it in memory. The host and the loader each append a method's name to their own calls list
 * and answer from public fields, so a test sets the fields first and reads the lists afterwards.
 * The two lists are separate, so they don't show the order between a host call and a loader call.
 * PopulateEverything fills a document directly, taking its faults from MakeFault and its graph
 * blocks from OddGraphSettings, whose numbers show which field and block they came from.
 */
#pragma once
// A recording host and a small table loader for the tests of the document and the core, and a
// document filled with non-default values in every member.
#include <string>
#include <vector>

#include "document/DataTableLoader.h"
#include "document/DocumentHost.h"
#include "document/KestruneDoc.h"
#include "support/FaultBuilder.h"

namespace doctest_support {

// The void overrides only record their name. The two const queries, IsStartingUp and IsOnline,
// leave no entry, so a test that compares the whole list need not count how often they are asked.
class RecorderHost : public IDocumentHost {
public:
    std::vector<std::string> calls;
    bool startingUp = false;
    bool online = true;
    // Presence checks: the paths they give, and whether each one passes.
    std::vector<std::u16string> damCoefPaths{u"/p/DamCoef/H20_Ehd_H.csv", u"/p/DamCoef/H20_MinDis_H.csv"};
    std::vector<std::u16string> systemDataPaths{u"/p/SystemData/keiarea.csv", u"/p/SystemData/FaultData.csv"};
    std::vector<std::u16string> lowSpecPaths{u"/p/LowSpec/h17.csv", u"/p/LowSpec/h20_h.csv", u"/p/LowSpec/h20_v.csv"};
    // The three flags set only the return value of their check. The paths are handed out either
    // way, so a failed check still tells the caller which files it was about.
    bool damCoefPresent = true;
    bool systemDataPresent = true;
    bool lowSpecPresent = true;

    bool IsStartingUp() const override { return startingUp; }
    bool IsOnline() const override { return online; }
    void RefreshModePages() override { calls.push_back("RefreshModePages"); }
    void ShowModeFlow() override { calls.push_back("ShowModeFlow"); }
    void DisableStepButtons() override { calls.push_back("DisableStepButtons"); }
    void EnableStepButtons() override { calls.push_back("EnableStepButtons"); }
    void DisableNearSiteStep() override { calls.push_back("DisableNearSiteStep"); }
    void EnableNearSiteStep() override { calls.push_back("EnableNearSiteStep"); }
    void DisableFaultStep() override { calls.push_back("DisableFaultStep"); }
    void EnableFaultStep() override { calls.push_back("EnableFaultStep"); }
    void ResetStepHighlight() override { calls.push_back("ResetStepHighlight"); }
    // Answers MainPath at once without showing anything, so code that waits for the user's choice
    // carries on.
    TopScreenResult ShowTopScreen() override
    {
        calls.push_back("ShowTopScreen");
        return TopScreenResult::MainPath;
    }
    void SetMainCaption(const std::u16string&) override { calls.push_back("SetMainCaption"); }
    // Returns false and leaves the path argument as it was, so a caller never gets a file name
    // from this host.
    bool AskSavePath(std::u16string&, bool) override
    {
        calls.push_back("AskSavePath");
        return false;
    }
    void AddToRecentFiles(const std::u16string&) override { calls.push_back("AddToRecentFiles"); }
    bool CheckDamCoefFiles(std::vector<std::u16string>& paths) override
    {
        calls.push_back("CheckDamCoefFiles");
        // Appends to the caller's vector without clearing it: a vector passed to two checks holds
        // the paths of both, in call order.
        paths.insert(paths.end(), damCoefPaths.begin(), damCoefPaths.end());
        return damCoefPresent;
    }
    bool CheckSystemDataFiles(std::vector<std::u16string>& paths) override
    {
        calls.push_back("CheckSystemDataFiles");
        paths.insert(paths.end(), systemDataPaths.begin(), systemDataPaths.end());
        return systemDataPresent;
    }
    bool CheckLowSpecFiles(std::vector<std::u16string>& paths) override
    {
        calls.push_back("CheckLowSpecFiles");
        paths.insert(paths.end(), lowSpecPaths.begin(), lowSpecPaths.end());
        return lowSpecPresent;
    }
};

// Two coefficient sets, two fault-table rows and three lower-limit spectra (the default one first).
class SmallTableLoader : public IDataTableLoader {
public:
    std::vector<std::string> calls;
    // Gets one entry per load call, also for a load that then fails, so pathsSeen[i] holds the
    // paths given to calls[i].
    std::vector<std::vector<std::u16string>> pathsSeen;
    bool coefficientsReadable = true;
    bool faultTableReadable = true;
    bool lowerSpectraReadable = true;
    // Whether the default lower-limit spectrum is among the tables.
    bool withDefaultSpectrum = true;

    bool LoadCoefficientSets(const std::vector<std::u16string>& paths,
                             std::vector<CDamCoefficientSet>& sets) override
    {
        calls.push_back("LoadCoefficientSets");
        pathsSeen.push_back(paths);
        // The refusal comes after the recording and before the output is touched: the call is
        // still seen, and the caller's sets stay as they were passed in. The other two loads keep
        // the same order.
        if (!coefficientsReadable) {
            return false;
        }
        // Type 1 goes first, so in an empty vector index 0 is the set with distance type 1 and
        // index 1 the one with type 0. Both carry the horizontal equation, so only name and
        // distance type tell them apart.
        for (int type : {1, 0}) {
            CDamCoefficientSet set;
            set.m_strName = type == 1 ? u"Xeq表" : u"R表";
            set.m_strEquation = CKestruneDoc::kHorizontalEquation;
            set.m_nDistanceType = type;
            for (auto& column : set.m_vecColumns) {
                column = {0.1, 1.0};
            }
            sets.push_back(set);
        }
        return true;
    }

    bool LoadFaultTable(const std::vector<std::u16string>& paths, std::vector<CFaultTableRow>& rows) override
    {
        calls.push_back("LoadFaultTable");
        pathsSeen.push_back(paths);
        if (!faultTableReadable) {
            return false;
        }
        // Both rows share code and name and differ only in segment index, 0 and 1: one fault of
        // two segments.
        for (int s = 0; s < 2; ++s) {
            CFaultTableRow row;
            row.m_strCode = u"F001";
            row.m_strName = u"表の断層";
            row.m_nSegmentIndex = s;
            for (int p = 0; p < 4; ++p) {
                // The four points run from (0, 0, 0) to (3, 3, 3), in the order of their index.
                row.AddPoint(p, p, p);
            }
            row.m_dRefLongitude = 137.5;
            row.m_dRefLatitude = 38.1;
            rows.push_back(row);
        }
        return true;
    }

    bool LoadLowerSpectra(const std::vector<std::u16string>& paths, CWaveList& list) override
    {
        calls.push_back("LoadLowerSpectra");
        pathsSeen.push_back(paths);
        if (!lowerSpectraReadable) {
            return false;
        }
        // Without the default spectrum only the name changes. The list still gets three spectra
        // with the same numbers, so a lookup by the default name fails while the counts stay
        // equal.
        list.AddSpectrum(withDefaultSpectrum ? std::u16string(CKestruneDoc::kDefaultLowerSpectrumName)
                                             : std::u16string(u"別の水平版"),
                         {5.0, 1.0, 0.01}, {100.0, 400.0, 200.0});
        list.AddSpectrum(u"鉛直版", {5.0, 0.01}, {50.0, 150.0});
        list.AddSpectrum(u"H17", {3.0, 0.02}, {80.0, 300.0});
        return true;
    }
};

// A graph-settings block whose every field differs from both default sets.
inline GraphSettings OddGraphSettings(double base)
{
    GraphSettings g;
    g.m_bAutoScale = 0;
    // Each number has its own offset from 1 to 22, so a swapped or skipped field shows. Base 100
    // gives 101 to 122 and base 200 gives 201 to 222; callers need bases at least 22 apart to keep
    // blocks from overlapping.
    g.m_dTimeMin = base + 1;
    g.m_dTimeMax = base + 2;
    g.m_dTimePitch = base + 3;
    g.m_dAccMin = base + 4;
    g.m_dAccMax = base + 5;
    g.m_dAccPitch = base + 6;
    g.m_bSpecLogAxis = 0;
    g.m_dSpecPeriodMin = base + 7;
    g.m_dSpecPeriodMax = base + 8;
    g.m_dSpecPeriodPitch = base + 9;
    g.m_dSpecPeriodLogMin = base + 10;
    g.m_dSpecPeriodLogMax = base + 11;
    g.m_dSpecAccMin = base + 12;
    g.m_dSpecAccMax = base + 13;
    g.m_dSpecAccPitch = base + 14;
    g.m_bFourierLogAxis = 1;
    g.m_dFourierPeriodMin = base + 15;
    g.m_dFourierPeriodMax = base + 16;
    g.m_dFourierPeriodPitch = base + 17;
    g.m_dFourierPeriodLogMin = base + 18;
    g.m_dFourierPeriodLogMax = base + 19;
    g.m_dFourierAmpMin = base + 20;
    g.m_dFourierAmpMax = base + 21;
    g.m_dFourierAmpPitch = base + 22;
    // The colours don't depend on the base, so two blocks can be told apart by their numbers only.
    g.m_clrTimeCurve = 0x010203;
    g.m_clrSpecCurve = 0x040506;
    g.m_clrFourierCurve = 0x070809;
    g.m_clrExtra = {1, 2, 3, 4, 5, 6};
    return g;
}

// A fault of `segments` segments as the retrieval builds it, with a chosen reference mark on
// segment 0 and every adjustment-page flag cleared.
inline CFaultRecord MakeFault(const std::u16string& name, int segments)
{
    using F = CFaultRecord;
    using Spectrum = std::vector<double>;
    // The builder's constructor has already filled the display lists, and each later call replaces
    // its list whole, one entry per segment. Values grow with the segment index: segment 1 has
    // shortest distance 11.0, shortest values {101, 301} and equivalent colour 0xFF0001. The
    // attenuation flags and the corner lists stay as the builder leaves them.
    return testsupport::FaultBuilder(name, segments)
        .Text(&F::m_strNumber, u"1")
        .Text(&F::m_strCode, u"C-" + name)
        .Text(&F::m_strMagnitude, u"7.0")
        .Each(&F::m_vecCenterDepths, [](int j) { return 5.0 + j; })
        .Each(&F::m_vecShortestDistances, [](int j) { return 10.0 + j; })
        .Each(&F::m_vecEquivalentDistances, [](int j) { return 20.0 + j; })
        .Same(&F::m_vecShortestPeriods, Spectrum{2.0, 1.0})
        .Each(&F::m_vecShortestValues, [](int j) { return Spectrum{100.0 + j, 300.0 + j}; })
        .Same(&F::m_vecEquivalentPeriods, Spectrum{2.0, 1.0})
        .Each(&F::m_vecEquivalentValues, [](int j) { return Spectrum{50.0 + j, 70.0 + j}; })
        .Same(&F::m_vecAttenuationColors, COLORREF{0x0000FF})
        .Same(&F::m_vecShortestColors, COLORREF{0x00FF00})
        .Each(&F::m_vecEquivalentColors, [](int j) { return 0xFF0000 + static_cast<COLORREF>(j); })
        .Each(&F::m_vecShortestSelected, [](int j) { return j == 0; })
        .Each(&F::m_vecEquivalentSelected, [](int j) { return j == 0; })
        .Each(&F::m_vecShortestAreas, [](int j) { return 1.5 + j; })
        .Each(&F::m_vecEquivalentAreas, [](int j) { return 2.5 + j; })
        .Same(&F::m_vecShortestShownOnAdjust, false)
        .Same(&F::m_vecEquivalentShownOnAdjust, false)
        .Build();
}

// Every member of the document away from its default: the state of a project well under way,
// with a reference chosen, a seed adopted and adjusted, and faults with marks.
inline void PopulateEverything(CKestruneDoc& d)
{
    d.m_bDesignMode = true;
    d.m_strBusinessTitle = u"題";
    d.m_strBusinessSubTitle = u"副題";
    d.m_strBusinessDate = u"令和";
    d.m_strCompanyName = u"会社";
    d.m_strPhoneNumber = u"03";
    d.m_strFaxNumber = u"04";
    d.m_strSiteName = u"現場";
    d.m_strSiteAddress = u"住所";
    d.m_dLatDeg = 35.0;
    d.m_dLatMin = 1.0;
    d.m_dLatSec = 2.0;
    d.m_dLonDeg = 139.0;
    d.m_dLonMin = 3.0;
    d.m_dLonSec = 4.0;
    d.m_strPlaneZone = u"IX (9)";
    d.m_vecComments.assign(10, u"行");
    d.m_nMapZoom = 12;
    d.m_dMapScale = 1.25;
    d.m_bPhaseQ2 = d.m_bPhaseQ3 = d.m_bCollectData = true;
    d.m_bUseAttenuation = d.m_bUseNearSite = d.m_bPathConfirmed = true;

    // Both waves get the same data; their names and the roles given after the loop tell them
    // apart. The adjusted samples differ from the originals in length too, two against three.
    for (const char16_t* name : {u"波1", u"波2"}) {
        d.m_listWaves.Add(name);
        d.m_listWaves.SetTimeStep(name, 0.01);
        d.m_listWaves.SetSamples(name, {1.0, -2.0, 3.0});
        d.m_listWaves.SetSpectrumPeriods(name, {2.0, 1.0});
        d.m_listWaves.SetSpectrumValues(name, {10.0, 30.0});
        d.m_listWaves.SetDamsiteUsed(name, true);
        d.m_listWaves.SetBaseShownOnAdjust(name, false);
        d.m_listWaves.SetShownOnAdjust(name, false);
        d.m_listWaves.SetAdjustChecked(name, true);
        d.m_listWaves.SetAdjustColor(name, 0x123456);
        d.m_listWaves.SetAdjustedSamples(name, {0.5, 0.25});
        d.m_listWaves.SetAdjustedPeriods(name, {2.0, 1.0});
        d.m_listWaves.SetAdjustedValues(name, {11.0, 31.0});
        d.m_listWaves.SetAdjusted(name, true);
    }
    d.m_listWaves.SetBaseSelected(u"波1", true);
    d.m_listWaves.SetAdopted(u"波2", true);
    d.m_listWaves.SetCurrent(u"波2");

    d.m_recDamsiteSettings.m_graphSettings = OddGraphSettings(100);
    // Three sets and five rows, against the two of each that SmallTableLoader gives: a reload that
    // replaces leaves two and two, one that appends leaves five and seven.
    d.m_vecDamCoef.assign(3, CDamCoefficientSet());
    d.m_vecDamCoef[0].m_strName = u"古い表";
    d.m_vecFaultTable.assign(5, CFaultTableRow());
    d.m_vecFaults = {MakeFault(u"断層A", 3), MakeFault(u"断層B", 2)};
    d.m_nFaultMode = 1;
    d.m_dSearchRange = 80.0;
    d.m_strAttenuationEquation = CKestruneDoc::kVerticalEquation;
    d.m_recAttenuationSettings.m_graphSettings = OddGraphSettings(200);
    d.m_nJshisThreshold = 3;
    d.m_dJshisParam = 0.9;
    d.m_nJshisScenario = 1;
    d.m_nJshisDamageVersion = 11;
    d.m_nJshisModelVersion = 12;
    d.m_nJshisCase = 2;
    d.m_nJshisPeriod = 1;

    d.m_listLowerSpectrum.Clear();
    d.m_listLowerSpectrum.AddSpectrum(u"保存された下限", {5.0, 0.01}, {100.0, 300.0});
    d.m_listLowerSpectrum.AddSpectrum(u"もう一つ", {5.0, 0.01}, {90.0, 200.0});
    // The active spectrum is chosen before the SetActive... calls below, which take no name. The
    // second spectrum is addressed by name instead.
    d.m_listLowerSpectrum.SetActive(u"保存された下限", true);
    d.m_listLowerSpectrum.SetActiveBaseSelected();
    d.m_listLowerSpectrum.SetBaseSelected(u"もう一つ", true);
    d.m_listLowerSpectrum.SetActiveBaseShownOnAdjust(false);
    d.m_listLowerSpectrum.SetBaseShownOnAdjust(u"もう一つ", false);
    d.m_listLowerSpectrum.SetActiveSpectrumArea(12.5);
    d.m_listLowerSpectrum.SetActiveBaseColor(0x00ABCDEF);

    d.m_recBaseSettings.m_graphSettings = OddGraphSettings(300);
    d.m_bSeedAdopted = true;
    // Names the wave marked as base above, not the adopted one, which is 波2.
    d.m_strAdoptionBaseSpectrum = u"波1";
    d.m_strBaseSpectrumName = u"波1";
    d.m_recAdjustSettings.m_graphSettings = OddGraphSettings(400);
    d.m_nMaxIterations = 7;
    d.m_dConvergenceLimit = 0.2;
    d.m_recSpareSettings.m_graphSettings = OddGraphSettings(500);
    d.m_bShowSeed = 0;
    d.m_bShowAdjusted = 0;
    d.m_bShowBase = 1;
    d.m_clrSeed = 1;
    d.m_clrAdjusted = 2;
    d.m_clrBaseCurve = 3;
    d.m_listRespSpectrum.Add(u"基準スペクトル");
    d.m_listRespSpectrum.SetSpectrumPeriods(u"基準スペクトル", {1.0});
    d.m_listRespSpectrum.SetSpectrumValues(u"基準スペクトル", {2.0});
}

}  // namespace doctest_support
