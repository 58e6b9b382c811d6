#pragma once
// Answers the message boxes as scripted and, while a box is up, sends `control` the focus event a
// desktop sends then: the focus leaving it for the box, or its window's focus coming back to it
// (a window activated again behind the box).
#include <QApplication>
#include <QFocusEvent>

#include "shell/ScriptedUiServices.h"

namespace testsupport {

class FocusEventDuringBoxes : public torva::ScriptedUiServices {
public:
    explicit FocusEventDuringBoxes(QEvent::Type type) : m_type(type) {}

    QWidget* control = nullptr;

    torva::MessageAnswer Message(const torva::MessageRequest& request) override
    {
        if (control) {
            QFocusEvent event(m_type, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(control, &event);
        }
        return ScriptedUiServices::Message(request);
    }

private:
    QEvent::Type m_type;
};

}  // namespace testsupport
