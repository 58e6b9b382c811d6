/*
 * Drives CKestruneDoc::ResetToDefaults with a recording host and a small table loader, and
 * compares the outcome with tables of expected values. A table row pairs a printable name with a
 * pointer to member, so ExpectDefaults can check a document with one loop for each value type. The
 * tests reset fresh, populated and bare documents, look at the order of host and loader calls, and
 * break one table step at a time to see where the reset stops. The last exit request lives outside
 * the document, so the fixture clears it around each test.
 */
#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "support/KestruneDocTestSupport.h"
#include "document/MessageHooks.h"

using namespace doctest_support;

namespace {

// The pointer to member lets one loop read the field from whichever document is passed in. The
// name is carried along for the failure message, because a pointer to member prints nothing
// useful.
struct DoubleDefault {
    const char* name;
    double CKestruneDoc::*member;
    double expected;
};
struct IntDefault {
    const char* name;
    std::int32_t CKestruneDoc::*member;
    std::int32_t expected;
};
struct ColorDefault {
    const char* name;
    COLORREF CKestruneDoc::*member;
    COLORREF expected;
};
struct BoolDefault {
    const char* name;
    bool CKestruneDoc::*member;
    bool expected;
};
struct TextDefault {
    const char* name;
    std::u16string CKestruneDoc::*member;
    std::u16string expected;
};

// Latitude and longitude are split into degrees, minutes and seconds: 38, 15 and 20.66 stand for
// 38 + 15/60 + 20.66/3600, about 38.2557 degrees. The values are compared bit by bit, so
// m_dMapScale needs all its digits here.
const DoubleDefault kDoubleDefaults[] = {
    {"m_dLatDeg", &CKestruneDoc::m_dLatDeg, 38.0},
    {"m_dLatMin", &CKestruneDoc::m_dLatMin, 15.0},
    {"m_dLatSec", &CKestruneDoc::m_dLatSec, 20.66},
    {"m_dLonDeg", &CKestruneDoc::m_dLonDeg, 137.0},
    {"m_dLonMin", &CKestruneDoc::m_dLonMin, 46.0},
    {"m_dLonSec", &CKestruneDoc::m_dLonSec, 37.0},
    {"m_dMapScale", &CKestruneDoc::m_dMapScale, 0.8128668946369415},
    {"m_dSearchRange", &CKestruneDoc::m_dSearchRange, 50.0},
    {"m_dJshisParam", &CKestruneDoc::m_dJshisParam, 0.6},
    {"m_dConvergenceLimit", &CKestruneDoc::m_dConvergenceLimit, 0.05},
};

// The m_bShow members are std::int32_t despite their prefix, so their rows belong here; a pointer
// to them would not convert to the bool member pointer of BoolDefault.
const IntDefault kIntDefaults[] = {
    {"m_nMapZoom", &CKestruneDoc::m_nMapZoom, 5},
    {"m_nFaultMode", &CKestruneDoc::m_nFaultMode, 0},
    {"m_nJshisThreshold", &CKestruneDoc::m_nJshisThreshold, 2},
    {"m_nJshisScenario", &CKestruneDoc::m_nJshisScenario, 0},
    {"m_nJshisDamageVersion", &CKestruneDoc::m_nJshisDamageVersion, 13},
    {"m_nJshisModelVersion", &CKestruneDoc::m_nJshisModelVersion, 15},
    {"m_nJshisCase", &CKestruneDoc::m_nJshisCase, 0},
    {"m_nJshisPeriod", &CKestruneDoc::m_nJshisPeriod, 0},
    {"m_nMaxIterations", &CKestruneDoc::m_nMaxIterations, 100},
    {"m_bShowSeed", &CKestruneDoc::m_bShowSeed, 1},
    {"m_bShowAdjusted", &CKestruneDoc::m_bShowAdjusted, 1},
    {"m_bShowBase", &CKestruneDoc::m_bShowBase, 0},
};

// A COLORREF keeps red in its lowest byte, then green, then blue: 0x00FF3232 is red 50, green 50,
// blue 255, and 0x000000FF is pure red.
const ColorDefault kColorDefaults[] = {
    {"m_clrSeed", &CKestruneDoc::m_clrSeed, 0x00FF3232},
    {"m_clrAdjusted", &CKestruneDoc::m_clrAdjusted, 0x000000FF},
    {"m_clrBaseCurve", &CKestruneDoc::m_clrBaseCurve, 0x0000FF00},
};

// The expected value is false throughout, so a document that already held false passes whether or
// not the reset touched it. Resetting a populated document is the stricter check.
const BoolDefault kBoolDefaults[] = {
    {"m_bDesignMode", &CKestruneDoc::m_bDesignMode, false},
    {"m_bPhaseQ2", &CKestruneDoc::m_bPhaseQ2, false},
    {"m_bPhaseQ3", &CKestruneDoc::m_bPhaseQ3, false},
    {"m_bCollectData", &CKestruneDoc::m_bCollectData, false},
    {"m_bUseAttenuation", &CKestruneDoc::m_bUseAttenuation, false},
    {"m_bUseNearSite", &CKestruneDoc::m_bUseNearSite, false},
    {"m_bPathConfirmed", &CKestruneDoc::m_bPathConfirmed, false},
    {"m_bSeedAdopted", &CKestruneDoc::m_bSeedAdopted, false},
};

// Two defaults are not empty: 5 and 13 UTF-16 units long. Their lengths are also terms of the
// default file size in the project file tests, so changing either text changes that size.
const TextDefault kTextDefaults[] = {
    {"m_strBusinessTitle", &CKestruneDoc::m_strBusinessTitle, u""},
    {"m_strBusinessSubTitle", &CKestruneDoc::m_strBusinessSubTitle, u""},
    {"m_strBusinessDate", &CKestruneDoc::m_strBusinessDate, u""},
    {"m_strCompanyName", &CKestruneDoc::m_strCompanyName, u""},
    {"m_strPhoneNumber", &CKestruneDoc::m_strPhoneNumber, u""},
    {"m_strFaxNumber", &CKestruneDoc::m_strFaxNumber, u""},
    {"m_strSiteName", &CKestruneDoc::m_strSiteName, u""},
    {"m_strSiteAddress", &CKestruneDoc::m_strSiteAddress, u""},
    {"m_strPlaneZone", &CKestruneDoc::m_strPlaneZone, u"I (1)"},
    {"m_strAttenuationEquation", &CKestruneDoc::m_strAttenuationEquation, u"(水平)H20ダム距離減衰"},
    {"m_strAdoptionBaseSpectrum", &CKestruneDoc::m_strAdoptionBaseSpectrum, u""},
    {"m_strBaseSpectrumName", &CKestruneDoc::m_strBaseSpectrumName, u""},
};

// Checks every member against its default; the holders' axis fields take the first default set
// while their colours stay `holderColours`.
void ExpectDefaults(const CKestruneDoc& d, const GraphSettings& holderColours)
{
    // Comparing the bit patterns is stricter than ==, which would accept -0.0 for 0.0.
    for (const auto& f : kDoubleDefaults) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(d.*f.member), std::bit_cast<std::uint64_t>(f.expected)) << f.name;
    }
    for (const auto& f : kIntDefaults) {
        EXPECT_EQ(d.*f.member, f.expected) << f.name;
    }
    for (const auto& f : kColorDefaults) {
        EXPECT_EQ(d.*f.member, f.expected) << f.name;
    }
    for (const auto& f : kBoolDefaults) {
        EXPECT_EQ(d.*f.member, f.expected) << f.name;
    }
    for (const auto& f : kTextDefaults) {
        EXPECT_EQ(d.*f.member, f.expected) << f.name;
    }
    // Ten empty texts, not an empty vector: vector equality includes the size, so nine or eleven
    // blanks fail.
    EXPECT_EQ(d.m_vecComments, std::vector<std::u16string>(10));

    // A default-constructed GraphSettings supplies the axis fields and the colour members are then
    // overwritten, so one equality checks both at once. When GraphSettings{} is passed in, the
    // copies change nothing.
    GraphSettings expected;
    expected.m_clrTimeCurve = holderColours.m_clrTimeCurve;
    expected.m_clrSpecCurve = holderColours.m_clrSpecCurve;
    expected.m_clrFourierCurve = holderColours.m_clrFourierCurve;
    expected.m_clrExtra = holderColours.m_clrExtra;
    for (const CWaveRecord* holder : {&d.m_recDamsiteSettings, &d.m_recAttenuationSettings, &d.m_recBaseSettings,
                                      &d.m_recAdjustSettings, &d.m_recSpareSettings}) {
        EXPECT_EQ(holder->m_graphSettings, expected);
    }

    // The lower-limit list and the shipped tables are not checked here, because their content
    // depends on the loader; the tests look at those themselves.
    EXPECT_EQ(d.m_listWaves.GetCount(), 0);
    EXPECT_TRUE(d.m_vecFaults.empty());
    EXPECT_EQ(d.m_listRespSpectrum.GetCount(), 0);
}

class DocumentDefaults : public ::testing::Test {
protected:
    // A code left by an earlier test would otherwise be taken for one requested here. After
    // clearing, LastExitRequest gives -1.
    void SetUp() override { torva::ClearLastExitRequest(); }
    void TearDown() override { torva::ClearLastExitRequest(); }

    // The order of these members matters: doc receives the addresses of host and loader, so both
    // must be constructed before it and destroyed after it.
    RecorderHost host;
    SmallTableLoader loader;
    CKestruneDoc doc{&host, &loader};
};

}  // namespace

TEST_F(DocumentDefaults, NewDocumentHoldsTheDefaults)
{
    ASSERT_TRUE(doc.ResetToDefaults());
    ExpectDefaults(doc, GraphSettings{});
    EXPECT_FALSE(doc.IsModified());
    // Still -1, so a reset that succeeds asks for no program exit.
    EXPECT_EQ(torva::LastExitRequest(), -1);
}

TEST_F(DocumentDefaults, ConstructionAlreadyHoldsTheNumbersAndTenComments)
{
    // The reset gives the values; construction gives the same ones so nothing is ever undefined.
    ExpectDefaults(doc, GraphSettings{});
    // A loader is attached, yet the tables are empty: construction does not load them, only the
    // reset does.
    EXPECT_TRUE(doc.m_vecDamCoef.empty());
    EXPECT_TRUE(doc.m_vecFaultTable.empty());
    EXPECT_EQ(doc.m_listLowerSpectrum.GetCount(), 0);
}

TEST_F(DocumentDefaults, ResetOfAProjectUnderWayRestoresEveryDefaultAndKeepsHolderColours)
{
    PopulateEverything(doc);
    ASSERT_TRUE(doc.ResetToDefaults());
    // The expected colours are those of OddGraphSettings(0), not the default ones, so this fails
    // if the reset replaces the holders' settings as a whole.
    ExpectDefaults(doc, OddGraphSettings(0));

    // The shipped tables come from the loader, not from before.
    ASSERT_EQ(doc.m_vecDamCoef.size(), 2u);
    EXPECT_EQ(doc.m_vecDamCoef[0].m_strName, u"Xeq表");
    ASSERT_EQ(doc.m_vecFaultTable.size(), 2u);
    EXPECT_EQ(doc.GetFaultTableCodeAt(1), u"F001");
    EXPECT_EQ(doc.m_vecFaultTable[1].m_nSegmentIndex, 1);
    ASSERT_EQ(doc.m_listLowerSpectrum.GetCount(), 3);
    EXPECT_EQ(doc.GetLowerSpectrumNameAt(0), CKestruneDoc::kDefaultLowerSpectrumName);
    // This getter reports the active spectrum, so the reset must have activated record 0. The two
    // checks below show that it activated neither of the others.
    EXPECT_EQ(doc.GetLowerSpectrumName(), CKestruneDoc::kDefaultLowerSpectrumName);
    EXPECT_FALSE(doc.m_listLowerSpectrum.GetRecordAt(1)->m_bActive);
    EXPECT_FALSE(doc.m_listLowerSpectrum.GetRecordAt(2)->m_bActive);
}

TEST_F(DocumentDefaults, NeverChangesTheModifiedState)
{
    ASSERT_TRUE(doc.ResetToDefaults());
    EXPECT_FALSE(doc.IsModified());
    // Setting the flag by hand before the second reset covers the other direction: a reset neither
    // raises the flag nor clears it.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.ResetToDefaults());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentDefaults, AsksForTheFolderListsAndHandsThemToTheLoader)
{
    ASSERT_TRUE(doc.ResetToDefaults());
    // Comparing whole vectors fixes both the order and the number of calls. The two logs are
    // separate and do not show how host and loader calls interleave; the loaderCalls numbers in
    // the failure test do.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CheckDamCoefFiles", "CheckSystemDataFiles", "CheckLowSpecFiles"}));
    EXPECT_EQ(loader.calls,
              (std::vector<std::string>{"LoadCoefficientSets", "LoadFaultTable", "LoadLowerSpectra"}));
    ASSERT_EQ(loader.pathsSeen.size(), 3u);
    // Each load must get the paths of its own folder check; swapping two lists would leave the
    // call names right and fail only here.
    EXPECT_EQ(loader.pathsSeen[0], host.damCoefPaths);
    EXPECT_EQ(loader.pathsSeen[1], host.systemDataPaths);
    EXPECT_EQ(loader.pathsSeen[2], host.lowSpecPaths);
}

TEST_F(DocumentDefaults, RepeatedResetsDoNotAccumulateTables)
{
    ASSERT_TRUE(doc.ResetToDefaults());
    // The second reset must replace what the first one loaded. Appending would give 4, 4 and 6
    // entries.
    ASSERT_TRUE(doc.ResetToDefaults());
    EXPECT_EQ(doc.m_vecDamCoef.size(), 2u);
    EXPECT_EQ(doc.m_vecFaultTable.size(), 2u);
    EXPECT_EQ(doc.m_listLowerSpectrum.GetCount(), 3);
}

TEST_F(DocumentDefaults, WithoutTheDefaultSpectrumNoLowerLimitIsActive)
{
    loader.withDefaultSpectrum = false;
    ASSERT_TRUE(doc.ResetToDefaults());
    EXPECT_EQ(doc.m_listLowerSpectrum.GetCount(), 3);
    // With no active record the getters answer with an empty name, no periods and an area of 0.0.
    EXPECT_EQ(doc.GetLowerSpectrumName(), u"");
    EXPECT_TRUE(doc.GetLowerSpectrumPeriods().empty());
    EXPECT_EQ(doc.GetLowerSpectrumArea(), 0.0);
}

TEST_F(DocumentDefaults, SelectDefaultLowerSpectrumMarksEveryRecordOfThatNameAndCountsAll)
{
    doc.m_listLowerSpectrum.AddSpectrum(CKestruneDoc::kDefaultLowerSpectrumName, {1.0}, {1.0});
    doc.m_listLowerSpectrum.AddSpectrum(u"他", {1.0}, {1.0});
    doc.m_listLowerSpectrum.AddSpectrum(CKestruneDoc::kDefaultLowerSpectrumName, {1.0}, {1.0});
    // The result is the length of the list, not the number of matches: 3, although only records 0
    // and 2 carry the default name.
    EXPECT_EQ(doc.SelectDefaultLowerSpectrum(), 3);
    EXPECT_TRUE(doc.m_listLowerSpectrum.GetRecordAt(0)->m_bActive);
    EXPECT_FALSE(doc.m_listLowerSpectrum.GetRecordAt(1)->m_bActive);
    EXPECT_TRUE(doc.m_listLowerSpectrum.GetRecordAt(2)->m_bActive);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentDefaults, WithoutHostOrLoaderTheTablesStayEmpty)
{
    CKestruneDoc bare;
    // Filling the document first makes the empty tables below meaningful: the reset must clear
    // them even when there is nothing to load in their place.
    PopulateEverything(bare);
    ASSERT_TRUE(bare.ResetToDefaults());
    ExpectDefaults(bare, OddGraphSettings(0));
    EXPECT_TRUE(bare.m_vecDamCoef.empty());
    EXPECT_TRUE(bare.m_vecFaultTable.empty());
    EXPECT_EQ(bare.m_listLowerSpectrum.GetCount(), 0);
}

// A failed table step stops the reset at once; the later steps do not run.
TEST_F(DocumentDefaults, TableFailuresStopTheResetWithTheirExitCode)
{
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so each row can hold
        // its own way to break one step.
        void (*breakIt)(RecorderHost&, SmallTableLoader&);
        int exitCode;  // requested by the document; -1 when the failing check requests its own
        // The call that failed is counted too: an unreadable coefficient table gives 1, while a
        // failed folder check before it gives 0.
        std::size_t loaderCalls;
        // True once the reset has reached the loading of the lower-limit spectra, by which time
        // the previous list is gone.
        bool lowerListRebuilt;
    };
    const Case cases[] = {
        {"coefficient folder incomplete", [](RecorderHost& h, SmallTableLoader&) { h.damCoefPresent = false; }, -1,
         0, false},
        {"coefficient table unreadable",
         [](RecorderHost&, SmallTableLoader& l) { l.coefficientsReadable = false; }, 1, 1, false},
        {"system data folder incomplete",
         [](RecorderHost& h, SmallTableLoader&) { h.systemDataPresent = false; }, -1, 1, false},
        {"fault table unreadable", [](RecorderHost&, SmallTableLoader& l) { l.faultTableReadable = false; }, 1, 2,
         false},
        {"lower-limit folder incomplete", [](RecorderHost& h, SmallTableLoader&) { h.lowSpecPresent = false; }, -1,
         2, false},
        {"lower-limit table unreadable",
         [](RecorderHost&, SmallTableLoader& l) { l.lowerSpectraReadable = false; }, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, not for each row, so the code left by the previous
        // row has to be cleared here.
        torva::ClearLastExitRequest();
        RecorderHost h;
        SmallTableLoader l;
        c.breakIt(h, l);
        CKestruneDoc d(&h, &l);
        PopulateEverything(d);
        EXPECT_FALSE(d.ResetToDefaults());
        EXPECT_EQ(torva::LastExitRequest(), c.exitCode);
        EXPECT_EQ(l.calls.size(), c.loaderCalls);
        // Steps after the tables never ran.
        EXPECT_TRUE(d.m_bSeedAdopted);
        EXPECT_EQ(d.m_listRespSpectrum.GetCount(), 1);
        // 7 is the populated value; a reset that ran to its end would have put 100 here.
        EXPECT_EQ(d.m_nMaxIterations, 7);
        // Steps before them did.
        EXPECT_FALSE(d.m_bDesignMode);
        EXPECT_EQ(d.m_listWaves.GetCount(), 0);
        // Empty text means the saved spectrum no longer stands at index 0. In the other rows the
        // reset stopped before it touched that list.
        EXPECT_EQ(d.m_listLowerSpectrum.GetNameAt(0), c.lowerListRebuilt ? u"" : u"保存された下限");
    }
}
