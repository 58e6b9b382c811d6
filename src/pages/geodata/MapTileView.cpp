/*
 * Paints a tile map and turns wheel and drag input into a new centre, zoom and scale. Draw clamps
 * the public view members, records the area in m_rcLast and paints tiles, overlays, cross-hair and
 * scale bar, or a single picture when offline. The mouse handlers convert cursor positions against
 * m_rcLast, so they depend on an earlier Draw. Tiles the store does not have yet are requested
 * without waiting, and its tileArrived signal updates the repaint target so that a later paint can
 * show them.
 */
#include "pages/geodata/MapTileView.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "document/ProgramInfo.h"
#include "pages/geodata/TileStore.h"
#include "shell/UiServices.h"

using torva::LonLat;
using torva::MapViewport;
using torva::PixelRect;

namespace {

const QColor kBackground(232, 232, 232);

// QRect's right and bottom are the last pixels inside, PixelRect's lie one past them: a width of
// 500 from 0 gives right() 499 and here 500.
PixelRect ToPixelRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// The tiles nearest the centre first.
std::vector<torva::TileId> ByDistanceFromCentre(const std::vector<torva::TileSquare>& squares, const PixelRect& area)
{
    const torva::PixelPoint c = torva::AreaCentre(area);
    std::vector<std::pair<long long, torva::TileId>> order;
    order.reserve(squares.size());
    for (const torva::TileSquare& s : squares) {
        // Squared distances sort in the same order as distances, so no root is needed. Tiles
        // equally far away keep their layout order through the stable sort.
        const long long dx = s.left + s.side / 2 - c.x, dy = s.top + s.side / 2 - c.y;
        order.push_back({dx * dx + dy * dy, {s.zoom, s.x, s.y}});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<torva::TileId> ids;
    ids.reserve(order.size());
    for (const auto& o : order)
        ids.push_back(o.second);
    return ids;
}

// A tile stretched to the side, bilinear (as a smooth stretch of the raster engine).
QImage ScaledTile(const QImage& tile, int side)
{
    QImage scaled(side, side, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter p(&scaled);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(0, 0, side, side), tile);
    return scaled;
}

}  // namespace

CMapTileView::CMapTileView() : CMapTileView(std::make_unique<CTileStore>()) {}

CMapTileView::CMapTileView(std::unique_ptr<CTileStore> store)
    : m_strFolder(torva::ToQString(GetExeDirectoryLong())), m_store(std::move(store))
{
}

// Defaulted here because the header only forward-declares CTileStore, and unique_ptr needs the
// complete type to delete it.
CMapTileView::~CMapTileView() = default;

MapViewport CMapTileView::Viewport() const
{
    return torva::ClampViewport({m_nZoom, m_dLon, m_dLat, m_dScale});
}

void CMapTileView::SetViewport(const MapViewport& view)
{
    const MapViewport v = torva::ClampViewport(view);
    m_nZoom = v.zoom;
    m_dLon = v.lon;
    m_dLat = v.lat;
    m_dScale = v.scale;
}

PixelRect CMapTileView::LastArea() const { return ToPixelRect(m_rcLast); }

void CMapTileView::SetRepaintTarget(QWidget* widget)
{
    m_pRepaintTarget = widget;
    // qOverload<> picks the update() without arguments. With the widget as receiver, Qt drops the
    // connection when the widget is destroyed.
    QObject::connect(m_store.get(), &CTileStore::tileArrived, widget, qOverload<>(&QWidget::update));
}

void CMapTileView::Draw(QPainter& painter, const QRect& area, bool drawOverlays)
{
    const MapViewport view = Viewport();
    // Written back so that the public members match what is painted and the next wheel or drag
    // step starts from valid values.
    SetViewport(view);
    m_rcLast = area;
    m_store->SetOnline(m_bOnline);
    if (!m_bOnline) {
        DrawOffline(painter, area);
        return;
    }
    const PixelRect r = ToPixelRect(area);
    painter.save();
    DrawTiles(painter, view, r);
    if (drawOverlays)
        DrawOverlays(painter, view, r);
    painter.setPen(QPen(Qt::black, 1));
    const torva::PixelPoint c = torva::AreaCentre(r);
    painter.drawLine(c.x, 0, c.x, r.bottom);
    painter.drawLine(0, c.y, r.right, c.y);
    DrawScaleBar(painter, view, r);
    painter.restore();
}

void CMapTileView::DrawTiles(QPainter& painter, const MapViewport& view, const PixelRect& area)
{
    painter.fillRect(QRect(area.left, area.top, area.Width(), area.Height()), kBackground);
    const std::vector<torva::TileSquare> squares = torva::LayoutTiles(view, area);
    const int side = torva::TileSide(view.scale);
    // The cached copies are keyed by tile id alone, without their size, so a new side makes all of
    // them useless.
    if (side != m_scaledSide) {
        m_scaled.clear();
        m_scaledSide = side;
    }
    QElapsedTimer clock;
    clock.start();
    bool rough = false;
    std::vector<torva::TileSquare> missing;
    std::map<torva::TileId, QImage> shown;
    for (const torva::TileSquare& s : squares) {
        const torva::TileId id{s.zoom, s.x, s.y};
        const QImage* image = m_store->Find(id);
        if (!image) {
            missing.push_back(s);
            continue;
        }
        // A tile whose own width equals the drawn side is painted as it is and takes no cache
        // entry.
        if (image->width() == s.side) {
            painter.drawImage(QPoint(s.left, s.top), *image);
            continue;
        }
        auto it = m_scaled.find(id);
        // Cached copies are used whatever the time; the clock only limits making new ones. It is
        // checked before each stretch, so one begun at 5 ms may still run past the 6 ms budget.
        if (it == m_scaled.end() && clock.elapsed() < kScaleBudgetMs)
            it = m_scaled.emplace(id, ScaledTile(*image, s.side)).first;
        if (it != m_scaled.end()) {
            painter.drawImage(QPoint(s.left, s.top), it->second);
            // QImage shares its pixels, so this copy is cheap; it carries the entry over the swap
            // after the loop.
            shown.insert(*it);
        } else {
            // Out of time for this paint: a quick stretch now, the smooth copy in the next paint.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRect(s.left, s.top, s.side, s.side), *image);
            rough = true;
        }
    }
    m_scaled.swap(shown);  // only the copies of the tiles on view are kept
    // Requests the paint that makes the smooth copies still lacking; the tiles themselves are
    // already in the store, so no arrival signal would prompt it.
    if (rough && m_pRepaintTarget)
        m_pRepaintTarget->update();
    if (!missing.empty())
        m_store->Request(ByDistanceFromCentre(missing, area));
}

void CMapTileView::DrawOverlays(QPainter& painter, const MapViewport& view, const PixelRect& area)
{
    if (m_vecOverlays.empty() || area.Width() <= 0 || area.Height() <= 0)
        return;
    // The polygons in pixels, and the part of the area they cover (pens included).
    std::vector<QPolygon> shapes;
    // Limits the two layers below to the part that is really drawn, so their size is bounded by
    // the visible area even if a polygon reaches far outside it.
    QRect covered;
    for (const MapOverlayPolygon& poly : m_vecOverlays) {
        QPolygon pixels;
        for (const LonLat& p : poly.m_vecPoint) {
            // A point that is not finite is dropped and the polygon is drawn from the remaining
            // ones.
            if (!std::isfinite(p.lon) || !std::isfinite(p.lat))
                continue;
            const torva::PixelPoint px = torva::PositionToPixel(view, area, p.lon, p.lat);
            pixels << QPoint(px.x, px.y);
        }
        const int pen = std::clamp(poly.m_nWidth, 1, 100);
        if (!pixels.isEmpty())
            covered |= pixels.boundingRect().adjusted(-pen, -pen, pen, pen);
        // Empty shapes are stored too, because the painting loop pairs shapes[i] with
        // m_vecOverlays[i].
        shapes.push_back(pixels);
    }
    covered &= QRect(area.left, area.top, area.Width(), area.Height());
    if (covered.isEmpty())
        return;
    // Fills and outlines go onto two layers, each blended once with the constant alpha, so that
    // overlapping polygons do not darken each other.
    QImage fill(covered.size(), QImage::Format_ARGB32_Premultiplied);
    fill.fill(Qt::transparent);
    QImage outline = fill;
    {
        QPainter fp(&fill), op(&outline);
        // The shapes are in area pixels, while a layer's origin is the top left of the covered
        // part.
        fp.translate(-covered.topLeft());
        op.translate(-covered.topLeft());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            if (shapes[i].isEmpty())
                continue;
            const QColor colour = torva::ToQColor(m_vecOverlays[i].m_color);
            const QPen pen(colour, std::clamp(m_vecOverlays[i].m_nWidth, 1, 100));
            fp.setPen(pen);
            fp.setBrush(colour);
            fp.drawPolygon(shapes[i]);
            op.setPen(pen);
            op.setBrush(Qt::NoBrush);
            op.drawPolygon(shapes[i]);
        }
    }
    painter.save();
    // An alpha of 100 gives an opacity of about 0.39. The pen is drawn on both layers, so for an
    // opaque colour the border reaches about 0.63 and stands out from the interior.
    painter.setOpacity(std::clamp(m_nAlpha, 0, 255) / 255.0);
    painter.drawImage(covered.topLeft(), fill);
    painter.drawImage(covered.topLeft(), outline);
    painter.restore();
}

void CMapTileView::DrawScaleBar(QPainter& painter, const MapViewport& view, const PixelRect& area)
{
    const torva::ScaleBar bar = torva::ComputeScaleBar(view, area);
    if (!bar.valid)
        return;
    const int b = area.bottom, d = bar.endPixel;
    painter.setPen(QPen(Qt::black, 1));
    for (int y : {b - 10, b - 11, b - 12})
        painter.drawLine(10, y, d + 10, y);
    // The bar starts at x = 10 and endPixel is its length: 100 gives ticks at 10, 60 and 110.
    const int ticks[3] = {10, d / 2 + 10, d + 10};
    for (int x : ticks)
        painter.drawLine(x, b - 10, x, b - 15);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QString labels[3] = {torva::ToQString(bar.labelZero), torva::ToQString(bar.labelMiddle),
                               torva::ToQString(bar.labelEnd)};
    for (int i = 0; i < 3; ++i) {
        // Each label box is 120 wide, centred on its tick and ends at the tick's top, so bottom
        // alignment sets the text right above it.
        const QRect box(ticks[i] - 60, b - 15 - 40, 120, 40);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, labels[i]);
    }
}

const QImage& CMapTileView::OfflineImage()
{
    if (!m_offlineLoaded) {
        // Set before the load, so that a failed load is not tried again at each paint; the image
        // then stays null and DrawOffline paints nothing.
        m_offlineLoaded = true;
        m_offline.load(m_strFolder + QStringLiteral("SystemData/OffLine.bmp"));
    }
    return m_offline;
}

void CMapTileView::DrawOffline(QPainter& painter, const QRect& area)
{
    const QImage& image = OfflineImage();
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(area, image);
    painter.restore();
}

void CMapTileView::OnMouseWheel(int delta, int x, int y)
{
    SetViewport(torva::ApplyWheel(Viewport(), LastArea(), delta, x, y));
}

// Keeps the grabbed point as longitude and latitude, not as a pixel. Each Drag works from this
// fixed anchor, so the rounding of single moves does not add up.
void CMapTileView::BeginDrag(int x, int y)
{
    const LonLat anchor = torva::PixelToPosition(Viewport(), LastArea(), x, y);
    m_dAnchorLon = anchor.lon;
    m_dAnchorLat = anchor.lat;
    m_bDragging = true;
}

LonLat CMapTileView::Drag(int x, int y)
{
    if (m_bDragging)
        SetViewport(torva::DragTo(Viewport(), LastArea(), {m_dAnchorLon, m_dAnchorLat}, x, y));
    return {m_dLon, m_dLat};
}

void CMapTileView::EndDrag(int x, int y)
{
    if (!m_bDragging)
        return;
    // The last move has to come before the flag is cleared, since Drag leaves the centre alone
    // when no drag is active.
    Drag(x, y);
    m_bDragging = false;
}

void CMapTileView::AddOverlayPolygon(const LonLat (&points)[5])
{
    MapOverlayPolygon poly;
    // The reference to an array admits exactly five points. Colour and width stay at the struct's
    // defaults, and drawPolygon joins the last point to the first.
    poly.m_vecPoint.assign(std::begin(points), std::end(points));
    m_vecOverlays.push_back(std::move(poly));
}
