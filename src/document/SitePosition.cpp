/*
 * Converts between the document's degree, minute and second fields and decimal degrees, limits the
 * site map's zoom and scale, and marks the document modified with each store.
 */
#include "document/SitePosition.h"

#include <algorithm>
#include <cmath>

#include "document/KestruneDoc.h"

namespace torva {

double DmsToDegrees(double degrees, double minutes, double seconds)
{
    // All three parts must carry the same sign, as SplitDegrees gives them: -35.5 splits into -35,
    // -30, 0 and sums back to -35.5.
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

double SiteLatitude(const ProjectState& s) { return DmsToDegrees(s.m_dLatDeg, s.m_dLatMin, s.m_dLatSec); }
double SiteLongitude(const ProjectState& s) { return DmsToDegrees(s.m_dLonDeg, s.m_dLonMin, s.m_dLonSec); }

// Toward zero, but a value a rounding error short of the next whole number counts as that number
// (36.99999999999 seconds is 37.000, not 36.999).
// The tolerances grow with the factor each step multiplies the rounding error of the degrees by.
static double TruncateNoise(double value, double tolerance)
{
    return std::trunc(value + std::copysign(tolerance, value));
}

Dms SplitDegrees(double decimal)
{
    Dms d;
    if (!std::isfinite(decimal))
        return d;
    d.degrees = TruncateNoise(decimal, 1e-9);
    const double minutes = (decimal - d.degrees) * 60.0;
    // For 139.7 the remainder comes to about 41.9999999999993, which the tolerance lifts to 42
    // minutes; plain truncation would give 41 minutes 59.999 seconds.
    d.minutes = TruncateNoise(minutes, 1e-7);
    d.seconds = TruncateNoise((minutes - d.minutes) * 60.0 * 1000.0, 1e-4) / 1000.0;
    // With 139.7 the 42 minutes slightly exceed the remainder, so the seconds truncate to -0.0,
    // which compares equal to 0.0 and is replaced here.
    if (d.seconds == 0.0)
        d.seconds = 0.0;  // no negative zero
    return d;
}

SixPosition SplitPosition(double latitude, double longitude)
{
    const Dms lat = SplitDegrees(latitude), lon = SplitDegrees(longitude);
    return {lat.degrees, lat.minutes, lat.seconds, lon.degrees, lon.minutes, lon.seconds};
}

SixPosition SitePosition(const ProjectState& s)
{
    return {s.m_dLatDeg, s.m_dLatMin, s.m_dLatSec, s.m_dLonDeg, s.m_dLonMin, s.m_dLonSec};
}

void StoreSitePosition(CKestruneDoc& doc, const SixPosition& p)
{
    doc.m_dLatDeg = p[0];
    doc.m_dLatMin = p[1];
    doc.m_dLatSec = p[2];
    doc.m_dLonDeg = p[3];
    doc.m_dLonMin = p[4];
    doc.m_dLonSec = p[5];
    doc.SetModifiedFlag(true);
}

bool StoreSiteMapWheelStep(CKestruneDoc& doc, int zoom, double scale)
{
    // A refused zoom, such as 17, returns before any write, so the stored scale stays too and the
    // document is not marked.
    if (!IsSiteMapZoomAllowed(zoom))
        return false;
    doc.m_nMapZoom = zoom;
    doc.m_dMapScale = scale;
    doc.SetModifiedFlag(true);
    return true;
}

int SiteMapZoom(int storedZoom) { return std::clamp(storedZoom, kSiteMapMinZoom, kSiteMapMaxZoom); }

double SiteMapScale(double storedScale)
{
    // std::clamp would let a NaN through and turn an infinity into one of the limits, so both are
    // caught first.
    if (!std::isfinite(storedScale))
        return 1.0;
    return std::clamp(storedScale, kSiteMapMinScale, kSiteMapMaxScale);
}

}  // namespace torva
