// The pictures of the work-procedure pages (see FlowchartPictures.h).
#include "FlowchartPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kRed(204, 0, 0), kRedFill(255, 230, 230), kBlue(0, 70, 210), kBlueFill(222, 234, 255);
const QColor kGrey(150, 150, 150), kGreyFill(238, 238, 238), kInk(40, 40, 40);

// The pictures are drawn on a design grid and scaled to the size of their control.
QImage NewImage(const QSize& size)
{
    // A new QImage holds uninitialised pixels, so the fill must come before painting.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The two axes scale independently, so the picture fills its control but may be stretched: a 240 x
// 176 control with a 120 x 176 grid doubles widths and keeps heights. Pen widths and font sizes
// set later are in design units too and scale along.
void Begin(QPainter& p, const QSize& size, double designWidth, double designHeight)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / designWidth, size.height() / designHeight);
}

// The pole is drawn before the disc. It starts 16 units below the centre and the disc has radius
// 19, so the disc hides its upper end.
void Sign(QPainter& p, QPointF centre, bool circle)
{
    p.setPen(QPen(QColor(110, 80, 40), 4));
    p.drawLine(centre + QPointF(0, 16), centre + QPointF(0, 44));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 19, 19);
    if (circle) {
        p.setPen(QPen(kRed, 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 11, 11);
    } else {
        p.setPen(QPen(kBlue, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(-10, -10), centre + QPointF(10, 10));
        p.drawLine(centre + QPointF(-10, 10), centre + QPointF(10, -10));
    }
}

}  // namespace

// Painted from back to front on a 120 x 176 grid: later shapes cover the joints of earlier ones,
// so the order of the blocks matters.
QImage QaFigurePicture(const QSize& size)
{
    QImage image = NewImage(size);
    QPainter p(&image);
    Begin(p, size, 120, 176);
    // Legs and body in work clothes.
    p.setPen(QPen(kInk, 1.5));
    // The legs start at y 138 and the body reaches down to 144, so the body drawn next hides their
    // upper ends.
    p.setBrush(QColor(60, 90, 150));
    p.drawRoundedRect(QRectF(44, 138, 13, 32), 4, 4);
    p.drawRoundedRect(QRectF(63, 138, 13, 32), 4, 4);
    p.setBrush(QColor(80, 120, 190));
    p.drawRoundedRect(QRectF(38, 92, 44, 52), 10, 10);
    // Arms raised to the two signs.
    p.setPen(QPen(QColor(80, 120, 190), 9, Qt::SolidLine, Qt::RoundCap));
    // The arms are thick round-capped strokes in the colour of the body. They end close to (24,
    // 84) and (96, 84), where the hands are painted over them.
    p.drawLine(QPointF(42, 102), QPointF(24, 84));
    p.drawLine(QPointF(78, 102), QPointF(96, 84));
    p.setPen(QPen(kInk, 1.5));
    // This skin colour also fills the head below, which sets no brush of its own.
    p.setBrush(QColor(250, 215, 180));
    p.drawEllipse(QPointF(23, 82), 6, 6);
    p.drawEllipse(QPointF(97, 82), 6, 6);
    // Head, face and helmet.
    p.drawEllipse(QPointF(60, 72), 18, 19);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(53, 72), 2, 2.5);
    p.drawEllipse(QPointF(67, 72), 2, 2.5);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. From
    // 200 degrees over a span of 140 the arc passes through 270, the bottom, and so makes a smile.
    p.drawArc(QRectF(53, 76, 14, 8), 200 * 16, 140 * 16);
    QPainterPath helmet;
    helmet.moveTo(39, 66);
    // Both control points lie at y 40, but the curve itself peaks at (66 + 3 * 40 + 3 * 40 + 66) /
    // 8 = 46.5. That is above the top of the head at 53, so the helmet covers it.
    helmet.cubicTo(40, 40, 80, 40, 81, 66);
    helmet.closeSubpath();
    p.setBrush(QColor(250, 200, 0));
    p.drawPath(helmet);
    p.drawRoundedRect(QRectF(35, 63, 50, 6), 3, 3);
    p.setPen(QPen(QColor(0, 140, 60), 3));
    p.drawLine(QPointF(52, 54), QPointF(68, 54));
    p.drawLine(QPointF(60, 47), QPointF(60, 61));
    // The circle sign (left) and the cross sign (right).
    Sign(p, QPointF(24, 40), true);
    // A pole ends 44 units below its sign's centre, at y 84, so it meets the hand drawn around y
    // 82.
    Sign(p, QPointF(96, 40), false);
    return image;
}

namespace {

void MiniBox(QPainter& p, const QRectF& r, const QColor& border, const QColor& fill)
{
    p.setPen(QPen(border, 2));
    p.setBrush(fill);
    p.drawRect(r);
}

// Draws a line with a filled head at b. The two points must differ, because the direction is
// divided by their distance.
void Arrow(QPainter& p, QPointF a, QPointF b)
{
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(a, b);
    // d runs back along the line for 7 units and n is perpendicular to it, 0.45 times as long.
    // From (0, 0) to (40, 0) the head has its tip at (40, 0) and its other corners at (33, 3.15)
    // and (33, -3.15).
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y()) * 7.0;
    const QPointF n(-d.y() * 0.45, d.x() * 0.45);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({b, b - d + n, b - d - n}));
}

// A small flowchart: three question boxes in a column, a side box and three spectrum boxes, each red
// ('R'), blue ('B') or grey (any other letter) as the seven letters of `states` say.
void MiniChart(QPainter& p, const char (&states)[8])
{
    // The top left corner of the chart; all boxes and connectors are placed from it, so the chart
    // moves as a whole. The array parameter takes exactly seven letters and the terminator, so a
    // literal of another length does not compile.
    const QPointF o(30, 24);
    // The order is that of the letters in `states`: 0 to 2 the column, 3 the side box, 4 to 6 the
    // spectrum boxes.
    const QRectF boxes[7] = {{o.x() + 70, o.y(), 80, 40},        {o.x() + 70, o.y() + 62, 80, 40},
                             {o.x() + 70, o.y() + 124, 80, 40},  {o.x(), o.y() + 62, 56, 40},
                             {o.x() + 170, o.y() + 40, 44, 36},  {o.x() + 222, o.y() + 40, 44, 36},
                             {o.x() + 274, o.y() + 40, 44, 36}};
    // The offsets are half the box sizes, so arrows run from edge to edge: this one goes from y
    // 64, the bottom of the first box, to y 86, the top of the second.
    Arrow(p, boxes[0].center() + QPointF(0, 20), boxes[1].center() - QPointF(0, 20));
    Arrow(p, boxes[1].center() + QPointF(0, 20), boxes[2].center() - QPointF(0, 20));
    Arrow(p, boxes[1].center() - QPointF(40, 0), boxes[3].center() + QPointF(28, 0));
    Arrow(p, QPointF(o.x() + 244, o.y() + 14), boxes[5].center() - QPointF(0, 18));
    // A shared horizontal line from which the three spectrum boxes are fed. It is drawn with the
    // pen that the preceding Arrow call left set.
    p.drawLine(QPointF(o.x() + 192, o.y() + 14), QPointF(o.x() + 296, o.y() + 14));
    Arrow(p, QPointF(o.x() + 192, o.y() + 14), boxes[4].center() - QPointF(0, 18));
    Arrow(p, QPointF(o.x() + 296, o.y() + 14), boxes[6].center() - QPointF(0, 18));
    // The boxes come after the arrows, so their borders lie over the arrow tips.
    for (int i = 0; i < 7; ++i) {
        if (states[i] == 'R')
            MiniBox(p, boxes[i], kRed, kRedFill);
        else if (states[i] == 'B')
            MiniBox(p, boxes[i], kBlue, kBlueFill);
        else
            MiniBox(p, boxes[i], kGrey, kGreyFill);
    }
}

}  // namespace

QImage QuestionWayPicture(const QSize& size)
{
    QImage image = NewImage(size);
    QPainter p(&image);
    Begin(p, size, 401, 293);
    // The first question is answered (red) and the second is being asked (blue), which agrees with
    // the title "Q2" of the window below. Of the spectrum boxes the middle one is red.
    MiniChart(p, "RBGGGRG");
    // The question window over the chart.
    const QRectF window(120, 128, 250, 140);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(window);
    p.setBrush(QColor(0, 90, 170));
    p.drawRect(QRectF(window.left(), window.top(), window.width(), 20));
    // Sizes are in pixels of the design grid, so the text grows and shrinks with the picture.
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(window.left() + 8, window.top(), 200, 20), Qt::AlignVCenter, QStringLiteral("Q2"));
    font.setPixelSize(40);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRectF(window.left() + 10, window.top() + 26, 60, 60), Qt::AlignCenter, QStringLiteral("Q"));
    p.setPen(QPen(QColor(120, 120, 120), 3, Qt::SolidLine, Qt::RoundCap));
    // Three strokes stand for the question text; the last ends 50 units earlier, like the short
    // last line of a paragraph.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(window.left() + 84, window.top() + 40 + i * 14),
                   QPointF(window.right() - 16 - (i == 2 ? 50 : 0), window.top() + 40 + i * 14));
    font.setPixelSize(12);
    p.setFont(font);
    const char* captions[3] = {"YES", "NO", "戻る"};
    for (int i = 0; i < 3; ++i) {
        // A step of 54 leaves 8 units between buttons 46 wide. They start at x 204, 258 and 312,
        // and the last ends at 358, inside the window's right edge at 370.
        const QRectF b(window.left() + 84 + i * 54, window.bottom() - 36, 46, 24);
        p.setPen(QPen(QColor(0, 0, 160), 1));
        p.setBrush(QColor(0xA3, 0xBC, 0xFF));
        p.drawRect(b);
        p.setPen(QColor(0, 0, 160));
        p.drawText(b, Qt::AlignCenter, QString::fromUtf8(captions[i]));
    }
    return image;
}

QImage ClickWayPicture(const QSize& size)
{
    QImage image = NewImage(size);
    QPainter p(&image);
    Begin(p, size, 401, 293);
    // No box is blue here, since this way asks no questions.
    MiniChart(p, "RRGGRRG");
    // The confirm button and the mouse pointer clicking the third box.
    const QRectF button(250, 232, 120, 30);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(button);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(button, Qt::AlignCenter, QStringLiteral("作業手順の確定"));
    // The tip is the polygon's first point, (0, 0), so the translation puts the tip itself at
    // (150, 178), inside the third box of the column.
    QPolygonF pointer({{0, 0}, {0, 34}, {8, 26}, {14, 40}, {20, 37}, {14, 24}, {25, 24}});
    pointer.translate(150, 178);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawPolygon(pointer);
    p.setPen(QPen(kRed, 2));
    for (int i = 0; i < 3; ++i) {
        // The strokes stand at 200, 235 and 270 degrees. As y grows downwards, these point from
        // the left, slightly up, round to straight up, away from the pointer's body. They run from
        // 10 to 20 units from the tip.
        const double a = (200 + i * 35) * 3.14159265 / 180.0;
        p.drawLine(QPointF(150 + 10 * std::cos(a), 178 + 10 * std::sin(a)),
                   QPointF(150 + 20 * std::cos(a), 178 + 20 * std::sin(a)));
    }
    return image;
}

// Unlike the other pictures this one is painted without a design grid, in real pixels, so border
// and text keep their size whatever the size of the box.
QImage FlowBoxPicture(const QSize& size, const QString& text, torva::BoxState state)
{
    struct Colours {
        QColor border, fill, text;
    };
    // Any state other than Red and Blue takes the grey colours.
    const Colours c = state == torva::BoxState::Red    ? Colours{QColor(204, 0, 0), QColor(255, 230, 230), QColor(160, 0, 0)}
                      : state == torva::BoxState::Blue ? Colours{QColor(0, 70, 210), QColor(222, 234, 255), QColor(0, 40, 160)}
                                                       : Colours{QColor(150, 150, 150), QColor(238, 238, 238), QColor(140, 140, 140)};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(c.border, 2));
    p.setBrush(c.fill);
    // The inset of one pixel keeps the outer half of the 2-pixel border inside the image.
    p.drawRect(QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1));
    p.setPen(c.text);
    // The text wraps within a margin of 4 pixels, which keeps it off the border.
    p.drawText(QRect(QPoint(0, 0), size).adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
    return image;
}
