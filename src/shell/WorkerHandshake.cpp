#include "shell/WorkerHandshake.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <thread>

#include "shell/AppSettings.h"

namespace torva {
namespace {

// A plain stand-in until the program's own progress dialogs exist.
QDialog* MakeProgressDialog(QWidget* owner, ProgressKind kind)
{
    auto* dialog = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(dialog);
    const char* text = kind == ProgressKind::Fault ? "断層データを取得しています。" : "計算中です。";
    layout->addWidget(new QLabel(QString::fromUtf8(text), dialog));
    return dialog;
}

}  // namespace

bool RunWithProgress(QWidget* owner, ProgressKind kind, const std::function<void()>& work)
{
    // The done state exists before the dialog, so a report that comes first is never lost.
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    const int pauseMs = kind == ProgressKind::Fault ? 0 : SettingWorkerPauseMs();

    std::thread worker([&] {
        struct Report {
            std::atomic<bool>& flag;
            ~Report() { flag.store(true); }
        } report{done};
        try {
            work();
            if (pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        } catch (...) {
            failed.store(true);
        }
    });

    QDialog* dialog = MakeProgressDialog(owner, kind);
    QTimer timer(dialog);
    QObject::connect(&timer, &QTimer::timeout, dialog, [&] {
        if (done.load())
            dialog->accept();
    });
    timer.start(100);
    if (!done.load())
        dialog->exec();
    timer.stop();
    delete dialog;
    worker.join();
    return !failed.load();
}

}  // namespace torva
