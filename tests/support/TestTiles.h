#pragma once
// Tiles for the map tests: a PNG per tile with its name painted on, served by the local server.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <string>

#include "support/LocalHttpServer.h"
#include "geodata/MapTileMath.h"

namespace torva::test {

inline std::string MakeTilePng(int zoom, int x, int y)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill((x + y) % 2 ? QColor(200, 225, 200) : QColor(225, 235, 210));
    QPainter p(&image);
    p.setPen(QColor(150, 170, 150));
    p.drawRect(0, 0, 255, 255);
    p.setPen(QColor(60, 90, 60));
    p.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, QStringLiteral("%1/%2/%3").arg(zoom).arg(x).arg(y));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Serves every tile that a view of the area at the viewport shows.
inline void ServeTiles(LocalHttpServer& server, const MapViewport& view, const PixelRect& area)
{
    for (const TileSquare& s : LayoutTiles(ClampViewport(view), area))
        server.Set("/xyz/std/" + std::to_string(s.zoom) + "/" + std::to_string(s.x) + "/" + std::to_string(s.y) + ".png",
                   {200, MakeTilePng(s.zoom, s.x, s.y), "image/png"});
}

}  // namespace torva::test
