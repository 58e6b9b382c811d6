// The resets that clear results depending on a changed input: the reference-spectrum choice,
// the seed adoption and the amplitude adjustments, and the faults they derive from.
#include "document/KestruneDoc.h"

namespace {

// Sets or clears the first segments of a per-segment flag list. The stored segment count may
// exceed the list (a damaged file, a partial service answer): only existing flags are touched.
void SetSegmentFlags(const CFaultRecord& fault, std::vector<bool>& flags, bool value)
{
    const int n = fault.UsableSegments(flags);
    for (int j = 0; j < n; ++j) {
        flags[static_cast<std::size_t>(j)] = value;
    }
}

}  // namespace

void CKestruneDoc::ClearBaseSpectrumFlags()
{
    m_listWaves.ClearBaseSelected();
    for (CFaultRecord& fault : m_vecFaults) {
        SetSegmentFlags(fault, fault.m_vecShortestSelected, false);
        SetSegmentFlags(fault, fault.m_vecEquivalentSelected, false);
    }
    m_listLowerSpectrum.ClearBaseSelected();
    SetModifiedFlag(true);
}

// Each reset marks the document modified once, after its changes; ResetAllAdjustments only when
// there is a registered waveform, the others always.

void CKestruneDoc::ResetSeedSelection()
{
    for (const std::u16string& name : GetSeedWaveNames()) {
        m_listWaves.SetBaseShownOnAdjust(name, true);
        m_listWaves.SetAdopted(name, false);
        m_listWaves.ClearAdjustment(name);
    }
    m_listLowerSpectrum.SetActiveBaseShownOnAdjust(true);
    for (CFaultRecord& fault : m_vecFaults) {
        SetSegmentFlags(fault, fault.m_vecShortestShownOnAdjust, true);
        SetSegmentFlags(fault, fault.m_vecEquivalentShownOnAdjust, true);
    }
    m_bSeedAdopted = false;
    m_strAdoptionBaseSpectrum.clear();
    SetModifiedFlag(true);
}

void CKestruneDoc::ClearBaseSpectrum()
{
    ClearBaseSpectrumFlags();
    m_strBaseSpectrumName.clear();
    ResetSeedSelection();  // marks the document modified
}

void CKestruneDoc::ClearFaultData()
{
    ClearFaults();
    ClearBaseSpectrum();
}

void CKestruneDoc::ResetAllAdjustments()
{
    const std::vector<std::u16string> names = m_listWaves.GetNames();
    for (const std::u16string& name : names) {
        m_listWaves.ClearAdjustment(name);
    }
    if (!names.empty()) {
        SetModifiedFlag(true);
    }
}

std::u16string CKestruneDoc::GetBaseSpectrumWarning() const
{
    return u"既に基準スペクトルとして「" + m_strBaseSpectrumName +
           u"」を選択済みですがよろしいですか？\n\n変更した場合、原種波形の選択、振幅調整が再度必要になります。";
}

std::u16string CKestruneDoc::GetBaseSpectrumChangeWarning() const
{
    return u"既に基準スペクトルとして「" + m_strAdoptionBaseSpectrum +
           u"」を選択済みですがよろしいですか？\n\n基準スペクトルを変更した場合、原種波形の選択、振幅調整が再度必要になります。";
}
