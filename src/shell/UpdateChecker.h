#pragma once
// The sibling update checker: started without waiting, by its absolute path in the program folder,
// with the product code and, when the user asked from the help menu, "FromUser".
#include <QString>
#include <QStringList>

namespace torva {

inline constexpr char kUpdateCheckerName[] = "Renoveer";

// The checker's arguments: "TORV" [, "FromUser"].
QStringList UpdateCheckerArguments(bool fromUser);
// Starts programFolder + kUpdateCheckerName when it is a regular executable file there; no shell, no
// search along the path. 0 when the process was started, 1 when not (nothing is shown).
int StartUpdateChecker(const QString& programFolder, bool fromUser);

}  // namespace torva
