/*
 * Draws a frame and an arrow on the caller's painter and puts back the pen or brush it has
 * changed.
 */
#include "shell/ShapeDrawing.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

#include "shell/UiServices.h"

void DrawFrameRect(QPainter& dc, int left, int right, COLORREF colour)
{
    const QPen previous = dc.pen();
    QPen pen(torva::ToQColor(colour), 2, Qt::SolidLine);
    dc.setPen(pen);
    // The top edge starts one pixel left of the frame, level with the rest, so the corner closes
    // without a step.
    const QPoint points[] = {{left - 1, 15}, {right, 15}, {right, 238}, {left, 238}, {left, 15}};
    dc.drawPolyline(points, 5);
    dc.setPen(previous);
}

void DrawArrow(QPainter& dc, int x1, int y1, int x2, int y2, int head)
{
    dc.drawLine(x1, y1, x2, y2);
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A head longer than the line is left out. This also covers a line of length 0, so the
    // divisions below never divide by zero.
    if (head <= 0 || head > length) return;
    // (ax, ay) runs back along the line for the head's length, and (bx, by) is 0.4 of it, turned
    // sideways for the corners. From (0, 0) to (10, 0) with head 5 the triangle is (10, 0), (5,
    // 2), (5, -2).
    const double ax = dx * head / length;
    const double ay = dy * head / length;
    const double bx = 0.4 * ax;
    const double by = 0.4 * ay;
    const QPoint triangle[] = {
        {x2, y2},
        {static_cast<int>(std::trunc(x2 - ax - by)), static_cast<int>(std::trunc(y2 - ay + bx))},
        {static_cast<int>(std::trunc(x2 - ax + by)), static_cast<int>(std::trunc(y2 - ay - bx))},
    };
    const QBrush previousBrush = dc.brush();
    dc.setBrush(Qt::black);
    dc.drawPolygon(triangle, 3);
    dc.setBrush(previousBrush);
}
