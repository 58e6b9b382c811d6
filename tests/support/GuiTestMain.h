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
// expect fails that test instead of waiting for a user.
#include <QApplication>
#include <gtest/gtest.h>

#include "shell/ScriptedUiServices.h"
#include "shell/UiServices.h"

namespace torva {

inline int RunGuiTests(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
