// GUI tests run inside one application object; every box or dialog that a test does not expect
// fails the test instead of waiting for a user.
#include <QApplication>
#include <gtest/gtest.h>

#include "shell/ScriptedUiServices.h"
#include "shell/UiServices.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    torva::ScriptedUiServices::SetFailureReporter([](const std::string& what) { ADD_FAILURE() << what; });
    torva::InstallLibraryHooks();
    torva::ScriptedUiServices strict;  // answers nothing: any stray box is a failure
    const int result = RUN_ALL_TESTS();
    torva::RemoveLibraryHooks();
    return result;
}
