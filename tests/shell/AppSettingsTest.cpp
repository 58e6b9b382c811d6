/*
 * Points the program's settings at files made in a temporary folder and reads them back through
 * the public setting functions. The choice of settings file is state shared by the whole process,
 * so each test calls UseSettingsFile before it reads or writes a setting. Problems with the file
 * show up as messages in the scripted services, where the tests count them. Between them the tests
 * cover bad values, files that cannot be written, paths that are no regular file, and ordinary
 * files.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shell/AppSettings.h"
#include "shell/ScriptedUiServices.h"

using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// One whole-number setting: its key as group/name, the function that reads it, the default
// expected for bad input and the largest value still accepted.
struct NumberSetting {
    const char* key;
    int (*read)();
    int fallback;
    int max;
};

// A setting added here runs through all the cases of the number test.
const NumberSetting kNumbers[] = {
    {torva::kKeySplashMs, torva::SettingSplashMs, 3000, 10000},
    {torva::kKeyWorkerPauseMs, torva::SettingWorkerPauseMs, 1000, 5000},
    {torva::kKeyOnlinePauseMs, torva::SettingOnlinePauseMs, 500, 5000},
};

// Writes a settings file as a person (or a broken tool) would and points the program at it. Each
// call writes a new file: settings files of equal size and time are not read again.
void UseSettingsText(const QTemporaryDir& dir, const QByteArray& text)
{
    static int serial = 0;
    const QString path = dir.filePath(QStringLiteral("TORVA%1.conf").arg(++serial));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the text to disk before the program is told to read the file.
    file.close();
    torva::UseSettingsFile(path);
}

}  // namespace

TEST(AppSettings, NumbersOutsideTheirRangeOrNoNumbersGiveTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const NumberSetting& setting : kNumbers) {
        // The key is cut at the slash to build the file text: Startup/SplashMs becomes the line
        // SplashMs= under the heading [Startup].
        const QByteArray key = QByteArray(setting.key).split('/').last();
        const QByteArray group = QByteArray(setting.key).split('/').first();
        struct Case {
            QByteArray text;
            int expected;
        };
        // A value out of range gives the default and is not clamped: with a maximum of 10000,
        // 10001 reads as 3000 and so does -1. 2147483647 still fits an int while 99999999999 does
        // not, so both the range check and the conversion are exercised. Forms such as 1e3 and
        // 12.5 are not taken as whole numbers. Both ends, 0 and the maximum, are accepted.
        const Case cases[] = {
            {"2147483647", setting.fallback},
            {"99999999999", setting.fallback},
            {QByteArray::number(setting.max + 1), setting.fallback},
            {"-1", setting.fallback},
            {"abc", setting.fallback},
            {"", setting.fallback},
            {"1e3", setting.fallback},
            {"12.5", setting.fallback},
            {"0", 0},
            {"1", 1},
            {QByteArray::number(setting.max), setting.max},
        };
        for (const Case& c : cases) {
            UseSettingsText(dir, "[" + group + "]\n" + key + "=" + c.text + "\n");
            EXPECT_EQ(setting.read(), c.expected) << setting.key << "=" << c.text.constData();
        }
        // A file without the key differs from the case above where the key is there with an empty
        // value; both give the default.
        UseSettingsText(dir, "");
        EXPECT_EQ(setting.read(), setting.fallback) << setting.key << " absent";
    }
}

TEST(AppSettings, ASettingsFileThatCannotBeWrittenIsReportedOnceWithItsPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file where its folder should be refuses the write whoever runs the test (read-only
    // permissions do not stop root).
    QFile blocker(dir.filePath(QStringLiteral("4MOR")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("4MOR/TORVA.conf"));
    torva::ScriptedUiServices ui;
    torva::UseSettingsFile(path);
    // One message is queued for two writes, so the second failure has to stay silent.
    ui.ExpectMessage(MessageAnswer::Ok,
                     QStringLiteral("設定ファイルに書き込めませんでした。\n%1").arg(QDir::toNativeSeparators(path)),
                     MessageIcon::Warning);
    torva::SetRecentFiles({QStringLiteral("/data/a.torv")});
    torva::SetRecentFiles({QStringLiteral("/data/b.torv"), QStringLiteral("/data/a.torv")});
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.AllConsumed());
}

// Anything but a regular file in the settings file's place is reported once and never opened: a
// FIFO would block the start for good. Every setting takes its default, what the run sets stays in
// memory, and nothing is written there.
TEST(AppSettings, ASettingsFileThatIsNoRegularFileIsReportedOnceAndLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The link is judged by what it points at, so it must be refused like the FIFO itself.
    const QString linkToFifo = dir.filePath(QStringLiteral("link.conf"));
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const QString folder = dir.filePath(QStringLiteral("folder.conf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString huge = dir.filePath(QStringLiteral("huge.conf"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A valid entry that differs from the default: reading 3000 below, not 10, proves that the
        // content was not used.
        file.write("[Startup]\nSplashMs=10\n");
        // One byte over the limit, the smallest size that is refused.
        ASSERT_TRUE(file.resize(torva::kMaxSettingsFileBytes + 1));
    }
    for (const QString& path : {fifo, linkToFifo, folder, huge, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        // New services for each path, so that the count of one message holds per path.
        torva::ScriptedUiServices ui;
        ui.ExpectMessage(MessageAnswer::Ok,
                         QStringLiteral("設定ファイルを読み込めませんでした。通常のファイルではないか、大きすぎます。\n%1")
                             .arg(QDir::toNativeSeparators(path)),
                         MessageIcon::Warning);
        torva::UseSettingsFile(path);
        EXPECT_EQ(torva::SettingSplashMs(), 3000);
        EXPECT_EQ(torva::SettingTileServer(), QStringLiteral("https://cyberjapandata.gsi.go.jp"));
        torva::SetRecentFiles({QStringLiteral("/data/a.torv")});
        EXPECT_EQ(torva::RecentFiles(), QStringList{QStringLiteral("/data/a.torv")});
        // Forces any pending write now, so that an attempt to write would show in the checks that
        // follow.
        torva::AppSettings().sync();
        EXPECT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(ui.AllConsumed());
    }
    // Still no regular file, so the recent files were not written over the FIFO.
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(QFileInfo(huge).size(), torva::kMaxSettingsFileBytes + 1);
    // The three are the FIFO, the link to it and the huge file. The folder is not listed because
    // the filter leaves out directories, and a lock file would make a fourth.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(), 3);  // no lock files
}

TEST(AppSettings, ARegularFileOrALinkToOneIsUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    torva::ScriptedUiServices ui;
    const QString file = dir.filePath(QStringLiteral("TORVA.conf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[Startup]\nSplashMs=25\n");
    }
    const QString link = dir.filePath(QStringLiteral("link.conf"));
    ASSERT_TRUE(QFile::link(file, link));
    for (const QString& path : {file, link}) {
        torva::UseSettingsFile(path);
        // 25 is neither the default nor a value of another test, so it must come from this file,
        // directly or through the link.
        EXPECT_EQ(torva::SettingSplashMs(), 25) << path.toStdString();
    }
    EXPECT_TRUE(ui.Messages().empty());
    // A path with neither file nor folder yet is usable, since the first write can create both.
    EXPECT_TRUE(torva::IsUsableSettingsFile(dir.filePath(QStringLiteral("absent/TORVA.conf"))));
}

TEST(AppSettings, AWritableSettingsFileKeepsTheRecentFilesWithoutAMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    torva::ScriptedUiServices ui;
    const QString path = dir.filePath(QStringLiteral("4MOR/TORVA.conf"));  // the folder is made on writing
    torva::UseSettingsFile(path);
    torva::SetRecentFiles({QStringLiteral("/data/a.torv")});
    EXPECT_TRUE(ui.Messages().empty());
    // Selecting the same path again must not lose the list that was just stored.
    torva::UseSettingsFile(path);
    EXPECT_EQ(torva::RecentFiles(), QStringList{QStringLiteral("/data/a.torv")});
}
