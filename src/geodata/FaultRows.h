#pragma once
// The rows of the fault grids of the fault-data page: one row per segment, faults in list order,
// and the texts each row shows; the reference spectrum's segments and the guard of a distance edit.
#include <string>
#include <vector>

#include "document/FaultRecord.h"

class CKestruneDoc;

namespace torva {

// The fault and segment (0-based) a grid row (1-based) stands for.
struct FaultRow {
    int fault = 0;
    int segment = 0;
    int firstRow = 1;   // the fault's first row
    int faultSpan = 1;  // the fault's rows
};

// Segments a fault can show: its count, clamped to its distance lists (a file may hold fewer).
int ShownSegmentCount(const CFaultRecord& fault);
// One entry per row: a fault without segments takes no row.
std::vector<FaultRow> FaultRows(const std::vector<CFaultRecord>& faults);

// The texts of one row (columns 1 to 9; columns 4 and 5 as numbers). Mode 0: the rank number text
// and the four exceedance probabilities; any other mode: the number given for column 1, the mean
// recurrence interval, the latest activity and the 30- and 50-year probabilities as "%.5f" of their
// numbers (a text that is no number gives 0).
struct FaultRowTexts {
    std::u16string number, name, magnitude;
    double shortest = -9e32;
    double equivalent = -9e32;
    std::u16string column6, column7, column8, column9;
};
FaultRowTexts FaultRowTextsOf(const CFaultRecord& fault, int segment, int mode, int rangeNumber);

// The segments marked as the reference spectrum, as the reference names give them.
struct ReferencedSegment {
    bool found = false;
    std::u16string curveName;  // "(最短距離)..." or "(等価震源距離)..."
    std::u16string faultName;
};
// Every marked segment in list order; the last one gives the names.
ReferencedSegment FindReferencedSegments(const CKestruneDoc& doc);

// The segment carries a reference mark (shortest or equivalent distance curve).
bool IsReferencedSegment(const CKestruneDoc& doc, int fault, int segment);

}  // namespace torva
