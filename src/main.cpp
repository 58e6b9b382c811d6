// Entry point. Until the main window exists the program opens a window with its shared controls.
#include <QApplication>

#include "shell/TestWindow.h"
#include "shell/UiServices.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    torva::InstallLibraryHooks();
    torva::TestWindow window;
    window.show();
    const int code = app.exec();
    torva::RemoveLibraryHooks();
    return code;
}
