// The recent-file list as the settings file holds it.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "shell/AppSettings.h"

namespace {

QByteArray SettingsText(const QString& path)
{
    // QSettings may hold changes in memory, so they are synced before the raw file is read. A file
    // that cannot be opened gives an empty array.
    torva::AppSettings().sync();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(RecentFileSettings, RemovingTheLastEntryWritesAnEmptyList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    torva::UseSettingsFile(path);
    torva::SetRecentFiles({QStringLiteral("/p/a.torv"), QStringLiteral("/p/b.torv")});
    EXPECT_EQ(torva::RecentFiles(), (QStringList{QStringLiteral("/p/a.torv"), QStringLiteral("/p/b.torv")}));

    torva::SetRecentFiles({QStringLiteral("/p/b.torv")});
    EXPECT_EQ(torva::RecentFiles(), QStringList{QStringLiteral("/p/b.torv")});
    // A list of one entry is stored as plain text, and it still has to read back as a list.
    EXPECT_TRUE(SettingsText(path).contains("Files=/p/b.torv"));

    torva::SetRecentFiles({});
    const QByteArray text = SettingsText(path);
    // QSettings writes an empty string list as @Invalid(), so the empty list needs a form of its
    // own in the file.
    EXPECT_FALSE(text.contains("@Invalid"));
    EXPECT_TRUE(text.contains("[RecentFileList]\nFiles=\n")) << text.toStdString();
    EXPECT_TRUE(torva::RecentFiles().isEmpty());

    // Read afresh from the file, as the next start reads it.
    torva::UseSettingsFile(path);
    EXPECT_TRUE(torva::RecentFiles().isEmpty());
    // The stored empty text must not come back as a blank entry, or the new file would have a
    // neighbour in the list.
    torva::SetRecentFiles(torva::WithRecentFile(torva::RecentFiles(), QStringLiteral("/p/c.torv")));
    torva::UseSettingsFile(path);
    EXPECT_EQ(torva::RecentFiles(), QStringList{QStringLiteral("/p/c.torv")});
}
