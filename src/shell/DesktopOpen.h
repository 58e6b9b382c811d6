#pragma once
// Hands a web address or a local file to the desktop's opener and tells when nothing showed it.
// The opener reports success only through its exit status, so the call returns at once and the
// answer comes later, on the user-interface thread.
#include <QString>
#include <QUrl>

#include <functional>

namespace torva {

// How long an opener's failure still counts as "not shown": an opener that runs the viewer in the
// foreground ends only with the viewer, and its exit status then says nothing about the opening.
inline constexpr int kDesktopOpenWatchMs = 10000;

// Starts `opener` (a program name looked up on PATH, or an absolute path) with the address, or the
// file's path, as its one argument; no shell is involved. `notShown` runs once when the opener is
// missing, cannot be started, or ends within `watchMs` by a signal or with a non-zero status.
// An opener still running when the program ends is left running.
void OpenWithDesktop(const QUrl& url, std::function<void()> notShown, const QString& opener = QStringLiteral("xdg-open"),
                     int watchMs = kDesktopOpenWatchMs);

// How many openers started here have not ended yet.
int RunningDesktopOpeners();

}  // namespace torva
