#pragma once
// The pictures of the work-procedure pages, painted at the size of their controls:
//   337  the figure of the question dialogs (a site worker in a helmet holding a circle and a cross sign)
//   440  the question-and-answer way: a small flowchart with a question window
//   441  the click way: a small flowchart with red boxes, the mouse pointer and the confirm button
//   362-373, 386-398  the boxes of the work-procedure chart, each with its text, red (on the path),
//             blue (its question being asked) or grey (off the path)
#include <QImage>
#include <QSize>
#include <QString>

#include "document/WorkPath.h"

QImage QaFigurePicture(const QSize& size);
QImage QuestionWayPicture(const QSize& size);
QImage ClickWayPicture(const QSize& size);
QImage FlowBoxPicture(const QSize& size, const QString& text, torva::BoxState state);
