#include "document/WorkPath.h"

#include "document/KestruneDoc.h"

namespace torva {

void ClearWorkPathFlags(CKestruneDoc& doc)
{
    doc.m_bPhaseQ2 = false;
    doc.m_bPhaseQ3 = false;
    doc.m_bCollectData = false;
    doc.m_bUseAttenuation = false;
    doc.m_bUseNearSite = false;
    doc.m_bPathConfirmed = false;
}

FlowBoxStates ConfirmedPathStates(const CKestruneDoc& doc)
{
    const auto state = [](bool on) { return on ? BoxState::Red : BoxState::Grey; };
    FlowBoxStates states{};
    states[Index(FlowBox::PhaseQ1)] = BoxState::Red;
    states[Index(FlowBox::PhaseQ2)] = state(doc.m_bPhaseQ2);
    states[Index(FlowBox::PhaseQ3)] = state(doc.m_bPhaseQ3);
    states[Index(FlowBox::Collect)] = state(doc.m_bCollectData);
    states[Index(FlowBox::Seed)] = BoxState::Red;
    states[Index(FlowBox::Attenuation)] = state(doc.m_bUseAttenuation);
    states[Index(FlowBox::NearSite)] = state(doc.m_bUseNearSite);
    states[Index(FlowBox::LowerLimit)] = BoxState::Red;
    states[Index(FlowBox::Comparison)] = BoxState::Red;
    return states;
}

// Exactly one lower-limit spectrum stays marked: every mark is cleared before the default is marked.
static void MarkOnlyDefaultLowerSpectrum(CKestruneDoc& doc)
{
    for (const std::u16string& name : doc.m_listLowerSpectrum.GetNames())
        doc.m_listLowerSpectrum.SetActive(name, false);
    doc.SelectDefaultLowerSpectrum();
}

static void ResetJshisParameters(CKestruneDoc& doc)
{
    doc.m_nJshisThreshold = 2;
    doc.m_dJshisParam = 0.6;
    doc.m_nJshisScenario = 0;
    doc.m_nJshisDamageVersion = 13;
    doc.m_nJshisModelVersion = 15;
    doc.m_nJshisCase = 0;
    doc.m_nJshisPeriod = 0;
}

void ChangeWorkPath(CKestruneDoc& doc)
{
    doc.m_bPathConfirmed = false;
    doc.SetModifiedFlag(true);
    for (const std::u16string& name : doc.GetSeedWaveNames())
        doc.SetDamsiteWaveUsed(name, false);
    doc.ClearFaults();
    MarkOnlyDefaultLowerSpectrum(doc);
    doc.ClearBaseSpectrumFlags();
    doc.m_strBaseSpectrumName.clear();
    doc.SetModifiedFlag(true);
    doc.ResetSeedSelection();
    ResetJshisParameters(doc);
    doc.m_nMaxIterations = 100;
    doc.m_dConvergenceLimit = 0.05;
    doc.SetModifiedFlag(true);
}

}  // namespace torva
