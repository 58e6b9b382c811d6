#pragma once
// Clicks キャンセル on the progress dialog of a long computation, as the engineer does.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "shell/ProgressDialogs.h"

namespace torva::test {

// Runs the action; the first time a progress dialog stands with its キャンセル button enabled, the
// button gets a real mouse click. Returns whether it was clicked.
template <class Action>
bool CancelTheProgressDialogDuring(Action&& action)
{
    bool clicked = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CDlgNowCalc*>(QApplication::activeModalWidget());
        if (clicked || !dialog || !dialog->isVisible() || !dialog->CancelButton() ||
            !dialog->CancelButton()->isEnabled())
            return;
        clicked = true;
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    });
    timer.start();
    action();
    timer.stop();
    return clicked;
}

}  // namespace torva::test
