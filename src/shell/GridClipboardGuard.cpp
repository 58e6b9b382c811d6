/*
 * Swallows the paste and cut keys of a widget through an event filter that belongs to that widget.
 */
#include "shell/GridClipboardGuard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class ClipboardEditFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShortcutOverride precedes the key press; accepting it keeps Qt from running the key as a
        // shortcut, and the KeyPress that follows is dropped here too.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

namespace torva {

void RefuseClipboardEdits(QWidget* grid)
{
    if (grid)
        grid->installEventFilter(new ClipboardEditFilter(grid));
}

}  // namespace torva
