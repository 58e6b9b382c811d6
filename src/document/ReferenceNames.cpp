/*
 * Builds the texts that identify a fault segment's spectrum and finds out which of the document's
 * sources a given text belongs to. FindSpectrumKind does not take a name apart: it builds the
 * names of the used segments again with SegmentSpectrumName and compares them. A change to the
 * name format therefore changes what is recognised, and names stored in the old format would no
 * longer match.
 */
#include "document/ReferenceNames.h"

#include "document/KestruneDoc.h"

namespace torva {
namespace {

const char16_t* DistanceLabel(DistanceKind kind)
{
    return kind == DistanceKind::Shortest ? u"(最短距離)" : u"(等価震源距離)";
}

// The digits are plain ASCII, so widening them one by one gives valid UTF-16; j = 1 gives "(2)".
std::u16string Number(int j)
{
    const std::string digits = std::to_string(j + 1);
    return u"(" + std::u16string(digits.begin(), digits.end()) + u")";
}

}  // namespace

std::u16string SegmentSpectrumName(DistanceKind kind, const std::u16string& faultName, int j, int segmentCount)
{
    // Only a count of exactly 1 drops the number.
    if (segmentCount == 1)
        return DistanceLabel(kind) + faultName;
    return DistanceLabel(kind) + Number(j) + faultName;
}

std::u16string SegmentSpectrumLegend(DistanceKind kind, const std::u16string& faultName, int j, int segmentCount)
{
    if (segmentCount == 1)
        return DistanceLabel(kind) + faultName;
    return Number(j) + DistanceLabel(kind) + faultName;
}

int FindSpectrumKind(const CKestruneDoc& doc, const std::u16string& name, int& fault, int& segment)
{
    // A near-site match returns at once, so it wins over a segment or lower-limit record of the
    // same name.
    if (doc.m_bUseNearSite) {
        for (const CWaveRecord& wave : doc.m_listWaves.GetRecords())
            if (wave.m_bDamsiteUsed && wave.m_strName == name)
                return kSpectrumKindNearSite;
    }
    int kind = kSpectrumKindNone;
    if (doc.m_bUseAttenuation) {
        for (int i = 0; i < doc.GetFaultCount(); ++i) {
            const CFaultRecord& record = doc.m_vecFaults[static_cast<std::size_t>(i)];
            const int segments = record.UsableSegments(record.m_vecAttenuationUsed);
            for (int j = 0; j < segments; ++j) {
                if (!record.m_vecAttenuationUsed[static_cast<std::size_t>(j)])
                    continue;
                const int found =
                    SegmentSpectrumName(DistanceKind::Shortest, record.m_strName, j, record.m_nSegmentCount) == name
                        ? kSpectrumKindShortest
                    : SegmentSpectrumName(DistanceKind::Equivalent, record.m_strName, j, record.m_nSegmentCount) ==
                            name
                        ? kSpectrumKindEquivalent
                        : kSpectrumKindNone;
                if (found != kSpectrumKindNone) {
                    kind = found;
                    fault = i;
                    segment = j;
                    // Leaves only the segment loop. The first match within a fault counts, but the
                    // search goes on, so a later fault with the same name overwrites kind, fault
                    // and segment.
                    break;
                }
            }
        }
    }
    // Lower-limit names are looked at only when no segment matched. fault and segment keep the
    // caller's values on this way out.
    if (kind == kSpectrumKindNone) {
        for (const CWaveRecord& record : doc.m_listLowerSpectrum.GetRecords())
            if (record.m_bActive && record.m_strName == name)
                return kSpectrumKindLowerLimit;
    }
    return kind;
}

}  // namespace torva
