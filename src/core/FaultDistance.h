#pragma once
// Distances from the dam site to a fault segment's plane.
//
// A segment is a rectangle in the crust: origin (X0, Y0) of its top edge, top depth, length L along
// strike, width W down dip, strike (clockwise from north) and dip, in degrees. Plane coordinates are
// km in the site's plane rectangular zone, x the easting and y the northing. Distances are taken over
// a 2 km grid of points on the plane.
//
// A distance that has no grid point to stand on (a width or length below the grid, negative, or not
// a number) is stored as kNoValue; the attenuation spectra of such a segment stay empty.
#include <string>
#include <vector>

class CKestruneDoc;

// Each text read as by the C library's wide-text atof: "-" and other non-numbers give 0.0.
std::vector<double> TextsToDoubles(const std::vector<std::u16string>& texts);

// The five geometry lists of fault faultIndex, converted with TextsToDoubles.
void GetSegmentGeometry(const CKestruneDoc& doc, int faultIndex, std::vector<double>& tops,
                        std::vector<double>& lengths, std::vector<double>& widths,
                        std::vector<double>& dips, std::vector<double>& strikes);

// Hc = sin(dip) * (W / 2) + top, one value per top depth (kNoValue where width or dip is missing).
std::vector<double> CalcCenterDepths(const std::vector<double>& tops, const std::vector<double>& widths,
                                     const std::vector<double>& dips);

// The most grid points a fault plane is divided into (a 2 km grid over 2000 km x 200 km is a
// hundred thousand); a larger or not finite size gives no grid.
inline constexpr double kMaxFaultGridPoints = 1e7;

// Distances from the site (PX, PY, depth 0) to the grid points w = start, start + 2, ... <= W down
// dip and s = start, start + 2, ... <= L along strike, listed row by row (all s for each w).
// Empty when there are none or more than kMaxFaultGridPoints.
std::vector<double> CalcFaultGridDistances(double strike, double dip, double start, double W, double L,
                                           double top, double X0, double Y0, double PX, double PY);

// R per segment: the smallest distance of the grid from 0 (origin and top edge included).
// One value per element of lengths.
std::vector<double> CalcShortestDistances(const std::vector<double>& strikes, const std::vector<double>& dips,
                                          const std::vector<double>& widths, const std::vector<double>& lengths,
                                          const std::vector<double>& tops, const std::vector<double>& X0,
                                          const std::vector<double>& Y0, double PX, double PY);

// Xeq per segment over the grid from 1: sqrt(1 / mean(1 / X_k^2)). One value per element of lengths.
std::vector<double> CalcEquivalentHypocentralDistances(
    const std::vector<double>& strikes, const std::vector<double>& dips, const std::vector<double>& widths,
    const std::vector<double>& lengths, const std::vector<double>& tops, const std::vector<double>& X0,
    const std::vector<double>& Y0, double PX, double PY);
