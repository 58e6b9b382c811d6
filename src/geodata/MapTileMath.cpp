/*
 * Converts between longitude and latitude, fractional tile coordinates and screen pixels, and
 * builds the tile layout, the scale bar and the wheel and drag moves on those conversions.
 * LonLatToTile puts the view centre and a point on the same grid of 2^zoom tiles; their difference
 * times TileSide is the pixel offset from AreaCentre, and PixelToPosition runs these steps
 * backwards. Nothing here keeps state. The viewport is used as given, so it has to pass through
 * ClampViewport first, and again after ApplyWheel or DragTo, whose results are not clamped.
 */
#include "geodata/MapTileMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace torva {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEarthRadiusM = 6370000.0;
constexpr double kDegreesPerRadian = 57.29577951308232;

double TilesAcross(int zoom) { return zoom >= 0 ? std::ldexp(1.0, zoom) : 1.0 / std::ldexp(1.0, -zoom); }

// Widens char by char, which is right for ASCII only; the callers here pass digits, "/", "." and
// unit letters.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// to_chars writes "." as the decimal point whatever the locale is.
std::string Fixed(double value, int decimals)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

}  // namespace

MapViewport ClampViewport(const MapViewport& view)
{
    MapViewport v = view;
    v.zoom = std::clamp(v.zoom, 0, kMaxMapZoom);
    if (!std::isfinite(v.scale) || v.scale <= 0.0)
        v.scale = 1.0;
    const MapViewport defaults;
    // The finite checks come before the clamp and the wrap, because std::clamp lets a NaN through
    // and fmod of an infinity is NaN.
    if (!std::isfinite(v.lat))
        v.lat = defaults.lat;
    if (!std::isfinite(v.lon))
        v.lon = defaults.lon;
    // At this limit the tile row is 0 or 2^zoom, the edge of the square map; nearer the pole the
    // logarithm in LonLatToTile grows without bound.
    v.lat = std::clamp(v.lat, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    if (v.lon < -180.0 || v.lon >= 180.0) {
        // fmod keeps the sign of its first argument, so a negative remainder needs one more turn:
        // 190 gives 10 and then -170; -190 gives -10, 350 and then 170. Exactly 180 becomes -180.
        v.lon = std::fmod(v.lon + 180.0, 360.0);
        if (v.lon < 0.0)
            v.lon += 360.0;
        v.lon -= 180.0;
    }
    return v;
}

int TileSide(double scale)
{
    const double side = kTileSize * scale + 0.5;
    // Written as a negation so that a NaN also ends here. The result is at least 1 because
    // LayoutTiles and the pixel conversions divide by it; the upper bound keeps the cast to int in
    // range.
    if (!(side >= 1.0))
        return 1;
    return side > 1e6 ? 1000000 : static_cast<int>(side);
}

TilePoint LonLatToTile(int zoom, double lon, double lat)
{
    const double n = TilesAcross(zoom);
    TilePoint t;
    t.x = (lon / 180.0 + 1.0) * n * 0.5;
    // The row counts from the north edge downwards. For the default centre (137, 36) at zoom 6 the
    // result is about x = 56.36, y = 25.13.
    t.y = (kPi - std::log(std::tan((lat * 0.5 + 45.0) * kPi / 180.0))) * n / (2.0 * kPi);
    return t;
}

LonLat TileToLonLat(int zoom, double x, double y)
{
    const double n = TilesAcross(zoom);
    LonLat p;
    p.lon = x / n * 360.0 - 180.0;
    // The inverse of the row formula: y = n / 2 gives exp(0) = 1, an arc tangent of 45 degrees and
    // so latitude 0.
    p.lat = std::atan(std::exp(-(y / n * 2.0 * kPi - kPi))) * 2.0 * 180.0 / kPi - 90.0;
    return p;
}

std::u16string MakeTileCachePath(const std::u16string& cacheFolder, int zoom, int x, int y)
{
    std::u16string path = cacheFolder;
    if (!path.empty() && path.back() != u'/')
        path += u'/';
    path += Widen(std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png");
    return path;
}

std::string MakeTileUrl(const std::string& server, int zoom, int x, int y)
{
    std::string base = server;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/xyz/std/" + std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png";
}

PixelPoint AreaCentre(const PixelRect& area) { return {(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }

std::vector<TileSquare> LayoutTiles(const MapViewport& view, const PixelRect& area)
{
    std::vector<TileSquare> squares;
    const TilePoint f = LonLatToTile(view.zoom, view.lon, view.lat);
    const int d = TileSide(view.scale);
    const PixelPoint c = AreaCentre(area);
    // Two more than the whole tiles that fit, and the loops run to cols and rows inclusive, so
    // partly visible tiles on both sides are covered. A width of 800 with a side of 256 gives cols
    // = 5, six candidates; those that miss the area are dropped below.
    const int cols = std::max(area.Width(), 0) / d + 2;
    const int rows = std::max(area.Height(), 0) / d + 2;
    const double n = TilesAcross(view.zoom);
    const int fx = static_cast<int>(f.x), fy = static_cast<int>(f.y);
    for (int i = 0; i <= cols; ++i) {
        const int x = i + fx - cols / 2;
        if (x < 0 || x >= n)
            continue;
        // The cast drops the fraction toward zero, so squares left of the centre move right and
        // those right of it move left. Where the two meet they can overlap by one pixel but leave
        // no gap: with x = 56.36 and the centre at 400, columns 56 and 57 start at 309 and 564.
        const int left = static_cast<int>((x - f.x) * d) + c.x;
        if (left + d < area.left || left > area.right)
            continue;
        for (int j = 0; j <= rows; ++j) {
            const int y = j + fy - rows / 2;
            if (y < 0 || y >= n)
                continue;
            const int top = c.y + static_cast<int>((y - f.y) * d);
            if (top + d < area.top || top > area.bottom)
                continue;
            squares.push_back({view.zoom, x, y, left, top, d});
        }
    }
    return squares;
}

PixelPoint PositionToPixel(const MapViewport& view, const PixelRect& area, double lon, double lat)
{
    const TilePoint f = LonLatToTile(view.zoom, view.lon, view.lat);
    const TilePoint p = LonLatToTile(view.zoom, lon, lat);
    const int d = TileSide(view.scale);
    const PixelPoint c = AreaCentre(area);
    return {c.x + static_cast<int>((p.x - f.x) * d + 0.5), c.y + static_cast<int>((p.y - f.y) * d + 0.5)};
}

LonLat PixelToPosition(const MapViewport& view, const PixelRect& area, double px, double py)
{
    const TilePoint f = LonLatToTile(view.zoom, view.lon, view.lat);
    const double d = TileSide(view.scale);
    const PixelPoint c = AreaCentre(area);
    return TileToLonLat(view.zoom, (px - c.x) / d + f.x, (py - c.y) / d + f.y);
}

ScaleBar ComputeScaleBar(const MapViewport& view, const PixelRect& area)
{
    ScaleBar bar;
    const double bottom = area.bottom - area.top;
    const LonLat p0 = PixelToPosition(view, area, 0.0, bottom);
    const LonLat p1 = PixelToPosition(view, area, (area.right - area.left) / 2, bottom);
    const double cosLat = std::cos(p0.lat / kDegreesPerRadian);
    // Ground length of the left half of the bottom row: the longitude span in radians times the
    // radius of the parallel at that latitude. The bar is chosen from this length.
    const double v = cosLat * (p1.lon - p0.lon) / kDegreesPerRadian * kEarthRadiusM;
    if (!std::isfinite(v) || v <= 0.0 || !(cosLat > 0.0))
        return bar;
    // Rounds down to 1, 2 or 5 times a power of ten: v = 3400 gives m = 1000, q = 3.4 and a bar of
    // 2000 m.
    const double m = std::pow(10.0, static_cast<int>(std::log10(v)));
    const double q = v / m;
    const double length = q < 2.0 ? m : (q < 5.0 ? 2.0 * m : 5.0 * m);
    // Turns the chosen length back into degrees along the same parallel, starting from the
    // position at pixel 0.
    const double endLon = p0.lon + length / (cosLat * kEarthRadiusM) * kDegreesPerRadian;
    const TilePoint f = LonLatToTile(view.zoom, view.lon, view.lat);
    const double endX = LonLatToTile(view.zoom, endLon, view.lat).x;
    // The offset from the centre column is rounded on its own (toward zero after adding a half), then added.
    const double offset = (endX - f.x) * TileSide(view.scale) + 0.5;
    // Keeps the cast to int below in range; the bar is still marked invalid here.
    if (!std::isfinite(offset) || std::fabs(offset) > 1e7)
        return bar;
    bar.valid = true;
    bar.lengthM = length;
    bar.endPixel = AreaCentre(area).x + static_cast<int>(offset);
    bar.labelZero.assign(1, u'0');
    if (length < 2000.0) {
        bar.labelMiddle = Widen(Fixed(length * 0.5, 0));
        bar.labelEnd = Widen(Fixed(length, 0) + "m");
    } else {
        // Half the length in km. Of the lengths from 2000 m up only 5000 has a fractional half,
        // 2.5, so it alone gets a decimal.
        bar.labelMiddle = Widen(Fixed(length / 2000.0, length == 5000.0 ? 1 : 0));
        bar.labelEnd = Widen(Fixed(length / 1000.0, 0) + "km");
    }
    return bar;
}

// The viewport moved so that the position lies under the cursor. The move is made in tile
// coordinates, where the map is linear, so the position stays exactly under the cursor.
static MapViewport PutUnderCursor(const MapViewport& view, const PixelRect& area, const LonLat& position, double px,
                                  double py)
{
    const double d = TileSide(view.scale);
    const PixelPoint c = AreaCentre(area);
    const TilePoint t = LonLatToTile(view.zoom, position.lon, position.lat);
    // PixelToPosition solved for the centre: a cursor 128 pixels right of the centre at side 256
    // puts the centre half a tile left of the position.
    const LonLat centre = TileToLonLat(view.zoom, t.x - (px - c.x) / d, t.y - (py - c.y) / d);
    MapViewport next = view;
    next.lon = centre.lon;
    next.lat = centre.lat;
    return next;
}

MapViewport ApplyWheel(const MapViewport& view, const PixelRect& area, int delta, double px, double py)
{
    if (delta == 0)
        return view;
    // Taken with the old scale and zoom, before either changes; it is the point that has to stay
    // under the cursor.
    const LonLat a = PixelToPosition(view, area, px, py);
    MapViewport next = view;
    next.scale *= delta > 0 ? 1.1 : 0.9;
    // One zoom level up doubles the tiles across, so halving the scale keeps the map the same size
    // on screen: 1.4 becomes 1.54, then 0.77 one level higher. The halved scale stays above 0.75,
    // so the step does not flip straight back. At the last level the scale simply keeps growing.
    if (next.scale > 1.5 && next.zoom < kMaxMapZoom) {
        next.scale *= 0.5;
        ++next.zoom;
    } else if (next.scale < 0.75 && next.zoom > 0) {
        next.scale *= 2.0;
        --next.zoom;
    }
    return PutUnderCursor(next, area, a, px, py);
}

MapViewport DragTo(const MapViewport& view, const PixelRect& area, const LonLat& anchor, double px, double py)
{
    return PutUnderCursor(view, area, anchor, px, py);
}

}  // namespace torva
