#pragma once
// The fixed-size main window on a screen that cannot hold it: the window is cut to the screen's free
// area and the page area scrolls inside it, so every control can still be reached by mouse and by
// keyboard (the focus scrolls into view). On a screen that holds the window nothing changes.
#include <QRect>

class CMainFrame;
class QScreen;

namespace torva {

// Fits and places the main window on `screen` (centred, as large as the design where that fits) and
// fits it again once the window manager has framed it. A null screen leaves the window at 0,0.
void FitMainFrameToScreen(CMainFrame& frame, const QScreen* screen);
// The same for a screen given by its whole and its available rectangle.
void FitMainFrameToScreen(CMainFrame& frame, const QRect& screen, const QRect& available);

}  // namespace torva
