/*
 * Checks that message boxes, file and colour dialogs and exit requests made through the torva
 * functions arrive at the UiServices object in force. Each test builds a ScriptedUiServices on the
 * stack, queues the answers it wants, makes the call and reads back what was recorded.
 * Constructing that object is enough to make it answer, so it has to exist before the call. One
 * test pumps the event loop for a worker thread, and another swaps the failure reporter to watch
 * the script's own complaints.
 */
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "document/MessageHooks.h"
#include "shell/ScriptedUiServices.h"

using torva::MessageAnswer;
using torva::MessageButtons;
using torva::MessageIcon;

TEST(UiServices, LibraryMessagesReachTheServiceWithTheProgramCaption)
{
    torva::ScriptedUiServices ui;
    // The expected text is only a part of the full question, so a fragment is enough to match. The
    // caption is not passed to ShowMessage below, which therefore has to supply it.
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral(u"よろしいですか"), MessageIcon::Warning,
                     QStringLiteral("TORVA"));
    EXPECT_EQ(torva::ShowMessage(u"削除してもよろしいですか？", MessageIcon::Warning, MessageButtons::YesNo),
              MessageAnswer::Yes);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].buttons, MessageButtons::YesNo);
}

TEST(UiServices, PlainBoxHasNoCaptionAndNoIcon)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(MessageAnswer::Ok, {}, MessageIcon::None, QString());
    torva::ShowPlainMessage(u"フォルダの削除に失敗しました。");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].plain);
}

TEST(UiServices, InputCheckBoxUsesItsOwnCaptionAndTheWarningIcon)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"値"), MessageIcon::Warning, QStringLiteral(u"入力確認"));
    torva::InputCheckBox(QStringLiteral(u"値が正しくありません。"));
}

TEST(UiServices, WorkerMessageIsShownOnTheUiThread)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(MessageAnswer::No);
    QThread* shownOn = nullptr;
    // Stands in front of the scripted service and notes the thread on which Message runs; each
    // call is passed on, so the scripted answer still applies.
    struct Recorder : torva::UiServices {
        torva::UiServices* inner;
        QThread** where;
        MessageAnswer Message(const torva::MessageRequest& r) override
        {
            *where = QThread::currentThread();
            return inner->Message(r);
        }
        QString OpenFileName(const torva::FileDialogRequest& r) override { return inner->OpenFileName(r); }
        QString SaveFileName(const torva::FileDialogRequest& r) override { return inner->SaveFileName(r); }
        bool ChooseColor(QWidget* p, COLORREF& c) override { return inner->ChooseColor(p, c); }
        void ExitProgram(int code) override { inner->ExitProgram(code); }
    } recorder;
    recorder.inner = &ui;
    recorder.where = &shownOn;
    // The previous service is kept because recorder is a local object and must be out of use
    // before it is destroyed.
    torva::UiServices* previous = torva::SetUiServices(&recorder);

    MessageAnswer answer = MessageAnswer::Ok;
    // Atomic because the worker sets it while this thread polls it. It is set after answer, so
    // answer is complete once the loop ends.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = torva::ShowMessage(u"worker", MessageIcon::Warning, MessageButtons::YesNo);
        done = true;
    });
    // The worker waits until the user-interface thread has answered.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Joining before the loop would deadlock: the worker waits for an answer that only this
    // thread's event processing can give.
    worker.join();
    torva::SetUiServices(previous);
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
}

TEST(UiServices, ExitRequestsReachTheService)
{
    torva::ScriptedUiServices ui;
    torva::RequestProgramExit(1);
    ASSERT_EQ(ui.ExitRequests().size(), 1u);
    EXPECT_EQ(ui.ExitRequests()[0], 1);
}

TEST(UiServices, ScriptedResponderFailsOnAnUnexpectedBox)
{
    std::vector<std::string> failures;
    torva::ScriptedUiServices::SetFailureReporter([&](const std::string& what) { failures.push_back(what); });
    {
        torva::ScriptedUiServices ui;
        // With nothing queued, the Yes/No box is reported as a failure and answered No.
        EXPECT_EQ(torva::ShowMessage(u"不意", MessageIcon::None, MessageButtons::YesNo), MessageAnswer::No);
        ui.ExpectOpenFile(QStringLiteral("/tmp/a.csv"));  // left over: reported on destruction
    }
    // The reporter above refers to the local failures vector, so it is replaced before that vector
    // goes away.
    torva::ScriptedUiServices::SetFailureReporter([](const std::string& what) { ADD_FAILURE() << what; });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("unexpected message box"), std::string::npos);
    EXPECT_NE(failures[1].find("never shown"), std::string::npos);
}

TEST(UiServices, ScriptedDialogsAnswerInOrder)
{
    torva::ScriptedUiServices ui;
    ui.ExpectOpenFile(QStringLiteral("/data/in.csv")).ExpectSaveFile(QString()).ExpectColor(0x00123456);
    EXPECT_EQ(torva::Ui().OpenFileName(torva::FileDialogRequest{}), QStringLiteral("/data/in.csv"));
    EXPECT_TRUE(torva::Ui().SaveFileName({}).isEmpty());
    // Starts at a different colour, so the last check proves that the choice was written through
    // the reference.
    COLORREF c = 0;
    EXPECT_TRUE(torva::Ui().ChooseColor(nullptr, c));
    EXPECT_EQ(c, 0x00123456u);
}
