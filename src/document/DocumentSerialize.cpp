// The project file: the record blocks W, L and F and the document's own order of fields.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "document/Archive.h"
#include "document/FaultRecord.h"

namespace {

// The fewest bytes a block F can take: 14 texts of one length byte, the segment count and
// 42 arrays of a 4-byte count each.
constexpr std::size_t kMinFaultBytes = 14 * 1 + 4 + 42 * 4;

}  // namespace

// ---- block F ----

void WriteFaultRecord(CArchive& ar, const CFaultRecord& f)
{
    ar.WriteString(f.m_strNumber);
    ar.WriteString(f.m_strCode);
    ar.WriteString(f.m_strName);
    WriteStringVector(ar, f.m_vecEarthquakeTypes);
    ar.WriteString(f.m_strMagnitude);
    ar.WriteString(f.m_strIntensity);
    ar.WriteString(f.m_strExceedance5Minus);
    ar.WriteString(f.m_strExceedance5Plus);
    ar.WriteString(f.m_strExceedance6Minus);
    ar.WriteString(f.m_strExceedance6Plus);
    ar.WriteInt32(f.m_nSegmentCount);
    ar.WriteString(f.m_strRecurrenceInterval);
    ar.WriteString(f.m_strLatestActivity);
    ar.WriteString(f.m_strProbability30Years);
    ar.WriteString(f.m_strProbability50Years);
    ar.WriteString(f.m_strSourceMagnitude);
    WriteStringVector(ar, f.m_vecOriginLongitudes);
    WriteStringVector(ar, f.m_vecOriginLatitudes);
    WriteStringVector(ar, f.m_vecTopDepths);
    WriteStringVector(ar, f.m_vecLengths);
    WriteStringVector(ar, f.m_vecWidths);
    WriteStringVector(ar, f.m_vecStrikes);
    WriteStringVector(ar, f.m_vecDips);
    for (const auto& v : f.m_vecCornerLon) WriteDoubleVector(ar, v);
    for (const auto& v : f.m_vecCornerLat) WriteDoubleVector(ar, v);
    for (const auto& v : f.m_vecCornerDepth) WriteDoubleVector(ar, v);
    WriteDoubleVector(ar, f.m_vecCenterDepths);
    WriteDoubleVector(ar, f.m_vecSpare1);
    WriteDoubleVector(ar, f.m_vecSpare2);
    WriteDoubleVector(ar, f.m_vecShortestDistances);
    WriteDoubleVector(ar, f.m_vecEquivalentDistances);
    WriteDoubleVectors(ar, f.m_vecShortestPeriods);
    WriteDoubleVectors(ar, f.m_vecShortestValues);
    WriteDoubleVectors(ar, f.m_vecEquivalentPeriods);
    WriteDoubleVectors(ar, f.m_vecEquivalentValues);
    WriteIntVector(ar, f.m_vecAttenuationColors);
    WriteBoolVector(ar, f.m_vecAttenuationShown);
    WriteBoolVector(ar, f.m_vecAttenuationUsed);
    WriteIntVector(ar, f.m_vecShortestColors);
    WriteBoolVector(ar, f.m_vecShortestShown);
    WriteBoolVector(ar, f.m_vecShortestSelected);
    WriteDoubleVector(ar, f.m_vecShortestAreas);
    WriteIntVector(ar, f.m_vecEquivalentColors);
    WriteBoolVector(ar, f.m_vecEquivalentShown);
    WriteBoolVector(ar, f.m_vecEquivalentSelected);
    WriteDoubleVector(ar, f.m_vecEquivalentAreas);
    // m_vecReservedFlags is not part of the file.
    WriteBoolVector(ar, f.m_vecShortestShownOnAdjust);
    WriteBoolVector(ar, f.m_vecEquivalentShownOnAdjust);
}

void ReadFaultRecord(CArchive& ar, CFaultRecord& target)
{
    CFaultRecord f;
    f.m_strNumber = ar.ReadString();
    f.m_strCode = ar.ReadString();
    f.m_strName = ar.ReadString();
    ReadStringVector(ar, f.m_vecEarthquakeTypes);
    f.m_strMagnitude = ar.ReadString();
    f.m_strIntensity = ar.ReadString();
    f.m_strExceedance5Minus = ar.ReadString();
    f.m_strExceedance5Plus = ar.ReadString();
    f.m_strExceedance6Minus = ar.ReadString();
    f.m_strExceedance6Plus = ar.ReadString();
    f.m_nSegmentCount = ar.ReadInt32();
    f.m_strRecurrenceInterval = ar.ReadString();
    f.m_strLatestActivity = ar.ReadString();
    f.m_strProbability30Years = ar.ReadString();
    f.m_strProbability50Years = ar.ReadString();
    f.m_strSourceMagnitude = ar.ReadString();
    ReadStringVector(ar, f.m_vecOriginLongitudes);
    ReadStringVector(ar, f.m_vecOriginLatitudes);
    ReadStringVector(ar, f.m_vecTopDepths);
    ReadStringVector(ar, f.m_vecLengths);
    ReadStringVector(ar, f.m_vecWidths);
    ReadStringVector(ar, f.m_vecStrikes);
    ReadStringVector(ar, f.m_vecDips);
    for (auto& v : f.m_vecCornerLon) ReadDoubleVector(ar, v);
    for (auto& v : f.m_vecCornerLat) ReadDoubleVector(ar, v);
    for (auto& v : f.m_vecCornerDepth) ReadDoubleVector(ar, v);
    ReadDoubleVector(ar, f.m_vecCenterDepths);
    ReadDoubleVector(ar, f.m_vecSpare1);
    ReadDoubleVector(ar, f.m_vecSpare2);
    ReadDoubleVector(ar, f.m_vecShortestDistances);
    ReadDoubleVector(ar, f.m_vecEquivalentDistances);
    ReadDoubleVectors(ar, f.m_vecShortestPeriods);
    ReadDoubleVectors(ar, f.m_vecShortestValues);
    ReadDoubleVectors(ar, f.m_vecEquivalentPeriods);
    ReadDoubleVectors(ar, f.m_vecEquivalentValues);
    ReadIntVector(ar, f.m_vecAttenuationColors);
    ReadBoolVector(ar, f.m_vecAttenuationShown);
    ReadBoolVector(ar, f.m_vecAttenuationUsed);
    ReadIntVector(ar, f.m_vecShortestColors);
    ReadBoolVector(ar, f.m_vecShortestShown);
    ReadBoolVector(ar, f.m_vecShortestSelected);
    ReadDoubleVector(ar, f.m_vecShortestAreas);
    ReadIntVector(ar, f.m_vecEquivalentColors);
    ReadBoolVector(ar, f.m_vecEquivalentShown);
    ReadBoolVector(ar, f.m_vecEquivalentSelected);
    ReadDoubleVector(ar, f.m_vecEquivalentAreas);
    ReadBoolVector(ar, f.m_vecShortestShownOnAdjust);
    ReadBoolVector(ar, f.m_vecEquivalentShownOnAdjust);
    target = std::move(f);
}
