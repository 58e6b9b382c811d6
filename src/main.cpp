// Entry point: the application object runs the start-up, the main loop and the shutdown.
#include <QApplication>

#include "pages/PageTable.h"
#include "pages/SettingsCommands.h"
#include "shell/InterfaceFont.h"
#include "shell/KestruneApp.h"
#include "shell/QtTranslations.h"
#include "shell/UiServices.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    QApplication::setApplicationName(QStringLiteral("TORVA"));
    torva::InstallQtTranslations(app);
    torva::UseJapaneseInterfaceFont();
    torva::InstallLibraryHooks();
    int code = 0;
    {
        KestruneAppOptions options;
        options.pageFactory = torva::CreatePage;
        for (int i = 0; i < argc; ++i)
            options.arguments << QString::fromLocal8Bit(argv[i]);
        CKestruneApp kestrune(std::move(options));
        torva::ConnectSettingsCommands(kestrune);
        code = kestrune.Run();
    }
    torva::RemoveLibraryHooks();
    return code;
}
