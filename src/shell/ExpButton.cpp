/*
 * Paints a push button entirely from its public members. Both constructors call Init to take the
 * starting colours from the application palette; paintEvent goes through DrawItem, which picks a
 * drawing method by m_nStyle, and all of these except the bitmap style pass the caption to
 * DrawItemText. m_bChecked is the button's own state, apart from Qt's checked property:
 * mouseReleaseEvent flips it and the drawing methods read it.
 */
#include "shell/ExpButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "shell/UiServices.h"

using torva::ToColorRef;
using torva::ToQColor;

CExpButton::CExpButton(QWidget* parent) : QPushButton(parent) { Init(); }

CExpButton::CExpButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { Init(); }

// The colours set here have no initialiser in the class, so each constructor must call this. They
// are copied once; a later palette change does not reach them.
void CExpButton::Init()
{
    const QPalette pal = QApplication::palette();
    m_crText = ToColorRef(pal.color(QPalette::ButtonText));
    m_crFace = ToColorRef(pal.color(QPalette::Button));
    m_crCheckedFace = m_crFace;
    m_crHighlight = ToColorRef(pal.color(QPalette::Light));
    m_crLight = ToColorRef(pal.color(QPalette::Midlight));
    m_crShadow = ToColorRef(pal.color(QPalette::Mid));
    m_crDarkShadow = ToColorRef(pal.color(QPalette::Shadow));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CExpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawItem(painter);
}

void CExpButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bToggle && (m_nStyle == 0 || m_nStyle == 7) &&
        rect().contains(event->position().toPoint())) {
        // Flipped before the base class handles the release, because that is what emits clicked():
        // connected slots already see the new state.
        m_bChecked = !m_bChecked;
        update();
    }
    QPushButton::mouseReleaseEvent(event);
}

void CExpButton::DrawItem(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A painter opened on an image does not bring the button's font with it.
    painter.setFont(font());
    const bool pressed = isDown();
    switch (m_nStyle) {
    case 0: DrawStyle0(painter, pressed); break;
    case 3: DrawStyle3(painter, pressed); break;
    case 7: DrawStyle7(painter, pressed); break;
    case 1: case 2: case 4: case 5: case 6: DrawReserved(painter, pressed); break;
    default: break;
    }
}

void CExpButton::DrawItemText(QPainter& painter, QRect rect, bool enabled)
{
    const QString caption = text();
    int flags = 0;
    // The class constants are not Qt's flag values (kAlignCenter is 1, which Qt reads as
    // AlignLeft), so they are translated; an unknown value falls back to left, and below to top.
    flags |= m_nTextAlignH == kAlignCenter ? Qt::AlignHCenter : m_nTextAlignH == kAlignRight ? Qt::AlignRight : Qt::AlignLeft;
    if (!m_bMultiLine) {
        flags |= m_nTextAlignV == kAlignVCenter ? Qt::AlignVCenter : m_nTextAlignV == kAlignBottom ? Qt::AlignBottom : Qt::AlignTop;
        flags |= Qt::TextSingleLine;
    } else {
        // Several lines start below the middle by half a line (centred) or one line above the bottom.
        const int lineHeight = painter.fontMetrics().height();
        // With a line height of 12, a rectangle from 4 to 35 starts the text at 10 when centred
        // and at 23 when bottom-aligned.
        if (m_nTextAlignV == kAlignVCenter)
            rect.setTop(rect.top() + lineHeight / 2);
        else if (m_nTextAlignV == kAlignBottom)
            rect.setTop(rect.bottom() - lineHeight);
        flags |= Qt::AlignTop;  // lines break at the caption's line breaks only
    }
    const QPen previous = painter.pen();
    if (enabled) {
        painter.setPen(ToQColor(m_crText));
        painter.drawText(rect, flags, caption);
    } else {
        // A disabled caption looks engraved: the light copy, one pixel down and right, goes first
        // so that the shadow-coloured text covers it.
        painter.setPen(ToQColor(m_crLight));
        painter.drawText(rect.translated(1, 1), flags, caption);
        painter.setPen(ToQColor(m_crShadow));
        painter.drawText(rect, flags, caption);
    }
    painter.setPen(previous);
}

void CExpButton::DrawStyle0(QPainter& painter, bool pressed)
{
    const QRect r = rect();
    painter.fillRect(r, QApplication::palette().color(QPalette::Button));
    painter.fillRect(r, ToQColor(m_crFace));
    const bool sunken = pressed || m_bChecked;
    const COLORREF outerBR = sunken ? m_crHighlight : m_crDarkShadow;
    const COLORREF innerBR = sunken ? m_crLight : m_crShadow;
    const COLORREF outerTL = sunken ? m_crShadow : m_crLight;
    const COLORREF innerTL = sunken ? m_crDarkShadow : m_crHighlight;
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    painter.setPen(ToQColor(outerBR));
    painter.drawLine(l, b, rr, b);
    painter.drawLine(rr, t, rr, b);
    painter.setPen(ToQColor(innerBR));
    painter.drawLine(l + 1, b - 1, rr - 1, b - 1);
    painter.drawLine(rr - 1, t + 1, rr - 1, b - 1);
    painter.setPen(ToQColor(outerTL));
    painter.drawLine(l, t, rr - 1, t);
    painter.drawLine(l, t, l, b - 1);
    painter.setPen(ToQColor(innerTL));
    painter.drawLine(l + 1, t + 1, rr - 2, t + 1);
    painter.drawLine(l + 1, t + 1, l + 1, b - 2);

    QRect textRect = sunken ? r.translated(1, 1) : r.adjusted(0, 0, -1, -1);
    DrawItemText(painter, textRect, isEnabled());
    if (hasFocus()) {
        QPen dotted(ToQColor(m_crText));
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's right and bottom, hence -5
        // against 4: at width 100 the outline runs from 4 to 95, four pixels in on both sides.
        painter.drawRect(r.adjusted(4, 4, -5, -5));
    }
}

void CExpButton::DrawStyle3(QPainter& painter, bool pressed)
{
    // Clearing the flag before the fill makes this pass use the normal face already. The repaint
    // requested here finds it false, so painting does not keep requesting itself.
    if (pressed && m_bHover) {
        m_bHover = false;
        update();
    }
    const QRect r = rect();
    const bool enabled = isEnabled();
    COLORREF outline;
    if (enabled) {
        painter.fillRect(r, ToQColor(m_bHover ? m_crHoverFace : m_crFace));
        outline = m_crOutline;
    } else {
        painter.fillRect(r, ToQColor(m_crHighlight));
        outline = m_crDarkShadow;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ToQColor(outline));
    // Together with the outline below, these two nested ones make a checked button's border three
    // pixels thick.
    if (m_bChecked) {
        painter.drawRect(r.adjusted(1, 1, -2, -2));
        painter.drawRect(r.adjusted(2, 2, -3, -3));
    }
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    // Only the left and top edges move in while pressed, so a left-aligned caption shifts by two
    // pixels and a centred one by about one.
    const QRect textRect = pressed ? r.adjusted(6, 6, -4, -4) : r.adjusted(4, 4, -4, -4);
    DrawItemText(painter, textRect, enabled);
}

void CExpButton::DrawStyle7(QPainter& painter, bool pressed)
{
    const QPixmap& bmp = (pressed || m_bChecked) ? m_bmpPressed : m_bmpNormal;
    // Without a bitmap for the current state nothing is drawn, not even the caption.
    if (bmp.isNull())
        return;
    const QRect r = rect();
    const int w = std::min(bmp.width(), r.width());
    const int h = std::min(bmp.height(), r.height());
    // The bitmap is never scaled. In a button 100 wide, one of 120 loses 10 pixels on each side
    // (sx = 10, dx = 0); one of 60 is drawn whole from x = 20.
    const int sx = bmp.width() > r.width() ? (bmp.width() - r.width()) / 2 : 0;
    const int sy = bmp.height() > r.height() ? (bmp.height() - r.height()) / 2 : 0;
    const int dx = r.left() + (r.width() - w) / 2;
    const int dy = r.top() + (r.height() - h) / 2;
    painter.drawPixmap(dx, dy, bmp, sx, sy, w, h);
}

// Styles no window of the program selects: a plain face in the face (or checked-face) colour with
// a one-pixel outline and the caption.
void CExpButton::DrawReserved(QPainter& painter, bool pressed)
{
    const QRect r = rect();
    // Init gives both faces the same colour, so they differ only once the owner changes one of
    // them.
    painter.fillRect(r, ToQColor((pressed || m_bChecked) ? m_crCheckedFace : m_crFace));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ToQColor(m_crDarkShadow));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    DrawItemText(painter, r.adjusted(4, 4, -4, -4), isEnabled());
}
