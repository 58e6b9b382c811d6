#pragma once
// The slippy map of a page: standard map tiles around a centre at a zoom level and display scale,
// with translucent overlay polygons, a centre cross-hair and a scale bar; offline a fixed picture.
// It is no window of its own: the owning page keeps it as a member, copies centre, zoom, scale and
// the online flag into it and calls it from its paint, wheel and mouse handlers. Painting never
// waits for a tile: missing tiles are asked for and the owner repaints when one arrives.
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "document/Types.h"
#include "geodata/MapTileMath.h"

class CTileStore;
class QPainter;

struct MapOverlayPolygon {
    std::vector<torva::LonLat> m_vecPoint;  // longitude, latitude in degrees
    COLORREF m_color = 0x0000FF;
    int m_nWidth = 3;
};

class CMapTileView {
public:
    // The program's cache folder and tile server.
    CMapTileView();
    // A store of the caller's (tests, benchmarks).
    explicit CMapTileView(std::unique_ptr<CTileStore> store);
    ~CMapTileView();
    CMapTileView(const CMapTileView&) = delete;
    CMapTileView& operator=(const CMapTileView&) = delete;

    bool m_bDragging = false;
    int m_nTileSize = torva::kTileSize;
    int m_nZoom = 6;
    double m_dLon = 137.0;
    double m_dLat = 36.0;
    double m_dScale = 1.0;
    QRect m_rcLast;
    bool m_bOnline = true;
    double m_dAnchorLon = 0.0;
    double m_dAnchorLat = 0.0;
    QString m_strFolder;  // the program folder, ending in "/"
    std::vector<MapOverlayPolygon> m_vecOverlays;
    int m_nAlpha = 100;

    // Paints the map into the area of the painter (the map frame's client rectangle).
    void Draw(QPainter& painter, const QRect& area, bool drawOverlays);
    // Zoom about the cursor (area coordinates of the last paint).
    void OnMouseWheel(int delta, int x, int y);
    void BeginDrag(int x, int y);
    // Moves the centre so that the grabbed point is under the cursor; returns the new centre.
    torva::LonLat Drag(int x, int y);
    void EndDrag(int x, int y);
    // Appends a closed outline of five points in red with a pen of 3 pixels.
    void AddOverlayPolygon(const torva::LonLat (&points)[5]);

    // The widget repainted when a tile arrives.
    void SetRepaintTarget(QWidget* widget);
    CTileStore& Store() { return *m_store; }

    // The viewport as drawn: the members clamped (Draw writes the clamped values back).
    torva::MapViewport Viewport() const;

private:
    torva::PixelRect LastArea() const;
    void SetViewport(const torva::MapViewport& view);
    void DrawTiles(QPainter& painter, const torva::MapViewport& view, const torva::PixelRect& area);
    void DrawOverlays(QPainter& painter, const torva::MapViewport& view, const torva::PixelRect& area);
    void DrawScaleBar(QPainter& painter, const torva::MapViewport& view, const torva::PixelRect& area);
    void DrawOffline(QPainter& painter, const QRect& area);
    const QImage& OfflineImage();
    // Stretching tiles to the display scale costs about a millisecond each: a paint spends at most
    // this long on it, draws the rest quickly stretched and has the next paint finish the job.
    static constexpr int kScaleBudgetMs = 6;

    std::unique_ptr<CTileStore> m_store;
    QPointer<QWidget> m_pRepaintTarget;
    // Smoothly stretched copies of the tiles on view, for the side m_scaledSide.
    std::map<torva::TileId, QImage> m_scaled;
    int m_scaledSide = 0;
    QImage m_offline;
    bool m_offlineLoaded = false;
};
