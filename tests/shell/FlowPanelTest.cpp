#include <QApplication>
#include <QTest>

#include <vector>

#include "shell/ExpEdit.h"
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
        // A fatal failure here makes the test framework skip the test body, so no test works on an
        // application that did not start.
        ASSERT_FALSE(Start().has_value());
        // Steps are enabled up front so that the tests meet the guards of the pages and not a
        // disabled button.
        app->EnableStepButtons();
        app->EnableFaultStep(true);
        app->EnableNearSiteStep(true);
    }
    void Click(CFlowPanel* panel, int index) { QTest::mouseClick(panel->Button(index), Qt::LeftButton); }
    // The index whose button shows the mark; -1 when none.
    static int Marked(CFlowPanel* panel)
    {
        // A second checked button turns the result into -2, and it stays there for any further
        // one, so a double mark never equals a real index.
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
    // The clicks follow one another without a restart, so a row also shows that the mark left the
    // button before it.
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
    // isVisibleTo asks about the button itself, whether or not the panel is on the screen.
    EXPECT_FALSE(panel->Button(S::Print)->isVisibleTo(panel));
    EXPECT_TRUE(ui.Messages().empty());
}

// Whatever refuses the switch (the target's guard, the question about the flowchart in progress
// answered No, a value typed on the page shown and refused), the page stays and so do the mark and
// the selected step: the mark always shows the step of the page shown.
TEST_F(FlowPanelTest, ARefusedSwitchLeavesTheMarkOnTheStepOfThePageShown)
{
    enum class Refusal { Guard, QuestionNo, RefusedValue };
    struct Case {
        const char* name;
        int index;
        Refusal refusal;
    };
    const Case cases[] = {
        {"near-site guard", S::NearSite, Refusal::Guard},
        {"adjustment guard", S::Adjust, Refusal::Guard},
        {"visualization guard", S::Visualization, Refusal::Guard},
        {"question before the reference step", S::BaseSpectrum, Refusal::QuestionNo},
        {"question before the adjustment", S::Adjust, Refusal::QuestionNo},
        {"question before the lower limit", S::LowerSpectrum, Refusal::QuestionNo},
        {"value refused before the reference step", S::BaseSpectrum, Refusal::RefusedValue},
        {"value refused before the field step", S::Field, Refusal::RefusedValue},
        {"value refused before the near-site step", S::NearSite, Refusal::RefusedValue},
    };
    S* panel = Pane().MainFlow();
    Click(panel, S::Waves);
    CFormPage* shown = PageOf(PageId::OrigSeismicWave);
    ASSERT_EQ(app->ActivePage(), shown);
    auto* edit = new CExpEdit(shown);  // a field of the page shown, refused when it holds no number
    edit->m_nMode = CExpEdit::ModeDecimal;
    edit->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Reset();
        for (int page : {PageId::DamsiteWave, PageId::AdjustSeismicWave, PageId::Visualization})
            PageOf(page)->prepareResult = c.refusal != Refusal::Guard;
        PageOf(PageId::Flowchart2)->inProgress = c.refusal == Refusal::QuestionNo;
        if (c.refusal == Refusal::QuestionNo)
            ui.ExpectMessage(MessageAnswer::No, QStringLiteral("作業手順の確認中ですがよろしいですか？"));
        if (c.refusal == Refusal::RefusedValue) {
            edit->setFocus();
            edit->setText(QString());
            QTest::keyClick(edit, Qt::Key_Minus);  // typed: no number
            ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("値が正しくありません。"));
        }
        Click(panel, c.index);
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(app->ActivePage(), shown);
        EXPECT_EQ(Marked(panel), S::Waves);
        EXPECT_EQ(panel->SelectedStep(), S::Waves);
    }
    // A later marking still shows the page shown.
    panel->UpdateButtonSelection();
    EXPECT_EQ(Marked(panel), S::Waves);
    // The switch that goes through moves the mark.
    PageOf(PageId::Flowchart2)->inProgress = false;
    PageOf(PageId::AdjustSeismicWave)->prepareResult = true;
    Click(panel, S::Adjust);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::AdjustSeismicWave));
    EXPECT_EQ(Marked(panel), S::Adjust);

    // A preparation whose result is ignored: the page is shown anyway, and marked.
    PageOf(PageId::BaseSpectrum)->prepareResult = false;
    Click(panel, S::BaseSpectrum);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::BaseSpectrum));
    EXPECT_EQ(Marked(panel), S::BaseSpectrum);
}

// While the switch speaks (the flowchart question, a refused value's message), the mark still shows
// the step of the page shown; it moves only once the new page is shown.
TEST_F(FlowPanelTest, TheMarkMovesOnlyOnceTheNewPageIsShown)
{
    struct MarkWhileAsked : torva::ScriptedUiServices {
        CFlowPanel* panel = nullptr;
        std::vector<int> marks;
        torva::MessageAnswer Message(const torva::MessageRequest& request) override
        {
            marks.push_back(Marked(panel));
            return ScriptedUiServices::Message(request);
        }
    };
    S* panel = Pane().MainFlow();
    Click(panel, S::Waves);
    CFormPage* shown = PageOf(PageId::OrigSeismicWave);
    ASSERT_EQ(app->ActivePage(), shown);
    auto* edit = new CExpEdit(shown);
    edit->m_nMode = CExpEdit::ModeDecimal;
    edit->show();

    MarkWhileAsked asked;
    asked.panel = panel;
    // A value refused before the step: one message, the mark on 波形登録 throughout and after.
    edit->setFocus();
    edit->setText(QString());
    QTest::keyClick(edit, Qt::Key_Minus);
    asked.ExpectMessage(MessageAnswer::Ok, QStringLiteral("値が正しくありません。"));
    Click(panel, S::Field);
    EXPECT_EQ(asked.marks, std::vector<int>{S::Waves});
    EXPECT_EQ(Marked(panel), S::Waves);
    edit->setText(QStringLiteral("1"));

    // The flowchart question: answered No the mark stays, answered Yes it moves after the answer.
    PageOf(PageId::Flowchart2)->inProgress = true;
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        asked.marks.clear();
        asked.ExpectMessage(answer, QStringLiteral("作業手順の確認中ですがよろしいですか？"));
        Click(panel, S::LowerSpectrum);
        EXPECT_TRUE(asked.AllConsumed());
        EXPECT_EQ(asked.marks, std::vector<int>{S::Waves});
    }
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::LowerSpectrum));
    EXPECT_EQ(Marked(panel), S::LowerSpectrum);
}

TEST_F(FlowPanelTest, DisabledStepsDoNotReact)
{
    S* panel = Pane().MainFlow();
    app->DisableStepButtons();
    Click(panel, S::Waves);
    Click(panel, S::Visualization);
    // Field is both page and mark right after the start.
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
        Click(shown(), main ? int(S::FlowCheck) : int(CDlgRespFlow::Target));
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
    // Return and Enter must not act as a click on the focused button, and Escape must not close
    // anything up to the main frame.
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    EXPECT_EQ(Marked(panel), S::Field);
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(FlowPanelTest, HoverFaceAndHandCursorOnTheButtonUnderTheMouse)
{
    S* panel = Pane().MainFlow();
    // The event is sent straight to the button, so the result does not depend on where the real
    // pointer is.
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
    // Colours are in COLORREF order with red in the low byte, so this text colour is a dark blue.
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
