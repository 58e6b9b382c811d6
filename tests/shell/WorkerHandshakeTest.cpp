#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "ShellDialogsTestSupport.h"
#include "document/MessageHooks.h"
#include "shell/AppSettings.h"
#include "shell/ProgressDialogs.h"
#include "shell/ScriptedUiServices.h"
#include "shell/WorkerHandshake.h"

namespace {

// Waits (bounded) until the flag is set, so that a test never hangs.
void WaitFor(const std::atomic<bool>& flag)
{
    // At most 500 waits of 10 ms, about 5 seconds. It returns in the same way when the time runs
    // out, so callers must check the effect they waited for.
    for (int i = 0; i < 500 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool NoModalDialogLeft() { return QApplication::activeModalWidget() == nullptr; }

// A result type without a default constructor.
struct Spectrum {
    // The explicit constructor means a result holder cannot create an empty Spectrum first and
    // fill it in later.
    explicit Spectrum(double peak) : peak(peak) {}
    double peak;
};

}  // namespace

class WorkerHandshake : public ::testing::Test {
protected:
    torva::test::TempSettings settings;
};

// Such work may end before the dialog is up; the call must still return instead of waiting for an
// end that has already passed.
TEST_F(WorkerHandshake, WorkThatFinishesAtOnce)
{
    for (torva::ProgressKind kind : {torva::ProgressKind::Adjust, torva::ProgressKind::AccSpec, torva::ProgressKind::Fault}) {
        bool ran = false;
        EXPECT_TRUE(torva::RunWithProgress(nullptr, kind, [&] { ran = true; }));
        EXPECT_TRUE(ran);
        EXPECT_TRUE(NoModalDialogLeft());
    }
}

TEST_F(WorkerHandshake, WorkThatThrowsStillClosesTheDialog)
{
    EXPECT_FALSE(torva::RunWithProgress(nullptr, torva::ProgressKind::Adjust, [] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(NoModalDialogLeft());
    const auto result = torva::RunWorkerWithProgress<Spectrum>(nullptr, torva::ProgressKind::AccSpec, []() -> Spectrum {
        // An int is not derived from std::exception, so a handler for that type alone would miss
        // it.
        throw 42;
    });
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(NoModalDialogLeft());
}

TEST_F(WorkerHandshake, ResultIsHandedOverAfterTheWorkerEnded)
{
    std::thread::id workerThread;
    const auto result = torva::RunWorkerWithProgress<Spectrum>(nullptr, torva::ProgressKind::Adjust, [&] {
        workerThread = std::this_thread::get_id();
        return Spectrum(812.5);
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->peak, 812.5);
    EXPECT_NE(workerThread, std::this_thread::get_id());
}

// While the work runs, the dialog of its kind stands modally.
TEST_F(WorkerHandshake, TheDialogOfTheKindStandsWhileTheWorkRuns)
{
    struct KindCase {
        torva::ProgressKind kind;
        const char* className;
    };
    const KindCase cases[] = {{torva::ProgressKind::Adjust, "CDlgNowCalc"},
                              {torva::ProgressKind::AccSpec, "CDlgNowCalcAccSpec"},
                              {torva::ProgressKind::Fault, "CDlgNowGetFault"}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.className);
        std::atomic<bool> seen{false};
        std::string shown;
        // Must be set up before RunWithProgress, which blocks this thread until the work is over.
        torva::test::WhenModal([&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->metaObject()->className();
                EXPECT_TRUE(modal->isVisible());
            }
            // Set even if no modal widget was found, so the worker is released and the empty name
            // fails the comparison below.
            seen.store(true);
        });
        EXPECT_TRUE(torva::RunWithProgress(nullptr, c.kind, [&] { WaitFor(seen); }));
        EXPECT_EQ(shown, c.className);
        EXPECT_TRUE(NoModalDialogLeft());
    }
}

// A worker's message goes through the library's hook to the user-interface thread while the
// progress dialog stands, and its answer comes back to the worker.
TEST_F(WorkerHandshake, WorkerMessageIsShownOnTheUserInterfaceThread)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"断層データが見つかりませんでした。"),
                     torva::MessageIcon::Warning);
    // Starts at a value other than the scripted Ok, so the check below passes only if the answer
    // reached the worker.
    torva::MessageAnswer answer = torva::MessageAnswer::Cancel;
    EXPECT_TRUE(torva::RunWithProgress(nullptr, torva::ProgressKind::Fault, [&] {
        answer = torva::ShowMessage(u"断層データが見つかりませんでした。", torva::MessageIcon::Warning);
    }));
    EXPECT_EQ(answer, torva::MessageAnswer::Ok);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_TRUE(NoModalDialogLeft());
}

namespace {

// Work that runs until its flag is raised (bounded, so that a test never hangs); true when it
// saw the flag.
bool RunUntilCancelled(const torva::CancelFlag& cancel)
{
    for (int i = 0; i < 1000 && !cancel.IsRequested(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !cancel.IsRequested();
}

// The standing progress dialog, or nullptr.
CDlgNowCalc* StandingDialog() { return qobject_cast<CDlgNowCalc*>(QApplication::activeModalWidget()); }

}  // namespace

// The キャンセル button of a cancellable run: a real click raises the work's flag, the button is
// disabled at once, and the dialog closes with the worker's report.
TEST_F(WorkerHandshake, CancelButtonClickStopsTheWork)
{
    for (torva::ProgressKind kind : {torva::ProgressKind::Adjust, torva::ProgressKind::AccSpec}) {
        bool enabledBefore = false;
        bool disabledAfter = false;
        QString text;
        torva::test::WhenModal([&] {
            CDlgNowCalc* dialog = StandingDialog();
            ASSERT_NE(dialog, nullptr);
            QPushButton* button = dialog->CancelButton();
            ASSERT_NE(button, nullptr);
            text = button->text();
            enabledBefore = button->isVisible() && button->isEnabled();
            QTest::mouseClick(button, Qt::LeftButton);
            disabledAfter = !button->isEnabled();
        });
        bool sawFlag = false;
        const torva::WorkEnd end = torva::RunCancellableWithProgress(nullptr, kind, [&](const torva::CancelFlag& c) {
            const bool finished = RunUntilCancelled(c);
            sawFlag = c.IsRequested();
            return finished;
        });
        EXPECT_EQ(end, torva::WorkEnd::Cancelled);
        EXPECT_TRUE(sawFlag);
        EXPECT_EQ(text, QString::fromUtf16(u"キャンセル"));
        EXPECT_TRUE(enabledBefore);
        EXPECT_TRUE(disabledAfter);
        EXPECT_TRUE(NoModalDialogLeft());
    }
}

// Enter and Escape still do nothing: the work goes on until it ends by itself.
TEST_F(WorkerHandshake, EnterAndEscapeDoNotCancel)
{
    std::atomic<bool> keysSent{false};
    torva::test::WhenModal([&] {
        CDlgNowCalc* dialog = StandingDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->CancelButton()->setFocus();
        QTest::keyClick(dialog->CancelButton(), Qt::Key_Return);
        QTest::keyClick(dialog->CancelButton(), Qt::Key_Enter);
        QTest::keyClick(dialog->CancelButton(), Qt::Key_Escape);
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        keysSent.store(true);
    });
    bool raised = true;
    const torva::WorkEnd end = torva::RunCancellableWithProgress(nullptr, torva::ProgressKind::Adjust,
                                                                 [&](const torva::CancelFlag& c) {
                                                                     WaitFor(keysSent);
                                                                     raised = c.IsRequested();
                                                                     return true;
                                                                 });
    EXPECT_TRUE(keysSent.load());
    EXPECT_FALSE(raised);
    EXPECT_EQ(end, torva::WorkEnd::Succeeded);
}

// How the run ended, as the caller sees it, and which result it hands over.
TEST_F(WorkerHandshake, CancellableRunTellsHowItEnded)
{
    EXPECT_EQ(torva::RunCancellableWithProgress(nullptr, torva::ProgressKind::Adjust,
                                                [](const torva::CancelFlag&) { return true; }),
              torva::WorkEnd::Succeeded);
    EXPECT_EQ(torva::RunCancellableWithProgress(nullptr, torva::ProgressKind::Adjust,
                                                [](const torva::CancelFlag&) { return false; }),
              torva::WorkEnd::Failed);
    EXPECT_EQ(torva::RunCancellableWithProgress(nullptr, torva::ProgressKind::Adjust,
                                                [](const torva::CancelFlag&) -> bool { throw 1; }),
              torva::WorkEnd::Threw);
    const auto failed = torva::RunCancellableWorker<Spectrum>(
        nullptr, torva::ProgressKind::Adjust, [](const torva::CancelFlag&) { return Spectrum(0.0); },
        [](const Spectrum& s) { return s.peak > 0.0; });
    EXPECT_EQ(failed.end, torva::WorkEnd::Failed);
    ASSERT_TRUE(failed.result.has_value());  // a failed result is the caller's to judge
    torva::test::WhenModal([] { QTest::mouseClick(StandingDialog()->CancelButton(), Qt::LeftButton); });
    const auto cancelled = torva::RunCancellableWorker<Spectrum>(
        nullptr, torva::ProgressKind::Adjust,
        [](const torva::CancelFlag& c) {
            RunUntilCancelled(c);
            return Spectrum(1.0);
        },
        [](const Spectrum&) { return true; });
    EXPECT_EQ(cancelled.end, torva::WorkEnd::Cancelled);
    EXPECT_FALSE(cancelled.result.has_value());  // nothing of a cancelled run is stored
}

// The pause before the report follows success only: with a pause far longer than any test, work
// that failed still closes its dialog (a pause after it would hold the test for ten minutes).
TEST_F(WorkerHandshake, NoPauseAfterWorkThatFailed)
{
    settings.Set(torva::kKeyWorkerPauseMs, 600000);
    for (torva::ProgressKind kind : {torva::ProgressKind::Adjust, torva::ProgressKind::AccSpec}) {
        EXPECT_EQ(torva::RunCancellableWithProgress(nullptr, kind, [](const torva::CancelFlag&) { return false; }),
                  torva::WorkEnd::Failed);
        EXPECT_TRUE(NoModalDialogLeft());
    }
}

// The plain run offers no キャンセル: its work cannot stop early.
TEST_F(WorkerHandshake, PlainRunOffersNoCancel)
{
    bool offered = true;
    torva::test::WhenModal([&] { offered = StandingDialog() && StandingDialog()->CancelButton() != nullptr; });
    std::atomic<bool> looked{false};
    torva::test::WhenModal([&] { looked.store(true); });
    EXPECT_TRUE(torva::RunWithProgress(nullptr, torva::ProgressKind::Fault, [&] { WaitFor(looked); }));
    EXPECT_FALSE(offered);
}
