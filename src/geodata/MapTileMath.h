#pragma once
// The arithmetic of the map view: Web Mercator tile coordinates, tile names, cache paths and
// addresses, the layout of the tiles over a drawing area, overlay points, the scale bar, and the
// wheel zoom and drag that keep the point under the cursor in place.
#include <compare>
#include <string>
#include <vector>

namespace torva {

inline constexpr int kTileSize = 256;
inline constexpr int kMaxMapZoom = 18;
inline constexpr double kMaxMercatorLatitude = 85.0511287798;

// A tile by zoom level, column and row.
struct TileId {
    int zoom = 0, x = 0, y = 0;
    auto operator<=>(const TileId&) const = default;
};

// A drawing area in pixels: right and bottom are one past the last pixel, as in a client rectangle.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// What the view shows: zoom level, centre and display scale of a tile.
struct MapViewport {
    int zoom = 6;
    double lon = 137.0;
    double lat = 36.0;
    double scale = 1.0;
};

// The viewport made safe to draw: zoom within 0..18, a scale that is not finite or not above 0
// becomes 1.0, latitude within the Mercator limit, longitude wrapped into -180..180 (a centre that is
// not finite becomes the default centre).
MapViewport ClampViewport(const MapViewport& view);

// Pixels per tile side at the scale: int(256 x scale + 0.5), at least 1.
int TileSide(double scale);

struct TilePoint {
    double x = 0.0, y = 0.0;
};
struct LonLat {
    double lon = 0.0, lat = 0.0;
};
// Fractional tile coordinates of a position, and back.
TilePoint LonLatToTile(int zoom, double lon, double lat);
LonLat TileToLonLat(int zoom, double x, double y);

// The tile's file in the cache folder: "<folder>/<zoom>/<x>/<y>.png".
std::u16string MakeTileCachePath(const std::u16string& cacheFolder, int zoom, int x, int y);
// The tile's address on the server: "<server>/xyz/std/<zoom>/<x>/<y>.png" (a trailing "/" of the
// server address is dropped).
std::string MakeTileUrl(const std::string& server, int zoom, int x, int y);

// One tile square of a layout.
struct TileSquare {
    int zoom = 0, x = 0, y = 0;
    int left = 0, top = 0, side = 0;
};
// The tiles that cover the area at the viewport, column by column; tiles outside 0..2^zoom-1 are
// left out. The viewport is used as given (clamp it first).
std::vector<TileSquare> LayoutTiles(const MapViewport& view, const PixelRect& area);

// The centre pixel of the area: ((left + right) / 2, (top + bottom) / 2), integer division.
struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};
PixelPoint AreaCentre(const PixelRect& area);
// The pixel of a position.
PixelPoint PositionToPixel(const MapViewport& view, const PixelRect& area, double lon, double lat);
// The position under a pixel.
LonLat PixelToPosition(const MapViewport& view, const PixelRect& area, double px, double py);

// The scale bar along the bottom row: its length in metres, its end pixel column D (the bar runs
// from x = 10 to D + 10) and its three labels ("0", the middle and the end with its unit).
struct ScaleBar {
    bool valid = false;
    double lengthM = 0.0;
    int endPixel = 0;
    std::u16string labelZero, labelMiddle, labelEnd;
};
ScaleBar ComputeScaleBar(const MapViewport& view, const PixelRect& area);

// Wheel zoom about the cursor (px, py): a positive delta multiplies the scale by 1.1, a negative
// one by 0.9; above 1.5 the zoom goes up (scale halved) unless it is 18, below 0.75 down (scale
// doubled) unless it is 0; the centre moves so that the point under the cursor stays there.
MapViewport ApplyWheel(const MapViewport& view, const PixelRect& area, int delta, double px, double py);
// The centre after a drag step: the grabbed position goes under the cursor (px, py).
MapViewport DragTo(const MapViewport& view, const PixelRect& area, const LonLat& anchor, double px, double py);

}  // namespace torva
