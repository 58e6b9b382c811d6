/*
 * Offers two ways of handling Enter and Escape: an event filter that swallows them before a
 * control sees them, and a helper called from a dialog's own keyPressEvent that gives Enter a
 * meaning.
 */
#include "shell/DialogKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace torva {
namespace {

class EnterEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only presses are swallowed; releases and other keys pass on.
        if (event->type() == QEvent::KeyPress && IsEnterOrEscape(static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool IsEnterOrEscape(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

void IgnoreEnterAndEscape(QWidget* window)
{
    // One filter serves the window and all nested children; the window owns it as its parent.
    auto* filter = new EnterEscapeFilter(window);
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

bool HandleSettingsDialogKey(QWidget* dialog, QKeyEvent* event, const QWidget* okButton,
                             const std::function<void()>& confirm)
{
    if (!IsEnterOrEscape(event))
        return false;
    // Accepted before any branch, so the key does not travel on to a parent widget.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        return true;
    if (dialog->focusWidget() == okButton)
        confirm();
    else {
        // As the Tab key: the next control of the focus chain.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Delivered synchronously, so the stack event is still alive. A Tab arriving back in this
        // function returns false, so it cannot loop.
        QCoreApplication::sendEvent(dialog, &tab);
    }
    return true;
}

}  // namespace torva
