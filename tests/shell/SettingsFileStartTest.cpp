// The real program started with a FIFO in place of its settings file: it says so once, starts with
// the default settings and never waits for the FIFO.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/ChildProgram.h"
#include "support/LocalHttpServer.h"

using torva::test::ChildProgram;

TEST(SettingsFileStart, AFifoInPlaceOfTheSettingsFileDoesNotHoldTheStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath(QStringLiteral("config/4MOR")));
    const QString fifo = dir.filePath(QStringLiteral("config/4MOR/TORVA.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // With the default settings the program would reach the public servers: every transfer goes
    // through this local server as its proxy instead, which refuses them, so the start goes on offline.
    torva::test::LocalHttpServer proxy;
    const QString proxyAddress = QStringLiteral("http://127.0.0.1:%1").arg(proxy.Port());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"no_proxy", "NO_PROXY"})
        env.remove(QString::fromLatin1(name));
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.insert(QString::fromLatin1(name), proxyAddress);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));

    // A project that is not there: once the whole start-up has run, the program reports it and ends.
    const QString project = dir.filePath(QStringLiteral("absent.torv"));
    ChildProgram program(QStringLiteral(TORVA_BINARY_DIR "/torva"), env, {project});
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForFinished(90000)) << program.StandardError().toStdString();
    EXPECT_TRUE(program.ExitedNormally());
    EXPECT_EQ(program.ExitCode(), 1);
    const QString errors = program.StandardError();
    EXPECT_EQ(errors.count(QStringLiteral("設定ファイルを読み込めませんでした。")), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(fifo)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("absent.torv"))) << errors.toStdString();
    // The FIFO is left as it was, and nothing was written beside it.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("config/4MOR"))).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("TORVA.conf")});
}
