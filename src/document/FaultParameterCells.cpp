/*
 * Builds the value cells of a parameter grid for one fault segment, each with a column, a row and
 * a formatted text. The filling function looks up the fault, has its origin texts turned into
 * numbers and appends fifteen cells in a fixed order. The blank variant yields the same fifteen
 * positions in the same order with empty texts, so a change to one sequence needs the same change
 * in the other. Missing or non-finite numbers become empty texts rather than dropped cells, which
 * keeps the positions stable.
 */
#include "document/FaultParameterCells.h"

#include <cmath>

#include "document/CommonUtils.h"
#include "document/KestruneDoc.h"
#include "document/SitePosition.h"

namespace torva {

namespace {

std::u16string TextAt(const std::vector<std::u16string>& list, int j)
{
    return InRange(list, j) ? list[static_cast<std::size_t>(j)] : std::u16string();
}

std::u16string Fixed(double value, int decimals)
{
    return std::isfinite(value) && value != kNoValue ? FormatFixed(value, decimals) : std::u16string();
}

void AddAngle(std::vector<ParameterCell>& cells, int row, double value)
{
    // Three empty cells keep the row's place in the sequence, and the early return keeps NaN and
    // infinity away from SplitDegrees.
    if (!std::isfinite(value)) {
        for (int c = 3; c <= 5; ++c) {
            cells.push_back({c, row, u""});
        }
        return;
    }
    const Dms dms = SplitDegrees(value);
    cells.push_back({3, row, Fixed(dms.degrees, 0)});
    cells.push_back({4, row, Fixed(dms.minutes, 0)});
    cells.push_back({5, row, Fixed(dms.seconds, 4)});
}

}  // namespace

std::vector<ParameterCell> ParameterValueCells()
{
    std::vector<ParameterCell> cells;
    for (int row : {2, 3}) {
        for (int c = 3; c <= 5; ++c) {
            cells.push_back({c, row, u""});
        }
    }
    for (int row = 4; row <= 6; ++row) {
        cells.push_back({3, row, u""});
    }
    for (int row = 7; row <= 12; ++row) {
        cells.push_back({2, row, u""});
    }
    return cells;
}

void SegmentOrigin(const CKestruneDoc& doc, SegmentRef ref, double& latitude, double& longitude)
{
    const CFaultRecord* f =
        InRange(doc.m_vecFaults, ref.fault) ? &doc.m_vecFaults[static_cast<std::size_t>(ref.fault)] : nullptr;
    // An unknown fault gives 0.0 for both values, which a caller cannot tell from an origin at
    // zero; FaultParameterCells tests the fault index itself first.
    latitude = f ? CStringToDouble(TextAt(f->m_vecOriginLatitudes, ref.segment)) : 0.0;
    longitude = f ? CStringToDouble(TextAt(f->m_vecOriginLongitudes, ref.segment)) : 0.0;
}

std::vector<ParameterCell> FaultParameterCells(const CKestruneDoc& doc, SegmentRef ref, double northing,
                                               double easting)
{
    std::vector<ParameterCell> cells;
    // A bad fault index yields no cells at all, whereas a bad segment index still yields all
    // fifteen, with empty geometry texts.
    if (!InRange(doc.m_vecFaults, ref.fault)) {
        return cells;
    }
    const CFaultRecord& f = doc.m_vecFaults[static_cast<std::size_t>(ref.fault)];
    const int j = ref.segment;
    double latitude = 0.0;
    double longitude = 0.0;
    SegmentOrigin(doc, ref, latitude, longitude);
    AddAngle(cells, 2, latitude);
    AddAngle(cells, 3, longitude);
    // Metres become kilometres: 12345.6 m gives 12.3456, so the last decimal is worth 0.1 m.
    // Easting fills the upper row although northing comes first in the parameters.
    cells.push_back({3, 4, Fixed(easting / 1000.0, 4)});
    cells.push_back({3, 5, Fixed(northing / 1000.0, 4)});
    cells.push_back({3, 6, TextAt(f.m_vecStrikes, j)});
    cells.push_back({2, 7, TextAt(f.m_vecDips, j)});
    cells.push_back({2, 8, TextAt(f.m_vecLengths, j)});
    cells.push_back({2, 9, TextAt(f.m_vecWidths, j)});
    cells.push_back({2, 10, TextAt(f.m_vecTopDepths, j)});
    // A list without element j yields kNoValue, which Fixed turns into an empty text.
    cells.push_back({2, 11, Fixed(InRange(f.m_vecCenterDepths, j) ? f.m_vecCenterDepths[static_cast<std::size_t>(j)]
                                                                     : kNoValue,
                                  1)});
    cells.push_back({2, 12, Fixed(kDistanceGridStep, 1)});
    return cells;
}

}  // namespace torva
