#pragma once
// Dialog units to pixels for the program's font: one horizontal unit is 1.5 px, one vertical unit
// 1.625 px. Every dialog and page places its controls with these, so layouts keep their sizes.
#include <QRect>

#include <cmath>

namespace torva {

inline int DluX(int units) { return static_cast<int>(std::lround(units * 1.5)); }
inline int DluY(int units) { return static_cast<int>(std::lround(units * 1.625)); }
// A rectangle given as left, top, width and height in dialog units.
inline QRect DluRect(int x, int y, int width, int height)
{
    const int left = DluX(x), top = DluY(y);
    return QRect(left, top, DluX(x + width) - left, DluY(y + height) - top);
}

}  // namespace torva
