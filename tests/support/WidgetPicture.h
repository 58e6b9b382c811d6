#pragma once
// Leaves a picture of a widget (page, dialog) in the build folder, so a person can look at it, and
// reads what the picture shows: how many pixels of a region carry a colour, and whether a label's
// place shows its pixmap.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

namespace testsupport {

// Renders the widget into a PNG in the build folder; gives the path.
inline QString SaveWidgetPicture(QWidget& widget, const QString& fileName)
{
    const QString path = QDir(QStringLiteral(TORVA_BINARY_DIR)).filePath(fileName);
    widget.grab().toImage().save(path);
    return path;
}

// How many pixels inside the region of the picture satisfy the test (the region is clipped to it).
template <class Test>
int CountPixels(const QImage& picture, const QRect& region, Test test)
{
    const QRect r = region & picture.rect();
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(picture.pixelColor(x, y)))
                ++count;
    return count;
}

// How many pixels inside the region of the picture have exactly the colour.
inline int CountColour(const QImage& picture, const QRect& region, const QColor& colour)
{
    return CountPixels(picture, region, [&](const QColor& c) { return c.rgb() == colour.rgb(); });
}

// How many pixels of the label's place in a picture of `root` differ from the label's pixmap (laid
// at the label's top-left corner); -1 when the label holds no pixmap or it does not fit the label.
inline int PixelsOffThePixmap(const QImage& picture, const QWidget& root, const QLabel& label)
{
    const QImage pixmap = label.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (pixmap.isNull() || pixmap.width() > label.width() || pixmap.height() > label.height())
        return -1;
    const QPoint origin = label.mapTo(&root, QPoint(0, 0));
    int off = 0;
    for (int y = 0; y < pixmap.height(); ++y)
        for (int x = 0; x < pixmap.width(); ++x)
            if (picture.pixel(origin + QPoint(x, y)) != pixmap.pixel(x, y))
                ++off;
    return off;
}

}  // namespace testsupport
