// The arithmetic of the map view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <unistd.h>

#include "document/ProgramInfo.h"
#include "document/TextConversion.h"
#include "geodata/MapTileMath.h"

using namespace torva;

TEST(MapTileMath, PositionsPathsAndAddresses)
{
    const struct {
        int zoom;
        double lon, lat;
        // tx and ty are fractional tile positions: the whole part names the tile, the fraction the
        // place inside it. Zoom 6 has 64 columns, so longitude 137 gives (137 + 180) / 360 * 64 =
        // 56.3556, which lies in column 56.
        double tx, ty;
        const char16_t* path;
        const char* url;
    } cases[] = {
        {6, 137.0, 36.0, 56.3556, 25.1319, u"/c/_cache/6/56/25.png",
         "http://t.test/xyz/std/6/56/25.png"},
        {0, 0.0, 0.0, 0.5, 0.5, u"/c/_cache/0/0/0.png", "http://t.test/xyz/std/0/0/0.png"},
        {16, 139.7671, 35.6812, 58211.824, 25806.644, u"/c/_cache/16/58211/25806.png",
         "http://t.test/xyz/std/16/58211/25806.png"},
        {18, -180.0, 85.0511287798, 0.0, 0.0, u"/c/_cache/18/0/0.png",
         "http://t.test/xyz/std/18/0/0.png"},
    };
    for (const auto& c : cases) {
        const TilePoint t = LonLatToTile(c.zoom, c.lon, c.lat);
        EXPECT_NEAR(t.x, c.tx, 1e-1) << c.url;
        EXPECT_NEAR(t.y, c.ty, 1e-1) << c.url;
        // The cast drops the fraction and rounds toward zero, so a rounding error on either side
        // of 0 in the last row still names tile 0.
        const int x = static_cast<int>(t.x), y = static_cast<int>(t.y);
        EXPECT_EQ(MakeTileCachePath(u"/c/_cache", c.zoom, x, y), c.path);
        // The server address ends in a slash while the cache folder above does not; both expected
        // strings hold a single separator at the join.
        EXPECT_EQ(MakeTileUrl("http://t.test/", c.zoom, x, y), c.url);
        // The unrounded position goes back in, so the round trip can be held to far tighter limits
        // than the table's rounded tile positions.
        const LonLat back = TileToLonLat(c.zoom, t.x, t.y);
        EXPECT_NEAR(back.lon, c.lon, 1e-9);
        EXPECT_NEAR(back.lat, c.lat, 1e-7);
    }
    // A tenth of a tile is a coarse tolerance, about 25 pixels, so one position is checked again
    // to 1e-4.
    const TilePoint t = LonLatToTile(6, 137.0, 36.0);
    EXPECT_NEAR(t.x, 56.3556, 1e-4);
    EXPECT_NEAR(t.y, 25.1319, 1e-4);
}

// The test program's folder in the build tree is writable, so the cache lies beside the executable,
// not in the user's cache folder.
TEST(MapTileMath, CacheFolderIsBesideTheProgram)
{
    const std::u16string program = GetModuleFolder();
    ASSERT_FALSE(program.empty());
    // Creating an entry in a folder takes both write and search permission on it; the expected
    // cache place below rests on this condition.
    ASSERT_EQ(::access(torva::ToFsPath(program).c_str(), W_OK | X_OK), 0);
    // The suffix is joined without adding a separator, so the result has one there only if the
    // module folder already ends in it.
    EXPECT_EQ(GetMapCacheFolder(), program + u"_cache");
}

TEST(MapTileMath, ClampingTable)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const struct {
        // Values read zoom, longitude, latitude, scale. Zoom is limited to 0 to 18 and latitude to
        // the Mercator limit, while longitude wraps into -180 inclusive to 180 exclusive: 190
        // becomes 190 - 360 = -170, and 180 becomes -180. A scale that is zero, negative or not
        // finite turns into 1. A longitude or latitude that is not finite falls back to 137 or 36,
        // so an infinite latitude does not end at the limit.
        MapViewport in, out;
    } cases[] = {
        {{6, 137, 36, 1.0}, {6, 137, 36, 1.0}},
        {{-3, 137, 36, 1.0}, {0, 137, 36, 1.0}},
        {{25, 137, 36, 1.0}, {18, 137, 36, 1.0}},
        {{6, 137, 36, 0.0}, {6, 137, 36, 1.0}},
        {{6, 137, 36, -2.0}, {6, 137, 36, 1.0}},
        {{6, 137, 36, nan}, {6, 137, 36, 1.0}},
        {{6, 137, 36, inf}, {6, 137, 36, 1.0}},
        {{6, 137, 89.9, 1.0}, {6, 137, 85.0511287798, 1.0}},
        {{6, 137, -95, 1.0}, {6, 137, -85.0511287798, 1.0}},
        {{6, 190, 36, 1.0}, {6, -170, 36, 1.0}},
        {{6, -540, 36, 1.0}, {6, -180, 36, 1.0}},
        {{6, 180, 36, 1.0}, {6, -180, 36, 1.0}},
        {{6, nan, inf, 1.0}, {6, 137, 36, 1.0}},
    };
    for (const auto& c : cases) {
        const MapViewport v = ClampViewport(c.in);
        EXPECT_EQ(v.zoom, c.out.zoom);
        // A NaN that slipped through would fail here too, since no comparison with NaN holds.
        EXPECT_NEAR(v.lon, c.out.lon, 1e-9) << c.in.lon;
        EXPECT_NEAR(v.lat, c.out.lat, 1e-9) << c.in.lat;
        EXPECT_EQ(v.scale, c.out.scale);
    }
}

TEST(MapTileMath, LayoutCoversTheAreaWithTilesInRange)
{
    const PixelRect area{0, 0, 600, 400};
    const std::vector<TileSquare> squares = LayoutTiles({6, 137.0, 36.0, 1.0}, area);
    // Stops the test on an empty list, because the checks inside the next loop would then pass
    // without looking at anything.
    ASSERT_FALSE(squares.empty());
    // The centre tile (56, 25) is placed so that the centre position falls on the centre pixel.
    bool found = false;
    for (const TileSquare& s : squares) {
        EXPECT_EQ(s.side, 256);
        EXPECT_GE(s.left + s.side, area.left);
        EXPECT_LE(s.left, area.right);
        if (s.x == 56 && s.y == 25) {
            found = true;
            // The offset is cut to a whole number before the centre column is added: (56 -
            // 56.3556) * 256 = -91.02 becomes -91, so the tile starts at 300 - 91 = 209. Cutting
            // the whole sum, 208.98, would give 208.
            EXPECT_EQ(s.left, static_cast<int>((56 - 56.35555555555556) * 256) + 300);
        }
    }
    EXPECT_TRUE(found);
    // Every pixel of the area is covered by some square.
    for (int px = 0; px < 600; px += 7)
        for (int py = 0; py < 400; py += 7) {
            // Overlapping squares count as covered; a sample that lies in no square fails.
            bool covered = false;
            for (const TileSquare& s : squares)
                covered |= px >= s.left && px < s.left + s.side && py >= s.top && py < s.top + s.side;
            EXPECT_TRUE(covered) << px << "," << py;
        }
    // At zoom 0 only the one tile exists; a tiny or empty area divides by nothing.
    for (const TileSquare& s : LayoutTiles({0, 137.0, 36.0, 0.75}, area)) {
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 0);
    }
    // Even an empty area may yield squares, since up to four tiles can meet at one point.
    EXPECT_LE(LayoutTiles({3, 0.0, 0.0, 1.0}, {0, 0, 0, 0}).size(), 4u);
    // Taken literally, a scale of 1e-9 makes a tile far smaller than a pixel, so one pixel would
    // span millions of tiles. The numbers must still stay within the 0 to 3 that zoom 2 offers,
    // here close to the map's north-west corner.
    for (const TileSquare& s : LayoutTiles({2, -179.0, 84.0, 1e-9}, {0, 0, 1, 1})) {
        EXPECT_GE(s.x, 0);
        EXPECT_GE(s.y, 0);
        EXPECT_LT(s.x, 4);
        EXPECT_LT(s.y, 4);
    }
}

TEST(MapTileMath, WheelStepsChangeScaleThenZoom)
{
    const PixelRect area{0, 0, 600, 400};
    MapViewport v{6, 137.0, 36.0, 1.0};
    // A wheel step of 120 multiplies the scale by 1.1. The fifth step reaches 1.61051, which is
    // exchanged for one more zoom level at half the scale, 0.805255; tiles double per level, so
    // the map's size on screen carries on smoothly.
    const double expected[5] = {1.1, 1.21, 1.331, 1.4641, 0.805255};
    for (int i = 0; i < 5; ++i) {
        v = ApplyWheel(v, area, 120, 300, 200);
        EXPECT_NEAR(v.scale, expected[i], 1e-9) << i;
    }
    EXPECT_EQ(v.zoom, 7);
    // At 18 the scale keeps growing, at 0 it keeps shrinking; a zero step changes nothing.
    MapViewport top{18, 137.0, 36.0, 1.45};
    top = ApplyWheel(top, area, 120, 300, 200);
    EXPECT_EQ(top.zoom, 18);
    EXPECT_NEAR(top.scale, 1.595, 1e-9);
    MapViewport bottom{0, 137.0, 36.0, 0.76};
    // A step down multiplies by 0.9 instead of dividing by 1.1: 0.76 * 0.9 = 0.684. One step up
    // and one down therefore leave 0.99 of the scale.
    bottom = ApplyWheel(bottom, area, -120, 300, 200);
    EXPECT_EQ(bottom.zoom, 0);
    EXPECT_NEAR(bottom.scale, 0.684, 1e-9);
    // The cursor is far from the centre, where a real step would move the centre; a zero step must
    // return the very same values.
    const MapViewport same = ApplyWheel(v, area, 0, 10, 10);
    EXPECT_EQ(same.scale, v.scale);
    EXPECT_EQ(same.lon, v.lon);
}

TEST(MapTileMath, WheelAndDragKeepThePointUnderTheCursor)
{
    const PixelRect area{0, 0, 600, 400};
    const struct {
        // Three rows hold the cursor away from the centre, so the centre itself has to move to
        // keep the point in place; at 300, 200 the cursor is on the centre.
        int delta;
        double px, py;
    } cases[] = {{120, 100, 50}, {-120, 550, 390}, {120, 300, 200}, {-120, 0, 0}};
    for (const auto& c : cases) {
        MapViewport v{9, 139.5, 35.5, 1.45};
        const LonLat before = PixelToPosition(v, area, c.px, c.py);
        v = ApplyWheel(v, area, c.delta, c.px, c.py);
        const LonLat after = PixelToPosition(v, area, c.px, c.py);
        EXPECT_NEAR(after.lon, before.lon, 1e-9);
        EXPECT_NEAR(after.lat, before.lat, 1e-9);
    }
    MapViewport v{10, 139.5, 35.5, 1.0};
    const LonLat anchor = PixelToPosition(v, area, 200, 100);
    // DragTo gets the map position that was grabbed, not a pixel distance, and has to bring that
    // position under the new pixel. Moving 150 pixels right at zoom 10 shifts the centre 150 /
    // (256 * 1024) * 360 = 0.206 degrees west.
    v = DragTo(v, area, anchor, 350, 260);
    const LonLat now = PixelToPosition(v, area, 350, 260);
    EXPECT_NEAR(now.lon, anchor.lon, 1e-9);
    EXPECT_NEAR(now.lat, anchor.lat, 1e-9);
    EXPECT_LT(v.lon, 139.5);  // the map moved right: the centre lies further west
    EXPECT_GT(v.lat, 35.5);
}

TEST(MapTileMath, ScaleBarLengthsAndLabels)
{
    const ScaleBar bar = ComputeScaleBar({6, 137.0, 36.0, 1.0}, {0, 0, 600, 400});
    ASSERT_TRUE(bar.valid);
    EXPECT_EQ(bar.lengthM, 500000.0);
    EXPECT_EQ(bar.labelZero, u"0");
    EXPECT_EQ(bar.labelMiddle, u"250");
    EXPECT_EQ(bar.labelEnd, u"500km");
    // 500 km end 57.68 px left of the centre column 300: 300 + int(-57.68 + 0.5) = 243.
    EXPECT_EQ(bar.endPixel, 243);

    // Find views whose bars are 5000 m and 1000 m long.
    const struct {
        double length;
        const char16_t* middle;
        // The unit stands on the end label alone, and the middle label is half the length in that
        // same unit. 1000 is still written in metres, so its middle reads 500, while 2000 is
        // written in kilometres with 1 in the middle.
        const char16_t* end;
    } labels[] = {{5000, u"2.5", u"5km"}, {1000, u"500", u"1000m"}, {2000, u"1", u"2km"}, {500, u"250", u"500m"},
                  {20000, u"10", u"20km"}};
    for (const auto& l : labels) {
        bool seen = false;
        // Tries zoom levels and scales until some view gives the wanted length; a length that no
        // view produces fails at the check on seen.
        for (int zoom = 4; zoom <= 18 && !seen; ++zoom)
            for (double scale = 0.75; scale <= 1.5 && !seen; scale += 0.05) {
                const ScaleBar b = ComputeScaleBar({zoom, 137.0, 36.0, scale}, {0, 0, 600, 400});
                if (b.lengthM == l.length) {
                    seen = true;
                    EXPECT_EQ(b.labelMiddle, l.middle) << l.length;
                    EXPECT_EQ(b.labelEnd, l.end) << l.length;
                }
            }
        EXPECT_TRUE(seen) << l.length;
    }
    // An area without width has no bar.
    EXPECT_FALSE(ComputeScaleBar({6, 137.0, 36.0, 1.0}, {0, 0, 0, 400}).valid);
    EXPECT_FALSE(ComputeScaleBar({6, 137.0, 36.0, 1.0}, {0, 0, 1, 1}).valid);
}

// The bar's end column is the centre column plus the rounded offset of the end point, not the
// whole sum rounded: the end lies left of the centre, so the two differ by one pixel.
TEST(MapTileMath, ScaleBarEndColumn)
{
    const struct {
        MapViewport view;
        PixelRect area;
        double length;
        // Second row: 390 + int(-190.14 + 0.5) = 390 - 189 = 201, where int(390 - 190.14 + 0.5)
        // would be 200. The odd width 601 has its centre at column 300: 300 + int(-144.67 + 0.5) =
        // 156.
        int end;
    } cases[] = {
        {{6, 137.0, 36.0, 1.0}, {0, 0, 600, 400}, 500000, 243},   // offset -57.68
        {{12, 140.5, 38.25, 1.2}, {0, 0, 780, 560}, 5000, 201},   // offset -190.14
        {{9, 131.0, 33.0, 0.8}, {0, 0, 601, 401}, 50000, 156},    // offset -144.67, odd width
    };
    for (const auto& c : cases) {
        const ScaleBar bar = ComputeScaleBar(c.view, c.area);
        ASSERT_TRUE(bar.valid) << c.end;
        EXPECT_EQ(bar.lengthM, c.length) << c.end;
        EXPECT_EQ(bar.endPixel, c.end);
    }
}

TEST(MapTileMath, OverlayPointPixels)
{
    const MapViewport v{8, 137.0, 36.0, 1.0};
    const PixelRect area{0, 0, 600, 400};
    EXPECT_EQ(PositionToPixel(v, area, 137.0, 36.0), (PixelPoint{300, 200}));
    const PixelPoint east = PositionToPixel(v, area, 138.0, 36.0);
    // Zoom 8 has 256 columns of 256 pixels for 360 degrees, so one degree is 182.04 pixels and the
    // point lands in column 482.
    EXPECT_EQ(east.x, 300 + static_cast<int>(256.0 * 256 / 360 + 0.5));
    EXPECT_EQ(east.y, 200);
}
