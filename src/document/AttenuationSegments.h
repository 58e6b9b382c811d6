#pragma once
// What the distance-attenuation page lists, draws and decides, without widgets: one row per fault
// segment (faults in list order, segments in order, rows counted from 1), the texts of a row, the
// guards that protect the chosen reference spectrum, the store of the earthquake types and the
// curves of the graph.
#include <optional>
#include <string>
#include <vector>

#include "document/ReferenceGuard.h"
#include "document/Types.h"

class CKestruneDoc;
class CFaultRecord;

// "A" 0, "B" 1, "C" 2, "D" 3; any other text 0.
int TypeIndexFromLetter(const std::u16string& text);

namespace torva {

// The tag of the page's curves (its page id).
inline constexpr int kAttenuationCurveTag = 59657;
// The earthquake types offered per segment.
inline constexpr const char16_t* kEarthquakeTypeLetters[] = {u"A", u"B", u"C", u"D"};

struct SegmentRef {
    int fault = -1;
    int segment = -1;
    bool operator==(const SegmentRef&) const = default;
};

// The segments of a fault that the page lists: the stored count, bounded by the longest of the
// per-segment lists the page reads (a count from a damaged file may exceed them all).
int ListedSegmentCount(const CFaultRecord& fault);
// Every listed segment in row order; row r is element r - 1.
std::vector<SegmentRef> ListSegments(const CKestruneDoc& doc);
// The segment of the row (from 1); nothing for a row without segment.
std::optional<SegmentRef> SegmentOfRow(const CKestruneDoc& doc, int row);

// The cells of one row of the segment grid. Missing distances (and ones that are not finite) are
// kNoValue.
struct SegmentRowContent {
    std::u16string rank;        // column 1: the rank text (mode 0) or the row number (mode 1)
    std::u16string name;        // column 2: the display name
    std::u16string type;        // column 3: the stored letter
    std::u16string magnitude;   // column 4
    std::u16string intensity;   // column 5: the intensity text (mode 0) or "-" (mode 1)
    double shortest = kNoValue;    // column 6, km
    double equivalent = kNoValue;  // column 7, km
    COLORREF colour = 0;           // column 8
    bool shown = true;             // column 9
    bool used = true;              // column 10
};
SegmentRowContent RowContent(const CKestruneDoc& doc, SegmentRef ref, int row);

// The segment's display name (column 2).
std::u16string SegmentName(const CKestruneDoc& doc, SegmentRef ref);
// True when any segment of any fault carries a reference mark (shortest or equivalent).
bool IsAnySegmentReferenced(const CKestruneDoc& doc);
// True when one of the segment's two spectrum names is the chosen reference spectrum's name.
bool SegmentConcernsReference(const CKestruneDoc& doc, SegmentRef ref);

// A click on the check of an equation row: the reference hangs on the equation when a segment is
// the reference; the current equation is what it hangs on.
using EquationClick = ChoiceClick;
EquationClick DecideEquationClick(const CKestruneDoc& doc, const std::u16string& clickedEquation);

// A click on the use check of a segment: ask before the use of the reference's segment is dropped.
bool UseUncheckNeedsAsking(const CKestruneDoc& doc, SegmentRef ref, bool checked);
// "全て利用しない": ask while any segment is the reference.
bool UseNoneNeedsAsking(const CKestruneDoc& doc);
// A change of the segment's earthquake type: ask while it is the reference's segment.
bool TypeChangeNeedsAsking(const CKestruneDoc& doc, SegmentRef ref);

// The rows (from 1) whose letter in `rowTypes` (one per row) differs from the letter the grid shows
// for the document's type (a stored text other than "A".."D" shows as "A").
std::vector<int> ChangedTypeRows(const CKestruneDoc& doc, const std::vector<std::u16string>& rowTypes);
// Each fault's earthquake types become the letters of its rows, in row order; marks modified.
void StoreEarthquakeTypes(CKestruneDoc& doc, const std::vector<std::u16string>& rowTypes);

// The page's flags and colour of a segment; each write marks the document modified. A list shorter
// than the segment is grown (shown and used with true, colours with 0).
void SetSegmentShown(CKestruneDoc& doc, SegmentRef ref, bool shown);
void SetSegmentUsed(CKestruneDoc& doc, SegmentRef ref, bool used);
void SetSegmentColour(CKestruneDoc& doc, SegmentRef ref, COLORREF colour);

// One curve of the graph.
struct AttenuationCurve {
    int tag = kAttenuationCurveTag;
    std::u16string legend;
    int penWidth = 1;
    COLORREF colour = 0;
    int penStyle = 0;  // 0 solid, 2 dotted
    std::vector<double> periods;
    std::vector<double> values;
    bool operator==(const AttenuationCurve&) const = default;
};
// For every shown segment its shortest-distance curve (solid) and its equivalent-distance curve
// (dotted) in its colour; with none, one placeholder point (0, 1000) so that the axes are drawn.
std::vector<AttenuationCurve> BuildAttenuationCurves(const CKestruneDoc& doc);

}  // namespace torva
