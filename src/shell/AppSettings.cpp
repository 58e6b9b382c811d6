#include "shell/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <memory>
#include <utility>

#include "shell/UiServices.h"

namespace torva {
namespace {

std::unique_ptr<QSettings>& Holder()
{
    static std::unique_ptr<QSettings> settings;
    return settings;
}

QString Text(const char* key, const char* fallback)
{
    return AppSettings().value(QString::fromLatin1(key), QString::fromUtf8(fallback)).toString();
}

int Number(const char* key, int fallback, int low, int high)
{
    bool ok = false;
    const int value = AppSettings().value(QString::fromLatin1(key), fallback).toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

bool& WriteFailureReported()
{
    static bool reported = false;
    return reported;
}

// Writes the settings out; the first failure of the run is reported.
void Store()
{
    QSettings& settings = AppSettings();
    settings.sync();
    if (settings.status() != QSettings::AccessError || std::exchange(WriteFailureReported(), true))
        return;
    MessageBox(QStringLiteral("設定ファイルに書き込めませんでした。\n%1\n\n最近使ったファイルの一覧は保存されません。")
                   .arg(QDir::toNativeSeparators(settings.fileName())),
               MessageIcon::Warning);
}

}  // namespace

QSettings& AppSettings()
{
    auto& settings = Holder();
    if (!settings)
        UseSettingsFile(ProfileSettingsPath());
    return *settings;
}

QString ProfileSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/4MOR/TORVA.conf");
}

bool IsUsableSettingsFile(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return true;  // absent (made on the first write) or out of reach (a write failure is reported)
    return S_ISREG(info.st_mode) && info.st_size <= kMaxSettingsFileBytes;
}

void UseSettingsFile(const QString& path)
{
    WriteFailureReported() = false;
    if (IsUsableSettingsFile(path)) {
        Holder() = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
    // Settings over a folder: it can be neither read nor written as a settings file, so every value is
    // its default, and what is set stays in memory for the run. The file itself is never opened.
    Holder() = std::make_unique<QSettings>(QDir::rootPath(), QSettings::IniFormat);
    WriteFailureReported() = true;
    MessageBox(QStringLiteral("設定ファイルを読み込めませんでした。通常のファイルではないか、大きすぎます。\n%1\n\n"
                              "既定の設定で動作します。最近使ったファイルの一覧は保存されません。")
                   .arg(QDir::toNativeSeparators(path)),
               MessageIcon::Warning);
}

QString SettingTileServer() { return Text(kKeyTileServer, "https://cyberjapandata.gsi.go.jp"); }
QString SettingTileTerms() { return Text(kKeyTileTerms, "https://maps.gsi.go.jp/development/ichiran.html"); }
QString SettingJshisServer() { return Text(kKeyJshisServer, "https://www.j-shis.bosai.go.jp"); }
QString SettingSupportPage() { return Text(kKeySupportPage, ""); }
QString SettingWebService() { return Text(kKeyWebService, ""); }
int SettingSplashMs() { return Number(kKeySplashMs, 3000, 0, kSplashMsMax); }
int SettingWorkerPauseMs() { return Number(kKeyWorkerPauseMs, 1000, 0, kPauseMsMax); }
int SettingOnlinePauseMs() { return Number(kKeyOnlinePauseMs, 500, 0, kPauseMsMax); }

QStringList RecentFiles()
{
    QStringList files = AppSettings().value(QString::fromLatin1(kKeyRecentFiles)).toStringList();
    // Empty entries go before the cut, so they do not use up places in the list.
    files.removeAll(QString());
    while (files.size() > kRecentFileCount)
        files.removeLast();
    return files;
}

void SetRecentFiles(const QStringList& files)
{
    // An empty list would be written as "@Invalid()"; an empty text reads back as the empty list.
    if (files.isEmpty())
        AppSettings().setValue(QString::fromLatin1(kKeyRecentFiles), QStringLiteral(""));
    else
        AppSettings().setValue(QString::fromLatin1(kKeyRecentFiles), files);
    Store();
}

QStringList WithRecentFile(QStringList files, const QString& path)
{
    // Removing first prevents duplicates: a, b, c with path c becomes c, a, b.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFileCount)
        files.removeLast();
    return files;
}

}  // namespace torva
