// The explanation picture of the distance-attenuation equations (461): the two equations, one for
// the shortest distance and one for the equivalent hypocentral distance, with the legend of their
// symbols. Painted by PaintPictures.cpp with the program's other pictures.
#include <QImage>
#include <QPainter>

#include "pages/site_faults/FrmMakeSeismicWave2Refer.h"

namespace {

// Paints one help picture in memory and returns it; saving is left to the caller. The page class
// supplies the picture size, and the content runs from top to bottom: two framed equation boxes,
// then a two-column legend. The boxes and the legend share one QPainter, so each part sets its own
// pen and font before it draws text.
const QString kSans = QStringLiteral("Noto Sans CJK JP");

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed pixel boxes below
// at any screen resolution.
QFont Font(int pixelSize, bool bold = false, bool italic = false)
{
    QFont font(kSans);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// One equation in a framed box with its title above.
void DrawEquation(QPainter& p, const QRect& box, const QString& title, const QString& line1, const QString& line2)
{
    p.setFont(Font(15, true));
    p.setPen(QColor(0x1f, 0x3f, 0x77));
    p.drawText(QRect(box.left(), box.top(), box.width(), 22), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QRect frame(box.left(), box.top() + 26, box.width(), box.height() - 26);
    p.setPen(QPen(QColor(0x7f, 0x8f, 0xaf), 1));
    p.setBrush(QColor(0xf4, 0xf7, 0xfc));
    p.drawRoundedRect(frame, 6, 6);
    p.setPen(Qt::black);
    p.setFont(Font(17, false, true));
    // With the 104-pixel boxes used below, the frame is 78 high and half is 39: line1 gets the
    // rows from 4 to 39, line2 those from 39 to 74.
    const int half = frame.height() / 2;
    p.drawText(QRect(frame.left() + 14, frame.top() + 4, frame.width() - 28, half - 4),
               Qt::AlignLeft | Qt::AlignVCenter, line1);
    // The continuation line starts 30 pixels further in than the first; the width gives up 44 + 14
    // = 58, so the right margin stays 14.
    p.drawText(QRect(frame.left() + 44, frame.top() + half, frame.width() - 58, half - 4),
               Qt::AlignLeft | Qt::AlignVCenter, line2);
}

}  // namespace

QImage PaintAttenuationHelp()
{
    const QSize size(CFrmMakeSeismicWave2Refer::kPictureWidth, CFrmMakeSeismicWave2Refer::kPictureHeight);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int w = size.width();

    DrawEquation(p, QRect(16, 10, w - 32, 104), QString::fromUtf8("最短距離 R による式"),
                 QString::fromUtf8("log₁₀(SA / F) = a·M + b·(M − 5)²·[M > 5] + c·Hc"),
                 QString::fromUtf8("− log₁₀(g·10^(0.5·M) + R) − (e·Hc + d)·R + f"));
    DrawEquation(p, QRect(16, 124, w - 32, 104), QString::fromUtf8("等価震源距離 Xeq による式"),
                 QString::fromUtf8("log₁₀(SA / F) = a·M + b·(M − 6)²·[M > 6] + c·Hc"),
                 QString::fromUtf8("− log₁₀(g + Xeq) − (e·Hc + d)·Xeq + f"));

    p.setFont(Font(15, true));
    p.setPen(QColor(0x1f, 0x3f, 0x77));
    p.drawText(QRect(16, 240, w - 32, 22), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("記号"));
    const char* legend[][2] = {
        {"SA", "加速度応答スペクトル (gal)"},
        {"F", "地震タイプ A〜D の補正係数（周期ごと）"},
        {"M", "マグニチュード (Mj)"},
        {"Hc", "断層中心の深さ (km)"},
        {"R", "断層面までの最短距離 (km)"},
        {"Xeq", "等価震源距離 (km)"},
        {"a〜g", "回帰係数（周期ごと、係数表による）"},
        {"[ ]", "条件を満たすとき 1、満たさないとき 0"},
    };
    p.setPen(Qt::black);
    // This count and the loop limit of 8 must follow the legend table. Entries fill the left
    // column first: i = 5 (Xeq) goes to column 5 / 4 = 1 and row 5 % 4 = 1, at y = 268 + 34 = 302.
    const int rows = 4;
    const int columnWidth = (w - 32) / 2;
    for (int i = 0; i < 8; ++i) {
        const int x = 16 + (i / rows) * columnWidth;
        const int y = 268 + (i % rows) * 34;
        p.setFont(Font(15, false, true));
        p.drawText(QRect(x + 6, y, 54, 28), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(legend[i][0]));
        p.setFont(Font(14));
        p.drawText(QRect(x + 62, y, columnWidth - 68, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("： ") + QString::fromUtf8(legend[i][1]));
    }
    return image;
}

