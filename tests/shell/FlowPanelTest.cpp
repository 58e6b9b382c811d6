#include <QApplication>
#include <QTest>

#include "support/AppTestSupport.h"

using namespace shelltest;
using torva::MessageAnswer;
namespace PageId = torva::PageId;
using S = CDlgMakeSeismicWaveFlow;

class FlowPanelTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_FALSE(Start().has_value());
        app->EnableStepButtons();
        app->EnableFaultStep(true);
        app->EnableNearSiteStep(true);
    }
    void Click(CFlowPanel* panel, int index) { QTest::mouseClick(panel->Button(index), Qt::LeftButton); }
    // The index whose button shows the mark; -1 when none.
    static int Marked(CFlowPanel* panel)
    {
        int marked = -1;
        for (int i = 0; i < panel->ButtonCount(); ++i)
            if (panel->Button(i)->m_bChecked)
                marked = marked == -1 ? i : -2;
        return marked;
    }
};

TEST_F(FlowPanelTest, MainPanelButtonsShowTheirPagesAndMoveTheMark)
{
    S* panel = Pane().MainFlow();
    struct Case {
        int index;
        int page;
    };
    const Case cases[] = {
        {S::Waves, PageId::OrigSeismicWave},     {S::NearSite, PageId::DamsiteWave},
        {S::Fault, PageId::MakeSeismicWave1},    {S::LowerSpectrum, PageId::LowerSpectrum},
        {S::BaseSpectrum, PageId::BaseSpectrum}, {S::Adjust, PageId::AdjustSeismicWave},
        {S::Visualization, PageId::Visualization}, {S::FlowCheck, PageId::FlowCheck},
        {S::Field, PageId::Field},
    };
    for (const Case& c : cases) {
        Click(panel, c.index);
        EXPECT_EQ(app->ActivePage(), PageOf(c.page)) << c.index;
        EXPECT_EQ(Marked(panel), c.index);
        EXPECT_EQ(panel->SelectedStep(), c.index);
    }
    EXPECT_FALSE(panel->Button(S::Print)->isVisibleTo(panel));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FlowPanelTest, RefusingGuardsKeepThePageAndTheMark)
{
    S* panel = Pane().MainFlow();
    Click(panel, S::Waves);
    for (int index : {int(S::NearSite), int(S::Adjust), int(S::Visualization)}) {
        const int page = index == S::NearSite ? PageId::DamsiteWave
                         : index == S::Adjust ? PageId::AdjustSeismicWave
                                              : PageId::Visualization;
        PageOf(page)->prepareResult = false;
        Click(panel, index);
        EXPECT_EQ(app->ActivePage(), PageOf(PageId::OrigSeismicWave)) << index;
        EXPECT_EQ(Marked(panel), S::Waves) << index;
        EXPECT_EQ(panel->SelectedStep(), index);  // selected, not marked
    }
    // The next marking follows the selection.
    panel->UpdateButtonSelection();
    EXPECT_EQ(Marked(panel), S::Visualization);

    // A preparation whose result is ignored: the page is shown anyway.
    PageOf(PageId::BaseSpectrum)->prepareResult = false;
    Click(panel, S::BaseSpectrum);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::BaseSpectrum));
}

TEST_F(FlowPanelTest, DeclinedQuestionMovesTheMarkOfMarkFirstStepsOnly)
{
    S* panel = Pane().MainFlow();
    PageOf(PageId::Flowchart2)->inProgress = true;
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("作業手順の確認中ですがよろしいですか？"));
    Click(panel, S::BaseSpectrum);
    EXPECT_EQ(Marked(panel), S::BaseSpectrum);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("作業手順の確認中"));
    Click(panel, S::Adjust);
    EXPECT_EQ(Marked(panel), S::BaseSpectrum);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
}

TEST_F(FlowPanelTest, DisabledStepsDoNotReact)
{
    S* panel = Pane().MainFlow();
    app->DisableStepButtons();
    Click(panel, S::Waves);
    Click(panel, S::Visualization);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    EXPECT_EQ(Marked(panel), S::Field);
}

TEST_F(FlowPanelTest, ResponsePanelButtons)
{
    topScreenAnswer = TopScreenResult::ResponsePath;
    app.reset();
    ASSERT_FALSE(Start().has_value());
    CDlgRespFlow* panel = Pane().RespFlow();
    EXPECT_EQ(Marked(panel), CDlgRespFlow::Seed);  // the step of the page shown first
    Click(panel, CDlgRespFlow::Target);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::RespAdjustSpectrum));
    EXPECT_EQ(Marked(panel), CDlgRespFlow::Target);
    PageOf(PageId::RespVisualization)->prepareResult = false;
    Click(panel, CDlgRespFlow::Visualization);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::RespAdjustSpectrum));
    EXPECT_EQ(Marked(panel), CDlgRespFlow::Target);
    PageOf(PageId::RespVisualization)->prepareResult = true;
    Click(panel, CDlgRespFlow::Visualization);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::RespVisualization));
    Click(panel, CDlgRespFlow::Seed);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::RespOrigSeismicWave));
    EXPECT_EQ(Marked(panel), CDlgRespFlow::Seed);
}

// Whichever path the top screen gives, at start-up and after New, the step of the first page shows
// the mark before any button is used, also after another step was marked.
TEST_F(FlowPanelTest, FirstStepOfTheChosenPathIsMarkedFromTheStart)
{
    struct Case {
        TopScreenResult path;
        int firstStep;
    };
    for (const Case& c : {Case{TopScreenResult::MainPath, S::Field}, Case{TopScreenResult::ResponsePath, CDlgRespFlow::Seed}}) {
        const bool main = c.path == TopScreenResult::MainPath;
        SCOPED_TRACE(main ? "main path" : "response path");
        topScreenAnswer = c.path;
        app.reset();
        ASSERT_FALSE(Start().has_value());
        auto shown = [&]() -> CFlowPanel* { return main ? static_cast<CFlowPanel*>(Pane().MainFlow()) : Pane().RespFlow(); };
        EXPECT_EQ(Marked(shown()), c.firstStep);
        app->EnableStepButtons();
        Click(shown(), main ? static_cast<int>(S::FlowCheck) : static_cast<int>(CDlgRespFlow::Target));
        EXPECT_NE(Marked(shown()), c.firstStep);
        app->Document().SetModifiedFlag(false);  // New asks nothing
        app->OnFileNew();
        EXPECT_EQ(Marked(shown()), c.firstStep);
    }
}

TEST_F(FlowPanelTest, EnterAndEscapeOnAButtonDoNothing)
{
    S* panel = Pane().MainFlow();
    CExpButton* button = panel->Button(S::Waves);
    button->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(button, key);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    EXPECT_EQ(Marked(panel), S::Field);
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(FlowPanelTest, HoverFaceAndHandCursorOnTheButtonUnderTheMouse)
{
    S* panel = Pane().MainFlow();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(panel->Button(S::FlowCheck), &enter);
    for (int i = 0; i < panel->ButtonCount(); ++i)
        EXPECT_EQ(panel->Button(i)->m_bHover, i == S::FlowCheck) << i;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel->Button(S::FlowCheck), &leave);
    EXPECT_FALSE(panel->Button(S::FlowCheck)->m_bHover);
    EXPECT_EQ(panel->Button(S::Field)->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(FlowPanelTest, ButtonLooks)
{
    const CExpButton* button = Pane().MainFlow()->Button(S::Field);
    EXPECT_EQ(button->m_nStyle, 3);
    EXPECT_TRUE(button->m_bToggle);
    EXPECT_EQ(button->m_crText, 0x00A00000u);
    EXPECT_EQ(button->m_crFace, 0x00FFBCA3u);
    EXPECT_EQ(button->m_crHoverFace, 0x00EFE2B7u);
    EXPECT_EQ(button->m_crHighlight, 0x00D0D0D0u);
    EXPECT_EQ(button->m_crShadow, 0x00B4A791u);
    EXPECT_EQ(torva::ControlId(button), 1060);
    // The panel fills the pane.
    EXPECT_EQ(Pane().MainFlow()->size(), Pane().MainFlow()->parentWidget()->size());
}

TEST_F(FlowPanelTest, PaneIs156PixelsWideAndHoldsItsButtonsAndGroupBox)
{
    EXPECT_EQ(Pane().width(), 156);
    EXPECT_EQ(Pane().geometry().left(), 0);
    for (CFlowPanel* panel : {static_cast<CFlowPanel*>(Pane().MainFlow()), static_cast<CFlowPanel*>(Pane().RespFlow())})
        for (int i = 0; i < panel->ButtonCount(); ++i) {
            const QRect r = panel->Button(i)->geometry();
            EXPECT_LE(panel->mapTo(&Pane(), r.topRight()).x(), Pane().width() - 1) << i;
        }
}
