#pragma once
// The nineteen zones of the plane rectangular coordinate system: their names, projection origins,
// the origin texts and area texts the zone dialog shows, and the zone texts "I (1)" .. "XIX (19)"
// that the document keeps.
#include <array>
#include <string>

namespace torva {

struct PlaneZoneInfo {
    int number;                 // 1 .. 19
    const char16_t* roman;      // "I" .. "XIX"
    int epsg;                   // 2443 .. 2461
    double lat0;                // origin latitude, degrees
    double lon0;                // origin longitude, degrees
    const char16_t* lonText;    // "129度30分0秒"
    const char16_t* latText;    // "33度0分0秒"
    const char16_t* areaText;   // the zone's area of application
};

inline constexpr int kPlaneZoneCount = 19;

// The zone with the number 1..19; any other number gives zone 1.
const PlaneZoneInfo& PlaneZone(int zone);
// The table, zone 1 first.
const std::array<PlaneZoneInfo, kPlaneZoneCount>& PlaneZones();

// The zone text of the 0-based index 0..18: "I (1)" .. "XIX (19)"; empty for any other index
// (ZoneNumberFromName, PlaneZoneName.h, is the way back).
std::u16string PlaneZoneText(int index);

}  // namespace torva
