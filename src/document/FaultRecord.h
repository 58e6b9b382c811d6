#pragma once
// One active fault with its segments: the texts the fault service delivers, the geometry of every
// segment and everything the later work steps attach to each segment (centre depth, the two
// source distances, the two attenuation spectra, display/use/selection choices, colours, areas).
//
// Almost every list after the texts is per segment: element j belongs to segment j (0-based).
// The member order below is the order of the record in the project file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/Types.h"

class CFaultRecord {
public:
    CFaultRecord();
    ~CFaultRecord() = default;
    CFaultRecord(const CFaultRecord&) = default;
    CFaultRecord& operator=(const CFaultRecord&) = default;
    CFaultRecord(CFaultRecord&&) noexcept = default;
    CFaultRecord& operator=(CFaultRecord&&) noexcept = default;

    bool operator==(const CFaultRecord&) const = default;

    // Every text empty, no segments, every list empty.
    void Clear();
    // Removes segment j from every per-segment list except the four spectrum lists, which the
    // caller sizes afterwards; also leaves the two spare lists and the reserved flags alone.
    // An index outside 0 .. m_nSegmentCount-1 changes nothing. Returns whether it removed.
    bool RemoveSegment(int j);

    std::u16string GetName() const { return m_strName; }
    std::u16string GetMagnitudeText() const { return m_strMagnitude; }
    std::u16string GetIntensityText() const { return m_strIntensity; }
    std::u16string GetExceedance5MinusText() const { return m_strExceedance5Minus; }
    std::u16string GetExceedance5PlusText() const { return m_strExceedance5Plus; }
    std::u16string GetExceedance6MinusText() const { return m_strExceedance6Minus; }
    std::u16string GetExceedance6PlusText() const { return m_strExceedance6Plus; }
    std::u16string GetRecurrenceIntervalText() const { return m_strRecurrenceInterval; }
    std::u16string GetLatestActivityText() const { return m_strLatestActivity; }
    std::u16string GetProbability30YearsText() const { return m_strProbability30Years; }
    std::u16string GetProbability50YearsText() const { return m_strProbability50Years; }
    std::u16string GetSourceMagnitudeText() const { return m_strSourceMagnitude; }

    std::vector<std::u16string> GetEarthquakeTypes() const { return m_vecEarthquakeTypes; }
    std::vector<std::u16string> GetOriginLongitudes() const { return m_vecOriginLongitudes; }
    std::vector<std::u16string> GetOriginLatitudes() const { return m_vecOriginLatitudes; }
    std::vector<std::u16string> GetTopDepths() const { return m_vecTopDepths; }
    std::vector<std::u16string> GetLengths() const { return m_vecLengths; }
    std::vector<std::u16string> GetWidths() const { return m_vecWidths; }
    std::vector<std::u16string> GetStrikes() const { return m_vecStrikes; }
    std::vector<std::u16string> GetDips() const { return m_vecDips; }

    std::vector<double> GetCenterDepths() const { return m_vecCenterDepths; }
    std::vector<double> GetShortestDistances() const { return m_vecShortestDistances; }
    std::vector<double> GetEquivalentDistances() const { return m_vecEquivalentDistances; }

    // The twelve corner lists in file order: index 0-3 the longitudes of corners 1-4,
    // 4-7 the latitudes, 8-11 the depths. Any other index gives an empty list.
    std::vector<double> GetCornerValues(int index) const;
    // Corner k = 1..4; any other k gives an empty list.
    std::vector<double> GetCornerLon(int k) const;
    std::vector<double> GetCornerLat(int k) const;
    std::vector<double> GetCornerDepth(int k) const;

    // Segment j's spectra; an index outside the list gives an empty vector.
    std::vector<double> GetShortestPeriods(int j) const;
    std::vector<double> GetShortestValues(int j) const;
    std::vector<double> GetEquivalentPeriods(int j) const;
    std::vector<double> GetEquivalentValues(int j) const;

    void SetCenterDepths(const std::vector<double>& v) { m_vecCenterDepths = v; }
    void SetShortestDistances(const std::vector<double>& v) { m_vecShortestDistances = v; }
    void SetEquivalentDistances(const std::vector<double>& v) { m_vecEquivalentDistances = v; }

    // Used while a fault is retrieved: each appends the colour 0 to its list.
    void AddAttenuationColor() { m_vecAttenuationColors.push_back(0); }
    void AddShortestColor() { m_vecShortestColors.push_back(0); }
    void AddEquivalentColor() { m_vecEquivalentColors.push_back(0); }

    // Segments the per-segment list can serve: m_nSegmentCount clamped to 0 .. list.size().
    // A count read from a file or a partial service answer may exceed the lists.
    template <class List>
    int UsableSegments(const List& list) const
    {
        if (m_nSegmentCount <= 0) {
            return 0;
        }
        const auto n = static_cast<std::size_t>(m_nSegmentCount);
        return static_cast<int>(n < list.size() ? n : list.size());
    }

    std::u16string m_strNumber;   // rank in the search answer
    std::u16string m_strCode;     // fault code; segments of one fault share it
    std::u16string m_strName;     // name shown to the user
    std::vector<std::u16string> m_vecEarthquakeTypes;  // "A".."D" per segment
    std::u16string m_strMagnitude;
    std::u16string m_strIntensity;  // predicted instrumental intensity
    std::u16string m_strExceedance5Minus;
    std::u16string m_strExceedance5Plus;
    std::u16string m_strExceedance6Minus;
    std::u16string m_strExceedance6Plus;
    std::int32_t m_nSegmentCount = 0;
    std::u16string m_strRecurrenceInterval;
    std::u16string m_strLatestActivity;
    std::u16string m_strProbability30Years;
    std::u16string m_strProbability50Years;
    std::u16string m_strSourceMagnitude;
    std::vector<std::u16string> m_vecOriginLongitudes;  // degrees, as text
    std::vector<std::u16string> m_vecOriginLatitudes;
    std::vector<std::u16string> m_vecTopDepths;  // km, "-" for a missing value
    std::vector<std::u16string> m_vecLengths;    // km
    std::vector<std::u16string> m_vecWidths;     // km
    std::vector<std::u16string> m_vecStrikes;    // degrees
    std::vector<std::u16string> m_vecDips;       // degrees
    // Outline corners 1-4 of each segment's plane ([0] is corner 1).
    std::array<std::vector<double>, 4> m_vecCornerLon;
    std::array<std::vector<double>, 4> m_vecCornerLat;
    std::array<std::vector<double>, 4> m_vecCornerDepth;
    std::vector<double> m_vecCenterDepths;  // km
    std::vector<double> m_vecSpare1;        // kept and saved only
    std::vector<double> m_vecSpare2;        // kept and saved only
    std::vector<double> m_vecShortestDistances;    // R, km
    std::vector<double> m_vecEquivalentDistances;  // Xeq, km
    std::vector<std::vector<double>> m_vecShortestPeriods;  // s, descending
    std::vector<std::vector<double>> m_vecShortestValues;   // gal
    std::vector<std::vector<double>> m_vecEquivalentPeriods;
    std::vector<std::vector<double>> m_vecEquivalentValues;
    std::vector<COLORREF> m_vecAttenuationColors;
    std::vector<bool> m_vecAttenuationShown;
    std::vector<bool> m_vecAttenuationUsed;
    std::vector<COLORREF> m_vecShortestColors;
    std::vector<bool> m_vecShortestShown;
    std::vector<bool> m_vecShortestSelected;
    std::vector<double> m_vecShortestAreas;  // gal*s
    std::vector<COLORREF> m_vecEquivalentColors;
    std::vector<bool> m_vecEquivalentShown;
    std::vector<bool> m_vecEquivalentSelected;
    std::vector<double> m_vecEquivalentAreas;
    std::vector<bool> m_vecReservedFlags;  // neither filled, read nor saved
    std::vector<bool> m_vecShortestShownOnAdjust;
    std::vector<bool> m_vecEquivalentShownOnAdjust;
};
