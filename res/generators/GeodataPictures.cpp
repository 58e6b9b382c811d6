/*
 * Paints a clickable-looking map of coordinate zones, a help page that embeds it, a button face
 * and an offline notice, and saves them as image files. One table of coarse longitude and latitude
 * outlines is the source for both the map and a text file of the same polygons, and both go
 * through the same conversion to pixels, so they agree to the pixel. The entry function at the end
 * builds the table, paints the map once, and passes it on to the help page. A failed file does not
 * stop the others; it only makes the final result false. Text is drawn, so a Qt GUI application
 * object must exist first.
 */
#include "GeodataPictures.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// In degrees, east and north.
struct LonLat {
    double lon, lat;
};

// Where a zone is drawn: the main map, or one of the two insets for the far islands.
enum class Frame { Main, Okinawa, Islands };

// The outline must hold at least one point. With a positive blobRadius only the first point is
// used, as the centre, which suits islands too small to show at map scale.
struct Zone {
    const char* roman;
    Frame frame;
    std::vector<LonLat> outline;  // a coarse outline of the zone's area
    double blobRadius = 0;        // > 0: an octagon of this radius (pixels) about outline[0]
};

// A separate linear scale for each frame, with no map projection. Latitude is subtracted because
// pixel rows grow downwards. On the main map, longitude 139.3 and latitude 35.8 give x = 100 + 10
// * 23.5 = 335 and y = 480 - 5 * 30 = 330.
QPointF ToPixel(Frame frame, const LonLat& p)
{
    switch (frame) {
    case Frame::Main: return {100 + (p.lon - 129.3) * 23.5, 480 - (p.lat - 30.8) * 30.0};
    case Frame::Okinawa: return {14 + (p.lon - 122.7) * 20.0, 100 - (p.lat - 23.9) * 22.0};
    case Frame::Islands: return {300 + (p.lon - 135.0) * 9.2, 484 - (p.lat - 19.8) * 9.5};
    }
    // Reached only by a value outside the enumeration; the switch covers all three frames.
    return {};
}

// The insets belong to the offsets in ToPixel: a box that is moved or resized needs new numbers
// there too, or its zones fall outside it.
const QRect kOkinawaBox(6, 6, 196, 104);
const QRect kIslandsBox(288, 396, 206, 98);

std::vector<Zone> Zones()
{
    return {
        {"I", Frame::Main, {{129.55, 33.45}, {130.15, 33.45}, {130.25, 32.95}, {130.35, 32.6}, {129.95, 32.55}, {129.6, 32.8}}},
        {"II", Frame::Main, {{130.15, 33.45}, {130.4, 33.95}, {131.0, 33.95}, {131.7, 33.6}, {131.9, 33.0}, {131.85, 32.3},
                             {131.35, 31.35}, {130.7, 31.0}, {130.15, 31.3}, {130.2, 32.0}, {130.35, 32.6}, {130.25, 32.95}}},
        {"III", Frame::Main, {{130.9, 34.05}, {130.95, 34.4}, {131.6, 34.7}, {132.5, 35.4}, {133.35, 35.55}, {133.35, 34.9},
                              {133.25, 34.4}, {132.4, 34.2}, {131.9, 33.95}, {131.2, 33.95}}},
        {"IV", Frame::Main, {{132.4, 33.0}, {132.6, 33.9}, {133.6, 34.4}, {134.4, 34.3}, {134.75, 34.0}, {134.2, 33.3},
                             {133.3, 33.2}, {132.95, 32.75}}},
        {"V", Frame::Main, {{133.35, 35.55}, {134.4, 35.6}, {134.9, 35.7}, {135.45, 35.55}, {135.45, 34.65}, {134.7, 34.6},
                            {134.2, 34.55}, {133.25, 34.4}, {133.35, 34.9}}},
        {"VI", Frame::Main, {{135.45, 35.55}, {135.9, 35.75}, {136.3, 36.3}, {136.8, 35.95}, {136.55, 35.3}, {136.9, 34.9},
                             {136.9, 34.3}, {136.0, 33.45}, {135.4, 33.5}, {135.1, 34.25}, {135.45, 34.65}}},
        {"VII", Frame::Main, {{136.3, 36.3}, {136.7, 37.4}, {137.35, 37.5}, {137.0, 36.85}, {137.6, 36.95}, {137.75, 36.35},
                              {137.65, 35.5}, {137.6, 34.9}, {136.9, 34.6}, {136.9, 34.9}, {136.55, 35.3}, {136.8, 35.95}}},
        {"VIII", Frame::Main, {{137.6, 36.95}, {138.5, 37.4}, {139.3, 38.2}, {139.6, 38.5}, {139.8, 37.8}, {139.3, 37.0},
                               {138.7, 36.6}, {138.9, 35.9}, {139.1, 35.5}, {139.15, 34.9}, {138.8, 34.6}, {137.6, 34.65},
                               {137.6, 34.9}, {137.65, 35.5}, {137.75, 36.35}}},
        {"IX", Frame::Main, {{139.3, 37.0}, {139.8, 37.8}, {140.9, 37.85}, {141.0, 37.0}, {140.6, 36.3}, {140.85, 35.7},
                             {140.3, 34.95}, {139.85, 35.0}, {139.65, 35.3}, {139.15, 35.2}, {139.1, 35.5}, {138.9, 35.9},
                             {138.7, 36.6}}},
        {"X", Frame::Main, {{139.6, 38.5}, {139.9, 39.8}, {140.0, 40.6}, {140.3, 41.2}, {141.0, 41.3}, {141.5, 41.4},
                            {141.7, 40.4}, {142.05, 39.5}, {141.5, 38.4}, {140.9, 37.85}, {139.8, 37.8}}},
        {"XI", Frame::Main, {{139.9, 41.5}, {140.0, 42.3}, {140.35, 43.3}, {141.05, 43.2}, {141.3, 42.7}, {140.8, 42.5},
                             {141.15, 41.8}, {140.6, 41.7}, {140.1, 41.4}}},
        {"XII", Frame::Main, {{141.05, 43.2}, {141.4, 43.35}, {141.3, 43.8}, {141.65, 44.3}, {141.65, 44.9}, {141.9, 45.45},
                              {142.8, 44.7}, {143.3, 44.3}, {143.2, 43.8}, {143.0, 43.1}, {143.3, 42.3}, {142.3, 42.3},
                              {141.7, 42.55}, {141.3, 42.7}}},
        {"XIII", Frame::Main, {{143.3, 44.3}, {144.0, 44.1}, {144.8, 43.95}, {145.35, 44.35}, {145.2, 43.6}, {145.8, 43.35},
                               {145.4, 43.2}, {144.4, 42.95}, {143.3, 42.3}, {143.0, 43.1}, {143.2, 43.8}}},
        {"XIV", Frame::Islands, {{141.6, 27.9}, {142.6, 27.9}, {142.6, 26.4}, {141.8, 24.4}, {140.9, 24.4}, {141.1, 25.6}}},
        {"XV", Frame::Okinawa, {{126.6, 26.1}, {127.6, 27.0}, {128.35, 27.1}, {128.35, 26.6}, {127.7, 25.95}, {126.6, 25.95}}},
        {"XVI", Frame::Okinawa, {{122.9, 24.7}, {123.6, 24.9}, {125.5, 25.0}, {125.5, 24.5}, {124.2, 24.1}, {122.9, 24.2}}},
        {"XVII", Frame::Okinawa, {{131.25, 25.9}}, 10},
        {"XVIII", Frame::Islands, {{136.08, 20.42}}, 10},
        {"XIX", Frame::Islands, {{153.98, 24.28}}, 10},
    };
}

// Gives the polygon in whole pixels. The map and the outline file both take their points from
// here, so rounding cannot make them differ.
std::vector<QPoint> PixelOutline(const Zone& zone)
{
    std::vector<QPoint> pixels;
    if (zone.blobRadius > 0) {
        const QPointF c = ToPixel(zone.frame, zone.outline[0]);
        for (int i = 0; i < 8; ++i) {
            // The half step of 22.5 degrees gives the octagon flat sides at top, bottom, left and
            // right. Zone XVII has its centre at (185, 56), so with radius 10 its first corner is
            // (194.24, 52.17), rounded to (194, 52).
            const double a = (i * 45.0 + 22.5) * M_PI / 180.0;
            pixels.emplace_back(std::lround(c.x() + zone.blobRadius * std::cos(a)),
                                std::lround(c.y() - zone.blobRadius * std::sin(a)));
        }
        return pixels;
    }
    for (const LonLat& p : zone.outline) {
        const QPointF q = ToPixel(zone.frame, p);
        pixels.emplace_back(std::lround(q.x()), std::lround(q.y()));
    }
    return pixels;
}

// The size is in pixels, so the layout does not depend on the screen's resolution. Where the
// family is not installed, Qt substitutes another font and text widths may change.
QFont Font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

const QColor kSea(214, 234, 248);
// Used in turn by row number: with six colours the seventh zone, VII, has the same colour as I.
const QColor kZoneColours[] = {QColor(255, 222, 173), QColor(204, 236, 176), QColor(255, 204, 204),
                               QColor(204, 214, 255), QColor(255, 245, 170), QColor(220, 200, 240)};

// Writes a KEI line before the points of each zone, which is what separates one polygon from the
// next. Returns false when the file cannot be opened, and replaces an existing file.
bool WriteOutlines(const QString& file, const std::vector<Zone>& zones)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream s(&out);
    for (const Zone& z : zones) {
        // The line ends are written out because the file is not opened in text mode; they are the
        // same on all platforms.
        s << "KEI\r\n";
        for (const QPoint& p : PixelOutline(z))
            s << p.x() << ',' << (500 - p.y()) << "\r\n";
    }
    return true;
}

// Paints in layers: sea, inset boxes with their captions, zones, zone names, and the title last.
// The size of 500 x 500 is tied to ToPixel and to the flip in WriteOutlines, where a pixel row of
// 56 becomes 444.
QImage ZoneMap(const std::vector<Zone>& zones)
{
    QImage image(500, 500, QImage::Format_RGB32);
    image.fill(kSea);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 110, 130), 1));
    // A lighter shade than the sea, so that the insets stand apart from the main map.
    p.setBrush(QColor(236, 244, 250));
    p.drawRect(kOkinawaBox);
    p.drawRect(kIslandsBox);
    p.setFont(Font(11));
    p.setPen(QColor(60, 60, 60));
    p.drawText(kOkinawaBox.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("沖縄県"));
    // Bottom right: the islands of zone XIV reach up to the box's top edge.
    p.drawText(kIslandsBox.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("東京都（島しょ部）"));
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const std::vector<QPoint> outline = PixelOutline(zones[i]);
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(kZoneColours[i % std::size(kZoneColours)]);
        p.drawPolygon(outline.data(), static_cast<int>(outline.size()));
    }
    p.setFont(Font(12, true));
    p.setPen(Qt::black);
    // A second loop, so that no zone painted later can cover the name of an earlier one.
    for (const Zone& z : zones) {
        const std::vector<QPoint> outline = PixelOutline(z);
        QPointF c;
        for (const QPoint& q : outline)
            c += q;
        // The mean of the corner points, not the centre of the area. It is enough for these coarse
        // shapes, though a side with many points draws the name towards it.
        c /= static_cast<double>(outline.size());
        const QString label = QString::fromLatin1(z.roman);
        QRectF box(c.x() - 20, c.y() - 8, 40, 16);
        // The name would hide a small octagon, so it moves above it. With radius 10 the shift is
        // 19, and the lower edge of the 16-pixel box ends 11 above the centre, one pixel clear of
        // the shape.
        if (z.blobRadius > 0)
            box.translate(0, -z.blobRadius - 9);
        p.drawText(box, Qt::AlignCenter, label);
    }
    p.setFont(Font(14, true));
    // The title starts at x 220, to the right of the Okinawa inset, which ends near 202.
    p.drawText(QRect(220, 8, 270, 20), Qt::AlignRight, QStringLiteral("平面直角座標系　区域図"));
    p.setFont(Font(11));
    p.drawText(QRect(220, 28, 270, 16), Qt::AlignRight, QStringLiteral("系をクリックして選択してください"));
    return image;
}

// A zone's origin drawn as a small diagram: the X axis north, the Y axis east.
void DrawAxes(QPainter& p, QPoint o)
{
    // All parts are placed relative to the origin point o, so the diagram can be moved by changing
    // the caller's point alone. Up on the page is a negative y offset.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(o, o + QPoint(0, -150));
    p.drawLine(o, o + QPoint(170, 0));
    p.drawLine(o + QPoint(0, -150), o + QPoint(-6, -138));
    p.drawLine(o + QPoint(0, -150), o + QPoint(6, -138));
    p.drawLine(o + QPoint(170, 0), o + QPoint(158, -6));
    p.drawLine(o + QPoint(170, 0), o + QPoint(158, 6));
    p.setFont(Font(15, true));
    p.drawText(o + QPoint(-24, -150), QStringLiteral("X"));
    p.drawText(o + QPoint(172, 22), QStringLiteral("Y"));
    p.setFont(Font(13));
    p.drawText(o + QPoint(10, -150), QStringLiteral("北（子午線方向）"));
    p.drawText(o + QPoint(100, 22), QStringLiteral("東"));
    p.drawText(o + QPoint(-60, 22), QStringLiteral("原点 (0, 0)"));
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawEllipse(o + QPoint(110, -95), 5, 5);
    p.setPen(QPen(QColor(200, 40, 40), 1, Qt::DashLine));
    // The dashed lines drop from the sample point at right angles to the two axes and so mark its
    // X and Y distances.
    p.drawLine(o + QPoint(110, -95), o + QPoint(0, -95));
    p.drawLine(o + QPoint(110, -95), o + QPoint(110, 0));
    p.setFont(Font(13));
    p.drawText(o + QPoint(118, -100), QStringLiteral("地点 (X, Y)"));
}

// Takes the finished map instead of painting a second one, so the help page shows the same zones
// as the map on the selection page.
QImage HelpPicture(const QImage& zoneMap)
{
    QImage image(690, 530, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The map is shrunk from 500 to 270 pixels a side below; without smoothing its thin lines and
    // small names would break up.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::black);
    p.setFont(Font(20, true));
    p.drawText(QRect(20, 14, 650, 30), Qt::AlignLeft, QStringLiteral("平面直角座標系について"));
    p.setPen(QPen(QColor(40, 90, 160), 2));
    p.drawLine(20, 48, 670, 48);
    p.setPen(Qt::black);
    p.setFont(Font(14));
    const QString text = QStringLiteral(
        "平面直角座標系は、日本全国を19の区域（I系～XIX系）に分け、区域ごとに定めた原点からの距離で"
        "位置を表す座標系です。各系は横メルカトル図法（原点の子午線上の縮尺係数 0.9999、GRS80楕円体）"
        "で投影されます。\n\n"
        "X座標は原点から北向き、Y座標は原点から東向きの距離（m）です。\n\n"
        "現場の所在する都道府県（市町村）に対応する系を選択してください。断層までの距離は、選択した系の"
        "座標で計算されます。");
    p.drawText(QRect(20, 60, 360, 280), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    // The north arrow rises 150 pixels to y 350, just below the text block, which ends at 340.
    DrawAxes(p, QPoint(90, 500));
    p.drawImage(QRect(400, 60, 270, 270), zoneMap);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(QRect(400, 60, 270, 270));
    p.setPen(Qt::black);
    p.setFont(Font(13));
    p.drawText(QRect(400, 336, 270, 20), Qt::AlignHCenter, QStringLiteral("各系の区域（概略図）"));
    p.drawText(QRect(330, 370, 340, 140), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("例：IX系の原点は\n北緯36度0分0秒、東経139度50分0秒です。\n"
                              "原点では X = 0 m、Y = 0 m となります。\n\n"
                              "なお、断層データの画面と距離減衰式の画面の表では、「X座標」に東向き、"
                              "「Y座標」に北向きの距離を km で示します。"));
    return image;
}

QImage BackToSiteFace()
{
    // The alpha channel keeps the area outside the rounded corners transparent, so the background
    // shows there.
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(245, 245, 245));
    // With the half-pixel offset, a line one pixel wide covers whole pixels; on whole coordinates
    // antialiasing would spread it over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 3, 3);
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
    // The four strokes of the cross hair run from 9.5 to 5 pixels from the centre. They cross the
    // ring at 6.5 and leave the middle free for the dot.
    p.drawLine(QPointF(12, 2.5), QPointF(12, 7));
    p.drawLine(QPointF(12, 17), QPointF(12, 21.5));
    p.drawLine(QPointF(2.5, 12), QPointF(7, 12));
    p.drawLine(QPointF(17, 12), QPointF(21.5, 12));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPointF(12, 12), 2, 2);
    return image;
}

// A notice in place of map content: a pale grid of 40-pixel squares with the message over it. The
// grid is drawn first so that its lines do not run through the text.
QImage OfflinePicture()
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (int x = 0; x < 600; x += 40)
        p.drawLine(x, 0, x, 400);
    for (int y = 0; y < 400; y += 40)
        p.drawLine(0, y, 600, y);
    p.setPen(QColor(90, 90, 90));
    p.setFont(Font(28, true));
    p.drawText(QRect(0, 140, 600, 50), Qt::AlignCenter, QStringLiteral("オフライン"));
    p.setFont(Font(16));
    p.drawText(QRect(0, 200, 600, 60), Qt::AlignCenter,
               QStringLiteral("地図を表示するには、設定メニューでオンラインに切り替えてください。"));
    return image;
}

// The format is given by the caller and not derived from the file name. A failure is reported with
// the path on stderr, so the caller needs only the result.
bool Save(const QImage& image, const QString& file, const char* format)
{
    if (image.save(file, format))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace

// The folders must already exist, as saving an image does not create them. With a null systemData
// the two files meant for that folder are skipped, and the result depends on the three bitmaps
// alone.
bool PaintGeodataPictures(const QDir& bitmaps, const QDir* systemData)
{
    const std::vector<Zone> zones = Zones();
    const QImage zoneMap = ZoneMap(zones);
    bool ok = Save(zoneMap, bitmaps.filePath(QStringLiteral("409.png")), "PNG");
    // The call stands before "&& ok" here and below: the other way round, the short circuit would
    // skip the remaining files after a first failure.
    ok = Save(HelpPicture(zoneMap), bitmaps.filePath(QStringLiteral("410.png")), "PNG") && ok;
    ok = Save(BackToSiteFace(), bitmaps.filePath(QStringLiteral("436.png")), "PNG") && ok;
    if (systemData) {
        // Gets the same zones as the map saved above, so the outlines on disk match the picture.
        ok = WriteOutlines(systemData->filePath(QStringLiteral("keiarea.csv")), zones) && ok;
        ok = Save(OfflinePicture(), systemData->filePath(QStringLiteral("OffLine.bmp")), "BMP") && ok;
    }
    return ok;
}
