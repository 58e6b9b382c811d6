/*
 * Keeps the document's work-path flags in step with the flowchart. The flags live in the document:
 * one operation clears them, one turns them into box colours, and one takes back what was built on
 * the chosen path. The last relies on two file-local helpers for the lower-limit spectrum marks
 * and for the J-SHIS and adjustment settings.
 */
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
    // Blue does not occur in a confirmed path, as no question is open any more.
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

// The J-SHIS parameters and the adjustment settings of a new project.
static void ResetPathSettings(CKestruneDoc& doc)
{
    // Reading the defaults from a value-initialised ProjectState avoids repeating the numbers
    // here.
    static const ProjectState defaults{};
    doc.m_nJshisThreshold = defaults.m_nJshisThreshold;
    doc.m_dJshisParam = defaults.m_dJshisParam;
    doc.m_nJshisScenario = defaults.m_nJshisScenario;
    doc.m_nJshisDamageVersion = defaults.m_nJshisDamageVersion;
    doc.m_nJshisModelVersion = defaults.m_nJshisModelVersion;
    doc.m_nJshisCase = defaults.m_nJshisCase;
    doc.m_nJshisPeriod = defaults.m_nJshisPeriod;
    doc.m_nMaxIterations = defaults.m_nMaxIterations;
    doc.m_dConvergenceLimit = defaults.m_dConvergenceLimit;
    doc.SetModifiedFlag(true);
}

void ChangeWorkPath(CKestruneDoc& doc)
{
    // Of the six flags this function itself clears just the confirmation; it leaves the other five
    // answers alone.
    doc.m_bPathConfirmed = false;
    doc.SetModifiedFlag(true);
    for (const std::u16string& name : doc.GetSeedWaveNames())
        doc.SetDamsiteWaveUsed(name, false);
    doc.ClearFaults();
    MarkOnlyDefaultLowerSpectrum(doc);
    // The marks and the name describe one reference spectrum, so both go together; a name left
    // behind would point at an unmarked curve.
    doc.ClearBaseSpectrumFlags();
    doc.m_strBaseSpectrumName.clear();
    doc.SetModifiedFlag(true);
    doc.ResetSeedSelection();
    ResetPathSettings(doc);
}

}  // namespace torva
