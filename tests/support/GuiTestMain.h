#pragma once
// The main function of a GUI test program (header only; include it from the main.cpp of any GUI
// test folder, tests/ being on every test program's include path):
//
//   #include "support/GuiTestMain.h"
//   int main(int argc, char** argv) { return torva::RunGuiTests(argc, argv); }
//
// It runs headless (offscreen unless QT_QPA_PLATFORM says otherwise, also while CTest lists the
// tests), connects the library's hooks to the services, reports ScriptedUiServices failures to
// GoogleTest and keeps a strict responder in force, so that any box or dialog a test does not
// expect fails that test instead of waiting for a user. It sets the interface font the program sets,
// so that what a test measures of a text is what the engineer sees.
#include <QApplication>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "shell/InterfaceFont.h"
#include "shell/ScriptedUiServices.h"
#include "shell/UiServices.h"

namespace torva {

inline int RunGuiTests(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The headless screen is that of a common desktop (1920 x 1080), large enough for the main window;
    // the tests of smaller screens give their screen rectangles themselves.
    QTemporaryFile screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    QApplication app(argc, argv);
    UseJapaneseInterfaceFont();
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedUiServices::SetFailureReporter([](const std::string& what) { ADD_FAILURE() << what; });
    InstallLibraryHooks();
    int result = 0;
    {
        ScriptedUiServices strict;  // answers nothing: any stray box is a failure
        result = RUN_ALL_TESTS();
    }
    RemoveLibraryHooks();
    return result;
}

}  // namespace torva
