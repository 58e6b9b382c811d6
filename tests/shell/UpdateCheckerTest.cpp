/*
 * Starts the checker from temporary folders and looks at what reaches it: a recorder script writes
 * the arguments it received to a file, which the test waits for and compares. A result of 0 means
 * started and 1 means not started.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "support/RecorderScript.h"
#include "shell/UpdateChecker.h"


TEST(UpdateChecker, StartedByAbsolutePathWithTheProductCode)
{
    QTemporaryDir dir;
    // Both passes use their own record file, so the second wait cannot be met by what the first
    // pass wrote.
    for (bool fromUser : {false, true}) {
        const QString record = dir.filePath(fromUser ? QStringLiteral("user") : QStringLiteral("start"));
        shelltest::WriteRecorder(dir.path(), record);
        EXPECT_EQ(torva::StartUpdateChecker(dir.path() + QLatin1Char('/'), fromUser), 0);
        EXPECT_EQ(shelltest::WaitForFile(record), fromUser ? QByteArray("TORV|FromUser|") : QByteArray("TORV|"));
    }
}

TEST(UpdateChecker, AbsentOrNotRunnableIsNotStarted)
{
    QTemporaryDir dir;
    EXPECT_EQ(torva::StartUpdateChecker(dir.path(), false), 1);  // absent
    QFile plain(dir.filePath(QStringLiteral("Renoveer")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\n");
    plain.close();
    // With read and write permission only, the file exists but cannot be run. It is removed
    // afterwards so that a folder can take the same name.
    plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(torva::StartUpdateChecker(dir.path(), false), 1);  // not executable
    QFile::remove(plain.fileName());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Renoveer")));
    EXPECT_EQ(torva::StartUpdateChecker(dir.path(), false), 1);  // a folder
    EXPECT_EQ(torva::StartUpdateChecker(QString(), false), 1);
    EXPECT_EQ(torva::StartUpdateChecker(QStringLiteral("relative/folder"), false), 1);
}

TEST(UpdateChecker, Arguments)
{
    EXPECT_EQ(torva::UpdateCheckerArguments(false), QStringList{QStringLiteral("TORV")});
    EXPECT_EQ(torva::UpdateCheckerArguments(true), (QStringList{QStringLiteral("TORV"), QStringLiteral("FromUser")}));
}
