/*
 * Sets up a tool-tip style label once and reuses it: ShowText sizes and places it below the field,
 * then restarts the single-shot timer whose timeout hides it.
 */
#include "shell/KeyHint.h"

#include <QToolTip>

CKeyHint::CKeyHint(QWidget* field) : QLabel(field, Qt::ToolTip), m_field(field)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(3);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShownMs);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void CKeyHint::ShowText(const QString& text)
{
    setText(text);
    adjustSize();
    // A tool-tip window is positioned in screen coordinates even though it has a parent, hence the
    // mapping.
    move(m_field->mapToGlobal(QPoint(0, m_field->height() + 2)));
    show();
    m_timer.start();
}
