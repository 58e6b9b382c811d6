#pragma once
// The seven J-SHIS parameters of a project with the site position, their checks, their labels and
// the codes the web API takes; the two requests of a retrieval (fault search and fault geometry;
// their answers are read in JshisAnswers.cpp, the transfer is JshisClient.h).
//
// A query is built on the stack by its user, filled from the document and used for one retrieval.
// The checks report a refusal through torva::ShowMessage (error icon) and return false; nothing is
// sent then.
#include <cstddef>
#include <string>
#include <vector>

#include "document/FaultLimits.h"

class CKestruneDoc;
class CFaultRecord;

// The label of a map version index 0..15 ("2014年版" ...); empty for any other index.
std::u16string GetMapVersionLabel(int index);
// The index whose label equals the text exactly; -1 when none does.
int GetMapVersionIndex(const std::u16string& label);

namespace torva {

// The seven J-SHIS parameters of a project (items 3 to 9) under the names the query and its
// dialog give them, with their defaults, and the one transfer between them and the document
// (doc.m_nJshisThreshold ... doc.m_nJshisPeriod). CJshisQuery and CDlgFaultExploration inherit it.
struct JshisParameters {
    static constexpr int kDefaultThreshold = 2;
    static constexpr double kDefaultParam = 0.6;
    static constexpr int kDefaultScenario = 0;
    static constexpr int kDefaultDamageVersion = 13;
    static constexpr int kDefaultModelVersion = 15;
    static constexpr int kDefaultCase = 0;
    static constexpr int kDefaultPeriod = 0;

    int m_nThreshold = kDefaultThreshold;
    double m_dParam = kDefaultParam;
    int m_nScenario = kDefaultScenario;
    int m_nDamageVersion = kDefaultDamageVersion;
    int m_nModelVersion = kDefaultModelVersion;
    int m_nCase = kDefaultCase;
    int m_nPeriod = kDefaultPeriod;

    // The seven values from the document's parameters.
    void LoadJshisParameters(const CKestruneDoc& doc);
    // The seven values into the document's parameters; marks it modified.
    void StoreJshisParameters(CKestruneDoc& doc) const;
};

}  // namespace torva

class CJshisQuery : public torva::JshisParameters {
public:
    // Coordinate reference system code sent with both requests.
    static constexpr int kEpsg = 4612;

    double m_dLat = 0.0;  // site latitude, decimal degrees
    double m_dLon = 0.0;  // site longitude, decimal degrees
    // The seven parameters m_nThreshold ... m_nPeriod and their defaults kDefaultThreshold ...
    // kDefaultPeriod are torva::JshisParameters'.
    // Derived by the checks.
    int m_nIjma = 0;
    std::u16string m_strMode;           // "C" or "S"
    std::u16string m_strDamageVersion;  // "Y2019" ...
    std::u16string m_strCase;           // "AVR" or "MAX"
    std::u16string m_strPeriod;         // "P_T30" or "P_T50"
    std::u16string m_strModelVersion;   // "Y2021" ...

    // Items 3 to 9 from the document's parameters; the position is left as it is.
    void SetParametersFrom(const CKestruneDoc& doc);
    // Position from degrees, minutes and seconds (degrees + minutes/60 + seconds/3600).
    void SetPosition(double latDeg, double latMin, double latSec, double lonDeg, double lonMin, double lonSec);

    bool CheckThreshold();
    bool CheckDamageMapVersion();
    bool CheckActivityMapVersion();
    bool CheckCase();
    bool CheckPeriod();
    // The first checks of the fault search: the position, the scenario code (sets m_strMode) and
    // the evaluation parameter.
    bool CheckPosition() const;
    bool CheckScenario();
    bool CheckParam() const;
    // Every check of the fault search, in its order: position, scenario, damage version, case,
    // period, evaluation parameter, threshold.
    bool CheckSearchParameters();
    // The checks of the geometry request: activity version, case.
    bool CheckGeometryParameters();

    std::u16string GetThresholdLabel() const;
    std::u16string GetParamText() const;
    std::u16string GetScenarioLabel() const;
    std::u16string GetDamageMapVersionLabel() const;
    std::u16string GetActivityMapVersionLabel() const;
    std::u16string GetCaseLabel() const;
    std::u16string GetPeriodLabel() const;

    // Path and query of the fault search (after CheckSearchParameters), e.g.
    // "/map/api/fltsearch?position=137.77694,38.25574&epsg=4612&mode=C&...".
    std::string BuildSearchTarget() const;
    // Path and query of the geometry request of the fault code (after CheckGeometryParameters).
    std::string BuildGeometryTarget(const std::u16string& faultCode) const;

    // The fault search: appends one record per fault of the answer to the document's fault list
    // (through its setters) or to the vector. True when an answer with faults, or an empty fault
    // list, was read and stored; false after a refusal or failure (already reported). Faults
    // appended before a failure stay.
    bool SearchFaults(CKestruneDoc& doc);
    // `*unreadable` (when given) becomes true when the answer was JSON of another shape than a
    // search answer, the one failure that has shown no message.
    bool SearchFaults(std::vector<CFaultRecord>& faults, bool* unreadable = nullptr);

    // The geometry of one fault: its activity-model values and segments. True when the whole
    // answer was read and stored. *keep becomes false when the fault has no geometry to fetch (a
    // code containing "ASG", or a code unfit for a request path) or a feature is not a polygon;
    // it is left alone otherwise. Nothing is written unless the whole answer is usable.
    bool LoadFaultGeometry(const std::u16string& faultCode, int faultIndex, CKestruneDoc& doc, bool* keep);
    bool LoadFaultGeometry(const std::u16string& faultCode, CFaultRecord& fault, bool* keep);
};

namespace torva {

// Codes and labels of the tables, for tests and the dialog. Empty for an index outside the table.
std::u16string DamageMapVersionCode(int index);    // 0..13
std::u16string ActivityMapVersionCode(int index);  // 0..15
// A fault code may go into a request path: one or more ASCII letters, digits, "_", "-", ".", and
// not only dots.
bool IsSafeFaultCode(const std::u16string& code);

// A search answer of more than kMaxSearchFaults faults and a geometry answer of more than
// kMaxFaultSegments segments (document/FaultLimits.h) are refused with a message (a real answer
// holds far fewer).

// The readers of the two answers, from the text the transfer left (the requests use them; the fuzz
// target feeds them directly). Results and messages as SearchFaults and LoadFaultGeometry; the
// address is used only in the messages.
bool ReadFaultSearchAnswer(const std::string& text, bool withProbabilities, std::vector<CFaultRecord>& faults);
bool ReadFaultGeometryAnswer(const std::string& text, const std::u16string& url, CFaultRecord& fault, bool* keep);

}  // namespace torva
