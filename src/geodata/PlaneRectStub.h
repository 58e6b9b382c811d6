#pragma once
// Stand-in for the plane rectangular conversion until the coordinates module lands; dropped then.
bool LatLonToPlaneRect(double latDeg, double lonDeg, int zone, double& x, double& y);
