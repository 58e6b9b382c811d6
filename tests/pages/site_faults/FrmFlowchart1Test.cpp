// The question flowchart page: the dialogs' answers through a scripted runner, the step buttons and
// the page switches that follow, the start position of the dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "pages/site_faults/FrmFlowchart1.h"
#include "pages/site_faults/PropertyQa.h"
#include "shell/ExpButton.h"
#include "shell/PageIds.h"
#include "shell/ScriptedUiServices.h"
#include "support/FakePageHost.h"

namespace {

using torva::QaFlow;
using Result = CFrmFlowchart1::DialogResult;
using Kind = Result::Kind;
const QaFlow::Answer Y = QaFlow::Answer::Yes, N = QaFlow::Answer::No, B = QaFlow::Answer::Back;

// Answers the questions from a list; each dialog "closes" 10 px right of where it was opened.
struct ScriptedDialogs {
    std::deque<Result> answers;
    std::vector<QaFlow::Question> asked;
    std::vector<QPoint> positions;

    // The runner holds a pointer to this object, so the object must stay where it is while a page
    // may call it. An empty list is reported as a failure and answered with a default result,
    // which keeps front() from being called on an empty deque.
    CFrmFlowchart1::DialogRunner Runner()
    {
        return [this](QaFlow::Question q, const QPoint& at) {
            asked.push_back(q);
            positions.push_back(at);
            if (answers.empty()) {
                ADD_FAILURE() << "an unexpected question";
                return Result{};
            }
            Result r = answers.front();
            answers.pop_front();
            // The page takes the closing position from window; the shift of 10 px makes it visible
            // whether that position is carried over to the next dialog.
            r.window = QRect(at + QPoint(10, 0), QSize(476, 330));
            return r;
        };
    }
};

Result Answered(QaFlow::Answer a) { return {Kind::Answered, a, {}}; }

class Flowchart1 : public ::testing::Test {
protected:
    Flowchart1()
    {
        doc.m_bDesignMode = true;
        page.SetDialogRunner(dialogs.Runner());
        host.AddPage(&page);
    }
    void Answer(std::initializer_list<QaFlow::Answer> answers)
    {
        for (QaFlow::Answer a : answers)
            dialogs.answers.push_back(Answered(a));
    }
    // Ticks the page until no dialog is left to answer.
    void RunTicks()
    {
        // The limit of 50 ticks ends the loop if the page stops asking while answers are left; the
        // longest list here has 12.
        for (int guard = 0; guard < 50 && (!dialogs.answers.empty()); ++guard)
            page.OnTimer();
    }

    CKestruneDoc doc;
    torva::FakePageHost host;
    CFrmFlowchart1 page{doc};
    ScriptedDialogs dialogs;
};

struct Sequence {
    std::vector<QaFlow::Answer> answers;
    bool attenuation, nearSite;
};

TEST_F(Flowchart1, StepButtonsFollowTheDocumentAtTheEnd)
{
    // The last path combines two others: six times yes leads to the end dialog, its no starts
    // over, and the remaining five answers repeat the first sequence. Both flags must come out
    // false although the first pass had set them.
    const Sequence sequences[] = {
        {{N, Y, N, N, Y}, false, false},
        {{Y, Y, Y, Y, Y, Y, Y}, true, true},
        {{N, Y, Y, N, B, Y, N, Y}, true, false},  // amplitude Q2 answered again after "戻る"
        {{Y, N, Y, Y, N, Y, Y}, false, true},
        {{Y, Y, Y, Y, Y, Y, N, N, Y, N, N, Y}, false, false},  // "やり直す", then a short path
    };
    for (const Sequence& s : sequences) {
        page.show();
        // Emptied after show(), so that only what the answers cause is compared below.
        host.calls.clear();
        host.switches.clear();
        for (QaFlow::Answer a : s.answers)
            dialogs.answers.push_back(Answered(a));
        RunTicks();
        EXPECT_TRUE(doc.m_bPathConfirmed);
        EXPECT_EQ(doc.m_bUseAttenuation, s.attenuation);
        EXPECT_EQ(doc.m_bUseNearSite, s.nearSite);
        // The list is compared as a whole, so the order counts: the step buttons come first, then
        // the fault and the near-site button, each following its flag.
        const std::vector<std::string> calls = {"EnableStepButtons", s.attenuation ? "EnableFault" : "DisableFault",
                                                s.nearSite ? "EnableNearSite" : "DisableNearSite"};
        EXPECT_EQ(host.calls, calls);
        EXPECT_EQ(host.switches, std::vector<int>{torva::PageId::FlowCheck});
        EXPECT_FALSE(page.IsTimerActive());
        page.hide();
    }
}

TEST_F(Flowchart1, ShowingStartsFromScratchAndClearsTheDocumentsPath)
{
    doc.m_bPhaseQ2 = doc.m_bUseNearSite = doc.m_bPathConfirmed = true;
    page.show();
    EXPECT_FALSE(doc.m_bPhaseQ2 || doc.m_bUseNearSite || doc.m_bPathConfirmed);
    // Dropping the old path on showing does not count as a change of the document.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(page.IsTimerActive());
    EXPECT_EQ(page.Flow().NextQuestion(), QaFlow::Question::PhaseQ1);
    page.hide();
    EXPECT_FALSE(page.IsTimerActive());
}

TEST_F(Flowchart1, EachDialogOpensWhereThePreviousOneClosed)
{
    page.show();
    const QPoint first = page.DialogRect().topLeft();
    Answer({Y, Y});
    RunTicks();
    ASSERT_EQ(dialogs.positions.size(), 2u);
    EXPECT_EQ(dialogs.positions[0], first);
    EXPECT_EQ(dialogs.positions[1], first + QPoint(10, 0));
    EXPECT_TRUE(page.IsTimerActive());  // the next question follows
    page.hide();
}

TEST_F(Flowchart1, FirstPositionIsAThirdOfTheScreen)
{
    // The left edge is a third of the width, and the values fit a top at half of the height that
    // remains after taking off that third: 1920 / 3 = 640 and (1080 - 640) / 2 = 220. For 1366 by
    // 768 this gives 455 and (768 - 455) / 2 = 156, rounded down.
    EXPECT_EQ(CFrmFlowchart1::FirstDialogPosition(QSize(1920, 1080)), QPoint(640, 220));
    EXPECT_EQ(CFrmFlowchart1::FirstDialogPosition(QSize(1366, 768)), QPoint(455, 156));
    // A wide screen gives a top above the screen; the dialog keeps itself inside (PropertyQa).
    EXPECT_LT(CFrmFlowchart1::FirstDialogPosition(QSize(5120, 1440)).y(), 0);
}

TEST_F(Flowchart1, CancellingAQuestionReturnsToTheChoiceUnconfirmed)
{
    page.show();
    Answer({Y, Y, Y, Y, Y, Y});
    // The Y beside Cancelled must not count as a confirmation.
    dialogs.answers.push_back(Result{Kind::Cancelled, Y, {}});  // the end dialog's close box
    RunTicks();
    EXPECT_FALSE(doc.m_bPathConfirmed);
    EXPECT_TRUE(doc.m_bUseNearSite);  // the answers given stay
    EXPECT_EQ(host.switches, std::vector<int>{torva::PageId::FlowCheck});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(page.IsTimerActive());
    page.hide();
}

TEST_F(Flowchart1, ADialogThatCannotBeShownEndsTheProgram)
{
    torva::ScriptedUiServices ui;
    // The text names the question that failed: the first answer settles Q1, so Q2 is the one that
    // cannot be shown.
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral("位相特性Q2を表示させることができませんでした。"),
                     torva::MessageIcon::None);
    page.show();
    Answer({Y});
    dialogs.answers.push_back(Result{Kind::Failed, Y, {}});
    RunTicks();
    EXPECT_EQ(ui.ExitRequests(), std::vector<int>{1});
    EXPECT_TRUE(ui.AllConsumed());
    page.hide();
}

// The real dialog, run modally by the page's own runner: its YES answers phase Q1.
TEST(Flowchart1Modal, TheRealDialogAnswersThroughItsButtons)
{
    CKestruneDoc doc;
    torva::FakePageHost host;
    CFrmFlowchart1 page(doc);
    page.show();
    bool clicked = false;
    // OnTimer() blocks in the dialog's own event loop, so the click is queued before it and fires
    // inside that loop. A failed ASSERT leaves just this lambda; clicked then stays false for the
    // check that follows the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CPropertyQa*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetQuestion(), QaFlow::Question::PhaseQ1);
        dialog->YesButton()->click();
        clicked = true;
    });
    page.OnTimer();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(page.Flow().NextQuestion(), QaFlow::Question::PhaseQ2);
    EXPECT_TRUE(doc.m_bPhaseQ2);
    EXPECT_TRUE(doc.IsModified());
    page.hide();
}

}  // namespace
