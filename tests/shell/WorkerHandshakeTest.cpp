/*
 * Runs small lambdas through RunWithProgress and RunWorkerWithProgress and checks the outcome
 * returned, the thread used and that no modal dialog outlives the call. The tests rely on both
 * calls returning only after the work has ended: locals are captured by reference, written by the
 * worker and read afterwards without a lock. Where both threads must meet during the work, an
 * atomic flag holds the worker back until the dialog has been looked at.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "ShellDialogsTestSupport.h"
#include "document/MessageHooks.h"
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
