#pragma once
// The value cells of the source-parameter grid of the distance-attenuation page for one segment:
// the origin in degrees, minutes and seconds (torva::SplitDegrees: cut, not rounded), the origin in
// plane rectangular coordinates, the geometry texts as stored, the centre depth and the grid step
// of the distances.
#include <string>
#include <vector>

#include "document/AttenuationSegments.h"

class CKestruneDoc;

namespace torva {

// The grid step of the fault-plane distances, km.
inline constexpr double kDistanceGridStep = 2.0;

struct ParameterCell {
    int column = 0;  // from 1
    int row = 0;     // from 1
    std::u16string text;
    bool operator==(const ParameterCell&) const = default;
};

// Every value cell of the grid, in the order the grid is filled.
std::vector<ParameterCell> ParameterValueCells();

// The origin of the segment as numbers (the leading numbers of its texts; 0.0 without one).
void SegmentOrigin(const CKestruneDoc& doc, SegmentRef ref, double& latitude, double& longitude);

// The value cells of the segment. northing and easting are the plane coordinates of the origin in
// metres; a value that is not finite (a failed conversion) leaves its cell empty, as do the missing
// centre depth and an origin that is not finite.
std::vector<ParameterCell> FaultParameterCells(const CKestruneDoc& doc, SegmentRef ref, double northing,
                                               double easting);

}  // namespace torva
