#pragma once
// Enter and Escape skip a dialog's own processing: they neither press the default button nor cancel,
// whichever control has the focus. The splash, top, About and progress dialogs, the step panels, the
// question dialogs and the zone selection dialog follow this rule.
#include <functional>

class QKeyEvent;
class QWidget;

namespace torva {

// True for the key-downs of Enter (either key) and Escape.
bool IsEnterOrEscape(const QKeyEvent* event);
// Drops those key-downs for the window and every control it holds at the time of the call
// (call it once the controls exist).
void IgnoreEnterAndEscape(QWidget* window);

// The rule of the settings dialogs, for their keyPressEvent: Escape is dropped; Enter moves the
// focus to the next control, or on the OK button runs `confirm`. True when the key was handled.
bool HandleSettingsDialogKey(QWidget* dialog, QKeyEvent* event, const QWidget* okButton,
                             const std::function<void()>& confirm);

}  // namespace torva
