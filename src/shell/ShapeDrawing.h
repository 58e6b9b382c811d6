#pragma once
// Small drawing functions of the top screen and the flowcharts.
#include "document/Types.h"

class QPainter;

// Frame of width 2 between two x positions over the fixed height of the top screen's pictures.
void DrawFrameRect(QPainter& dc, int left, int right, COLORREF colour);
// A line with the painter's pen from (x1, y1) to (x2, y2) and a filled black head at (x2, y2).
void DrawArrow(QPainter& dc, int x1, int y1, int x2, int y2, int head);
