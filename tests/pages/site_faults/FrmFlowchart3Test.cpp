// The confirmed path: the change of the path, answered Yes and No.
#include <gtest/gtest.h>

#include "support/KestruneDocTestSupport.h"
#include "pages/site_faults/FrmFlowchart3.h"
#include "shell/ExpButton.h"
#include "shell/PageIds.h"
#include "shell/ScriptedUiServices.h"
#include "support/FakePageHost.h"

namespace {

// Stands in for a real page under a given page id and only counts how often it is told to reload.
class CountingPage : public CFormPage {
public:
    CountingPage(CKestruneDoc& doc, int id) : CFormPage(doc, id) {}
    void RefreshFromDocument() override { ++refreshes; }
    int refreshes = 0;
};

class Flowchart3 : public ::testing::Test {
protected:
    Flowchart3()
    {
        doctest_support::PopulateEverything(doc);
        // Adds a record under the default name, so that the change has a default spectrum to fall
        // back to.
        doc.m_listLowerSpectrum.AddSpectrum(CKestruneDoc::kDefaultLowerSpectrumName, {5.0, 0.01}, {100.0, 200.0});
        // Has to come after the filling, or the modified flag would already be set before the
        // button is pressed.
        doc.SetModifiedFlag(false);
        // The pages are members declared further down, but all members are constructed before this
        // body runs, so their addresses can be used here.
        for (CountingPage* p : {&field, &waves, &lower, &resp})
            host.AddPage(p);
        host.AddPage(&page);
    }
    int ActiveLowerCount() const
    {
        int n = 0;
        // The bool adds 0 or 1, which makes the sum the number of active records.
        for (const CWaveRecord& r : doc.m_listLowerSpectrum.GetRecords())
            n += r.m_bActive;
        return n;
    }

    CKestruneDoc doc;
    torva::FakePageHost host;
    CFrmFlowchart3 page{doc};
    CountingPage field{doc, torva::PageId::Field}, waves{doc, torva::PageId::OrigSeismicWave},
        lower{doc, torva::PageId::LowerSpectrum}, resp{doc, torva::PageId::RespOrigSeismicWave};
    torva::ScriptedUiServices ui;
};

TEST_F(Flowchart3, ChangeAnsweredYesClearsThePathAndReturnsToTheChoice)
{
    ui.ExpectMessage(torva::MessageAnswer::Yes, QStringLiteral("作業手順を変更しますか？\n以下のデータがクリアされます。"),
                     torva::MessageIcon::None);
    page.ChangeButton()->click();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.m_bPathConfirmed);
    EXPECT_EQ(doc.GetFaultCount(), 0);
    EXPECT_TRUE(doc.GetBaseSpectrumName().empty());
    EXPECT_FALSE(doc.m_bSeedAdopted);
    EXPECT_FALSE(doc.m_listWaves.IsDamsiteUsed(u"波1"));
    // One active record together with the default name shows that the selection went back to the
    // default and that the others were switched off.
    EXPECT_EQ(ActiveLowerCount(), 1);
    EXPECT_EQ(doc.GetLowerSpectrumName(), CKestruneDoc::kDefaultLowerSpectrumName);
    // These four settings are reset to fixed values along with the path, not left as the filled
    // document had them.
    EXPECT_EQ(doc.m_nJshisThreshold, 2);
    EXPECT_EQ(doc.m_nJshisModelVersion, 15);
    EXPECT_EQ(doc.m_nMaxIterations, 100);
    EXPECT_EQ(doc.m_dConvergenceLimit, 0.05);
    // The main path's pages reload; steps 2 to 9 go off after the choice page is shown.
    EXPECT_EQ(field.refreshes, 1);
    EXPECT_EQ(waves.refreshes, 1);
    EXPECT_EQ(lower.refreshes, 1);
    // This page is registered like the other three, so a count of 0 means it was left out on
    // purpose, not that it could not be found.
    EXPECT_EQ(resp.refreshes, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ResetFaultPages", "DisableStepButtons"}));
    EXPECT_EQ(host.switches, std::vector<int>{torva::PageId::FlowCheck});
}

TEST_F(Flowchart3, ChangeAnsweredNoChangesNothing)
{
    // Copies only the ProjectState part of the document; the cast below compares that same part,
    // so a change to any field covered by its comparison is noticed.
    const torva::ProjectState before = doc;
    ui.ExpectMessage(torva::MessageAnswer::No, QStringLiteral("作業手順を変更しますか？"));
    // Calls the handler directly, whereas the Yes case goes through the button and so also covers
    // its connection.
    page.OnBnClickedChangeWorkPath();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.switches.empty());
    EXPECT_EQ(field.refreshes + waves.refreshes + lower.refreshes, 0);
}

}  // namespace
