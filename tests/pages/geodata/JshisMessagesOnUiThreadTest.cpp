// The client runs on a worker; its message boxes must be shown by the user-interface thread.
#include <QApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "geodata/JshisQuery.h"
#include "shell/ScriptedUiServices.h"
#include "shell/UiServices.h"

namespace {

// Starts a query on a worker thread and checks on which thread its refusal is shown.
// ThreadRecordingUi notes the thread that runs Message and leaves the answer to the scripted
// services, and the test reads the note after joining the worker.
class ThreadRecordingUi : public torva::ScriptedUiServices {
public:
    torva::MessageAnswer Message(const torva::MessageRequest& request) override
    {
        thread = QThread::currentThread();
        return ScriptedUiServices::Message(request);
    }
    QThread* thread = nullptr;
};

TEST(JshisMessages, RefusalOnAWorkerIsShownByTheUiThread)
{
    ThreadRecordingUi ui;
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"緯度経度チェックでエラーとなりました。"),
                     torva::MessageIcon::Error);
    std::atomic<bool> done{false};
    bool result = true;
    std::thread worker([&] {
        CJshisQuery q;  // position 0, 0: refused before any request
        result = q.CheckSearchParameters();
        done = true;
    });
    // This thread must keep handling events while the worker runs; if it went straight to join, it
    // could not show the message.
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(ui.thread, QApplication::instance()->thread());
}

}  // namespace
