// The real program started twice: the second start is refused while the first one runs.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "support/ChildProgram.h"

using torva::test::ChildProgram;

TEST(SecondInstance, RealProgramStartedTwice)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // XDG_RUNTIME_DIR is expected to be open to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath(QStringLiteral("config/4MOR")));
    QFile settings(dir.filePath(QStringLiteral("config/4MOR/TORVA.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Both servers point at port 1 of this machine, so the test does not depend on a network.
    settings.write("[Servers]\nTileServer=http://127.0.0.1:1\nJshisServer=http://127.0.0.1:1\n"
                   "[Startup]\nSplashMs=30\nOnlineTestPauseMs=0\n");
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Both processes get the same private runtime folder: they meet at one lock, and a copy the
    // user has running elsewhere does not interfere.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    const QString program = QStringLiteral(TORVA_BINARY_DIR "/torva");

    ChildProgram first(program, env);
    ASSERT_TRUE(first.Started());
    // The first one holds the lock from its first step on and then waits at the top screen.
    const QString lock = runtime + QStringLiteral("/Kestrune.exe.lock");
    QElapsedTimer timer;
    timer.start();
    // The wait ends when the lock appears, after 20 seconds, or when the first program dies.
    // Starting the second one earlier could let it take the lock itself.
    while (!QFile::exists(lock) && timer.elapsed() < 20000 && first.Running())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(lock));

    ChildProgram second(program, env);
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitForFinished(20000));
    EXPECT_TRUE(second.ExitedNormally());
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_TRUE(second.StandardError().contains(QStringLiteral("既に起動されています。")));
    // The refused start must leave the running program alone.
    EXPECT_TRUE(first.Running());
}
