#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "shell/AppSettings.h"
#include "shell/ScriptedUiServices.h"

using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

struct NumberSetting {
    const char* key;
    int (*read)();
    int fallback;
    int max;
};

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
    file.close();
    torva::UseSettingsFile(path);
}

}  // namespace

TEST(AppSettings, NumbersOutsideTheirRangeOrNoNumbersGiveTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const NumberSetting& setting : kNumbers) {
        const QByteArray key = QByteArray(setting.key).split('/').last();
        const QByteArray group = QByteArray(setting.key).split('/').first();
        struct Case {
            QByteArray text;
            int expected;
        };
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
        UseSettingsText(dir, "");
        EXPECT_EQ(setting.read(), setting.fallback) << setting.key << " absent";
    }
}

TEST(AppSettings, ASettingsFileThatCannotBeWrittenIsReportedOnceWithItsPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder where the file should be, and a file where its folder should be: both refuse the
    // write whoever runs the test (read-only permissions do not stop root).
    const QString folderInPlace = dir.filePath(QStringLiteral("TORVA.conf"));
    ASSERT_TRUE(QDir().mkpath(folderInPlace));
    QFile blocker(dir.filePath(QStringLiteral("4MOR")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& path : {folderInPlace, dir.filePath(QStringLiteral("4MOR/TORVA.conf"))}) {
        torva::ScriptedUiServices ui;
        torva::UseSettingsFile(path);
        ui.ExpectMessage(MessageAnswer::Ok,
                         QStringLiteral("設定ファイルに書き込めませんでした。\n%1").arg(QDir::toNativeSeparators(path)),
                         MessageIcon::Warning);
        torva::SetRecentFiles({QStringLiteral("/data/a.torv")});
        torva::SetRecentFiles({QStringLiteral("/data/b.torv"), QStringLiteral("/data/a.torv")});
        EXPECT_EQ(ui.Messages().size(), 1u) << path.toStdString();
        EXPECT_TRUE(ui.AllConsumed());
    }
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
    torva::UseSettingsFile(path);
    EXPECT_EQ(torva::RecentFiles(), QStringList{QStringLiteral("/data/a.torv")});
}
