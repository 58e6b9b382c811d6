#pragma once
// Geographic latitude and longitude to plane rectangular coordinates of one of the nineteen zones
// (transverse Mercator on GRS80, scale 0.9999 at the zone's central meridian), through PROJ.
#include <string>

// The PROJ definition of the zone (1..19; any other number gives zone 1): a plain transverse
// Mercator text with the origin written with six decimals, e.g. zone III "+lon_0=132.166667".
std::string MakeZoneProjString(int zone);

// Latitude and longitude in decimal degrees (GRS80 / WGS84, no datum shift) to X (northing) and
// Y (easting) in metres from the zone's origin. A zone of 0 or less, or above 19, converts in zone 1.
// Returns false, with both outputs NaN, when the position is missing (-9e32) or not finite or PROJ
// cannot convert it; callers then treat the conversion as failed. Safe on any thread (each thread
// keeps its own PROJ context).
bool LatLonToPlaneRect(double& x, double& y, int zone, double latitude, double longitude);
