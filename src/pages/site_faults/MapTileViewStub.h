/*
 * Projects longitude and latitude to fractional tile numbers and draws overlay outlines by their
 * distance from the map centre, above the grid and below the centre cross. Draw stores its
 * rectangle before anything else because ToPixel measures from that rectangle's centre. Zoom,
 * centre and scale are read afresh in each Draw, so a change shows at the next one.
 */
#pragma once
// Stand-in for the map tile view until the map module lands; dropped then. Draws a plain background
// with the overlays in Web Mercator tile coordinates, no tiles.
#include <QPainter>
#include <QRect>
#include <array>
#include <cmath>
#include <vector>

struct MapLonLat {
    double lon = 0.0;
    double lat = 0.0;
};

class CMapTileView {
public:
    bool m_bOnline = true;
    int m_nZoom = 6;
    double m_dLon = 137.0;
    double m_dLat = 36.0;
    double m_dScale = 1.0;
    std::vector<std::array<MapLonLat, 5>> m_vecOverlays;

    void AddOverlayPolygon(const std::array<MapLonLat, 5>& points) { m_vecOverlays.push_back(points); }
    void ClearOverlays() { m_vecOverlays.clear(); }

    void Draw(QPainter& p, const QRect& r, bool overlays)
    {
        m_rcLast = r;
        p.fillRect(r, m_bOnline ? QColor(238, 236, 228) : QColor(200, 200, 200));
        p.setPen(QColor(210, 206, 196));
        const double d = TileSide();
        for (double x = std::fmod(r.center().x(), d); x < r.right(); x += d)
            p.drawLine(QPointF(r.left() + x, r.top()), QPointF(r.left() + x, r.bottom()));
        for (double y = std::fmod(r.center().y(), d); y < r.bottom(); y += d)
            p.drawLine(QPointF(r.left(), r.top() + y), QPointF(r.right(), r.top() + y));
        if (overlays && m_bOnline) {
            // Saved so that the opacity and antialiasing set for the overlays do not carry over to
            // the centre cross.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setOpacity(100.0 / 255.0);
            p.setPen(QPen(QColor(255, 0, 0), 3));
            for (const auto& poly : m_vecOverlays) {
                QPolygonF q;
                for (const MapLonLat& ll : poly)
                    q << ToPixel(ll);
                // A polyline is not closed by itself: the fifth point has to repeat the first for
                // a four-cornered outline to close.
                p.drawPolyline(q);
            }
            p.restore();
        }
        p.setPen(QPen(QColor(0, 0, 0), 1));
        const QPoint c = r.center();
        p.drawLine(c.x() - 8, c.y(), c.x() + 8, c.y());
        p.drawLine(c.x(), c.y() - 8, c.x(), c.y() + 8);
    }

    // One event moves one level whatever the size of delta; zero changes nothing.
    void OnMouseWheel(int delta, int, int)
    {
        if (delta > 0)
            ++m_nZoom;
        else if (delta < 0)
            --m_nZoom;
    }

private:
    double TileSide() const { return static_cast<int>(256 * m_dScale + 0.5); }
    static void Tile(double lon, double lat, int zoom, double& fx, double& fy)
    {
        // The world is 2^zoom tiles wide. At zoom 6, n is 64, so 137 E, 36 N gives fx = 317 / 360
        // * 64 = 56.36 and fy = 25.13, counted from the north.
        const double n = std::ldexp(1.0, zoom);
        const double rad = lat * 3.141592653589793 / 180.0;
        fx = (lon + 180.0) / 360.0 * n;
        fy = (1.0 - std::asinh(std::tan(rad)) / 3.141592653589793) / 2.0 * n;
    }
    QPointF ToPixel(const MapLonLat& ll) const
    {
        double cx = 0, cy = 0, x = 0, y = 0;
        Tile(m_dLon, m_dLat, m_nZoom, cx, cy);
        Tile(ll.lon, ll.lat, m_nZoom, x, y);
        const double d = TileSide();
        return QPointF(m_rcLast.center().x() + (x - cx) * d, m_rcLast.center().y() + (y - cy) * d);
    }
    QRect m_rcLast;
};
