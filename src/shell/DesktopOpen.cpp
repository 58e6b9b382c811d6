#include "shell/DesktopOpen.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace torva {
namespace {

// The openers that have not ended yet. They are never deleted while they run, so that the end of
// the program does not kill a viewer that an opener runs in the foreground.
std::vector<QProcess*>& RunningOpeners()
{
    static std::vector<QProcess*> running;
    return running;
}

void Forget(QProcess* process)
{
    auto& running = RunningOpeners();
    running.erase(std::remove(running.begin(), running.end(), process), running.end());
    process->deleteLater();
}

QString FindOpener(const QString& opener)
{
    if (QFileInfo(opener).isAbsolute())
        return QFileInfo(opener).isExecutable() ? opener : QString();
    return QStandardPaths::findExecutable(opener);
}

}  // namespace

int RunningDesktopOpeners() { return static_cast<int>(RunningOpeners().size()); }

void OpenWithDesktop(const QUrl& url, std::function<void()> notShown, const QString& opener, int watchMs)
{
    const QString program = FindOpener(opener);
    if (program.isEmpty()) {
        notShown();
        return;
    }
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    // Whichever of "could not start" and "ended" comes first reports; the other is ignored.
    auto pending = std::make_shared<std::function<void()>>(std::move(notShown));
    auto report = [pending] {
        if (auto call = std::exchange(*pending, nullptr))
            call();
    };
    auto clock = std::make_shared<QElapsedTimer>();
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        report();
        Forget(process);
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report, clock, watchMs](int exitCode, QProcess::ExitStatus status) {
                         const bool failed = status != QProcess::NormalExit || exitCode != 0;
                         if (failed && clock->elapsed() <= watchMs)
                             report();
                         Forget(process);
                     });
    RunningOpeners().push_back(process);
    clock->start();
    process->start();
}

}  // namespace torva
