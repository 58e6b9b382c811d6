/*
 * Reads the zone polygons from comma-separated text and finds the one under a point.
 * ParseZoneOutlines splits each line, flips y to picture coordinates and computes each polygon's
 * box once its vertices are complete. HitTestZone then asks the polygons in turn: Contains rejects
 * points outside the box cheaply and otherwise counts how many edges a long slanting ray crosses.
 * The helpers work with small tolerances, since the intersection points are rounded.
 */
#include "geodata/ZoneOutlines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr double kTolerance = 1e-5;
constexpr double kFlat = 1e-8;

double Distance(const CDPoint& a, const CDPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool Near(const CDPoint& a, const CDPoint& b) { return Distance(a, b) < kTolerance; }

// The point lies strictly between the segment's ends along its longer extent, or near an end.
bool OnSegment(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    // The tolerance accepts an intersection that rounding has put just past an end.
    if (Near(p, a) || Near(p, b))
        return true;
    // The point is known to be on the line, so one coordinate decides: for an edge from (0, 0) to
    // (10, 2), x = 4 is on it and x = 12 is not. Taking the longer extent lets a vertical edge be
    // judged by y.
    if (std::fabs(a.x - b.x) > std::fabs(a.y - b.y))
        return (p.x > a.x && p.x < b.x) || (p.x < a.x && p.x > b.x);
    return (p.y > a.y && p.y < b.y) || (p.y < a.y && p.y > b.y);
}

// Where the lines of edge a-b and ray p-e meet; false when they are parallel.
bool LineIntersection(const CDPoint& a, const CDPoint& b, const CDPoint& p, const CDPoint& e, CDPoint& at)
{
    const bool rayVertical = std::fabs(p.x - e.x) < kFlat;
    if (std::fabs(a.x - b.x) >= kFlat) {
        const double g = (b.y - a.y) / (b.x - a.x);
        const double d = a.y - a.x * g;
        if (rayVertical) {
            at = {p.x, p.x * g + d, 0};
            return true;
        }
        const double l = (e.y - p.y) / (e.x - p.x);
        // Equal steepness alone is not parallel: slopes 1 and -1 cross, hence the sign test.
        if (std::fabs(std::fabs(g) - std::fabs(l)) < 1e-6 && g * l > 0)
            return false;
        // Solves x * g + d = x * l + (p.y - p.x * l) for x. For the edge (0, 0)-(10, 10) and a ray
        // from (0, 4) to (4, 0), g = 1, d = 0 and l = -1, so x = 4 / 2 = 2 and y = 2.
        at.x = (p.y - p.x * l - d) / (g - l);
        // A horizontal line gives its own y directly, free of rounding.
        if (std::fabs(a.y - b.y) < kFlat)
            at.y = a.y;
        else if (std::fabs(p.y - e.y) < kFlat)
            at.y = p.y;
        else
            at.y = at.x * g + d;
        return true;
    }
    // The edge is vertical, so its x is put into the ray's line. The ray must not be vertical too,
    // or this divides by zero; RayCrossesEdge rules that out first.
    const double l = (e.y - p.y) / (e.x - p.x);
    at = {a.x, p.y - p.x * l + a.x * l, 0};
    return true;
}

// True when the ray p-e crosses the edge a-b (the tolerances of the hit test).
bool RayCrossesEdge(const CDPoint& a, const CDPoint& b, const CDPoint& p, const CDPoint& e)
{
    if ((Near(p, a) && Near(e, b)) || (Near(e, a) && Near(p, b)))
        return false;
    if (std::fabs(a.x - b.x) < kFlat && std::fabs(p.x - e.x) < kFlat)
        return false;
    if (std::fabs(a.y - b.y) < kFlat && std::fabs(p.y - e.y) < kFlat)
        return false;
    if (Near(p, a) || Near(e, a) || Near(p, b) || Near(e, b))
        return true;
    CDPoint at;
    if (!LineIntersection(a, b, p, e, at))
        return false;
    // The lines extend without end, so the meeting point must lie on both segments.
    return OnSegment(at, a, b) && OnSegment(at, p, e);
}

// The fields of a line split on ",", blanks trimmed, empty fields dropped.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(',', start);
        if (end == std::string::npos)
            end = line.size();
        // The carriage return is trimmed as well, because the file is read in binary mode and may
        // keep it. "10, ,20" gives the two fields "10" and "20".
        std::size_t a = start, b = end;
        while (a < b && (line[a] == ' ' || line[a] == '\t' || line[a] == '\r'))
            ++a;
        while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t' || line[b - 1] == '\r'))
            --b;
        if (b > a)
            fields.push_back(line.substr(a, b - a));
        start = end + 1;
    }
    return fields;
}

// The leading decimal number of the field; 0 when it has none.
double NumberOf(const std::string& field)
{
    const char* first = field.data();
    const char* last = first + field.size();
    // from_chars does not accept a leading plus sign, so it is skipped. Text after the number is
    // ignored: "12.5x" gives 12.5.
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto r = std::from_chars(first, last, value);
    return r.ec == std::errc() ? value : 0.0;
}

}  // namespace

void CDPoly::UpdateBoundingBox()
{
    // The reversed extremes make the first vertex replace all four values.
    m_min = {kUnsetMin, kUnsetMin, 0};
    m_max = {kUnsetMax, kUnsetMax, 0};
    for (const CDPoint& p : m_points) {
        m_min.x = std::min(m_min.x, p.x);
        m_min.y = std::min(m_min.y, p.y);
        m_max.x = std::max(m_max.x, p.x);
        m_max.y = std::max(m_max.y, p.y);
    }
}

void CDPoly::Reset()
{
    m_points.clear();
    m_min = {kUnsetMin, kUnsetMin, 0};
    m_max = {kUnsetMax, kUnsetMax, 0};
}

bool CDPoly::Contains(const CDPoint& point)
{
    if (m_points.size() <= 2)
        return false;
    // Add leaves the box alone, so it is computed here on first use. After adding to a polygon
    // whose box is already set, UpdateBoundingBox must be called, or the new part is rejected by
    // the old box.
    if (m_min.x == kUnsetMin)
        UpdateBoundingBox();
    if (point.x < m_min.x || point.x > m_max.x || point.y < m_min.y || point.y > m_max.y)
        return false;
    // The end lies far outside the 500-pixel picture, and the slope of about 0.89 keeps the ray
    // from being parallel to horizontal or vertical edges.
    const CDPoint far{point.x + 99999999.9, point.y + 88888888.8, 0};
    int crossings = 0;
    for (std::size_t j = 0; j < m_points.size(); ++j) {
        const CDPoint& a = m_points[j];
        const CDPoint& b = m_points[(j + 1) % m_points.size()];
        if (RayCrossesEdge(a, b, point, far))
            ++crossings;
    }
    return crossings % 2 == 1;
}

namespace torva {

std::vector<CDPoly> ParseZoneOutlines(std::string_view text)
{
    std::vector<CDPoly> outlines;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Fields(line);
        if (!fields.empty() && fields[0] == "KEI") {
            if (!outlines.empty())
                outlines.back().UpdateBoundingBox();
            outlines.emplace_back();
        } else if (fields.size() >= 2 && !outlines.empty()) {
            // The table's point 120, 80 becomes (120, 420).
            outlines.back().Add({NumberOf(fields[0]), kZoneMapHeight - NumberOf(fields[1]), 0});
        }
    }
    if (!outlines.empty())
        outlines.back().UpdateBoundingBox();
    return outlines;
}

std::vector<CDPoly> ReadZoneOutlines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseZoneOutlines(text.str());
}

// The outlines are not const because Contains may fill in a missing box. Where outlines overlap,
// the earlier one wins.
int HitTestZone(std::vector<CDPoly>& outlines, const CDPoint& point)
{
    for (std::size_t i = 0; i < outlines.size(); ++i)
        if (outlines[i].Contains(point))
            return static_cast<int>(i);
    return -1;
}

}  // namespace torva
