// The zone outline table and the point-in-polygon rules of the zone map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "geodata/ZoneOutlines.h"

namespace {

// The corners go round in order and the last is not joined to the first by hand; the polygon
// closes itself. The bounding box stays unset, as Add doesn't compute it.
CDPoly Square(double left, double top, double side)
{
    CDPoly p;
    p.Add({left, top, 0});
    p.Add({left + side, top, 0});
    p.Add({left + side, top + side, 0});
    p.Add({left, top + side, 0});
    return p;
}

}  // namespace

TEST(ZoneOutlines, ReaderTable)
{
    const struct {
        const char* text;
        // One count per outline expected. A KEI line opens an outline even if no vertices follow,
        // so three such lines with one, no and two vertices between them give 1, 0, 2.
        std::vector<std::size_t> vertexCounts;
    } cases[] = {
        {"KEI\n10,20\n30,20\n30,40\n", {3}},
        {"1,2\n3,4\nKEI\n10,20\n", {1}},                  // lines before the first KEI add nothing
        {"KEI\n10\n,,10,,20,,\n5,\n", {1}},                // empty fields dropped; one field adds nothing
        {"KEI\r\n1,2\r\nKEI\r\nKEI\r\n3,4\r\n5,6\r\n", {1, 0, 2}},
        {"", {}},
        {"KEI,x\n 7 , 8 \n", {1}},
    };
    for (const auto& c : cases) {
        const std::vector<CDPoly> outlines = torva::ParseZoneOutlines(c.text);
        // The loop below indexes both lists, so their sizes must agree before it starts.
        ASSERT_EQ(outlines.size(), c.vertexCounts.size()) << c.text;
        for (std::size_t i = 0; i < outlines.size(); ++i)
            EXPECT_EQ(outlines[i].Points().size(), c.vertexCounts[i]) << c.text;
    }
}

TEST(ZoneOutlines, YIsCountedDownFromTheTop)
{
    const std::vector<CDPoly> outlines = torva::ParseZoneOutlines("KEI\n10.5,20\n30,480.25\n");
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_DOUBLE_EQ(outlines[0].Points()[0].x, 10.5);
    // y is stored as 500 minus the value in the file: 20 becomes 480 and 480.25 becomes 19.75.
    EXPECT_DOUBLE_EQ(outlines[0].Points()[0].y, 480.0);
    EXPECT_DOUBLE_EQ(outlines[0].Points()[1].y, 19.75);
    EXPECT_EQ(outlines[0].Points()[0].tag, 0);
    // The reader has already filled in the box. Because y is flipped, the smallest y comes from
    // the largest value in the file.
    EXPECT_DOUBLE_EQ(outlines[0].Min().y, 19.75);
    EXPECT_DOUBLE_EQ(outlines[0].Max().x, 30.0);
}

TEST(ZoneOutlines, MissingFileGivesNoOutlines)
{
    EXPECT_TRUE(torva::ReadZoneOutlines("/nonexistent/keiarea.csv").empty());
}

TEST(ZoneOutlines, ShippedTableHasNineteenClosedZones)
{
    const std::vector<CDPoly> outlines =
        torva::ReadZoneOutlines(std::filesystem::path(TORVA_SOURCE_DIR) / "data/SystemData/keiarea.csv");
    ASSERT_EQ(outlines.size(), 19u);
    for (std::vector<CDPoly>::size_type i = 0; i < outlines.size(); ++i) {
        CDPoly p = outlines[i];
        ASSERT_GE(p.Points().size(), 3u) << i;
        // The mean of the vertices lies inside every (roughly convex) zone of the table.
        double x = 0, y = 0;
        for (const CDPoint& v : p.Points()) {
            x += v.x;
            y += v.y;
        }
        x /= p.Points().size();
        y /= p.Points().size();
        // Hit testing can fill in the boxes of the outlines, so it works on a copy of the constant
        // table.
        std::vector<CDPoly> all = outlines;
        // Any earlier outline that also held this point would win, so the test also shows that no
        // earlier zone covers the middle of a later one.
        EXPECT_EQ(torva::HitTestZone(all, {x, y, 0}), static_cast<int>(i)) << "zone " << i + 1;
    }
}

TEST(ZoneOutlines, ContainsTable)
{
    const struct {
        double x, y;
        bool inside;
    } cases[] = {
        {15, 15, true},   {10.5, 19.5, true}, {5, 15, false},  {25, 15, false}, {15, 25, false},
        {15, 5, false},   {19.999, 10.001, true}, {-1e9, 15, false},
    };
    for (const auto& c : cases) {
        // A new square for each point means that each check starts with an unset box.
        CDPoly sq = Square(10, 10, 10);
        EXPECT_EQ(sq.Contains({c.x, c.y, 0}), c.inside) << c.x << "," << c.y;
    }
}

TEST(ZoneOutlines, ConcavePolygon)
{
    // A "U": the notch between the arms is outside.
    CDPoly u;
    for (CDPoint p : {CDPoint{0, 0}, CDPoint{30, 0}, CDPoint{30, 30}, CDPoint{20, 30}, CDPoint{20, 10},
                      CDPoint{10, 10}, CDPoint{10, 30}, CDPoint{0, 30}})
        u.Add(p);
    EXPECT_TRUE(u.Contains({5, 20, 0}));
    EXPECT_TRUE(u.Contains({25, 20, 0}));
    EXPECT_TRUE(u.Contains({15, 5, 0}));
    // The point lies within the bounding box of 0 to 30, so the box can't reject it; counting the
    // edges crossed has to.
    EXPECT_FALSE(u.Contains({15, 20, 0}));
}

TEST(ZoneOutlines, TwoVerticesContainNothing)
{
    std::vector<CDPoly> outlines = torva::ParseZoneOutlines("KEI\n0,0\n100,100\n");
    ASSERT_EQ(outlines.size(), 1u);
    // After flipping, the vertices are 0, 500 and 100, 400, so this point is the exact middle of
    // the line between them and inside its box. It is still outside, because two vertices enclose
    // no area.
    EXPECT_FALSE(outlines[0].Contains({50, 450, 0}));
    EXPECT_EQ(torva::HitTestZone(outlines, {50, 450, 0}), -1);
    CDPoly empty;
    EXPECT_FALSE(empty.Contains({0, 0, 0}));
}

TEST(ZoneOutlines, UnsetBoxIsComputedOnFirstUse)
{
    CDPoly sq = Square(0, 0, 10);
    // Adding points leaves the box at its unset marks; the call to Contains below computes it,
    // which the check of Max confirms.
    EXPECT_EQ(sq.Min().x, CDPoly::kUnsetMin);
    EXPECT_TRUE(sq.Contains({5, 5, 0}));
    EXPECT_DOUBLE_EQ(sq.Max().y, 10.0);
    // Reset has to clear the box along with the points, or the old box would be applied to the
    // next polygon.
    sq.Reset();
    EXPECT_TRUE(sq.Points().empty());
    EXPECT_EQ(sq.Max().x, CDPoly::kUnsetMax);
}

TEST(ZoneOutlines, FirstOutlineInFileOrderWins)
{
    // The first two squares overlap from 10 to 20 in both directions, so 15, 15 is in both and the
    // lower index is returned. 60, 60 lies in the gap before the third and gives -1.
    std::vector<CDPoly> outlines = {Square(0, 0, 20), Square(10, 10, 20), Square(100, 100, 5)};
    EXPECT_EQ(torva::HitTestZone(outlines, {15, 15, 0}), 0);  // inside both
    EXPECT_EQ(torva::HitTestZone(outlines, {25, 25, 0}), 1);
    EXPECT_EQ(torva::HitTestZone(outlines, {102, 102, 0}), 2);
    EXPECT_EQ(torva::HitTestZone(outlines, {60, 60, 0}), -1);
}

TEST(ZoneOutlines, PointOnAVertexCountsBothEdges)
{
    // On a vertex both adjacent edges count: from the top-left corner the ray also leaves through
    // the right edge (three crossings, inside); from the bottom-right corner it crosses nothing more.
    CDPoly sq = Square(10, 10, 10);
    EXPECT_TRUE(sq.Contains({10, 10, 0}));
    EXPECT_FALSE(sq.Contains({20, 20, 0}));
}
