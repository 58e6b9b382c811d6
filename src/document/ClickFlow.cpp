/*
 * Keeps the state of five chart boxes and lets a click change it only where the order of the
 * phases allows. The usual run is Reset, then Click for each choice, then IsValid and Confirm.
 * Confirm does not test the path itself, so the caller must do so first. Between Reset and Confirm
 * the document is not touched.
 */
#include "document/ClickFlow.h"

#include "document/KestruneDoc.h"

namespace torva {

void ClickFlow::Reset(CKestruneDoc& doc)
{
    *this = ClickFlow{};
    ClearWorkPathFlags(doc);
}

ClickFlow::ClickResult ClickFlow::Click(FlowBox box)
{
    switch (box) {
    case FlowBox::PhaseQ2:
        if (!m_bBoxQ2)
            m_bBoxQ2 = true;
        else if (m_bBoxQ3)
            return ClickResult::AskDropSecondYes;
        else
            m_bBoxQ2 = false;
        return ClickResult::Changed;
    case FlowBox::PhaseQ3:
        if (!m_bBoxQ2)
            return ClickResult::AnswerEarlierFirst;
        m_bBoxQ3 = !m_bBoxQ3;
        return ClickResult::Changed;
    case FlowBox::Collect: m_bBoxCollect = !m_bBoxCollect; return ClickResult::Changed;
    case FlowBox::Attenuation: m_bBoxAttenuation = !m_bBoxAttenuation; return ClickResult::Changed;
    case FlowBox::NearSite: m_bBoxNearSite = !m_bBoxNearSite; return ClickResult::Changed;
    default: return ClickResult::NotClickable;
    }
}

void ClickFlow::DropSecondYes()
{
    m_bBoxQ2 = false;
    m_bBoxQ3 = false;
}

bool ClickFlow::IsOn(FlowBox box) const
{
    switch (box) {
    case FlowBox::PhaseQ2: return m_bBoxQ2;
    case FlowBox::PhaseQ3: return m_bBoxQ3;
    case FlowBox::Collect: return m_bBoxCollect;
    case FlowBox::Attenuation: return m_bBoxAttenuation;
    case FlowBox::NearSite: return m_bBoxNearSite;
    default: return true;  // always on the path
    }
}

bool ClickFlow::IsValid() const
{
    if (!m_bBoxQ2 && !m_bBoxQ3 && !m_bBoxCollect)
        return false;
    // Q2 alone is an unfinished path: it needs Q3 or the data collection. The attenuation and
    // near-site boxes have no say in validity.
    if (m_bBoxQ2 && !m_bBoxQ3 && !m_bBoxCollect)
        return false;
    return true;
}

void ClickFlow::Confirm(CKestruneDoc& doc) const
{
    doc.m_bPhaseQ2 = m_bBoxQ2;
    doc.SetModifiedFlag(true);
    doc.m_bPhaseQ3 = m_bBoxQ3;
    doc.SetModifiedFlag(true);
    doc.m_bCollectData = m_bBoxCollect;
    doc.SetModifiedFlag(true);
    doc.m_bUseAttenuation = m_bBoxAttenuation;
    doc.SetModifiedFlag(true);
    doc.m_bUseNearSite = m_bBoxNearSite;
    doc.SetModifiedFlag(true);
    doc.m_bPathConfirmed = true;
    doc.SetModifiedFlag(true);
}

FlowBoxStates ClickFlow::BoxStates() const
{
    FlowBoxStates states;
    // The index doubles as the FlowBox value, so the enumerators must run from 0 without gaps.
    for (std::size_t i = 0; i < kFlowBoxCount; ++i)
        states[i] = IsOn(static_cast<FlowBox>(i)) ? BoxState::Red : BoxState::Grey;
    return states;
}

}  // namespace torva
