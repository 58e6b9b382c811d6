#pragma once
// The site's position as the site page keeps it: degrees, minutes and seconds of latitude and
// longitude in the document, the decimal position the map is centred on, the split of a decimal
// position back into degrees, minutes and seconds, and the zoom and scale the site map may use.
#include <array>

class CKestruneDoc;

namespace torva {

struct ProjectState;

// Latitude degrees, minutes, seconds, then longitude degrees, minutes, seconds.
using SixPosition = std::array<double, 6>;

// What a position cell takes: latitude degrees 0 to 90, longitude degrees 0 to 180, minutes 0 to 59,
// seconds 0 to below 60 (the grid shows seconds with four decimals, so 59.9999 is the largest).
// A stored project may hold other values; they are shown as they are.
inline constexpr double kMaxLatitudeDegrees = 90.0;
inline constexpr double kMaxLongitudeDegrees = 180.0;
inline constexpr double kMaxPositionMinutes = 59.0;
inline constexpr double kMaxPositionSeconds = 59.9999;
inline constexpr int kPositionSecondsDecimals = 4;

// degrees + minutes / 60 + seconds / 3600.
double DmsToDegrees(double degrees, double minutes, double seconds);
double SiteLatitude(const ProjectState& state);
double SiteLongitude(const ProjectState& state);

struct Dms {
    double degrees = 0.0, minutes = 0.0, seconds = 0.0;
};
// degrees = the integer part, minutes = the integer part of the remaining fraction x 60, seconds =
// the rest x 60 truncated to 3 decimals (all toward zero).
Dms SplitDegrees(double decimal);
// The six values of a decimal position.
SixPosition SplitPosition(double latitude, double longitude);

SixPosition SitePosition(const ProjectState& state);
// Stores the six values into the document's position; marks the document modified.
void StoreSitePosition(CKestruneDoc& doc, const SixPosition& position);

// The site map's limits: zoom 4 to 16, scale 0.75 to 1.5.
inline constexpr int kSiteMapMinZoom = 4;
inline constexpr int kSiteMapMaxZoom = 16;
inline constexpr double kSiteMapMinScale = 0.75;
inline constexpr double kSiteMapMaxScale = 1.5;
// The stored zoom and scale (from a project file, unchecked) as the site map may use them: zoom
// within 4..16; a scale that is not finite becomes 1.0, any other is kept within 0.75..1.5.
int SiteMapZoom(int storedZoom);
double SiteMapScale(double storedScale);
// A wheel step is taken only when its zoom stays within 4..16.
inline bool IsSiteMapZoomAllowed(int zoom) { return zoom >= kSiteMapMinZoom && zoom <= kSiteMapMaxZoom; }
// Stores the zoom and scale of a wheel step into the document (marked modified) when the zoom is
// allowed; otherwise the document keeps its own. True when stored.
bool StoreSiteMapWheelStep(CKestruneDoc& doc, int zoom, double scale);

}  // namespace torva
