/*
 * An event filter takes the paste and cut keys before the grid's own handling sees them and warns
 * the user in their place. The shortcut override and the key press of one stroke pass the same
 * test, and other events go on as usual.
 */
#include "shell/GridClipboardGuard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "shell/UiServices.h"

namespace {

class ClipboardEditFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool paste = key->matches(QKeySequence::Paste);
            if (paste || key->matches(QKeySequence::Cut)) {
                // Accepting the override makes Qt deliver the key to the grid as an ordinary
                // press; otherwise a window shortcut on the same key could fire and go round this
                // filter.
                event->accept();
                // The override only claims the key; the press that follows is the one refused.
                if (event->type() == QEvent::KeyPress)
                    torva::TellClipboardRefused(paste ? torva::ClipboardEdit::Paste : torva::ClipboardEdit::Cut);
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

void TellClipboardRefused(ClipboardEdit edit)
{
    MessageBox(edit == ClipboardEdit::Paste ? QStringLiteral("この表には貼り付けできません。")
                                            : QStringLiteral("この表では切り取りできません。"),
               MessageIcon::Warning);
}

}  // namespace torva
