#pragma once
// The pictures of the work-procedure pages, painted at the size of their controls:
//   337  the figure of the question dialogs (a site worker in a helmet holding a circle and a cross sign)
//   440  the question-and-answer way: a small flowchart with a question window
//   441  the click way: a small flowchart with red boxes, the mouse pointer and the confirm button
#include <QImage>
#include <QSize>

QImage QaFigurePicture(const QSize& size);
QImage QuestionWayPicture(const QSize& size);
QImage ClickWayPicture(const QSize& size);
