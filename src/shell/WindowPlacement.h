#pragma once
// Where the fixed-size main window goes: centred on the screen (with the screen's own origin, so a
// second monitor works), its top-left kept inside the screen's available area; and how large it
// can be on a screen smaller than the window.
#include <QRect>
#include <QSize>

#include <algorithm>

namespace torva {

inline QRect CenteredWindowRect(const QRect& screen, const QRect& available, const QSize& size)
{
    int left = screen.x() + screen.width() / 2 - size.width() / 2;
    int top = screen.y() + screen.height() / 2 - size.height() / 2;
    // Pulled back from the right and bottom edges where it fits, never past the top-left.
    left = std::min(left, available.x() + available.width() - size.width());
    top = std::min(top, available.y() + available.height() - size.height());
    left = std::max(left, available.x());
    top = std::max(top, available.y());
    return QRect(QPoint(left, top), size);
}

// The window's size (without its decoration) on a screen whose available area is `available`:
// `size` where the window with its `decoration` (title bar, borders) fits, else cut to what fits.
inline QSize FittedWindowSize(const QSize& size, const QSize& available, const QSize& decoration)
{
    return QSize(std::min(size.width(), available.width() - decoration.width()),
                 std::min(size.height(), available.height() - decoration.height()));
}

}  // namespace torva
