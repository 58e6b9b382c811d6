/*
 * Checks which page an id leads to and what may stop the switch. The table test covers the pure
 * mapping; the others drive SwitchFormView in a started program with recording pages. A switch
 * first asks about a flowchart in progress, then examines the id, then lets the target page
 * prepare itself where the table says so. A null result means that the shown page stayed, whether
 * the user declined, the id was refused or the preparation failed.
 */
#include "support/AppTestSupport.h"
#include "shell/KestruneView.h"
#include "shell/PageSwitchTable.h"

using namespace shelltest;
using torva::MessageAnswer;
using torva::MessageIcon;
namespace PageId = torva::PageId;

TEST(PageSwitchTable, TargetsAndPreparations)
{
    struct Case {
        int id;
        bool confirmed;
        int target;
        torva::SwitchPreparation preparation;
    };
    using P = torva::SwitchPreparation;
    // A target of 0 means that the id is refused. FlowCheck turns into Flowchart3 once the path is
    // confirmed, yet Flowchart3 asked for directly gives 0 even then. Guard lets a failed
    // preparation stop the switch, Ignored goes on regardless, and None does not ask the page.
    const Case cases[] = {
        {PageId::Field, false, PageId::Field, P::None},
        {PageId::FlowCheck, false, PageId::FlowCheck, P::None},
        {PageId::FlowCheck, true, PageId::Flowchart3, P::None},
        {PageId::Flowchart1, false, PageId::Flowchart1, P::None},
        {PageId::Flowchart2, false, PageId::Flowchart2, P::None},
        {PageId::Flowchart3, true, 0, P::None},
        {PageId::OrigSeismicWave, true, PageId::OrigSeismicWave, P::None},
        {PageId::DamsiteWave, true, PageId::DamsiteWave, P::Guard},
        {PageId::MakeSeismicWave1, true, PageId::MakeSeismicWave1, P::Guard},
        {PageId::MakeSeismicWave2, true, PageId::MakeSeismicWave2, P::Guard},
        {PageId::LowerSpectrum, true, PageId::LowerSpectrum, P::None},
        {PageId::BaseSpectrum, true, PageId::BaseSpectrum, P::Ignored},
        {PageId::AdjustSeismicWave, true, PageId::AdjustSeismicWave, P::Guard},
        {PageId::Visualization, true, PageId::Visualization, P::Guard},
        {PageId::RespOrigSeismicWave, false, PageId::RespOrigSeismicWave, P::None},
        {PageId::RespAdjustSpectrum, false, PageId::RespAdjustSpectrum, P::Ignored},
        {PageId::RespVisualization, false, PageId::RespVisualization, P::Guard},
        {0xE900, false, 0, P::None},
        {0xE911, false, 0, P::None},
        {0, false, 0, P::None},
    };
    for (const Case& c : cases) {
        const int target = torva::SwitchTargetPage(c.id, c.confirmed);
        EXPECT_EQ(target, c.target) << std::hex << c.id;
        // The preparation is looked up by the target, not by the id asked for. Refused ids have no
        // target, so the P::None in their rows is a filler that is not compared.
        if (target != 0) {
            EXPECT_EQ(torva::SwitchPreparationOf(target), c.preparation) << std::hex << c.id;
        }
    }
}

using PageSwitchTest = AppFixture;

TEST_F(PageSwitchTest, AcceptedIdShowsThePageAndReturnsThePreviousOne)
{
    ASSERT_FALSE(Start().has_value());
    CFormPage* field = PageOf(PageId::Field);
    // The return value is the page that was shown before, not the new one.
    EXPECT_EQ(app->SwitchFormView(PageId::OrigSeismicWave), field);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::OrigSeismicWave));
    EXPECT_TRUE(PageOf(PageId::OrigSeismicWave)->isVisible());
    EXPECT_FALSE(field->isVisible());
    // The page already shown: returned, nothing else happens.
    EXPECT_EQ(app->SwitchFormView(PageId::OrigSeismicWave), PageOf(PageId::OrigSeismicWave));
    // 0xE902 shows the confirmed-path chart once the path is confirmed.
    app->Document().m_bPathConfirmed = true;
    app->SwitchFormView(PageId::FlowCheck);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Flowchart3));
    // The flag is read at each switch: the same id leads back to the check page as soon as the
    // path is no longer confirmed.
    app->Document().m_bPathConfirmed = false;
    app->SwitchFormView(PageId::FlowCheck);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::FlowCheck));
}

TEST_F(PageSwitchTest, FirstSwitchHidesTheEmptyView)
{
    ASSERT_FALSE(Start().has_value());
    const QList<CKestruneView*> views = Frame().PageStack()->findChildren<CKestruneView*>();
    // The call to front() below needs a list that is not empty.
    ASSERT_EQ(views.size(), 1);
    CKestruneView* view = views.front();
    EXPECT_EQ(Frame().PageStack()->indexOf(view), 0);
    EXPECT_FALSE(view->isVisible());
    EXPECT_NE(Frame().PageStack()->currentWidget(), view);
    // The empty view shares the stack with the pages but must not be taken for the active page.
    EXPECT_NE(app->ActivePage(), view);
    // Later switches never bring it back.
    for (int id : {PageId::OrigSeismicWave, PageId::Field}) {
        app->SwitchFormView(id);
        EXPECT_EQ(Frame().PageStack()->currentWidget(), PageOf(id)) << std::hex << id;
        EXPECT_FALSE(view->isVisible()) << std::hex << id;
    }
}

TEST_F(PageSwitchTest, RefusedIdsEndTheProgramWithOne)
{
    ASSERT_FALSE(Start().has_value());
    for (int id : {PageId::Flowchart3, 0xE900, 0xE911, 12345}) {
        // Clears the exit request of the round before, so the comparison with {1} means exactly
        // one request, with code 1, for each id. The request is only recorded, which lets the loop
        // go on.
        ui.Reset();
        ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("予期せぬフォームの呼び出しが発生しました。"), MessageIcon::None);
        EXPECT_EQ(app->SwitchFormView(id), nullptr);
        EXPECT_EQ(ui.ExitRequests(), std::vector<int>{1}) << std::hex << id;
        EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    }
}

TEST_F(PageSwitchTest, GuardRefusingKeepsThePageAndIgnoredPreparationDoesNot)
{
    ASSERT_FALSE(Start().has_value());
    PageOf(PageId::DamsiteWave)->prepareResult = false;
    EXPECT_EQ(app->SwitchFormView(PageId::DamsiteWave), nullptr);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    // Prepare as the last call shows that the page was asked and that nothing, such as Refresh,
    // was called on it after it refused.
    EXPECT_EQ(PageOf(PageId::DamsiteWave)->calls.back(), "Prepare");

    PageOf(PageId::BaseSpectrum)->prepareResult = false;  // its result is ignored
    // A result other than null is the sign of a completed switch here; it is the page left behind,
    // not BaseSpectrum.
    EXPECT_NE(app->SwitchFormView(PageId::BaseSpectrum), nullptr);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::BaseSpectrum));

    // Pages without a preparation are not asked.
    app->SwitchFormView(PageId::LowerSpectrum);
    EXPECT_EQ(PageOf(PageId::LowerSpectrum)->calls, (std::vector<std::string>{"InitForm", "Refresh"}));
}

TEST_F(PageSwitchTest, FlowchartInProgressAsksAndSkipFlagIsUsedOnce)
{
    flowInProgress = true;
    // Has to be queued before Start(), since startup shows its first page through the same switch
    // and so meets the same question.
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("作業手順の確認中ですがよろしいですか？"), MessageIcon::Warning);
    ASSERT_FALSE(Start().has_value());  // the first page of the path is shown through the switch
    // Forgets the startup question, so that the message count at the end covers only the switches
    // below.
    ui.Reset();

    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("作業手順の確認中ですがよろしいですか？"));
    EXPECT_EQ(app->SwitchFormView(PageId::OrigSeismicWave), nullptr);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    // Asked also for the page already shown, and before the id is examined.
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("作業手順の確認中"));
    // Without a flowchart in progress this call would return the shown page; the refused question
    // makes it null.
    EXPECT_EQ(app->SwitchFormView(PageId::Field), nullptr);
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("作業手順の確認中"));
    EXPECT_EQ(app->SwitchFormView(PageId::Flowchart3), nullptr);
    // Flowchart3 would normally end the program, but the answer No came before the id was looked
    // at, so no exit was requested.
    EXPECT_TRUE(ui.ExitRequests().empty());

    app->SetSkipFlowConfirm(true);
    EXPECT_NE(app->SwitchFormView(PageId::OrigSeismicWave), nullptr);
    // The flag is used up by the switch it let through, and the next switch asks again.
    EXPECT_FALSE(app->IsSkipFlowConfirm());
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("作業手順の確認中"));
    EXPECT_NE(app->SwitchFormView(PageId::Field), nullptr);
    // Three refusals and one acceptance make four; the switch made with the skip flag added none.
    EXPECT_EQ(ui.Messages().size(), 4u);
}

TEST_F(PageSwitchTest, ResetFaultPagesRefreshesAndClearsTheFaultGrids)
{
    ASSERT_FALSE(Start().has_value());
    // Removes the calls from startup, so that each list below shows what the reset alone did.
    // Neither page is on screen at this point, so the reset also reaches hidden pages.
    PageOf(PageId::MakeSeismicWave1)->calls.clear();
    PageOf(PageId::MakeSeismicWave2)->calls.clear();
    app->ResetFaultPages();
    // The two pages are treated differently: the first reloads its grids, the second empties them.
    EXPECT_EQ(PageOf(PageId::MakeSeismicWave1)->calls, std::vector<std::string>{"RefreshFaultGrids"});
    EXPECT_EQ(PageOf(PageId::MakeSeismicWave2)->calls, std::vector<std::string>{"ClearFaultGrids"});
}
