#pragma once
// Qt's own texts (the buttons of message boxes, the file and colour dialogs) in Japanese, like every
// other text of the program.
#include <QCoreApplication>
#include <QTranslator>

namespace torva {

// Loads Qt's Japanese translation from Qt's translation folder into the application and gives the
// translator (owned by the application). Gives nullptr when it is not installed; Qt's texts then stay
// English.
QTranslator* InstallQtTranslations(QCoreApplication& app);

}  // namespace torva
