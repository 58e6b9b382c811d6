// The project file: the record blocks W, L and F and the document's own order of fields.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "document/Archive.h"
#include "document/FaultRecord.h"
#include "document/WaveList.h"
#include "document/WaveRecord.h"

namespace {

// The fewest bytes a block F can take: 14 texts of one length byte, the segment count and
// 42 arrays of a 4-byte count each.
constexpr std::size_t kMinFaultBytes = 14 * 1 + 4 + 42 * 4;

// The fewest bytes a block W can take: 12 flags, 2 doubles, 6 array counts, 2 blocks G and
// 3 colours.
constexpr std::size_t kMinWaveRecordBytes = 12 * 1 + 2 * 8 + 6 * 4 + 2 * kGraphSettingsBytes + 3 * 4;

}  // namespace

// ---- block W ----

void WriteWaveRecord(CArchive& ar, const CWaveRecord& r)
{
    ar.WriteBool(r.m_bSpectrumComputed);
    ar.WriteDouble(r.m_dTimeStep);
    WriteDoubleVector(ar, r.m_vecSamples);
    ar.WriteBool(r.m_bCurrent);
    WriteGraphSettings(ar, r.m_graphSettings);
    ar.WriteUInt32(r.m_clrDamsite);
    ar.WriteBool(r.m_bDamsiteShown);
    ar.WriteBool(r.m_bDamsiteUsed);
    WriteDoubleVector(ar, r.m_vecSpectrumPeriods);
    WriteDoubleVector(ar, r.m_vecSpectrumValues);
    ar.WriteBool(r.m_bActive);
    WriteGraphSettings(ar, r.m_graphSettings2);
    ar.WriteUInt32(r.m_clrBase);
    ar.WriteBool(r.m_bBaseShown);
    ar.WriteBool(r.m_bBaseSelected);
    ar.WriteDouble(r.m_dSpectrumArea);
    ar.WriteUInt32(r.m_clrAdjust);
    ar.WriteBool(r.m_bBaseShownOnAdjust);
    ar.WriteBool(r.m_bShownOnAdjust);
    ar.WriteBool(r.m_bAdopted);
    ar.WriteBool(r.m_bAdjustChecked);
    WriteDoubleVector(ar, r.m_vecAdjustedSamples);
    WriteDoubleVector(ar, r.m_vecAdjustedPeriods);
    WriteDoubleVector(ar, r.m_vecAdjustedValues);
    ar.WriteBool(r.m_bAdjusted);
}

void ReadWaveRecord(CArchive& ar, CWaveRecord& target)
{
    CWaveRecord r;
    r.m_strName = target.m_strName;  // the name is not part of the block
    r.m_bSpectrumComputed = ar.ReadBool();
    r.m_dTimeStep = ar.ReadDouble();
    ReadDoubleVector(ar, r.m_vecSamples);
    r.m_bCurrent = ar.ReadBool();
    ReadGraphSettings(ar, r.m_graphSettings);
    r.m_clrDamsite = ar.ReadUInt32();
    r.m_bDamsiteShown = ar.ReadBool();
    r.m_bDamsiteUsed = ar.ReadBool();
    ReadDoubleVector(ar, r.m_vecSpectrumPeriods);
    ReadDoubleVector(ar, r.m_vecSpectrumValues);
    r.m_bActive = ar.ReadBool();
    ReadGraphSettings(ar, r.m_graphSettings2);
    r.m_clrBase = ar.ReadUInt32();
    r.m_bBaseShown = ar.ReadBool();
    r.m_bBaseSelected = ar.ReadBool();
    r.m_dSpectrumArea = ar.ReadDouble();
    r.m_clrAdjust = ar.ReadUInt32();
    r.m_bBaseShownOnAdjust = ar.ReadBool();
    r.m_bShownOnAdjust = ar.ReadBool();
    r.m_bAdopted = ar.ReadBool();
    r.m_bAdjustChecked = ar.ReadBool();
    ReadDoubleVector(ar, r.m_vecAdjustedSamples);
    ReadDoubleVector(ar, r.m_vecAdjustedPeriods);
    ReadDoubleVector(ar, r.m_vecAdjustedValues);
    r.m_bAdjusted = ar.ReadBool();
    target = std::move(r);
}

// ---- block L ----
// Records are written and read by position: the i-th block belongs to the i-th record whatever
// its name, so two records of one name keep their own data.

void WriteWaveRecordList(CArchive& ar, const CWaveList& list)
{
    const auto& records = list.GetRecords();
    ar.WriteCount(records.size());
    for (const auto& r : records) ar.WriteString(r.m_strName);
    for (const auto& r : records) WriteWaveRecord(ar, r);
}

void ReadWaveRecordList(CArchive& ar, CWaveList& list)
{
    const std::size_t n = ar.ReadCount(1 + kMinWaveRecordBytes);
    std::vector<CWaveRecord> records(n);
    for (auto& r : records) r.m_strName = ar.ReadString();
    for (auto& r : records) ReadWaveRecord(ar, r);
    list.Clear();
    for (auto& r : records) list.AddRecord(std::move(r));
}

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
