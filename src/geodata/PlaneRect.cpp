/*
 * Projects a position into a plane zone by turning the zone's table entry into a PROJ definition
 * and running it forwards. Projections are created on first use and kept per thread, because a
 * PROJ context must not be used by two threads at once.
 */
#include "geodata/PlaneRect.h"

#include <proj.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "document/Types.h"
#include "geodata/PlaneZones.h"

namespace {

std::string FixedSix(double value)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, r.ptr);
}

// One PROJ context per thread with the zone projections made on first use. The context never
// looks for support files or goes to the network: the definitions need neither.
class ThreadProjections {
public:
    ThreadProjections() : m_ctx(proj_context_create())
    {
        if (m_ctx)
            proj_context_set_enable_network(m_ctx, 0);
    }
    ~ThreadProjections()
    {
        // The projections belong to the context, so they go first.
        for (PJ*& pj : m_zones)
            if (pj)
                proj_destroy(pj);
        if (m_ctx)
            proj_context_destroy(m_ctx);
    }
    ThreadProjections(const ThreadProjections&) = delete;
    ThreadProjections& operator=(const ThreadProjections&) = delete;

    // The projection of zone 1..19, nullptr when PROJ refuses the definition.
    PJ* Zone(int zone)
    {
        if (!m_ctx)
            return nullptr;
        // The index is not checked here; the caller brings the zone into 1..19 first. A refused
        // definition stays null and is tried again on the next call.
        PJ*& pj = m_zones[static_cast<std::size_t>(zone - 1)];
        if (!pj)
            pj = proj_create(m_ctx, MakeZoneProjString(zone).c_str());
        return pj;
    }

private:
    PJ_CONTEXT* m_ctx;
    std::array<PJ*, torva::kPlaneZoneCount> m_zones{};
};

}  // namespace

std::string MakeZoneProjString(int zone)
{
    const torva::PlaneZoneInfo& z = torva::PlaneZone(zone);
    // "+approx" selects PROJ's shorter transverse Mercator series, which is accurate near the
    // central meridian.
    return "+proj=tmerc +approx +lat_0=" + FixedSix(z.lat0) + " +lon_0=" + FixedSix(z.lon0) +
           " +k=0.9999 +x_0=0 +y_0=0 +ellps=GRS80 +units=m +no_defs";
}

bool LatLonToPlaneRect(double& x, double& y, int zone, double latitude, double longitude)
{
    // Set before the first return, so that every failure leaves NaN in both outputs.
    x = y = std::numeric_limits<double>::quiet_NaN();
    if (latitude == kNoValue || longitude == kNoValue || !std::isfinite(latitude) || !std::isfinite(longitude) ||
        std::fabs(latitude) > 90.0)
        return false;
    if (zone < 1 || zone > torva::kPlaneZoneCount)
        zone = 1;
    thread_local ThreadProjections projections;
    PJ* pj = projections.Zone(zone);
    if (!pj)
        return false;
    const double pi = 2.0 * std::acos(0.0);
    proj_errno_reset(pj);
    // PROJ takes longitude first, in radians: 135 degrees becomes about 2.356.
    PJ_COORD in = proj_coord(longitude / 180.0 * pi, latitude / 180.0 * pi, 0.0, 0.0);
    const PJ_COORD out = proj_trans(pj, PJ_FWD, in);
    if (!std::isfinite(out.enu.e) || !std::isfinite(out.enu.n) || out.enu.e == HUGE_VAL)
        return false;
    // The axes swap here: X is the northing and Y the easting.
    x = out.enu.n;
    y = out.enu.e;
    return true;
}
