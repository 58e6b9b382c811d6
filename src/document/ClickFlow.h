#pragma once
// The clickable flowchart: five boxes switched on and off by clicks under the chart's rules, and the
// confirmation that copies them into the document's work path.
#include "document/WorkPath.h"

class CKestruneDoc;

namespace torva {

class ClickFlow {
public:
    enum class ClickResult {
        Changed,             // the box was switched
        AskDropSecondYes,    // phase Q2 clicked while phase Q2 and Q3 are on: ask, then DropSecondYes
        AnswerEarlierFirst,  // phase Q3 clicked while phase Q2 is off: refused
        NotClickable,        // phase Q1 and the three fixed boxes do not react
    };

    // An empty chart; the document's six flags cleared (not marked modified).
    void Reset(CKestruneDoc& doc);
    ClickResult Click(FlowBox box);
    // Phase Q2 and Q3 off (the question of AskDropSecondYes answered Yes).
    void DropSecondYes();
    bool IsOn(FlowBox box) const;

    // The phase path is complete: the data collection on (reached through a NO), or phase Q2 and Q3
    // on (the last YES), with or without the data collection.
    bool IsValid() const;
    // Copies the five boxes into the document and confirms the path; marks the document modified.
    void Confirm(CKestruneDoc& doc) const;

    // Phase Q1 and the fixed boxes red, the five clickable boxes red when on, grey when off.
    FlowBoxStates BoxStates() const;

private:
    bool m_bBoxQ2 = false;
    bool m_bBoxQ3 = false;
    bool m_bBoxCollect = false;
    bool m_bBoxAttenuation = false;
    bool m_bBoxNearSite = false;
};

}  // namespace torva
