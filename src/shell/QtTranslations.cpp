/*
 * Loads and installs Qt's qtbase catalogue for Japanese.
 */
#include "shell/QtTranslations.h"

#include <QLibraryInfo>
#include <QLocale>

namespace torva {

QTranslator* InstallQtTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once, since as a child it would otherwise stay until the application object
        // goes.
        delete translator;
        return nullptr;
    }
    // Installing does not transfer ownership; the parent set above keeps it.
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace torva
