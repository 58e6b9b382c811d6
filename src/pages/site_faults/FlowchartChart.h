#pragma once
// The work-procedure flowchart shared by the three chart pages: one table of boxes (rectangle and
// text), the labels and the connector lines, painted in page coordinates (pixels).
#include <QRect>
#include <QString>

#include <optional>

#include "document/WorkPath.h"

class QPainter;

namespace torva::flowchart {

struct BoxSpec {
    FlowBox box;
    QRect rect;
    const char16_t* text;
};

// The nine boxes, in the order of FlowBox.
const BoxSpec& Box(FlowBox box);
// The picture of the box in the state: red on the path, blue while its question is asked, grey off
// the path; the seed, lower-limit and comparison boxes are always red. The box's text is part of
// its pictures.
int BoxPicture(FlowBox box, BoxState state);
// The box under a point of the page; none outside every box.
std::optional<FlowBox> BoxAt(const QPoint& point);
// Where the clickable chart puts its confirm button (the two extra arrows end at it).
QRect ConfirmButtonRect();

// Paints labels, connector lines and boxes in their states. `confirmArrows` adds the two arrows of
// the clickable chart that lead to its confirm button.
void PaintChart(QPainter& painter, const FlowBoxStates& states, bool confirmArrows);

}  // namespace torva::flowchart
