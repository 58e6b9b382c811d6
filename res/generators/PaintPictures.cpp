// Paints the program's pictures into a folder (normally res/bitmaps) as <resource id>.png:
//   439          splash screen
//   343, 345     top screen, main path (colour, grey)
//   1032, 346    top screen, response-spectrum path (colour, grey)
//   445, 448     About box (emblem, banner)
//   128          application icon
//   337, 440, 441  question dialogs' figure, the two ways of the work-procedure choice
//   461          the distance-attenuation equations (PaintAttenuationHelp.cpp)
//   414          the sign beside a colour grid: click a colour cell to choose its colour
// The sizes are those of the picture controls, so the dialogs show them unscaled.
// With a third folder (normally res/icons) it also paints the desktop's icons, one folder per size
// ("48x48" ...): torva.png for the program and application-x-torva-project.png for its documents.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <set>

#include "FlowchartPictures.h"
#include "GeodataPictures.h"
#include "pages/site_faults/FlowchartChart.h"
#include "pages/site_faults/FrmFlowCheck.h"
#include "pages/site_faults/PropertyQa.h"
#include "shell/AboutDlg.h"
#include "shell/DialogUnits.h"
#include "shell/DlgSplash.h"
#include "shell/DlgTop.h"
#include "shell/UiServices.h"

// Paints pictures with QPainter into QImage objects and writes them as PNG files into the folders
// named on the command line. The helpers build on each other: DrawWave and DrawDamScene draw into
// whatever rectangle they get, the panels, splash and icon are composed from them, and the
// document icon and emblem reuse the finished icon. Most drawing is laid out in fractions of the
// target size, while the toolbar strip and the copy button use fixed pixels. main creates the Qt
// application before it paints, because text drawing needs one. A failed write is printed and
// remembered, the remaining pictures are still painted, and the exit status tells the caller.
QImage PaintAttenuationHelp();

namespace {

// The titles contain Japanese text, so the family has to cover it. Where this font is not
// installed Qt substitutes another one, and the text in the pictures then looks different.
const QString kSans = QStringLiteral("Noto Sans CJK JP");

QFont Font(double pixelSize, int weight = QFont::Normal)
{
    QFont font(kSans);
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QImage NewImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage made from a size and a format starts with undefined pixels, so it must be filled
    // before anything is drawn. This ground is opaque; the icons and buttons with a transparent
    // surround make their own image instead.
    image.fill(Qt::white);
    return image;
}

// A synthetic acceleration record: a few sines under a rise-and-decay envelope.
double Sample(double t)
{
    // t runs from 0 to 1 across the drawn width. The envelope climbs linearly to 1 at t = 0.15,
    // where both branches agree, and has fallen to exp(-2.72), about 0.07, at t = 1.
    const double envelope = t < 0.15 ? t / 0.15 : std::exp(-3.2 * (t - 0.15));
    // The three amplitudes add up to 1 (0.55 + 0.3 + 0.15), so the result stays within -1 to 1.
    // DrawWave relies on that to keep the curve inside its area.
    return envelope * (0.55 * std::sin(2 * M_PI * 11.0 * t) + 0.3 * std::sin(2 * M_PI * 23.0 * t + 1.0) +
                       0.15 * std::sin(2 * M_PI * 41.0 * t + 2.0));
}

void DrawWave(QPainter& p, const QRectF& area, const QColor& colour, double width)
{
    QPainterPath path;
    // The fastest sine of Sample makes 41 cycles over the width, so 400 steps give nearly 10
    // points per cycle. With far fewer the peaks would be cut off.
    const int n = 400;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        // Image y grows downwards, hence the minus sign. A sample of 1 lands on the top edge of
        // the area and -1 on the bottom edge; only the pen's width can reach beyond.
        const QPointF point(area.left() + t * area.width(), area.center().y() - Sample(t) * area.height() / 2);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills with the current brush, and DrawDamScene leaves a green one set. Without
    // this reset the wave would be filled as a closed shape.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Mountains, a reservoir and a concrete gravity dam across the area.
void DrawDamScene(QPainter& p, const QRectF& area)
{
    // The scene is painted back to front: sky, hills, water, dam, valley. Each layer hides the
    // rough edge of the one before it, so the order of the blocks matters.
    const double x = area.left(), y = area.top(), w = area.width(), h = area.height();
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0x9c, 0xcf, 0xf2));
    sky.setColorAt(1, QColor(0xe8, 0xf5, 0xfd));
    p.fillRect(area, sky);

    QPainterPath far;
    far.moveTo(x, y + 0.55 * h);
    far.cubicTo(x + 0.2 * w, y + 0.2 * h, x + 0.35 * w, y + 0.35 * h, x + 0.5 * w, y + 0.3 * h);
    far.cubicTo(x + 0.7 * w, y + 0.22 * h, x + 0.85 * w, y + 0.4 * h, x + w, y + 0.35 * h);
    // The hills are closed along the bottom of the area, so no sky shows below the ridge where the
    // nearer shapes leave a gap.
    far.lineTo(x + w, y + h);
    far.lineTo(x, y + h);
    far.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6f, 0x9f, 0x6a));
    p.drawPath(far);

    // The water reaches to 0.55 of the width although the dam's upstream face stands at 0.53. The
    // dam drawn later covers the overlap, which leaves no seam. Its crest at 0.52 of the height
    // stays above the water surface at 0.6.
    QRectF water(x, y + 0.6 * h, 0.55 * w, 0.4 * h);
    QLinearGradient lake(water.topLeft(), water.bottomLeft());
    lake.setColorAt(0, QColor(0x3d, 0x8e, 0xc9));
    lake.setColorAt(1, QColor(0x1f, 0x5f, 0x99));
    p.setBrush(lake);
    p.drawRect(water);

    // The dam: upstream face nearly vertical, downstream face sloping.
    QPolygonF dam;
    dam << QPointF(x + 0.53 * w, y + 0.52 * h) << QPointF(x + 0.58 * w, y + 0.52 * h)
        << QPointF(x + 0.80 * w, y + h) << QPointF(x + 0.53 * w, y + h);
    p.setBrush(QColor(0xc9, 0xc6, 0xbf));
    // The outline grows with the scene, 2 pixels at a width of 500, but never gets thinner than 1
    // pixel, so it remains visible in small icons.
    p.setPen(QPen(QColor(0x6b, 0x68, 0x62), std::max(1.0, w / 250)));
    p.drawPolygon(dam);

    QPainterPath valley;
    valley.moveTo(x + 0.80 * w, y + h);
    // This edge follows the dam's downstream face: at 0.95 of the height the face is at about
    // 0.777 of the width, and the slope starts at 0.78. If the dam's corners move, these points
    // have to move with them.
    valley.lineTo(x + 0.78 * w, y + 0.95 * h);
    valley.cubicTo(x + 0.85 * w, y + 0.75 * h, x + 0.95 * w, y + 0.7 * h, x + w, y + 0.68 * h);
    valley.lineTo(x + w, y + h);
    valley.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4f, 0x7f, 0x4a));
    p.drawPath(valley);
}

// A titled panel of the top screen; `body` paints the illustration below the title.
template <class Body>
QImage ModePicture(const QSize& size, const QString& title, const QColor& band, Body body)
{
    QImage image = NewImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // The title takes the top fifth, and the body gets a rectangle inset by 5 % at the sides. For
    // a 400 x 300 panel the title is 60 pixels high and the body is 360 x 210 at (20, 75).
    const QRectF titleArea(0, 0, w, 0.2 * h);
    p.fillRect(titleArea, band);
    p.setPen(Qt::white);
    p.setFont(Font(0.085 * h, QFont::Bold));
    p.drawText(titleArea, Qt::AlignCenter, title);
    // The body receives the same painter with antialiasing on and the title's white pen still set,
    // so it has to choose its own pen and brush before drawing.
    body(p, QRectF(0.05 * w, 0.25 * h, 0.9 * w, 0.7 * h));
    return image;
}

// The scene takes the left 45 % of the upper part and the plot starts at 52 %, which leaves a 7 %
// gap. Both are 62 % high and the waveform strip starts at 70 %.
void DrawMainBody(QPainter& p, const QRectF& area)
{
    // The site, then the spectra, then the adjusted waveform.
    const QRectF scene(area.left(), area.top(), 0.45 * area.width(), 0.62 * area.height());
    DrawDamScene(p, scene);
    const QRectF plot(area.left() + 0.52 * area.width(), area.top(), 0.48 * area.width(), 0.62 * area.height());
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawRect(plot);
    const QColor colours[] = {QColor(0xd0, 0x30, 0x30), QColor(0x20, 0x70, 0xc0), QColor(0x20, 0x90, 0x40)};
    for (int k = 0; k < 3; ++k) {
        QPainterPath curve;
        for (int i = 0; i <= 60; ++i) {
            const double u = i / 60.0;
            // Each curve is a bell centred at u = 0.25 on a straight line falling to 0 at u = 1. A
            // larger k makes it lower and wider, which keeps the three curves apart.
            const double value = (0.55 - 0.12 * k) * std::exp(-std::pow((u - 0.25) / (0.18 + 0.05 * k), 2)) +
                                 (0.25 - 0.05 * k) * (1 - u);
            // For k = 0 and u = 0.25 the value is 0.55 + 0.1875 = 0.7375, and the factor 1.2 lifts
            // it to about 0.89 of the plot height, still below the top. The 3 pixels keep the
            // tails, which approach 0, off the bottom frame.
            const QPointF point(plot.left() + u * plot.width(), plot.bottom() - value * plot.height() * 1.2 - 3);
            i == 0 ? curve.moveTo(point) : curve.lineTo(point);
        }
        p.setPen(QPen(colours[k], 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
    }
    const QRectF strip(area.left(), area.top() + 0.7 * area.height(), area.width(), 0.3 * area.height());
    p.fillRect(strip, QColor(0xf4, 0xf7, 0xfa));
    DrawWave(p, strip.adjusted(4, 2, -4, -2), QColor(0x20, 0x40, 0x80), 1.4);
}

void DrawResponseBody(QPainter& p, const QRectF& area)
{
    // A target spectrum and the adjusted waveform's spectrum on it, the waveform below.
    const QRectF plot(area.left(), area.top(), area.width(), 0.62 * area.height());
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawRect(plot);
    // The pieces join without a jump: 0.3 + 3 * 0.2 = 0.9 at u = 0.2, a plateau of 0.9 up to 0.45,
    // then a 1/u decay that ends at 0.405. Changing one constant means adjusting its neighbours.
    auto target = [](double u) { return u < 0.2 ? 0.3 + 3.0 * u : (u < 0.45 ? 0.9 : 0.9 * 0.45 / u); };
    QPainterPath targetPath, fitPath;
    for (int i = 0; i <= 120; ++i) {
        // u starts at 0.02 and ends at 1, so the curves begin slightly inside the left frame.
        const double u = 0.02 + 0.98 * i / 120.0;
        // The fit swings by at most 6 % around the target. Its highest possible point is 0.9 *
        // 1.06 * 0.95, about 0.91 of the plot height, so it stays within the frame.
        const double fit = target(u) * (1 + 0.06 * std::sin(37 * u));
        const QPointF a(plot.left() + u * plot.width(), plot.bottom() - 0.95 * target(u) * plot.height());
        const QPointF b(plot.left() + u * plot.width(), plot.bottom() - 0.95 * fit * plot.height());
        i == 0 ? targetPath.moveTo(a) : targetPath.lineTo(a);
        i == 0 ? fitPath.moveTo(b) : fitPath.lineTo(b);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xd0, 0x30, 0x30), 2.4, Qt::DashLine));
    p.drawPath(targetPath);
    // The fit is drawn after the target, so the thin solid line lies over the broad dashes and
    // both stay visible.
    p.setPen(QPen(QColor(0x20, 0x70, 0xc0), 1.6));
    p.drawPath(fitPath);
    const QRectF strip(area.left(), area.top() + 0.7 * area.height(), area.width(), 0.3 * area.height());
    p.fillRect(strip, QColor(0xf4, 0xf7, 0xfa));
    DrawWave(p, strip.adjusted(4, 2, -4, -2), QColor(0x20, 0x40, 0x80), 1.4);
}

// The grey form of a picture: its luminance, lightened towards white.
QImage Grey(const QImage& colour)
{
    // The pixel loop needs 32 bits per pixel in QRgb layout. The result may share its data with
    // the input at first; the non-const scanLine call detaches it, so the colour picture is left
    // unchanged.
    QImage grey = colour.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            // The distance from white is cut to 55 % in integer arithmetic. White stays 255, a
            // luminance of 100 becomes 255 - 85 = 170, and black becomes 115, so no pixel is
            // darker than that.
            const int light = 255 - (255 - g) * 55 / 100;
            // qRgb sets full opacity, so transparency in the input would be lost. The two panels
            // passed in start from an opaque white ground.
            line[x] = qRgb(light, light, light);
        }
    }
    return grey;
}

QImage Splash(const QSize& size)
{
    QImage image = NewImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    DrawDamScene(p, QRectF(0, 0, w, h));
    // The dark blue veil is strongest at the top, where the white text stands, and fades out
    // downwards. It has to come after the scene and before the wave and the text, which would
    // otherwise be dimmed too.
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0, QColor(10, 40, 80, 200));
    shade.setColorAt(0.55, QColor(10, 40, 80, 40));
    shade.setColorAt(1, QColor(10, 40, 80, 0));
    p.fillRect(QRectF(0, 0, w, h), shade);
    DrawWave(p, QRectF(0.06 * w, 0.36 * h, 0.88 * w, 0.18 * h), QColor(255, 230, 120), 2.0);
    p.setPen(Qt::white);
    p.setFont(Font(0.17 * h, QFont::Bold));
    p.drawText(QRectF(0, 0.05 * h, w, 0.22 * h), Qt::AlignCenter, QStringLiteral("TORVA"));
    p.setFont(Font(0.042 * h));
    p.drawText(QRectF(0, 0.26 * h, w, 0.08 * h), Qt::AlignCenter,
               QString::fromUtf8("農業用ダム耐震性能照査のための入力地震動作成"));
    return image;
}

QImage Icon(int side, bool withName)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    QPainterPath round;
    round.addRoundedRect(QRectF(0.03 * s, 0.03 * s, 0.94 * s, 0.94 * s), 0.16 * s, 0.16 * s);
    // Clipping to the rounded square keeps the corners transparent while the scene and the name
    // band paint full rectangles.
    p.setClipPath(round);
    DrawDamScene(p, QRectF(0, 0, s, s));
    // With a name the wave moves up to 0.12 to 0.42 of the side, clear of the band that starts at
    // 0.72. The pen is s / 60 but at least 1.5: about 4.3 pixels at 256, and the minimum at 48.
    DrawWave(p, QRectF(0.08 * s, withName ? 0.12 * s : 0.2 * s, 0.84 * s, 0.3 * s), QColor(0xd0, 0x20, 0x20),
             std::max(1.5, s / 60));
    if (withName) {
        p.fillRect(QRectF(0, 0.72 * s, s, 0.28 * s), QColor(10, 40, 80, 190));
        p.setPen(Qt::white);
        p.setFont(Font(0.2 * s, QFont::Bold));
        p.drawText(QRectF(0, 0.72 * s, s, 0.25 * s), Qt::AlignCenter, QStringLiteral("TORVA"));
    }
    // The outline runs along the clip edge, so with clipping still on the outer half of its pen
    // would be cut away.
    p.setClipping(false);
    p.setPen(QPen(QColor(0x20, 0x40, 0x70), std::max(1.0, s / 80)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(round);
    return image;
}

// A sheet of paper with a folded corner that carries the program's icon: the "*.torv" document.
QImage DocumentIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = side;
    // The sheet's corners as fractions of the side. At 100 pixels it spans 14 to 86 across and 4
    // to 96 down, with a fold of 22. The outline cuts the top right corner off, and the grey
    // triangle below draws the turned flap inside the cut.
    const double left = 0.14 * s, right = 0.86 * s, top = 0.04 * s, bottom = 0.96 * s, fold = 0.22 * s;
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), std::max(1.0, s / 64)));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    p.drawPath(corner);
    // Text lines above the program's icon.
    p.setPen(QPen(QColor(0x90, 0xa0, 0xb8), std::max(1.0, s / 40)));
    for (int i = 0; i < 2; ++i) {
        // The two lines lie at 0.45 and 0.85 of the fold's height, beside the flap, which is why
        // they end short of its left edge.
        const double y = top + fold * (0.45 + 0.4 * i);
        p.drawLine(QPointF(left + 0.08 * s, y), QPointF(right - fold - 0.05 * s, y));
    }
    // At a side of 48 this is 28.8, rounded to 29. The icon then starts at x = 24 - 14.5 = 9.5, a
    // fractional position, so the painter's smooth transform applies.
    const int iconSide = static_cast<int>(std::lround(0.6 * s));
    // The icon is painted at 256 and scaled down, so its line widths shrink with it. Painted
    // directly at 29 pixels, the minimum pen widths in Icon would make the wave and the outline
    // too heavy.
    p.drawImage(QPointF(0.5 * s - iconSide / 2.0, bottom - iconSide - 0.06 * s),
                Icon(256, false).scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return image;
}

QImage Emblem(const QSize& size)
{
    const int side = std::min(size.width(), size.height());
    QImage image = NewImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The largest square that fits is used and centred; the rest of the image stays white, as do
    // the icon's transparent corners. An odd remainder puts the extra pixel at the right or
    // bottom.
    const QImage icon = Icon(256, false).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((size.width() - side) / 2, (size.height() - side) / 2, icon);
    return image;
}

QImage Banner(const QSize& size)
{
    QImage image = NewImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QLinearGradient band(0, 0, w, 0);
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    band.setColorAt(1, QColor(0x5a, 0x9b, 0xd5));
    p.fillRect(QRectF(0, 0, w, h), band);
    // The half-transparent wave begins at 0.42 of the width, while the name's box reaches 0.54.
    // Drawing the wave first keeps the name on top where they meet.
    DrawWave(p, QRectF(0.42 * w, 0.1 * h, 0.55 * w, 0.8 * h), QColor(255, 255, 255, 150), 1.2);
    p.setPen(Qt::white);
    p.setFont(Font(0.62 * h, QFont::Bold));
    p.drawText(QRectF(0.04 * w, 0, 0.5 * w, h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TORVA"));
    return image;
}

// Three colour swatches with a mouse pointer on the middle one: a colour cell is chosen by a click.
QImage ColourClickSign(const QSize& size)
{
    QImage image = NewImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const QColor swatches[] = {QColor(0xd0, 0x20, 0x20), QColor(0x20, 0x50, 0xd0), QColor(0x20, 0x99, 0x40)};
    const double cell = h / 3.0;
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(swatches[i]);
        // The half-pixel offsets put the one-pixel outline on whole pixels, and the height of cell
        // - 1 separates neighbouring swatches. With h = 30 they span 0.5 to 9.5, 10.5 to 19.5 and
        // 20.5 to 29.5.
        p.drawRect(QRectF(1.5, 0.5 + i * cell, 0.55 * w, cell - 1));
    }
    QPainterPath arrow;
    // The tip lies in the middle swatch, which covers one third to two thirds of the height. The
    // arrow's lowest point is 0.42 h + 0.55 h = 0.97 h, inside the image; to the right it needs
    // 0.375 h, so the image must be at least about 0.7 times as wide as high.
    const QPointF tip(0.45 * w, 0.42 * h);
    const double a = 0.5 * h;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(0, a));
    arrow.lineTo(tip + QPointF(0.27 * a, 0.75 * a));
    arrow.lineTo(tip + QPointF(0.5 * a, 1.1 * a));
    arrow.lineTo(tip + QPointF(0.65 * a, 1.02 * a));
    arrow.lineTo(tip + QPointF(0.42 * a, 0.68 * a));
    arrow.lineTo(tip + QPointF(0.75 * a, 0.68 * a));
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    return image;
}

// A round picture button: a "?" (help) or a slider symbol (parameters), lighter when not pressed.
QImage RoundButton(int side, bool pressed, bool help)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    const QColor face = pressed ? QColor(0x1f, 0x4e, 0x8c) : QColor(0x3a, 0x78, 0xc2);
    p.setPen(QPen(QColor(0x18, 0x3c, 0x6c), 1.0));
    p.setBrush(face);
    // The half-pixel inset keeps the one-pixel outline inside the image instead of cutting it at
    // the edges.
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    p.setPen(QPen(Qt::white, std::max(1.5, s / 12)));
    if (help) {
        p.setFont(Font(0.72 * s, QFont::Bold));
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
        return image;
    }
    for (int k = 0; k < 3; ++k) {
        const double y = s * (0.32 + 0.18 * k);
        p.drawLine(QPointF(0.25 * s, y), QPointF(0.75 * s, y));
        // The middle knob sits right of centre and the other two left, which makes the three lines
        // read as sliders. The knob is also stroked with the line's pen, so it appears larger than
        // its radius: at 24 pixels 1.7 plus half of the 2 pixel pen.
        const double x = s * (k == 1 ? 0.60 : 0.38);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, y), s / 14, s / 14);
    }
    return image;
}

// The toolbar strip: four buttons of 16 x 15 pixels side by side (new, open, save, about), on a
// transparent ground.
QImage ToolbarStrip()
{
    // The width is four cells of 16. Each later button is drawn in its own coordinates after
    // another translate of 16, and the shifts add up, so removing or reordering a block moves the
    // ones after it. Antialiasing stays off until the round About button, which keeps the straight
    // edges of the others sharp.
    QImage image(64, 15, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QColor outline(0x40, 0x40, 0x40);
    // New: a sheet with a folded corner.
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 13), QPoint(3, 13)}));
    p.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
    // Open: a yellow folder.
    p.translate(16, 0);
    p.setBrush(QColor(0xF0, 0xC0, 0x40));
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(13, 4), QPoint(13, 12), QPoint(1, 12)}));
    p.setBrush(QColor(0xF8, 0xDC, 0x78));
    p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(15, 6), QPoint(13, 12), QPoint(1, 12)}));
    // Save: a blue diskette with its label and shutter.
    p.translate(16, 0);
    p.setBrush(QColor(0x30, 0x60, 0xB0));
    p.drawRect(1, 1, 12, 12);
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 8, 5);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(4, 9, 6, 4);
    // About: a question mark in a blue circle.
    p.translate(16, 0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x18, 0x3c, 0x6c));
    p.setBrush(QColor(0x3a, 0x78, 0xc2));
    p.drawEllipse(QRectF(1.5, 1, 12, 12));
    p.setPen(Qt::white);
    p.setFont(Font(10, QFont::Bold));
    p.drawText(QRectF(1.5, 1, 12, 12), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

// The face of the graph's copy button: two sheets, one over the other; the pressed face shifted by
// a pixel and shaded.
QImage CopyButtonFace(bool pressed)
{
    constexpr int side = 24;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(pressed ? QColor(0xC8, 0xD8, 0xF0) : QColor(0xF4, 0xF4, 0xF4));
    QPainter p(&image);
    p.setPen(QColor(0x60, 0x60, 0x60));
    // A one-pixel outline covers one pixel more than the given width, so side - 1 ends exactly on
    // the last row and column.
    p.drawRect(0, 0, side - 1, side - 1);
    // The shift comes after the frame, so the frame stays in place and only the sheets move. The
    // front sheet reaches 20 across and 21 down, so it remains inside the frame after the shift.
    p.translate(pressed ? 1 : 0, pressed ? 1 : 0);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRect(4, 4, 11, 13);
    p.drawRect(9, 8, 11, 13);
    p.setPen(QColor(0x32, 0x32, 0xFF));
    p.drawLine(11, 12, 18, 12);
    p.drawLine(11, 15, 18, 15);
    p.drawLine(11, 18, 16, 18);
    return image;
}

// The file is named after the id, so 439 gives 439.png, and an existing file of that name is
// replaced. The outcome is printed and returned for the caller to collect.
bool Save(const QImage& image, const QDir& folder, int resourceId)
{
    const QString path = folder.filePath(QStringLiteral("%1.png").arg(resourceId));
    const bool ok = image.save(path, "PNG");
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), image.width(), image.height());
    return ok;
}

bool SaveDesktopIcons(const QDir& folder)
{
    bool ok = true;
    for (int side : {48, 128, 256}) {
        // arg replaces both occurrences of %1, so 48 gives "48x48".
        const QString sizeName = QStringLiteral("%1x%1").arg(side);
        // mkpath creates missing parents as well and succeeds when the folder is already there, so
        // the icon folder itself need not exist beforehand.
        ok &= folder.mkpath(sizeName);
        const QDir sized(folder.filePath(sizeName));
        // The name does not read at small sizes; the picture alone does.
        const struct {
            QImage image;
            const char* name;
        } icons[] = {{Icon(side, side >= 128), "torva.png"}, {DocumentIcon(side), "application-x-torva-project.png"}};
        for (const auto& icon : icons) {
            const QString path = sized.filePath(QString::fromLatin1(icon.name));
            const bool saved = icon.image.save(path, "PNG");
            std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "FAILED", qPrintable(path), side, side);
            ok &= saved;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads the variable when the application object is constructed, so it has to be set first.
    // The offscreen platform lets the program run without a display; a value already set by the
    // user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor takes argc by reference and removes the options Qt itself understands, so
    // the count checked next covers only the program's own arguments.
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [SYSTEMDATA_FOLDER [ICON_FOLDER]]\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The output folder must already exist and is not created here, unlike the size folders of the
    // desktop icons.
    if (!folder.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", argv[1]);
        return 2;
    }
    const QSize mode = CDlgTop::LeftPictureRect().size();
    // Both panels are kept as images, because each is saved in colour and then once more through
    // Grey.
    const QImage main = ModePicture(mode, QString::fromUtf8("指針に沿って解析波形を作成"), QColor(0x1f, 0x5f, 0x99),
                                    DrawMainBody);
    const QImage response = ModePicture(mode, QString::fromUtf8("加速度応答スペクトルへの調整"),
                                        QColor(0x2e, 0x7d, 0x4f), DrawResponseBody);
    // The results are combined with &= and not &&, so Save still runs after an earlier failure and
    // one run reports every picture that could not be written.
    bool ok = Save(Splash(CDlgSplash::PictureRect().size()), folder, CDlgSplash::kPicture);
    ok &= Save(main, folder, CDlgTop::kMainColour);
    ok &= Save(Grey(main), folder, CDlgTop::kMainGrey);
    ok &= Save(response, folder, CDlgTop::kResponseColour);
    ok &= Save(Grey(response), folder, CDlgTop::kResponseGrey);
    ok &= Save(Emblem(CAboutDlg::EmblemRect().size()), folder, CAboutDlg::kEmblemPicture);
    ok &= Save(Banner(CAboutDlg::BannerRect().size()), folder, CAboutDlg::kBannerPicture);
    ok &= Save(Icon(256, true), folder, 128);
    // The "?" buttons (normal 378, pressed 377); the settings buttons (385, 384) of the J-SHIS
    // parameters and of every graph, sized for the smaller graph button; the graph's copy button
    // (383, 415).
    ok &= Save(RoundButton(21, false, true), folder, 378);
    ok &= Save(RoundButton(21, true, true), folder, 377);
    ok &= Save(RoundButton(24, false, false), folder, 385);
    ok &= Save(RoundButton(24, true, false), folder, 384);
    ok &= Save(CopyButtonFace(false), folder, 383);
    ok &= Save(ToolbarStrip(), folder, 456);
    ok &= Save(CopyButtonFace(true), folder, 415);
    ok &= Save(QaFigurePicture(CPropertyQa::PictureRect().size()), folder, 337);
    ok &= Save(QuestionWayPicture(CFrmFlowCheck::QaPictureRect().size()), folder, 440);
    ok &= Save(ClickWayPicture(CFrmFlowCheck::MousePictureRect().size()), folder, 441);
    // The chart's boxes in their three states, at the size of their picture controls.
    for (std::size_t b = 0; b < torva::kFlowBoxCount; ++b) {
        // The index is cast straight to the enum, so the FlowBox values have to run from 0 to
        // kFlowBoxCount - 1 without gaps.
        const auto box = static_cast<torva::FlowBox>(b);
        const torva::flowchart::BoxSpec& spec = torva::flowchart::Box(box);
        // States of one box may share a picture id. Only the first state with an id, in the order
        // red, blue, grey, is painted; without the set a later state would overwrite its file. The
        // set starts empty for each box, so it does not notice an id shared between boxes.
        std::set<int> written;
        for (torva::BoxState state : {torva::BoxState::Red, torva::BoxState::Blue, torva::BoxState::Grey}) {
            const int id = torva::flowchart::BoxPicture(box, state);
            if (written.insert(id).second)
                ok &= Save(FlowBoxPicture(spec.rect.size(), torva::ToQString(spec.text), state), folder, id);
        }
    }
    ok &= Save(PaintAttenuationHelp(), folder, 461);
    // The picture control beside the fault segments' grid of the distance-attenuation page.
    ok &= Save(ColourClickSign(torva::DluRect(641, 44, 18, 14).size()), folder, 414);
    const QDir systemData(argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    // The pointer tells whether a data folder was given: with none, null is passed and the
    // pictures alone are painted.
    ok &= PaintGeodataPictures(folder, argc >= 3 ? &systemData : nullptr);
    if (argc == 4)
        ok &= SaveDesktopIcons(QDir(QString::fromLocal8Bit(argv[3])));
    // The status is 0 when everything was written, 1 when something failed, and 2, returned
    // earlier, for unusable arguments.
    return ok ? 0 : 1;
}
