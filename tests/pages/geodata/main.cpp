// GUI tests run inside one application object, headless, with a strict scripted responder.
#include "support/GuiTestMain.h"

int main(int argc, char** argv) { return torva::RunGuiTests(argc, argv); }
