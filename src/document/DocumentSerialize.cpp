// The project file: the record blocks W, L and F and the document's own order of fields.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "document/AdjustmentSettingRanges.h"
#include "document/Archive.h"
#include "document/DocumentHost.h"
#include "document/DocumentSerialize.h"
#include "document/FaultLimits.h"
#include "document/FaultRecord.h"
#include "document/KestruneDoc.h"
#include "document/WaveList.h"
#include "document/WaveRecord.h"
#include "document/WaveSampleLimit.h"

namespace {

// The fewest bytes a block F can take: 14 texts of one length byte, the segment count and
// 42 arrays of a 4-byte count each.
constexpr std::size_t kMinFaultBytes = 14 * 1 + 4 + 42 * 4;

// The fewest bytes a block W can take: 12 flags, 2 doubles, 6 array counts, 2 blocks G and
// 3 colours.
constexpr std::size_t kMinWaveRecordBytes = 12 * 1 + 2 * 8 + 6 * 4 + 2 * kGraphSettingsBytes + 3 * 4;

// The bounds checks on segment counts end here, so a bad count stops the load with the same
// badSchema error that RequireWrittenValues throws for a bad setting. Being noreturn, it lets
// callers carry on after the test as if the value were in range.
[[noreturn]] void RefuseSchema() { throw CArchiveException(CArchiveException::badSchema); }

// The segment count of a fault: 0 .. kMaxFaultSegments, as a retrieval produces.
std::size_t ReadSegmentCount(CArchive& ar)
{
    // The count is stored as a signed 32-bit number. The sign is tested before the cast, so -1 is
    // refused as negative and does not rely on turning into a huge unsigned value; 0 is accepted.
    const std::int32_t count = ar.ReadInt32();
    if (count < 0 || static_cast<std::size_t>(count) > torva::kMaxFaultSegments) RefuseSchema();
    return static_cast<std::size_t>(count);
}

}  // namespace

// ---- block W ----

void WriteWaveRecord(CArchive& ar, const CWaveRecord& r)
{
    // The block is a bare run of fields with no tags between them, so ReadWaveRecord must read the
    // same types in the same order. One flag added, dropped or moved on one side alone shifts
    // every field after it. A new field also has to be counted in kMinWaveRecordBytes. The name is
    // left out here; WriteWaveRecordList stores it ahead of the blocks.
    ar.WriteBool(r.m_bSpectrumComputed);
    ar.WriteDouble(r.m_dTimeStep);
    // The reader hands the length of this array, and that of the adjusted samples further down, to
    // RequireWaveSampleCount, so both must stay within that limit for the file to open again.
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

// Reads into a local record and moves it over the target as the last step, so an exception halfway
// through leaves the target as it was. The local record starts with the target's name because that
// final move replaces the whole record, name included.
void ReadWaveRecord(CArchive& ar, CWaveRecord& target)
{
    CWaveRecord r;
    r.m_strName = target.m_strName;  // the name is not part of the block
    r.m_bSpectrumComputed = ar.ReadBool();
    r.m_dTimeStep = ar.ReadDouble();
    ReadDoubleVector(ar, r.m_vecSamples);
    // The element count comes from the file, so it is held to the program's sample limit before
    // the reading goes on; the adjusted samples get the same test below.
    torva::RequireWaveSampleCount(r.m_vecSamples.size());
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
    // The adjusted wave is a second sample array with a count of its own in the file, so passing
    // the first test says nothing about this one.
    torva::RequireWaveSampleCount(r.m_vecAdjustedSamples.size());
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
    // The layout is the count, then all the names, then all the blocks. For records A and B the
    // file holds 2, "A", "B", block of A, block of B. Both loops must walk the records in the same
    // order, since position is the link between a name and its block.
    const auto& records = list.GetRecords();
    ar.WriteCount(records.size());
    for (const auto& r : records) ar.WriteString(r.m_strName);
    for (const auto& r : records) WriteWaveRecord(ar, r);
}

// Builds all records in a local vector and touches the list after the last block has been read. If
// a name or block fails, the list still holds what it held before.
void ReadWaveRecordList(CArchive& ar, CWaveList& list)
{
    // The argument is the smallest size of one entry: 1 byte for the length of an empty name plus
    // the smallest block. Without the blocks G, a block W takes at least 12 + 16 + 24 + 12 = 64
    // bytes, so an entry takes at least 65 plus two blocks G.
    const std::size_t n = ar.ReadCount(1 + kMinWaveRecordBytes);
    // The records read here, and the list they go to, which may grow to twice their number.
    ar.Charge(3 * ArrayCost<CWaveRecord>(n));
    // The memory is charged to the archive's budget before this allocation, so a count that is too
    // large for the budget is met before the records are built.
    std::vector<CWaveRecord> records(n);
    for (auto& r : records) r.m_strName = ar.ReadString();
    // The names have to be in place before this loop, because ReadWaveRecord carries over the name
    // it finds in its target. Run the other way round, the name loop would read block bytes as
    // text.
    for (auto& r : records) ReadWaveRecord(ar, r);
    list.Clear();
    for (auto& r : records) list.AddRecord(std::move(r));
}

// ---- block F ----

void WriteFaultRecord(CArchive& ar, const CFaultRecord& f)
{
    // The order here is the file format, and ReadFaultRecord mirrors it line by line. A new text
    // or array also changes kMinFaultBytes, which counts 14 texts and 42 arrays; a minimum above
    // the real one would misjudge short but valid faults.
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
    // The count stands after the earthquake types and before the other lists. The reader uses it
    // as the upper bound for those lists, so it must be no smaller than the longest of them, or
    // the saved file will not load.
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
    // How many corner arrays there are is not written. The reader loops over the same members of a
    // newly constructed record, so that number must be the same for every record.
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

// Every list after the segment count holds at most one element per segment; the earthquake types
// come before the count and are held to it once it is read.
void ReadFaultRecord(CArchive& ar, CFaultRecord& target)
{
    // As in ReadWaveRecord, the fields go into a local record first, and the target changes once
    // the whole block has been read.
    CFaultRecord f;
    f.m_strNumber = ar.ReadString();
    f.m_strCode = ar.ReadString();
    f.m_strName = ar.ReadString();
    // The segment count is not known yet at this point of the file, so the general maximum serves
    // as the bound until the tighter test below.
    ReadStringVector(ar, f.m_vecEarthquakeTypes, torva::kMaxFaultSegments);
    f.m_strMagnitude = ar.ReadString();
    f.m_strIntensity = ar.ReadString();
    f.m_strExceedance5Minus = ar.ReadString();
    f.m_strExceedance5Plus = ar.ReadString();
    f.m_strExceedance6Minus = ar.ReadString();
    f.m_strExceedance6Plus = ar.ReadString();
    const std::size_t segments = ReadSegmentCount(ar);
    f.m_nSegmentCount = static_cast<std::int32_t>(segments);
    // Narrows the first bound to this fault: 5 types with a count of 3 are refused, while 2 types
    // with a count of 3 pass.
    if (f.m_vecEarthquakeTypes.size() > segments) RefuseSchema();
    f.m_strRecurrenceInterval = ar.ReadString();
    f.m_strLatestActivity = ar.ReadString();
    f.m_strProbability30Years = ar.ReadString();
    f.m_strProbability50Years = ar.ReadString();
    f.m_strSourceMagnitude = ar.ReadString();
    // From here on the segment count is passed as an upper bound, not as an exact length. A list
    // may come back shorter than m_nSegmentCount or empty, so code that walks the segments has to
    // look at the size of the list it indexes.
    ReadStringVector(ar, f.m_vecOriginLongitudes, segments);
    ReadStringVector(ar, f.m_vecOriginLatitudes, segments);
    ReadStringVector(ar, f.m_vecTopDepths, segments);
    ReadStringVector(ar, f.m_vecLengths, segments);
    ReadStringVector(ar, f.m_vecWidths, segments);
    ReadStringVector(ar, f.m_vecStrikes, segments);
    ReadStringVector(ar, f.m_vecDips, segments);
    for (auto& v : f.m_vecCornerLon) ReadDoubleVector(ar, v, segments);
    for (auto& v : f.m_vecCornerLat) ReadDoubleVector(ar, v, segments);
    for (auto& v : f.m_vecCornerDepth) ReadDoubleVector(ar, v, segments);
    ReadDoubleVector(ar, f.m_vecCenterDepths, segments);
    ReadDoubleVector(ar, f.m_vecSpare1, segments);
    ReadDoubleVector(ar, f.m_vecSpare2, segments);
    ReadDoubleVector(ar, f.m_vecShortestDistances, segments);
    ReadDoubleVector(ar, f.m_vecEquivalentDistances, segments);
    ReadDoubleVectors(ar, f.m_vecShortestPeriods, segments);
    ReadDoubleVectors(ar, f.m_vecShortestValues, segments);
    ReadDoubleVectors(ar, f.m_vecEquivalentPeriods, segments);
    ReadDoubleVectors(ar, f.m_vecEquivalentValues, segments);
    ReadIntVector(ar, f.m_vecAttenuationColors, segments);
    ReadBoolVector(ar, f.m_vecAttenuationShown, segments);
    ReadBoolVector(ar, f.m_vecAttenuationUsed, segments);
    ReadIntVector(ar, f.m_vecShortestColors, segments);
    ReadBoolVector(ar, f.m_vecShortestShown, segments);
    ReadBoolVector(ar, f.m_vecShortestSelected, segments);
    ReadDoubleVector(ar, f.m_vecShortestAreas, segments);
    ReadIntVector(ar, f.m_vecEquivalentColors, segments);
    ReadBoolVector(ar, f.m_vecEquivalentShown, segments);
    ReadBoolVector(ar, f.m_vecEquivalentSelected, segments);
    ReadDoubleVector(ar, f.m_vecEquivalentAreas, segments);
    ReadBoolVector(ar, f.m_vecShortestShownOnAdjust, segments);
    ReadBoolVector(ar, f.m_vecEquivalentShownOnAdjust, segments);
    // m_vecReservedFlags is not read, so this move also puts the target's copy back to the value a
    // new record has.
    target = std::move(f);
}

// ---- the document ----

namespace {

// Writes the fields in the fixed order that LoadDocumentFields reads them, with no version number
// or field tags. A field inserted, removed or moved must change in both functions together, and
// files saved with the former order would then be misread.
void StoreDocument(CArchive& ar, const CKestruneDoc& d)
{
    ar.WriteBool(d.m_bDesignMode);
    ar.WriteString(d.m_strBusinessTitle);
    ar.WriteString(d.m_strBusinessSubTitle);
    ar.WriteString(d.m_strSiteName);  // the site name comes before the date in the file
    ar.WriteString(d.m_strBusinessDate);
    ar.WriteString(d.m_strCompanyName);
    ar.WriteString(d.m_strPhoneNumber);
    ar.WriteString(d.m_strFaxNumber);
    ar.WriteString(d.m_strSiteAddress);
    ar.WriteDouble(d.m_dLatDeg);
    ar.WriteDouble(d.m_dLatMin);
    ar.WriteDouble(d.m_dLatSec);
    ar.WriteDouble(d.m_dLonDeg);
    ar.WriteDouble(d.m_dLonMin);
    ar.WriteDouble(d.m_dLonSec);
    ar.WriteString(d.m_strPlaneZone);
    // Exactly ten comment lines and no count.
    for (std::size_t i = 0; i < static_cast<std::size_t>(CKestruneDoc::kCommentLineCount); ++i)
        ar.WriteString(i < d.m_vecComments.size() ? d.m_vecComments[i] : std::u16string());
    ar.WriteInt32(d.m_nMapZoom);
    ar.WriteDouble(d.m_dMapScale);
    ar.WriteBool(d.m_bPhaseQ2);
    ar.WriteBool(d.m_bPhaseQ3);
    ar.WriteBool(d.m_bCollectData);
    ar.WriteBool(d.m_bUseAttenuation);
    ar.WriteBool(d.m_bUseNearSite);
    ar.WriteBool(d.m_bPathConfirmed);
    // The list writes its own count and names, while the single settings record after it is a bare
    // block W without a name.
    WriteWaveRecordList(ar, d.m_listWaves);
    WriteWaveRecord(ar, d.m_recDamsiteSettings);
    // The count comes first and the blocks F follow directly. Each block contains its own segment
    // count, which ReadFaultList adds up against the limit for the whole retrieval.
    ar.WriteCount(d.m_vecFaults.size());
    for (const auto& f : d.m_vecFaults) WriteFaultRecord(ar, f);
    ar.WriteInt32(d.m_nFaultMode);
    ar.WriteDouble(d.m_dSearchRange);
    ar.WriteString(d.m_strAttenuationEquation);
    WriteWaveRecord(ar, d.m_recAttenuationSettings);
    ar.WriteInt32(d.m_nJshisThreshold);
    ar.WriteDouble(d.m_dJshisParam);
    ar.WriteInt32(d.m_nJshisScenario);
    ar.WriteInt32(d.m_nJshisDamageVersion);
    ar.WriteInt32(d.m_nJshisModelVersion);
    ar.WriteInt32(d.m_nJshisCase);
    ar.WriteInt32(d.m_nJshisPeriod);
    WriteWaveRecordList(ar, d.m_listLowerSpectrum);
    WriteWaveRecord(ar, d.m_recBaseSettings);
    ar.WriteBool(d.m_bSeedAdopted);
    ar.WriteString(d.m_strAdoptionBaseSpectrum);
    ar.WriteString(d.m_strBaseSpectrumName);
    WriteWaveRecord(ar, d.m_recAdjustSettings);
    ar.WriteInt32(d.m_nMaxIterations);
    ar.WriteDouble(d.m_dConvergenceLimit);
    WriteWaveRecord(ar, d.m_recSpareSettings);
    // These three flags take a 4-byte integer each, unlike the other flags, which go through
    // WriteBool and take 1 byte. Switching them to WriteBool would move the colours and the last
    // list by 9 bytes.
    ar.WriteInt32(d.m_bShowSeed);
    ar.WriteInt32(d.m_bShowAdjusted);
    ar.WriteInt32(d.m_bShowBase);
    ar.WriteUInt32(d.m_clrSeed);
    ar.WriteUInt32(d.m_clrAdjusted);
    ar.WriteUInt32(d.m_clrBaseCurve);
    WriteWaveRecordList(ar, d.m_listRespSpectrum);
}

// The faults of a retrieval: at most kMaxSearchFaults, with at most kMaxRetrievalSegments
// segments in all.
void ReadFaultList(CArchive& ar, std::vector<CFaultRecord>& target)
{
    // Two bounds meet here: the smallest block F, 14 + 4 + 168 = 186 bytes, and the most faults a
    // retrieval may hold.
    const std::size_t n = ar.ReadCount(kMinFaultBytes, torva::kMaxSearchFaults);
    ar.Charge(ArrayCost<CFaultRecord>(n));
    std::vector<CFaultRecord> faults(n);
    std::size_t segments = 0;
    for (auto& f : faults) {
        ReadFaultRecord(ar, f);
        segments += static_cast<std::size_t>(f.m_nSegmentCount);
        // The sum is tested after each fault, so reading stops at the first one that goes over.
        // With a limit of 10, faults of 4, 5 and 3 segments give 4, 9 and 12, and the third is
        // refused. Each addend has already been bounded by ReadSegmentCount.
        if (segments > static_cast<std::size_t>(torva::kMaxRetrievalSegments)) RefuseSchema();
    }
    target = std::move(faults);
}

// Reads straight into the document, without the local copy that the block readers use. An
// exception therefore leaves the earlier fields loaded and the later ones as the reset set them.
// It expects a document that has just been reset.
void LoadDocumentFields(CArchive& ar, CKestruneDoc& d)
{
    d.m_bDesignMode = ar.ReadBool();
    d.m_strBusinessTitle = ar.ReadString();
    d.m_strBusinessSubTitle = ar.ReadString();
    d.m_strSiteName = ar.ReadString();
    d.m_strBusinessDate = ar.ReadString();
    d.m_strCompanyName = ar.ReadString();
    d.m_strPhoneNumber = ar.ReadString();
    d.m_strFaxNumber = ar.ReadString();
    d.m_strSiteAddress = ar.ReadString();
    d.m_dLatDeg = ar.ReadDouble();
    d.m_dLatMin = ar.ReadDouble();
    d.m_dLatSec = ar.ReadDouble();
    d.m_dLonDeg = ar.ReadDouble();
    d.m_dLonMin = ar.ReadDouble();
    d.m_dLonSec = ar.ReadDouble();
    d.m_strPlaneZone = ar.ReadString();
    // The file has no count for these lines, so the vector gets its fixed size before the loop. A
    // document saved with 3 comment lines comes back with 10, the last 7 empty; lines beyond the
    // tenth were not written.
    d.m_vecComments.resize(CKestruneDoc::kCommentLineCount);
    for (auto& line : d.m_vecComments) line = ar.ReadString();
    d.m_nMapZoom = ar.ReadInt32();
    d.m_dMapScale = ar.ReadDouble();
    d.m_bPhaseQ2 = ar.ReadBool();
    d.m_bPhaseQ3 = ar.ReadBool();
    d.m_bCollectData = ar.ReadBool();
    d.m_bUseAttenuation = ar.ReadBool();
    d.m_bUseNearSite = ar.ReadBool();
    d.m_bPathConfirmed = ar.ReadBool();
    ReadWaveRecordList(ar, d.m_listWaves);
    // ReadWaveRecord keeps the name already in its target, so this and the other settings records
    // have the name they had after the reset.
    ReadWaveRecord(ar, d.m_recDamsiteSettings);
    ReadFaultList(ar, d.m_vecFaults);
    d.m_nFaultMode = ar.ReadInt32();
    d.m_dSearchRange = ar.ReadDouble();
    d.m_strAttenuationEquation = ar.ReadString();
    ReadWaveRecord(ar, d.m_recAttenuationSettings);
    d.m_nJshisThreshold = ar.ReadInt32();
    d.m_dJshisParam = ar.ReadDouble();
    d.m_nJshisScenario = ar.ReadInt32();
    d.m_nJshisDamageVersion = ar.ReadInt32();
    d.m_nJshisModelVersion = ar.ReadInt32();
    d.m_nJshisCase = ar.ReadInt32();
    d.m_nJshisPeriod = ar.ReadInt32();
    // The saved lower-limit spectra replace the ones the reset loaded from the program folder.
    d.m_listLowerSpectrum.Clear();
    ReadWaveRecordList(ar, d.m_listLowerSpectrum);
    ReadWaveRecord(ar, d.m_recBaseSettings);
    d.m_bSeedAdopted = ar.ReadBool();
    d.m_strAdoptionBaseSpectrum = ar.ReadString();
    d.m_strBaseSpectrumName = ar.ReadString();
    ReadWaveRecord(ar, d.m_recAdjustSettings);
    d.m_nMaxIterations = ar.ReadInt32();
    d.m_dConvergenceLimit = ar.ReadDouble();
    ReadWaveRecord(ar, d.m_recSpareSettings);
    // Read as 4-byte integers to match StoreDocument, although the names look like plain flags.
    d.m_bShowSeed = ar.ReadInt32();
    d.m_bShowAdjusted = ar.ReadInt32();
    d.m_bShowBase = ar.ReadInt32();
    d.m_clrSeed = ar.ReadUInt32();
    d.m_clrAdjusted = ar.ReadUInt32();
    d.m_clrBaseCurve = ar.ReadUInt32();
    ReadWaveRecordList(ar, d.m_listRespSpectrum);
    // Nothing follows; bytes after the last list are not looked at.
}

// Values that this program's writer never produces: the adjustment settings come from the
// settings dialog, which keeps them in its ranges. A file that holds others is not a project.
void RequireWrittenValues(const CKestruneDoc& d)
{
    // Both values must be in range. This can run only after the load, since it looks at the
    // finished document, and it reports the same error as a malformed count.
    if (!torva::IsIterationLimitInRange(d.m_nMaxIterations) || !torva::IsConvergenceLimitInRange(d.m_dConvergenceLimit))
        throw CArchiveException(CArchiveException::badSchema);
}

}  // namespace

// Storing writes the fields and ends there. Loading goes through ReadProjectInto and refreshes the
// pages after it has succeeded; an exception passes through and skips the refresh.
void CKestruneDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreDocument(ar, *this);
        return;
    }
    // The function returns nothing, so a failed reset, reported as false, is turned into an
    // exception for the caller.
    if (!torva::ReadProjectInto(ar, *this)) throw CArchiveException(CArchiveException::genericException);
    torva::RefreshAfterOpen(*this);
}

namespace torva {

// The reset comes before the load because not everything is in the file: the shipped tables and
// the names of the settings records come from it. The range check comes last, when the values are
// there.
bool ReadProjectInto(CArchive& ar, CKestruneDoc& doc)
{
    // Tested before the reset, so an archive opened for writing does not cost the document its
    // contents.
    if (!ar.IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    if (!doc.ResetToDefaults()) return false;
    LoadDocumentFields(ar, doc);
    RequireWrittenValues(doc);
    return true;
}

// Brings the pages and buttons into line with the flags just loaded, so it must run after the
// load. The fault and near-site steps count only when the path is confirmed; otherwise their flags
// are not looked at.
void RefreshAfterOpen(CKestruneDoc& doc)
{
    IDocumentHost* host = doc.GetHost();
    if (!host || host->IsStartingUp()) return;
    host->RefreshModePages();
    if (doc.m_bPathConfirmed) {
        // The general call comes first and the two separate steps are set after it, so that their
        // own flags have the last word. With attenuation off and near site on, the calls are
        // EnableStepButtons, DisableFaultStep, EnableNearSiteStep, ResetStepHighlight and
        // ShowModeFlow.
        host->EnableStepButtons();
        if (doc.m_bUseAttenuation)
            host->EnableFaultStep();
        else
            host->DisableFaultStep();
        if (doc.m_bUseNearSite)
            host->EnableNearSiteStep();
        else
            host->DisableNearSiteStep();
        host->ResetStepHighlight();
    } else {
        host->DisableStepButtons();
    }
    host->ShowModeFlow();
}

// The casts select the ProjectState base, so the move covers that part alone. A member added to
// ProjectState is taken over without a change here, while one declared directly in CKestruneDoc
// stays behind. Afterwards the contents of `from` should not be relied on.
void TakeOverProject(CKestruneDoc& to, CKestruneDoc& from)
{
    static_cast<ProjectState&>(to) = std::move(static_cast<ProjectState&>(from));
}

}  // namespace torva
