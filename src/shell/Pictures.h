#pragma once
// The program's pictures, compiled in as resources ":/bitmaps/<id>.png" from res/bitmaps/<id>.png.
#include <QPixmap>
#include <QWidget>

class CExpButton;
class QPainter;
class QRect;

namespace torva {

// The picture with the resource id; a null pixmap when there is none.
QPixmap LoadPicture(int resourceId);
// True when the picture exists.
bool HasPicture(int resourceId);

// Makes the button a picture button (style 7) with the two pictures for its normal and its pressed
// face, and repaints it.
void SetPictureFaces(CExpButton& button, int normalId, int pressedId);

// A picture control: shows one picture stretched over its whole area and reports clicks.
// Resource id 0 shows nothing.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr, int resourceId = 0);
    void SetPicture(int resourceId);
    int Picture() const { return m_resourceId; }

signals:
    // A left click released inside the control.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_resourceId = 0;
    bool m_pressed = false;
};

}  // namespace torva

// Stretches the picture over the rectangle (smooth scaling); a missing picture draws nothing.
void DrawBitmapResource(QPainter& painter, int resourceId, const QRect& rect);
