#pragma once
// The program's pictures, compiled in as resources ":/bitmaps/<id>.png" from res/bitmaps/<id>.png.
#include <QPixmap>

class QPainter;
class QRect;

namespace torva {

// The picture with the resource id; a null pixmap when there is none.
QPixmap LoadPicture(int resourceId);
// True when the picture exists.
bool HasPicture(int resourceId);

}  // namespace torva

// Stretches the picture over the rectangle; a missing picture draws nothing.
void DrawBitmapResource(QPainter& painter, int resourceId, const QRect& rect);
