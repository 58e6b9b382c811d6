#include "shell/ShapeDrawing.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <gtest/gtest.h>

#include <vector>

TEST(ShapeDrawing, ArrowHeadIsFilledOnlyWhenItFits)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        DrawArrow(p, 10, 50, 90, 50, 20);  // head (90,50) (70,58) (70,42)
        DrawArrow(p, 10, 20, 20, 20, 30);  // head longer than the line: none
    }
    EXPECT_EQ(image.pixel(76, 50) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(76, 46) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(60, 46) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(15, 20) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(15, 17) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ShapeDrawing, FrameOfTheTopScreenPictures)
{
    QImage image(120, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::green));
        DrawFrameRect(p, 20, 100, 0x000000FF);
        EXPECT_EQ(p.pen().color(), QColor(Qt::green));  // the previous pen comes back
    }
    EXPECT_EQ(image.pixel(100, 120) & 0xFFFFFF, 0xFF0000u);  // right edge
    EXPECT_EQ(image.pixel(20, 120) & 0xFFFFFF, 0xFF0000u);   // left edge
    EXPECT_EQ(image.pixel(60, 238) & 0xFFFFFF, 0xFF0000u);   // bottom
    EXPECT_EQ(image.pixel(60, 120) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(60, 245) & 0xFFFFFF, 0xFFFFFFu);
    // The top edge is one level line from the left corner to the right one: no step.
    const auto redRows = [&image](int x) {
        std::vector<int> rows;
        for (int y = 8; y < 24; ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF0000u) rows.push_back(y);
        return rows;
    };
    const std::vector<int> middle = redRows(60);
    ASSERT_FALSE(middle.empty());
    for (int x = 22; x <= 97; ++x) EXPECT_EQ(redRows(x), middle) << x;
}
