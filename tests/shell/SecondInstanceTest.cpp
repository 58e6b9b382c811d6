// The real program started twice: the second start is refused while the first one runs.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// Both processes share one private environment, so they compete for the same lock file but not
// with a copy the user may be running. The second must exit by itself with code 1 and the message,
// and the first must survive that.
TEST(SecondInstance, RealProgramStartedTwice)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // A runtime directory has to belong to its user alone, and Qt checks the permissions of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath(QStringLiteral("config/4MOR")));
    QFile settings(dir.filePath(QStringLiteral("config/4MOR/TORVA.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The servers point at the local machine, so the test does not depend on the network, and the
    // start-up delays are cut short.
    settings.write("[Servers]\nTileServer=http://127.0.0.1:1\nJshisServer=http://127.0.0.1:1\n"
                   "[Startup]\nSplashMs=30\nOnlineTestPauseMs=0\n");
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    const QString program = QStringLiteral(TORVA_BINARY_DIR "/torva");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first one holds the lock from its first step on and then waits at the top screen.
    const QString lock = runtime + QStringLiteral("/Kestrune.exe.lock");
    QElapsedTimer timer;
    timer.start();
    // The loop also ends when the first process dies, so a failed start is reported at once
    // instead of after 20 seconds.
    while (!QFile::exists(lock) && timer.elapsed() < 20000 && first.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(lock));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains(QStringLiteral("既に起動されています。")));
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first process would wait at its top screen for a user, so it is ended by force.
    first.kill();
    first.waitForFinished(10000);
}
