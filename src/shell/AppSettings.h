#pragma once
// The program's settings (the profile "4MOR"): server addresses, start-up delays and the recent-file
// list. Tests point the settings at a temporary file before anything reads them.
#include <QSettings>
#include <QString>
#include <QStringList>

namespace torva {

// The settings object in force: the file of the user's profile (ProfileSettingsPath) unless
// UseSettingsFile was called.
QSettings& AppSettings();
// "<config folder>/4MOR/TORVA.conf" ($XDG_CONFIG_HOME, else ~/.config).
QString ProfileSettingsPath();
// Makes every later read and write go to an INI file at `path`. A path that holds anything but a
// regular file of at most kMaxSettingsFileBytes (a FIFO, a folder, a device) is never opened: it is
// reported once, every setting takes its default and nothing is written for the rest of the run.
void UseSettingsFile(const QString& path);
// True when the path is absent or out of reach, or a regular file (a link to one counts) of at most
// kMaxSettingsFileBytes; looks at the path without opening it.
bool IsUsableSettingsFile(const QString& path);
inline constexpr long long kMaxSettingsFileBytes = 1 << 20;

// Setting keys and their defaults.
inline constexpr char kKeyTileServer[] = "Servers/TileServer";    // map tiles, "/xyz/std/z/x/y.png"
inline constexpr char kKeyTileTerms[] = "Servers/TileTerms";      // terms of use of the tile service
inline constexpr char kKeyJshisServer[] = "Servers/JshisServer";  // J-SHIS web API
inline constexpr char kKeySupportPage[] = "Servers/SupportPage";  // support page of the help menu
inline constexpr char kKeyWebService[] = "Servers/WebService";    // web service of the help menu
inline constexpr char kKeySplashMs[] = "Startup/SplashMs";
inline constexpr char kKeyWorkerPauseMs[] = "Workers/PauseAfterSuccessMs";
inline constexpr char kKeyOnlinePauseMs[] = "Startup/OnlineTestPauseMs";  // between the two test transfers
inline constexpr char kKeyRecentFiles[] = "RecentFileList/Files";

QString SettingTileServer();   // default "https://cyberjapandata.gsi.go.jp"
QString SettingTileTerms();    // default "https://maps.gsi.go.jp/development/ichiran.html"
QString SettingJshisServer();  // default "https://www.j-shis.bosai.go.jp"
QString SettingSupportPage();  // default empty: no address set
QString SettingWebService();   // default empty: no address set
// The numbers: a value that is no whole number or lies outside its range gives the default.
int SettingSplashMs();         // default 3000, 0 to 10000
int SettingWorkerPauseMs();    // default 1000, 0 to 5000
int SettingOnlinePauseMs();    // default 500, 0 to 5000
inline constexpr int kSplashMsMax = 10000;
inline constexpr int kPauseMsMax = 5000;

// The recent-file list, newest first, at most kRecentFileCount entries.
inline constexpr int kRecentFileCount = 10;
QStringList RecentFiles();
// Stores the list at once. When the settings file cannot be written (read-only, a folder in its
// place) the first failure of the run is reported with the file's path; later ones are not.
void SetRecentFiles(const QStringList& files);
// The list with `path` moved (or added) to the front and cut to kRecentFileCount entries.
QStringList WithRecentFile(QStringList files, const QString& path);

}  // namespace torva
