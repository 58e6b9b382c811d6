// The clickable flowchart page: clicks on the chart and the confirmation.
#include <gtest/gtest.h>

#include <QTest>

#include "document/KestruneDoc.h"
#include "pages/site_faults/FlowchartChart.h"
#include "pages/site_faults/FrmFlowchart2.h"
#include "shell/ExpButton.h"
#include "shell/PageIds.h"
#include "shell/ScriptedUiServices.h"
#include "support/FakePageHost.h"

namespace {

using torva::FlowBox;
using torva::MessageAnswer;

// The page is built on a reference to the document, so doc stands before it and outlives it.
// Showing the page starts a flow and hiding it ends one, which is why the constructor shows it and
// the destructor hides it while its document still exists.
class Flowchart2 : public ::testing::Test {
protected:
    Flowchart2()
    {
        doc.m_bDesignMode = true;
        host.AddPage(&page);
        page.show();
    }
    ~Flowchart2() override { page.hide(); }
    void ClickOn(FlowBox box)
    {
        // The click goes to the page at the centre of the box's rectangle, so the page's own hit
        // test has to find the box.
        QTest::mouseClick(&page, Qt::LeftButton, {}, torva::flowchart::Box(box).rect.center());
    }

    CKestruneDoc doc;
    torva::FakePageHost host;
    CFrmFlowchart2 page{doc};
    torva::ScriptedUiServices ui;
};

TEST_F(Flowchart2, ShownItIsInProgressAndHasClearedTheDocumentsPath)
{
    EXPECT_TRUE(page.IsFlowInProgress());
    CKestruneDoc other;
    other.m_bPhaseQ2 = other.m_bPathConfirmed = true;
    // Building a page on a confirmed document leaves the flow stopped; showing it starts the flow
    // and clears the old path without marking the document as modified.
    CFrmFlowchart2 second(other);
    EXPECT_FALSE(second.IsFlowInProgress());
    second.show();
    EXPECT_TRUE(second.IsFlowInProgress());
    EXPECT_FALSE(other.m_bPhaseQ2 || other.m_bPathConfirmed);
    EXPECT_FALSE(other.IsModified());
    second.hide();
    EXPECT_FALSE(second.IsFlowInProgress());
}

TEST_F(Flowchart2, MouseClicksFollowTheRules)
{
    // PhaseQ3 depends on PhaseQ2. The same click is refused with a message before PhaseQ2 is on
    // and accepted after it.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("前の質問に答えてからクリックして下さい。"), torva::MessageIcon::None);
    ClickOn(FlowBox::PhaseQ3);
    EXPECT_FALSE(page.Flow().IsOn(FlowBox::PhaseQ3));
    ClickOn(FlowBox::PhaseQ2);
    ClickOn(FlowBox::PhaseQ3);
    ClickOn(FlowBox::NearSite);
    ClickOn(FlowBox::PhaseQ1);  // does not react
    EXPECT_TRUE(page.Flow().IsOn(FlowBox::PhaseQ3));
    EXPECT_TRUE(page.Flow().IsOn(FlowBox::NearSite));

    // Switching PhaseQ2 off would take PhaseQ3 with it, so the page asks first. No leaves both on,
    // Yes clears both.
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("2つ目のYESのパスが消去されますがよろしいですか？"),
                     torva::MessageIcon::None);
    ClickOn(FlowBox::PhaseQ2);
    EXPECT_TRUE(page.Flow().IsOn(FlowBox::PhaseQ2));
    EXPECT_TRUE(page.Flow().IsOn(FlowBox::PhaseQ3));
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("2つ目のYESのパスが消去されますがよろしいですか？"));
    ClickOn(FlowBox::PhaseQ2);
    EXPECT_FALSE(page.Flow().IsOn(FlowBox::PhaseQ2));
    EXPECT_FALSE(page.Flow().IsOn(FlowBox::PhaseQ3));
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_FALSE(doc.IsModified());  // clicks alone change nothing in the document
}

TEST_F(Flowchart2, AnIncompletePhasePathIsRefused)
{
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("位相特性のフローチャートが不正です。"), torva::MessageIcon::None);
    page.ConfirmButton()->click();  // empty chart
    ClickOn(FlowBox::PhaseQ2);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("位相特性のフローチャートが不正です。"));
    page.ConfirmButton()->click();  // the YES of phase Q1 leads nowhere yet
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_FALSE(doc.m_bPathConfirmed);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(host.switches.empty());
    EXPECT_TRUE(page.IsFlowInProgress());
}

TEST_F(Flowchart2, ConfirmingCopiesTheBoxesAndEnablesTheSteps)
{
    // No phase box is clicked here: a chart without the phase branch can be confirmed once these
    // two boxes are on.
    ClickOn(FlowBox::Collect);
    ClickOn(FlowBox::NearSite);
    page.ConfirmButton()->click();
    EXPECT_TRUE(doc.m_bPathConfirmed);
    EXPECT_TRUE(doc.m_bCollectData);
    EXPECT_TRUE(doc.m_bUseNearSite);
    EXPECT_FALSE(doc.m_bPhaseQ2 || doc.m_bPhaseQ3 || doc.m_bUseAttenuation);
    EXPECT_TRUE(doc.IsModified());
    // The whole list is compared, so an extra call or another order fails as well.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"EnableStepButtons", "DisableFault", "EnableNearSite"}));
    EXPECT_EQ(host.switches, std::vector<int>{torva::PageId::FlowCheck});
    EXPECT_FALSE(page.IsFlowInProgress());
}

}  // namespace
