// The change of the work path: everything that depends on it goes back to its start.
#include <gtest/gtest.h>

#include "support/KestruneDocTestSupport.h"
#include "document/WorkPath.h"

namespace {

TEST(ChangeWorkPath, ClearsEveryResultThatDependsOnThePath)
{
    CKestruneDoc doc;
    doctest_support::PopulateEverything(doc);
    // The default lower limit exists, another one is marked.
    doc.m_listLowerSpectrum.AddSpectrum(CKestruneDoc::kDefaultLowerSpectrumName, {5.0, 0.01}, {100.0, 200.0});
    // Filling the document may have set the flag, so it is cleared here to make sure that the one
    // seen below comes from ChangeWorkPath.
    doc.SetModifiedFlag(false);

    torva::ChangeWorkPath(doc);

    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.m_bPathConfirmed);
    for (const std::u16string& name : doc.GetSeedWaveNames()) {
        EXPECT_FALSE(doc.m_listWaves.IsDamsiteUsed(name));
        EXPECT_FALSE(doc.m_listWaves.IsAdopted(name));
        EXPECT_FALSE(doc.m_listWaves.IsAdjusted(name));
        EXPECT_FALSE(doc.m_listWaves.IsBaseSelected(name));
        EXPECT_TRUE(doc.m_listWaves.GetAdjustedSamples(name).empty());
    }
    EXPECT_EQ(doc.GetFaultCount(), 0);
    // The sum counts the active marks, and the check in the loop rejects a mark on another record.
    // Together they require that the mark has moved to the default lower limit and is there
    // exactly once.
    int marked = 0;
    for (const CWaveRecord& r : doc.m_listLowerSpectrum.GetRecords()) {
        marked += r.m_bActive;
        EXPECT_FALSE(r.m_bActive && r.m_strName != CKestruneDoc::kDefaultLowerSpectrumName);
    }
    EXPECT_EQ(marked, 1);
    EXPECT_FALSE(doc.m_listLowerSpectrum.IsBaseSelected(u"もう一つ"));
    EXPECT_TRUE(doc.m_strBaseSpectrumName.empty());
    EXPECT_FALSE(doc.m_bSeedAdopted);
    EXPECT_TRUE(doc.m_strAdoptionBaseSpectrum.empty());
    EXPECT_EQ(doc.m_nJshisThreshold, 2);
    EXPECT_EQ(doc.m_dJshisParam, 0.6);
    EXPECT_EQ(doc.m_nJshisScenario, 0);
    EXPECT_EQ(doc.m_nJshisDamageVersion, 13);
    EXPECT_EQ(doc.m_nJshisModelVersion, 15);
    EXPECT_EQ(doc.m_nJshisCase, 0);
    EXPECT_EQ(doc.m_nJshisPeriod, 0);
    EXPECT_EQ(doc.m_nMaxIterations, 100);
    EXPECT_EQ(doc.m_dConvergenceLimit, 0.05);
    // The other path flags stay until a flowchart page is shown.
    EXPECT_TRUE(doc.m_bUseAttenuation && doc.m_bUseNearSite);
}

TEST(ChangeWorkPath, NoDefaultLowerLimitLeavesNoneMarked)
{
    // No default lower limit is added this time. The old mark must still be removed, and no other
    // record may be chosen in its place.
    CKestruneDoc doc;
    doctest_support::PopulateEverything(doc);
    torva::ChangeWorkPath(doc);
    for (const CWaveRecord& r : doc.m_listLowerSpectrum.GetRecords())
        EXPECT_FALSE(r.m_bActive) << "only the default may stay marked";
}

TEST(ConfirmedPathStates, FollowTheDocumentsFlags)
{
    CKestruneDoc doc;
    // Only these two flags are set by hand; the others keep the values of a new document.
    doc.m_bPhaseQ3 = doc.m_bUseNearSite = true;
    const torva::FlowBoxStates s = torva::ConfirmedPathStates(doc);
    using torva::BoxState;
    using torva::FlowBox;
    // The whole array is compared, so the order of the states matters as well as their number: the
    // second, fourth and sixth boxes are grey and the remaining six red.
    const torva::FlowBoxStates expected = {BoxState::Red, BoxState::Grey, BoxState::Red, BoxState::Grey, BoxState::Red,
                                           BoxState::Grey, BoxState::Red, BoxState::Red, BoxState::Red};
    EXPECT_EQ(s, expected);
}

}  // namespace
