#pragma once
// The zone outlines of the zone map: polygons in pixels of the 500 x 500 map picture (y counted
// downwards), read from the table "SystemData/keiarea.csv", and the point-in-polygon test that
// turns a click on the map into a zone.
#include <filesystem>
#include <string_view>
#include <vector>

// A point in picture pixels with a tag (0 for outline vertices).
struct CDPoint {
    double x = 0.0;
    double y = 0.0;
    int tag = 0;
};

// A polygon with its bounding box; the box stands at +9e32 / -9e32 while the polygon is empty.
class CDPoly {
public:
    static constexpr double kUnsetMin = 9e32;
    static constexpr double kUnsetMax = -9e32;

    void Add(const CDPoint& point) { m_points.push_back(point); }
    const std::vector<CDPoint>& Points() const { return m_points; }
    const CDPoint& Min() const { return m_min; }
    const CDPoint& Max() const { return m_max; }

    // True when the point lies inside: a ray from the point crosses the outline an odd number of
    // times. A polygon of two vertices or fewer contains nothing.
    bool Contains(const CDPoint& point);
    // Recomputes the bounding box from every vertex.
    void UpdateBoundingBox();
    // Empties the polygon and unsets its box.
    void Reset();
    // Drops the vertices (the box keeps its values until the next update).
    void FreePoints() { m_points.clear(); }

private:
    std::vector<CDPoint> m_points;
    CDPoint m_min{kUnsetMin, kUnsetMin, 0};
    CDPoint m_max{kUnsetMax, kUnsetMax, 0};
};

namespace torva {

// The height of the zone map picture; the table counts y upwards from its bottom edge.
inline constexpr double kZoneMapHeight = 500.0;

// Reads the outlines from the text of the table: a line whose first field is "KEI" starts the next
// zone's outline (zone I first), any other line of two or more fields adds the vertex
// (first field, 500 - second field); empty fields are dropped first; lines before the first "KEI"
// add nothing.
std::vector<CDPoly> ParseZoneOutlines(std::string_view text);
// The same from the file; an unreadable file gives no outlines.
std::vector<CDPoly> ReadZoneOutlines(const std::filesystem::path& file);
// The 0-based index of the first outline (in file order) that contains the point; -1 for none.
int HitTestZone(std::vector<CDPoly>& outlines, const CDPoint& point);

}  // namespace torva
