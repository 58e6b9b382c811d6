/*
 * Flattens the fault list into one grid row per segment and builds the texts of a row. Each row
 * carries a fault index and a segment index, which lead back to the record for FaultRowTextsOf and
 * to the marks for IsReferencedSegment. Everything here only reads the records, and an index
 * outside a distance or mark list yields the no-value sentinel or an unset mark.
 */
#include "geodata/FaultRows.h"

#include <algorithm>
#include <cstddef>

#include "document/CommonUtils.h"
#include "document/KestruneDoc.h"
#include "document/NumberText.h"
#include "document/Types.h"

namespace torva {

namespace {

double At(const std::vector<double>& v, int j) { return InRange(v, j) ? v[static_cast<std::size_t>(j)] : kNoValue; }

bool Marked(const std::vector<bool>& v, int j) { return InRange(v, j) && v[static_cast<std::size_t>(j)]; }

// The segment number appears only when the fault has several segments, and counts from 1: index 1
// of a three-segment fault puts "(2)" between kind and name.
std::u16string CurveName(const char16_t* kind, const CFaultRecord& f, int j)
{
    if (f.m_nSegmentCount == 1)
        return kind + f.m_strName;
    return kind + (u"(" + FormatFixed(static_cast<double>(j + 1), 0) + u")") + f.m_strName;
}

}  // namespace

int ShownSegmentCount(const CFaultRecord& fault)
{
    // The smaller of the two counts, so that a shown row has both its distances.
    return std::min(fault.UsableSegments(fault.m_vecShortestDistances),
                    fault.UsableSegments(fault.m_vecEquivalentDistances));
}

std::vector<FaultRow> FaultRows(const std::vector<CFaultRecord>& faults)
{
    std::vector<FaultRow> rows;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const int n = ShownSegmentCount(faults[i]);
        // Taken before the fault's rows are added, so they all share it: faults with 2, 0 and 3
        // segments give first rows 1 and 3, five rows in all.
        const int first = static_cast<int>(rows.size()) + 1;
        for (int j = 0; j < n; ++j)
            rows.push_back({static_cast<int>(i), j, first, n});
    }
    return rows;
}

FaultRowTexts FaultRowTextsOf(const CFaultRecord& f, int segment, int mode, int rangeNumber)
{
    FaultRowTexts t;
    t.name = f.m_strName;
    t.magnitude = f.m_strMagnitude;
    t.shortest = At(f.m_vecShortestDistances, segment);
    t.equivalent = At(f.m_vecEquivalentDistances, segment);
    if (IsRankingMode(mode)) {
        t.number = f.m_strNumber;
        t.column6 = f.m_strExceedance5Minus;
        t.column7 = f.m_strExceedance5Plus;
        t.column8 = f.m_strExceedance6Minus;
        t.column9 = f.m_strExceedance6Plus;
    } else {
        t.number = FormatFixed(static_cast<double>(rangeNumber), 0);
        t.column6 = f.m_strRecurrenceInterval;
        t.column7 = f.m_strLatestActivity;
        t.column8 = FormatFixed(CStringToDouble(f.m_strProbability30Years), 5);
        t.column9 = FormatFixed(CStringToDouble(f.m_strProbability50Years), 5);
    }
    return t;
}

ReferencedSegment FindReferencedSegments(const CKestruneDoc& doc)
{
    ReferencedSegment r;
    for (const CFaultRecord& f : doc.m_vecFaults) {
        for (int j = 0; j < std::max(0, f.m_nSegmentCount); ++j) {
            if (Marked(f.m_vecShortestSelected, j)) {
                r = {true, CurveName(u"(最短距離)", f, j), f.m_strName};
            }
            // Tested after the shortest distance, so a segment with both marks is named by its
            // equivalent-distance curve.
            if (Marked(f.m_vecEquivalentSelected, j)) {
                r = {true, CurveName(u"(等価震源距離)", f, j), f.m_strName};
            }
        }
    }
    return r;
}

bool IsReferencedSegment(const CKestruneDoc& doc, int fault, int segment)
{
    if (!InRange(doc.m_vecFaults, fault))
        return false;
    const CFaultRecord& f = doc.m_vecFaults[static_cast<std::size_t>(fault)];
    return Marked(f.m_vecShortestSelected, segment) || Marked(f.m_vecEquivalentSelected, segment);
}

}  // namespace torva
