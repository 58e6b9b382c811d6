/*
 * Starts a separate program from a given folder and reports the result as 0 or 1, checking the
 * path before it launches anything.
 */
#include "shell/UpdateChecker.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace torva {

QStringList UpdateCheckerArguments(bool fromUser)
{
    QStringList arguments{QStringLiteral("TORV")};
    if (fromUser)
        arguments << QStringLiteral("FromUser");
    return arguments;
}

int StartUpdateChecker(const QString& programFolder, bool fromUser)
{
    // A relative folder is refused because it would resolve against the current working directory.
    if (programFolder.isEmpty() || !QDir::isAbsolutePath(programFolder))
        return 1;
    const QString program = QDir(programFolder).absoluteFilePath(QString::fromLatin1(kUpdateCheckerName));
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return 1;
    return QProcess::startDetached(program, UpdateCheckerArguments(fromUser), programFolder) ? 0 : 1;
}

}  // namespace torva
