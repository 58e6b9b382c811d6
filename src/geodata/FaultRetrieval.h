#pragma once
// The retrieval of the faults around the site: from the J-SHIS fault search (ranking) or from the
// shipped fault table within a search range, each fault completed with its segment geometry from
// J-SHIS and with the centre depths and the two distances of every segment.
//
// The fault-data page copies what the retrieval needs into a FaultRetrievalInput on the
// user-interface thread; RetrieveFaults runs on the worker, works on that copy only and shows its
// messages through torva::ShowMessage; the page then stores the result into the document on the
// user-interface thread (StoreFaultRetrieval).
#include <string>
#include <vector>

#include "document/FaultLimits.h"
#include "document/FaultRecord.h"
#include "document/FaultTableRow.h"
#include "geodata/JshisQuery.h"

class CKestruneDoc;

namespace torva {

struct FaultRetrievalInput {
    std::u16string planeZone;  // the document's zone text, "I (1)" ...
    double siteLat = 0.0;      // decimal degrees
    double siteLon = 0.0;
    JshisParameters jshis;
    int mode = 0;                   // 0 ranking, any other value search range
    double searchRange = -9e32;     // km; the no-value sentinel takes no row
    std::vector<CFaultTableRow> faultTable;
};

// The input from the document: site, zone, J-SHIS parameters, mode, the stored search range and
// the fault table.
FaultRetrievalInput MakeFaultRetrievalInput(const CKestruneDoc& doc);

// A retrieval stops once its faults hold more than kMaxRetrievalSegments segments in all
// (document/FaultLimits.h).

struct FaultRetrievalResult {
    // The retrieval ended as a success: its faults are to replace the document's (none when no
    // table row lies within the search range). Any other end has told the user what failed, and the
    // document is to stay as it is.
    bool success = false;
    std::vector<CFaultRecord> faults;
};

FaultRetrievalResult RetrieveFaults(const FaultRetrievalInput& input);

// On the user-interface thread after the worker has ended: after a success, first the reference
// choice and what depends on it are cleared when the engineer agreed to that before the retrieval
// (`clearReference`), then the faults replace the document's and the document is marked modified.
// A failed retrieval changes nothing. True when the document took the faults.
bool StoreFaultRetrieval(CKestruneDoc& doc, FaultRetrievalResult&& result, bool clearReference);

// The magnitude rule: a negative number is a moment magnitude and becomes the JMA magnitude
// "%.2f" of (|x| - 1.08) / 0.78; any other text is stored unchanged.
void StoreFaultMagnitude(CFaultRecord& fault, const std::u16string& text);

// An exceedance probability as a percentage: "-" stays, any other text becomes "%.1f" of its
// number times 100.
std::u16string ExceedancePercentText(const std::u16string& text);

// Keeps the segments of the fault whose index is listed (entries outside the segment count are
// ignored); a list of one entry keeps every segment, a longer list without a valid entry none.
void SelectListedSegments(CFaultRecord& fault, const std::vector<int>& listed);

}  // namespace torva
