#pragma once
// The program's push button, painted by itself in one of eight styles. The owner sets the public
// members after construction and calls update(); there are no setters.
#include <QPixmap>
#include <QPushButton>

#include "document/Types.h"

class CExpButton : public QPushButton {
    Q_OBJECT
public:
    // Text format flags of the caption (the values of the usual text-drawing flags).
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCenter = 1;
    static constexpr int kAlignRight = 2;
    static constexpr int kAlignTop = 0;
    static constexpr int kAlignVCenter = 4;
    static constexpr int kAlignBottom = 8;

    explicit CExpButton(QWidget* parent = nullptr);
    explicit CExpButton(const QString& text, QWidget* parent = nullptr);

    int m_nStyle = 0;
    bool m_bToggle = false;
    bool m_bChecked = false;
    bool m_bHover = false;
    int m_nTextAlignH = kAlignCenter;
    int m_nTextAlignV = kAlignVCenter;
    COLORREF m_crText;
    COLORREF m_crFace;
    COLORREF m_crOutline = 0x00FFFFFF;
    COLORREF m_crCheckedFace;
    COLORREF m_crHoverFace = 0x00FFFFFF;
    COLORREF m_crHighlight;
    COLORREF m_crLight;
    COLORREF m_crShadow;
    COLORREF m_crDarkShadow;
    QPixmap m_bmpNormal;
    QPixmap m_bmpPressed;

    // A caption over several lines (the multi-line button style); off by default.
    bool m_bMultiLine = false;

    // Paints the button as it looks now into the painter (used by paintEvent; tests call it on an image).
    void DrawItem(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Init();
    void DrawItemText(QPainter& painter, QRect rect, bool enabled);
    void DrawStyle0(QPainter& painter, bool pressed);
    void DrawStyle3(QPainter& painter, bool pressed);
    void DrawStyle7(QPainter& painter, bool pressed);
    void DrawReserved(QPainter& painter, bool pressed);
};
