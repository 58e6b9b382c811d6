// Stand-in for the plane rectangular conversion until the coordinates module lands; dropped then.
#include "geodata/PlaneRectStub.h"

#include <proj.h>

#include <cmath>
#include <limits>
#include <string>

#include "document/NumberText.h"

namespace {

struct Origin {
    double lat0, lon0;
};
// Latitude and longitude of each origin in degrees, in zone order, so zone 3 is entry 2: 36 and
// 132.1666..., written as "132.166667" in the definition.
constexpr Origin kOrigins[19] = {
    {33, 129.5}, {33, 131}, {36, 132.16666666666666}, {33, 133.5}, {36, 134.33333333333334},
    {36, 136}, {36, 137.16666666666666}, {36, 138.5}, {36, 139.83333333333334}, {40, 140.83333333333334},
    {44, 140.25}, {44, 142.25}, {44, 144.25}, {26, 142}, {26, 127.5}, {26, 124}, {26, 131}, {20, 136}, {26, 154},
};

}  // namespace

bool LatLonToPlaneRect(double latDeg, double lonDeg, int zone, double& x, double& y)
{
    // Both outputs stay NaN unless the projection succeeds.
    x = y = std::numeric_limits<double>::quiet_NaN();
    if (zone < 1 || zone > 19)
        zone = 1;
    const Origin o = kOrigins[zone - 1];
    const std::string def = "+proj=tmerc +lat_0=" + torva::FormatFixedBytes(o.lat0, 6) +
                            " +lon_0=" + torva::FormatFixedBytes(o.lon0, 6) +
                            " +k=0.9999 +x_0=0 +y_0=0 +ellps=GRS80 +units=m +no_defs";
    // A context made and destroyed within the call leaves no state shared between threads, at the
    // cost of parsing the definition each time.
    PJ_CONTEXT* ctx = proj_context_create();
    // With logging off, a refused definition shows only in the false result.
    proj_log_level(ctx, PJ_LOG_NONE);
    PJ* p = proj_create(ctx, def.c_str());
    bool ok = false;
    if (p) {
        const PJ_COORD out = proj_trans(p, PJ_FWD, proj_coord(proj_torad(lonDeg), proj_torad(latDeg), 0, 0));
        if (std::isfinite(out.xy.x) && std::isfinite(out.xy.y) && out.xy.x != HUGE_VAL) {
            // PROJ's first coordinate is the easting, which goes to y.
            y = out.xy.x;
            x = out.xy.y;
            ok = true;
        }
        proj_destroy(p);
    }
    proj_context_destroy(ctx);
    return ok;
}
