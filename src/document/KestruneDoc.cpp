/*
 * Keeps the document's data and is the route by which callers read and change it. A reset writes
 * the start values, then fills the coefficient, fault and lower spectrum tables in two stages: the
 * host checks the files and names their paths, the loader reads them. Wave and spectrum calls are
 * passed on to record lists, mostly by name, while fault calls go through FaultAt, so an unknown
 * fault index gives an empty or zero result and changes nothing. Most setters also raise the
 * modified flag; the reset steps write members directly instead.
 */
#include "document/KestruneDoc.h"

#include "document/CommonUtils.h"
#include "document/DataTableLoader.h"
#include "document/DocumentHost.h"
#include "document/MessageHooks.h"

using torva::InRange;

// Either pointer may be null: ReloadTables and LoadLowerSpectra test both before each use.
// Construction loads nothing, so the tables stay empty until ResetToDefaults has run.
CKestruneDoc::CKestruneDoc(IDocumentHost* host, IDataTableLoader* loader)
    : m_pHost(host), m_pTableLoader(loader)
{
}

CKestruneDoc::~CKestruneDoc() = default;

// ---------------------------------------------------------------- reset

bool CKestruneDoc::ResetToDefaults()
{
    // The steps run in a fixed order and stop at the first failure, with no rollback. A false
    // result therefore means a partly reset document: the steps above the failing one are done and
    // those below it keep their former values.
    m_bDesignMode = false;
    ResetSiteSettings();
    m_bPhaseQ2 = false;
    m_bPhaseQ3 = false;
    m_bCollectData = false;
    m_bUseAttenuation = false;
    m_bUseNearSite = false;
    m_bPathConfirmed = false;
    ClearWaveList();
    m_recDamsiteSettings.SetDefaultGraphSettings();
    // Comes after the site and wave data are reset, so a failure here still loses those, while the
    // lower spectra, adjustment settings, curve colours and target spectra stay as they were.
    if (!ReloadTables()) {
        return false;
    }
    if (!LoadLowerSpectra()) {
        return false;
    }
    m_recBaseSettings.SetDefaultGraphSettings();
    m_bSeedAdopted = false;
    m_strAdoptionBaseSpectrum.clear();
    m_strBaseSpectrumName.clear();
    m_recAdjustSettings.SetDefaultGraphSettings();
    m_nMaxIterations = 100;
    m_dConvergenceLimit = 0.05;
    m_recSpareSettings.SetDefaultGraphSettings();
    m_bShowSeed = 1;
    m_bShowAdjusted = 1;
    // Nothing but the project file uses this flag; a fixed value keeps new documents alike.
    m_bShowBase = 0;
    // COLORREF holds its bytes as 0x00BBGGRR, so 0x00FF3232 is blue 255, green 50, red 50, the
    // same value as kDefaultCurveColor. By the same order 0x000000FF is pure red and 0x0000FF00
    // pure green.
    m_clrSeed = 0x00FF3232;
    m_clrAdjusted = 0x000000FF;
    m_clrBaseCurve = 0x0000FF00;
    // Reached only after both loads have succeeded, so a failed reset keeps the target spectra.
    m_listRespSpectrum.Clear();
    return true;
}

// Writes the members directly instead of calling setters such as SetPlaneZone, so restoring these
// defaults does not mark the document modified by itself.
void CKestruneDoc::ResetSiteSettings()
{
    // Goes through the addresses of the members so that one loop empties them all. A new site text
    // has to be added to this list, or its old content survives a reset.
    for (std::u16string* text : {&m_strBusinessTitle, &m_strBusinessSubTitle, &m_strBusinessDate, &m_strCompanyName,
                                 &m_strPhoneNumber, &m_strFaxNumber, &m_strSiteName, &m_strSiteAddress}) {
        text->clear();
    }
    m_dLatDeg = 38.0;
    m_dLatMin = 15.0;
    m_dLatSec = 20.66;
    m_dLonDeg = 137.0;
    m_dLonMin = 46.0;
    m_dLonSec = 37.0;
    m_strPlaneZone = u"I (1)";
    // Gives exactly kCommentLineCount empty lines whatever the list held before, so both surplus
    // lines and old text disappear.
    m_vecComments.assign(kCommentLineCount, std::u16string());
    m_nMapZoom = 5;
    m_dMapScale = 0.8128668946369415;
}

void CKestruneDoc::ClearWaveList()
{
    for (const std::u16string& name : m_listWaves.GetNames()) {
        m_listWaves.Remove(name);
    }
}

// Each table is handled alike: empty it, let the host check the files and fill paths, let the
// loader read them. A refusal by the host just returns false, while a loader failure also requests
// program exit with code 1. Without a host the loader gets an empty path list; without a loader
// the table stays empty and the step counts as done. Beyond the tables, a successful call also
// drops the retrieved faults and resets the search and attenuation settings.
bool CKestruneDoc::ReloadTables()
{
    // Emptied before the files are checked, so after a refusal GetDamCoefficients works on an
    // empty table and not on the previous one.
    m_vecDamCoef.clear();
    std::vector<std::u16string> paths;
    if (m_pHost && !m_pHost->CheckDamCoefFiles(paths)) {
        return false;
    }
    if (m_pTableLoader && !m_pTableLoader->LoadCoefficientSets(paths, m_vecDamCoef)) {
        torva::RequestProgramExit(1);
        return false;
    }

    m_vecFaultTable.clear();
    // The vector is shared by both checks; emptying it keeps coefficient paths from reaching the
    // fault table loader.
    paths.clear();
    if (m_pHost && !m_pHost->CheckSystemDataFiles(paths)) {
        return false;
    }
    if (m_pTableLoader && !m_pTableLoader->LoadFaultTable(paths, m_vecFaultTable)) {
        torva::RequestProgramExit(1);
        return false;
    }

    // Placed after both loads, so a failure in either one leaves the retrieved faults and the
    // settings below untouched.
    for (CFaultRecord& fault : m_vecFaults) {
        fault.Clear();
    }
    m_vecFaults.clear();
    m_nFaultMode = 0;
    m_dSearchRange = 50.0;
    m_strAttenuationEquation = kHorizontalEquation;
    m_recAttenuationSettings.SetDefaultGraphSettings();
    m_nJshisThreshold = 2;
    m_dJshisParam = 0.6;
    m_nJshisScenario = 0;
    m_nJshisDamageVersion = 13;
    m_nJshisModelVersion = 15;
    m_nJshisCase = 0;
    m_nJshisPeriod = 0;
    return true;
}

// Follows the same check and load pattern as ReloadTables, but clears the list only after the host
// has accepted the files. A refusal by the host thus keeps the old spectra, while a loader failure
// comes after they are gone.
bool CKestruneDoc::LoadLowerSpectra()
{
    std::vector<std::u16string> paths;
    if (m_pHost && !m_pHost->CheckLowSpecFiles(paths)) {
        return false;
    }
    m_listLowerSpectrum.Clear();
    if (m_pTableLoader && !m_pTableLoader->LoadLowerSpectra(paths, m_listLowerSpectrum)) {
        torva::RequestProgramExit(1);
        return false;
    }
    // Has to follow the load, because the default is looked up by name among the records just
    // read.
    SelectDefaultLowerSpectrum();
    return true;
}

// Returns the number of loaded spectra, not whether the default name was found, so a positive
// result does not prove that a spectrum is active. LoadLowerSpectra ignores the value.
int CKestruneDoc::SelectDefaultLowerSpectrum()
{
    const std::u16string name = kDefaultLowerSpectrumName;
    m_listLowerSpectrum.SetActive(name, true);
    return m_listLowerSpectrum.GetCount();
}

// ---------------------------------------------------------------- site

void CKestruneDoc::SetPlaneZone(const std::u16string& zone)
{
    // The text is stored unchecked, and the flag is raised even if the zone is the one already
    // held. Setters below that call SetModifiedFlag without a condition behave the same way.
    m_strPlaneZone = zone;
    SetModifiedFlag(true);
}

// ---------------------------------------------------------------- registered waveforms

std::vector<std::u16string> CKestruneDoc::GetSeedWaveNames() const { return m_listWaves.GetNames(); }

std::u16string CKestruneDoc::GetWaveName(int index) const { return m_listWaves.GetNameAt(index); }

// The new name comes first and the index second, as in SetRespSpectrumName. The document counts as
// modified only if the list reports that it took the name.
void CKestruneDoc::RenameWave(const std::u16string& newName, int index)
{
    if (m_listWaves.SetNameAt(index, newName)) {
        SetModifiedFlag(true);
    }
}

std::u16string CKestruneDoc::GetCurrentWaveName() const { return m_listWaves.GetCurrentName(); }

double CKestruneDoc::GetWaveTimeStep(const std::u16string& name) const { return m_listWaves.GetTimeStep(name); }

std::vector<double> CKestruneDoc::GetWaveSamples(const std::u16string& name) const
{
    return m_listWaves.GetSamples(name);
}

GraphSettings CKestruneDoc::GetWaveGraphSettings(const std::u16string& name) const
{
    return m_listWaves.GetGraphSettings(name);
}

// The record is found by name, and the flag is raised without looking at what the list did with
// that name. The spectrum is stored separately through SetWaveSpectrumPeriods and
// SetWaveSpectrumValues, so new samples do not recompute it here.
void CKestruneDoc::SetWaveSamples(const std::u16string& name, const std::vector<double>& samples)
{
    m_listWaves.SetSamples(name, samples);
    SetModifiedFlag(true);
}

// Periods and values are stored by separate calls and their lengths are not compared here; a
// caller that replaces one list has to supply the matching other one.
void CKestruneDoc::SetWaveSpectrumPeriods(const std::u16string& name, const std::vector<double>& periods)
{
    m_listWaves.SetSpectrumPeriods(name, periods);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetWaveSpectrumValues(const std::u16string& name, const std::vector<double>& values)
{
    m_listWaves.SetSpectrumValues(name, values);
    SetModifiedFlag(true);
}

std::vector<double> CKestruneDoc::GetWaveSpectrumPeriods(const std::u16string& name) const
{
    return m_listWaves.GetSpectrumPeriods(name);
}

std::vector<double> CKestruneDoc::GetWaveSpectrumValues(const std::u16string& name) const
{
    return m_listWaves.GetSpectrumValues(name);
}

double CKestruneDoc::GetWavePeak(const std::u16string& name) const { return m_listWaves.GetPeakSample(name); }

void CKestruneDoc::SetWaveShownOnAdjust(const std::u16string& name, bool shown)
{
    m_listWaves.SetShownOnAdjust(name, shown);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetWaveAdjustChecked(const std::u16string& name, bool checked)
{
    m_listWaves.SetAdjustChecked(name, checked);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetWaveAdjustColor(const std::u16string& name, COLORREF color)
{
    m_listWaves.SetAdjustColor(name, color);
    SetModifiedFlag(true);
}

// Stores the adjusted samples next to the wave's own samples, which this call does not pass to the
// list. The adjusted spectrum and the adjusted mark have setters of their own.
void CKestruneDoc::SetAdjustedWave(const std::u16string& name, const std::vector<double>& samples)
{
    m_listWaves.SetAdjustedSamples(name, samples);
    SetModifiedFlag(true);
}

std::vector<double> CKestruneDoc::GetAdjustedWave(const std::u16string& name) const
{
    return m_listWaves.GetAdjustedSamples(name);
}

void CKestruneDoc::SetAdjustedSpectrumPeriods(const std::u16string& name, const std::vector<double>& periods)
{
    m_listWaves.SetAdjustedPeriods(name, periods);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetAdjustedSpectrumValues(const std::u16string& name, const std::vector<double>& values)
{
    m_listWaves.SetAdjustedValues(name, values);
    SetModifiedFlag(true);
}

std::vector<double> CKestruneDoc::GetAdjustedSpectrumPeriods(const std::u16string& name) const
{
    return m_listWaves.GetAdjustedPeriods(name);
}

std::vector<double> CKestruneDoc::GetAdjustedSpectrumValues(const std::u16string& name) const
{
    return m_listWaves.GetAdjustedValues(name);
}

double CKestruneDoc::GetAdjustedPeak(const std::u16string& name) const
{
    return m_listWaves.GetPeakAdjustedSample(name);
}

// Sets only the mark and leaves the modified flag alone; storing the adjusted samples or spectrum
// raises it.
void CKestruneDoc::SetWaveAdjusted(const std::u16string& name, bool adjusted)
{
    m_listWaves.SetAdjusted(name, adjusted);
}

bool CKestruneDoc::IsWaveAdjusted(const std::u16string& name) const { return m_listWaves.IsAdjusted(name); }

void CKestruneDoc::ClearWaveAdjustment(const std::u16string& name)
{
    m_listWaves.ClearAdjustment(name);
    SetModifiedFlag(true);
}

// Withdraws the adoption of every wave but calls nothing that discards adjusted data;
// ClearSeedAdjustments does both. The flag is raised even when there are no waves, and
// m_bSeedAdopted is not changed here.
void CKestruneDoc::ClearWaveAdoption()
{
    for (const std::u16string& name : m_listWaves.GetNames()) {
        m_listWaves.SetAdopted(name, false);
    }
    SetModifiedFlag(true);
}

// Withdraws the adoption and discards the adjustment of every wave. Unlike ClearWaveAdoption it
// leaves the modified flag alone when no wave is registered, since then nothing has changed.
void CKestruneDoc::ClearSeedAdjustments()
{
    // A copy of the names is taken first, so the loop and the emptiness test below work on the
    // same set while the records are being changed.
    const std::vector<std::u16string> names = m_listWaves.GetNames();
    for (const std::u16string& name : names) {
        m_listWaves.SetAdopted(name, false);
        m_listWaves.ClearAdjustment(name);
    }
    if (!names.empty()) {
        SetModifiedFlag(true);
    }
}

void CKestruneDoc::SetDamsiteWaveShown(const std::u16string& name, bool shown)
{
    m_listWaves.SetDamsiteShown(name, shown);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetDamsiteWaveUsed(const std::u16string& name, bool used)
{
    m_listWaves.SetDamsiteUsed(name, used);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetDamsiteWaveColor(const std::u16string& name, COLORREF color)
{
    m_listWaves.SetDamsiteColor(name, color);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetBaseWaveShown(const std::u16string& name, bool shown)
{
    m_listWaves.SetBaseShown(name, shown);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetBaseWaveColor(const std::u16string& name, COLORREF color)
{
    m_listWaves.SetBaseColor(name, color);
    SetModifiedFlag(true);
}

// ---------------------------------------------------------------- lower-limit spectra

std::vector<double> CKestruneDoc::GetLowerSpectrumPeriods() const { return m_listLowerSpectrum.GetActivePeriods(); }

// Lower spectrum getters without an index read the active record, while those ending in At take a
// position in the list whether or not that record is active.
std::vector<double> CKestruneDoc::GetLowerSpectrumValues() const { return m_listLowerSpectrum.GetActiveValues(); }

std::u16string CKestruneDoc::GetLowerSpectrumName() const { return m_listLowerSpectrum.GetActiveName(); }

std::u16string CKestruneDoc::GetLowerSpectrumNameAt(int index) const
{
    return m_listLowerSpectrum.GetNameAt(index);
}

// Rewrites the active mark of every record, so at most one stays active: with three spectra and
// index 1 the marks become false, true, false. An index outside the list matches no record and
// leaves none active, after which GetLowerSpectrumArea returns 0.0.
void CKestruneDoc::SelectLowerSpectrumAt(int index)
{
    for (int i = 0; i < m_listLowerSpectrum.GetCount(); ++i)
        m_listLowerSpectrum.GetRecordAt(i)->m_bActive = i == index;
    SetModifiedFlag(true);
}

std::vector<double> CKestruneDoc::GetLowerSpectrumPeriodsAt(int index) const
{
    return m_listLowerSpectrum.GetSpectrumPeriodsAt(index);
}

std::vector<double> CKestruneDoc::GetLowerSpectrumValuesAt(int index) const
{
    return m_listLowerSpectrum.GetSpectrumValuesAt(index);
}

bool CKestruneDoc::IsLowerSpectrumSelected() const { return m_listLowerSpectrum.IsActiveBaseSelected(); }

bool CKestruneDoc::IsLowerSpectrumShown() const { return m_listLowerSpectrum.IsActiveBaseShown(); }

COLORREF CKestruneDoc::GetLowerSpectrumColor() const { return m_listLowerSpectrum.GetActiveBaseColor(); }

// Searches the records itself and takes the first active one. A result of 0.0 can mean that no
// record is active or that the stored area is zero; callers cannot tell these apart.
double CKestruneDoc::GetLowerSpectrumArea() const
{
    for (const CWaveRecord& record : m_listLowerSpectrum.GetRecords()) {
        if (record.m_bActive) {
            return record.m_dSpectrumArea;
        }
    }
    return 0.0;
}

double CKestruneDoc::GetLowerSpectrumPeak() const { return m_listLowerSpectrum.GetActivePeakSample(); }

bool CKestruneDoc::IsLowerSpectrumShownOnAdjust() const { return m_listLowerSpectrum.IsActiveBaseShownOnAdjust(); }

// ---------------------------------------------------------------- target spectra

void CKestruneDoc::SetRespSpectrumName(const std::u16string& newName, int index)
{
    // The flag depends on the list accepting the index and name, as for RenameWave.
    if (m_listRespSpectrum.SetNameAt(index, newName)) {
        SetModifiedFlag(true);
    }
}

// Always reads the first record, so this name identifies the spectrum at position 0 however many
// the list holds.
std::u16string CKestruneDoc::GetRespSpectrumName() const { return m_listRespSpectrum.GetNameAt(0); }

void CKestruneDoc::SetRespSpectrumPeriods(const std::u16string& name, const std::vector<double>& periods)
{
    m_listRespSpectrum.SetSpectrumPeriods(name, periods);
    SetModifiedFlag(true);
}

void CKestruneDoc::SetRespSpectrumValues(const std::u16string& name, const std::vector<double>& values)
{
    m_listRespSpectrum.SetSpectrumValues(name, values);
    SetModifiedFlag(true);
}

std::vector<double> CKestruneDoc::GetRespSpectrumPeriods(const std::u16string& name) const
{
    return m_listRespSpectrum.GetSpectrumPeriods(name);
}

std::vector<double> CKestruneDoc::GetRespSpectrumValues(const std::u16string& name) const
{
    return m_listRespSpectrum.GetSpectrumValues(name);
}

GraphSettings CKestruneDoc::GetRespSpectrumGraphSettings(const std::u16string& name) const
{
    return m_listRespSpectrum.GetGraphSettings(name);
}

// ---------------------------------------------------------------- faults

CFaultRecord* CKestruneDoc::FaultAt(int i)
{
    // The one place where a fault index is checked; the methods below rely on the null result for
    // an index outside the list. The pointer refers into the vector, so AppendFault, RemoveFault,
    // ClearFaults or a table reload can make it invalid. Use it at once and do not keep it across
    // such calls.
    return InRange(m_vecFaults, i) ? &m_vecFaults[static_cast<std::size_t>(i)] : nullptr;
}

const CFaultRecord* CKestruneDoc::FaultAt(int i) const
{
    return InRange(m_vecFaults, i) ? &m_vecFaults[static_cast<std::size_t>(i)] : nullptr;
}

// Drops only the retrieved faults; the shipped table and the search and attenuation settings
// remain, unlike in ReloadTables. The flag is raised even if the list was already empty.
void CKestruneDoc::ClearFaults()
{
    for (CFaultRecord& fault : m_vecFaults) {
        fault.Clear();
    }
    m_vecFaults.clear();
    SetModifiedFlag(true);
}

// The new record goes to the end, so with three faults present it gets index 3, which the setters
// then need to fill it. The modified flag is left to those setters.
void CKestruneDoc::AppendFault() { m_vecFaults.emplace_back(); }

// Later faults move down by one: after removing index 1 of four, the former faults 2 and 3 are
// found at 1 and 2. A loop that removes while it walks should therefore run from the end. An index
// outside the list is ignored, and the modified flag is not raised here.
void CKestruneDoc::RemoveFault(int i)
{
    if (InRange(m_vecFaults, i)) {
        m_vecFaults.erase(m_vecFaults.begin() + i);
    }
}

// Gives the stored count, which may be larger than the per-segment lists (see UsableSegments).
// Zero stands both for an unknown fault and for a fault without segments.
int CKestruneDoc::GetFaultSegmentCount(int i) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->m_nSegmentCount : 0;
}

// The loop does not stop at a match, so the last fault with the name decides: two faults of one
// name with 2 and 5 segments give 5. Without a match the result is 0.
int CKestruneDoc::GetFaultSegmentCountByName(const std::u16string& name) const
{
    int count = 0;
    for (const CFaultRecord& fault : m_vecFaults) {
        if (fault.m_strName == name) {
            count = fault.m_nSegmentCount;
        }
    }
    return count;
}

// The member pointer selects which text of the record is written, so the wrappers below share one
// index check and one place that raises the flag. A new text field needs only a wrapper naming its
// member. An unknown index stores nothing and leaves the flag alone.
void CKestruneDoc::SetFaultText(int i, std::u16string CFaultRecord::*member, const std::u16string& text)
{
    if (CFaultRecord* fault = FaultAt(i)) {
        fault->*member = text;
        SetModifiedFlag(true);
    }
}

// Counterpart of SetFaultText. An unknown index yields the same empty text as a field that was
// never filled, so the result does not show whether the fault exists.
std::u16string CKestruneDoc::GetFaultText(int i, std::u16string CFaultRecord::*member) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->*member : std::u16string();
}

void CKestruneDoc::SetFaultNumber(int i, const std::u16string& t) { SetFaultText(i, &CFaultRecord::m_strNumber, t); }
void CKestruneDoc::SetFaultCode(int i, const std::u16string& t) { SetFaultText(i, &CFaultRecord::m_strCode, t); }
void CKestruneDoc::SetFaultName(int i, const std::u16string& t) { SetFaultText(i, &CFaultRecord::m_strName, t); }
void CKestruneDoc::SetFaultMagnitudeText(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strMagnitude, t);
}
void CKestruneDoc::SetFaultIntensityText(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strIntensity, t);
}
void CKestruneDoc::SetFaultExceedance5Minus(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strExceedance5Minus, t);
}
void CKestruneDoc::SetFaultExceedance5Plus(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strExceedance5Plus, t);
}
void CKestruneDoc::SetFaultExceedance6Minus(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strExceedance6Minus, t);
}
void CKestruneDoc::SetFaultExceedance6Plus(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strExceedance6Plus, t);
}
void CKestruneDoc::SetFaultRecurrenceInterval(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strRecurrenceInterval, t);
}
void CKestruneDoc::SetFaultLatestActivity(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strLatestActivity, t);
}
void CKestruneDoc::SetFaultProbability30Years(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strProbability30Years, t);
}
void CKestruneDoc::SetFaultProbability50Years(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strProbability50Years, t);
}
// Writes a field separate from the m_strMagnitude text of SetFaultMagnitudeText; changing one does
// not update the other.
void CKestruneDoc::SetFaultSourceMagnitudeText(int i, const std::u16string& t)
{
    SetFaultText(i, &CFaultRecord::m_strSourceMagnitude, t);
}

std::u16string CKestruneDoc::GetFaultNumber(int i) const { return GetFaultText(i, &CFaultRecord::m_strNumber); }
std::u16string CKestruneDoc::GetFaultCode(int i) const { return GetFaultText(i, &CFaultRecord::m_strCode); }
std::u16string CKestruneDoc::GetFaultName(int i) const { return GetFaultText(i, &CFaultRecord::m_strName); }
std::u16string CKestruneDoc::GetFaultMagnitudeText(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strMagnitude);
}
std::u16string CKestruneDoc::GetFaultIntensityText(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strIntensity);
}
std::u16string CKestruneDoc::GetFaultExceedance5Minus(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strExceedance5Minus);
}
std::u16string CKestruneDoc::GetFaultExceedance5Plus(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strExceedance5Plus);
}
std::u16string CKestruneDoc::GetFaultExceedance6Minus(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strExceedance6Minus);
}
std::u16string CKestruneDoc::GetFaultExceedance6Plus(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strExceedance6Plus);
}
std::u16string CKestruneDoc::GetFaultRecurrenceInterval(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strRecurrenceInterval);
}
std::u16string CKestruneDoc::GetFaultLatestActivity(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strLatestActivity);
}
std::u16string CKestruneDoc::GetFaultProbability30Years(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strProbability30Years);
}
std::u16string CKestruneDoc::GetFaultProbability50Years(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strProbability50Years);
}
std::u16string CKestruneDoc::GetFaultSourceMagnitudeText(int i) const
{
    return GetFaultText(i, &CFaultRecord::m_strSourceMagnitude);
}

// Replaces the whole list of one fault, where element j belongs to segment j. Neither
// m_nSegmentCount nor the other per-segment lists are adjusted, so the caller has to keep their
// lengths and order in step.
void CKestruneDoc::SetFaultTextList(int i, std::vector<std::u16string> CFaultRecord::*member,
                                    const std::vector<std::u16string>& list)
{
    if (CFaultRecord* fault = FaultAt(i)) {
        fault->*member = list;
        SetModifiedFlag(true);
    }
}

// Returns a copy: editing the result changes nothing in the document until it is handed back
// through the matching setter.
std::vector<std::u16string> CKestruneDoc::GetFaultTextList(int i,
                                                           std::vector<std::u16string> CFaultRecord::*member) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->*member : std::vector<std::u16string>();
}

using TextList = std::vector<std::u16string>;

void CKestruneDoc::SetFaultEarthquakeTypes(int i, const TextList& l)
{
    SetFaultTextList(i, &CFaultRecord::m_vecEarthquakeTypes, l);
}
void CKestruneDoc::SetFaultOriginLongitudes(int i, const TextList& l)
{
    SetFaultTextList(i, &CFaultRecord::m_vecOriginLongitudes, l);
}
void CKestruneDoc::SetFaultOriginLatitudes(int i, const TextList& l)
{
    SetFaultTextList(i, &CFaultRecord::m_vecOriginLatitudes, l);
}
// These geometry values remain text and are not parsed here, so a "-" for a missing value is
// stored and returned as it is.
void CKestruneDoc::SetFaultTopDepths(int i, const TextList& l) { SetFaultTextList(i, &CFaultRecord::m_vecTopDepths, l); }
void CKestruneDoc::SetFaultLengths(int i, const TextList& l) { SetFaultTextList(i, &CFaultRecord::m_vecLengths, l); }
void CKestruneDoc::SetFaultWidths(int i, const TextList& l) { SetFaultTextList(i, &CFaultRecord::m_vecWidths, l); }
void CKestruneDoc::SetFaultStrikes(int i, const TextList& l) { SetFaultTextList(i, &CFaultRecord::m_vecStrikes, l); }
void CKestruneDoc::SetFaultDips(int i, const TextList& l) { SetFaultTextList(i, &CFaultRecord::m_vecDips, l); }

TextList CKestruneDoc::GetFaultEarthquakeTypes(int i) const
{
    return GetFaultTextList(i, &CFaultRecord::m_vecEarthquakeTypes);
}
TextList CKestruneDoc::GetFaultOriginLongitudes(int i) const
{
    return GetFaultTextList(i, &CFaultRecord::m_vecOriginLongitudes);
}
TextList CKestruneDoc::GetFaultOriginLatitudes(int i) const
{
    return GetFaultTextList(i, &CFaultRecord::m_vecOriginLatitudes);
}
TextList CKestruneDoc::GetFaultTopDepths(int i) const { return GetFaultTextList(i, &CFaultRecord::m_vecTopDepths); }
TextList CKestruneDoc::GetFaultLengths(int i) const { return GetFaultTextList(i, &CFaultRecord::m_vecLengths); }
TextList CKestruneDoc::GetFaultWidths(int i) const { return GetFaultTextList(i, &CFaultRecord::m_vecWidths); }
TextList CKestruneDoc::GetFaultStrikes(int i) const { return GetFaultTextList(i, &CFaultRecord::m_vecStrikes); }
TextList CKestruneDoc::GetFaultDips(int i) const { return GetFaultTextList(i, &CFaultRecord::m_vecDips); }

// Sets one corner for all segments of the fault at once, with element j of each list belonging to
// segment j. The corner counts from 1 and is used as an array index after subtracting one, so
// corner 3 lands in slot 2. It must lie in 1 to 4, which the four wrappers below ensure by passing
// constants.
void CKestruneDoc::SetFaultCorner(int i, int corner, const std::vector<double>& lons, const std::vector<double>& lats,
                                  const std::vector<double>& depths)
{
    if (CFaultRecord* fault = FaultAt(i)) {
        const auto k = static_cast<std::size_t>(corner - 1);
        fault->m_vecCornerLon[k] = lons;
        fault->m_vecCornerLat[k] = lats;
        fault->m_vecCornerDepth[k] = depths;
        SetModifiedFlag(true);
    }
}

// Reads the corner of a single segment, whereas SetFaultCorner writes whole lists. The corner must
// again be 1 to 4, while i and j may be anything. Since 0.0 can also be a stored coordinate, only
// the return value tells whether a point was found.
bool CKestruneDoc::GetFaultCorner(int i, int corner, int j, double& lon, double& lat, double& depth) const
{
    // Zeroed before any check, so a false result never leaves values from an earlier call in the
    // caller's variables.
    lon = lat = depth = 0.0;
    const CFaultRecord* fault = FaultAt(i);
    if (!fault) {
        return false;
    }
    const auto k = static_cast<std::size_t>(corner - 1);
    // The three lists are tested separately because they can differ in length: with three
    // longitudes, three latitudes and two depths, segment 2 is refused instead of being returned
    // without a depth.
    if (!InRange(fault->m_vecCornerLon[k], j) || !InRange(fault->m_vecCornerLat[k], j) ||
        !InRange(fault->m_vecCornerDepth[k], j)) {
        return false;
    }
    const auto n = static_cast<std::size_t>(j);
    lon = fault->m_vecCornerLon[k][n];
    lat = fault->m_vecCornerLat[k][n];
    depth = fault->m_vecCornerDepth[k][n];
    return true;
}

void CKestruneDoc::SetFaultCorner1(int i, const std::vector<double>& lons, const std::vector<double>& lats,
                                   const std::vector<double>& depths)
{
    SetFaultCorner(i, 1, lons, lats, depths);
}
void CKestruneDoc::SetFaultCorner2(int i, const std::vector<double>& lons, const std::vector<double>& lats,
                                   const std::vector<double>& depths)
{
    SetFaultCorner(i, 2, lons, lats, depths);
}
void CKestruneDoc::SetFaultCorner3(int i, const std::vector<double>& lons, const std::vector<double>& lats,
                                   const std::vector<double>& depths)
{
    SetFaultCorner(i, 3, lons, lats, depths);
}
void CKestruneDoc::SetFaultCorner4(int i, const std::vector<double>& lons, const std::vector<double>& lats,
                                   const std::vector<double>& depths)
{
    SetFaultCorner(i, 4, lons, lats, depths);
}

bool CKestruneDoc::GetFaultCorner1(int i, int j, double& lon, double& lat, double& depth) const
{
    return GetFaultCorner(i, 1, j, lon, lat, depth);
}
bool CKestruneDoc::GetFaultCorner2(int i, int j, double& lon, double& lat, double& depth) const
{
    return GetFaultCorner(i, 2, j, lon, lat, depth);
}
bool CKestruneDoc::GetFaultCorner3(int i, int j, double& lon, double& lat, double& depth) const
{
    return GetFaultCorner(i, 3, j, lon, lat, depth);
}
bool CKestruneDoc::GetFaultCorner4(int i, int j, double& lon, double& lat, double& depth) const
{
    return GetFaultCorner(i, 4, j, lon, lat, depth);
}

void CKestruneDoc::SetFaultCenterDepths(int i, const std::vector<double>& list)
{
    if (CFaultRecord* fault = FaultAt(i)) {
        fault->SetCenterDepths(list);
        SetModifiedFlag(true);
    }
}

// Only the distances are replaced. Spectra and areas already stored for this fault are not
// recomputed or cleared, so whoever changes the distances has to renew what was derived from them.
void CKestruneDoc::SetFaultShortestDistances(int i, const std::vector<double>& list)
{
    if (CFaultRecord* fault = FaultAt(i)) {
        fault->SetShortestDistances(list);
        SetModifiedFlag(true);
    }
}

// Takes the whole list without the lower limit that StoreEquivalentDistance applies to a single
// typed value.
void CKestruneDoc::SetFaultEquivalentDistances(int i, const std::vector<double>& list)
{
    if (CFaultRecord* fault = FaultAt(i)) {
        fault->SetEquivalentDistances(list);
        SetModifiedFlag(true);
    }
}

std::vector<double> CKestruneDoc::GetFaultCenterDepths(int i) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->GetCenterDepths() : std::vector<double>();
}

std::vector<double> CKestruneDoc::GetFaultShortestDistances(int i) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->GetShortestDistances() : std::vector<double>();
}

std::vector<double> CKestruneDoc::GetFaultEquivalentDistances(int i) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->GetEquivalentDistances() : std::vector<double>();
}

// An unknown fault and a segment without a spectrum both give an empty vector, so callers need
// only test for emptiness. The other three spectrum getters work the same way.
std::vector<double> CKestruneDoc::GetFaultShortestPeriods(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->GetShortestPeriods(j) : std::vector<double>();
}

std::vector<double> CKestruneDoc::GetFaultShortestValues(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->GetShortestValues(j) : std::vector<double>();
}

std::vector<double> CKestruneDoc::GetFaultEquivalentPeriods(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->GetEquivalentPeriods(j) : std::vector<double>();
}

std::vector<double> CKestruneDoc::GetFaultEquivalentValues(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault ? fault->GetEquivalentValues(j) : std::vector<double>();
}

// The index is checked against the area list itself, not m_nSegmentCount, because the count can
// exceed the list. AddFaultShortestArea also starts areas at 0.0, so a zero does not prove that
// the segment is missing.
double CKestruneDoc::GetFaultShortestArea(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault && InRange(fault->m_vecShortestAreas, j) ? fault->m_vecShortestAreas[static_cast<std::size_t>(j)]
                                                          : 0.0;
}

double CKestruneDoc::GetFaultEquivalentArea(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault && InRange(fault->m_vecEquivalentAreas, j)
               ? fault->m_vecEquivalentAreas[static_cast<std::size_t>(j)]
               : 0.0;
}

// Worked out from the stored spectrum on each call, so it follows new values without a cached peak
// to refresh. An unknown fault hands LargestOrZero an empty list.
double CKestruneDoc::GetFaultShortestPeak(int i, int j) const { return torva::LargestOrZero(GetFaultShortestValues(i, j)); }

double CKestruneDoc::GetFaultEquivalentPeak(int i, int j) const { return torva::LargestOrZero(GetFaultEquivalentValues(i, j)); }

// The order of the tests matters: the null test guards the list access and the range test guards
// the element read. An unknown fault or segment counts as not selected.
bool CKestruneDoc::IsFaultEquivalentSelected(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault && InRange(fault->m_vecEquivalentSelected, j) &&
           fault->m_vecEquivalentSelected[static_cast<std::size_t>(j)];
}

bool CKestruneDoc::IsFaultShortestShownOnAdjust(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault && InRange(fault->m_vecShortestShownOnAdjust, j) &&
           fault->m_vecShortestShownOnAdjust[static_cast<std::size_t>(j)];
}

// The fallback 0 is also black and the colour that AddEquivalentColor appends, so it does not
// reveal a missing segment.
COLORREF CKestruneDoc::GetFaultEquivalentColor(int i, int j) const
{
    const CFaultRecord* fault = FaultAt(i);
    return fault && InRange(fault->m_vecEquivalentColors, j)
               ? fault->m_vecEquivalentColors[static_cast<std::size_t>(j)]
               : COLORREF{0};
}

namespace {

// Sets flag j of a per-segment list; false when j lies outside the list.
bool SetSegmentFlag(std::vector<bool>& list, int j, bool value)
{
    // The list is never extended here; its entries must already have been appended by the AddFault
    // methods. The result lets callers raise the modified flag only when something was written.
    if (!InRange(list, j)) {
        return false;
    }
    // std::vector<bool> packs its elements and yields proxies instead of bool references, which is
    // why the helper takes the list and an index and not a bool&.
    list[static_cast<std::size_t>(j)] = value;
    return true;
}

}  // namespace

// The null test comes first so that the list is touched only for an existing fault. The flag is
// raised when the entry exists, even if it already had this value.
void CKestruneDoc::SetFaultAttenuationUsed(int i, int j, bool used)
{
    CFaultRecord* fault = FaultAt(i);
    if (fault && SetSegmentFlag(fault->m_vecAttenuationUsed, j, used)) {
        SetModifiedFlag(true);
    }
}

void CKestruneDoc::SetFaultShortestShown(int i, int j, bool shown)
{
    CFaultRecord* fault = FaultAt(i);
    if (fault && SetSegmentFlag(fault->m_vecShortestShown, j, shown)) {
        SetModifiedFlag(true);
    }
}

void CKestruneDoc::SetFaultEquivalentShown(int i, int j, bool shown)
{
    CFaultRecord* fault = FaultAt(i);
    if (fault && SetSegmentFlag(fault->m_vecEquivalentShown, j, shown)) {
        SetModifiedFlag(true);
    }
}

// Can only switch a selection on. The flags of other segments and other faults stay as they are,
// so this call alone does not make the selection exclusive.
void CKestruneDoc::SetFaultEquivalentSelected(int i, int j)
{
    CFaultRecord* fault = FaultAt(i);
    if (fault && SetSegmentFlag(fault->m_vecEquivalentSelected, j, true)) {
        SetModifiedFlag(true);
    }
}

// Adds one entry at the end of the chosen list, so it has to be called once per segment and in
// segment order: after three calls on an empty list, entries 0 to 2 exist for SetSegmentFlag to
// change. An extra call would leave the list longer than its neighbours.
void CKestruneDoc::AppendFaultFlag(int i, std::vector<bool> CFaultRecord::*member, bool value)
{
    // The parentheses around the member access below are needed because ->* binds more weakly than
    // the call to push_back.
    if (CFaultRecord* fault = FaultAt(i)) {
        (fault->*member).push_back(value);
        SetModifiedFlag(true);
    }
}

// Shown and used flags start as true, so a newly added segment takes part until it is switched
// off.
void CKestruneDoc::AddFaultAttenuationShown(int i) { AppendFaultFlag(i, &CFaultRecord::m_vecAttenuationShown, true); }
void CKestruneDoc::AddFaultAttenuationUsed(int i) { AppendFaultFlag(i, &CFaultRecord::m_vecAttenuationUsed, true); }
void CKestruneDoc::AddFaultShortestShown(int i) { AppendFaultFlag(i, &CFaultRecord::m_vecShortestShown, true); }
void CKestruneDoc::AddFaultShortestShownOnAdjust(int i)
{
    AppendFaultFlag(i, &CFaultRecord::m_vecShortestShownOnAdjust, true);
}
void CKestruneDoc::AddFaultEquivalentShown(int i) { AppendFaultFlag(i, &CFaultRecord::m_vecEquivalentShown, true); }
void CKestruneDoc::AddFaultEquivalentShownOnAdjust(int i)
{
    AppendFaultFlag(i, &CFaultRecord::m_vecEquivalentShownOnAdjust, true);
}
// Selected flags start as false, in contrast to the shown flags, so no segment counts as selected
// before an explicit choice.
void CKestruneDoc::AddFaultShortestSelected(int i) { AppendFaultFlag(i, &CFaultRecord::m_vecShortestSelected, false); }
void CKestruneDoc::AddFaultEquivalentSelected(int i)
{
    AppendFaultFlag(i, &CFaultRecord::m_vecEquivalentSelected, false);
}

// Appends a zero to keep the area list parallel to the segments; no area is calculated here.
void CKestruneDoc::AddFaultShortestArea(int i)
{
    if (CFaultRecord* fault = FaultAt(i)) {
        fault->m_vecShortestAreas.push_back(0.0);
        SetModifiedFlag(true);
    }
}

void CKestruneDoc::AddFaultEquivalentArea(int i)
{
    if (CFaultRecord* fault = FaultAt(i)) {
        fault->m_vecEquivalentAreas.push_back(0.0);
        SetModifiedFlag(true);
    }
}

// ---------------------------------------------------------------- attenuation coefficients

bool CKestruneDoc::GetDamCoefficients(const std::u16string& equation, torva::DamCoefficientColumns& shortest,
                                      torva::DamCoefficientColumns& equivalent) const
{
    // The torva:: qualifier is required: inside the class the plain name finds this member, which
    // hides the free function. The search runs over the sets loaded by ReloadTables, and its
    // result is passed on unchanged.
    return torva::GetDamCoefficients(m_vecDamCoef, equation, shortest, equivalent);
}

// ---------------------------------------------------------------- shipped fault table

std::u16string CKestruneDoc::GetFaultTableCodeAt(int row) const
{
    // Rows count from 0 and each stands for one segment, not one fault, so a fault with three
    // segments gives the same code on three consecutive rows. A row outside the table gives an
    // empty text, which can serve as the end mark only if no row has an empty code.
    return InRange(m_vecFaultTable, row) ? m_vecFaultTable[static_cast<std::size_t>(row)].m_strCode
                                         : std::u16string();
}

std::u16string CKestruneDoc::GetFaultTableNameAt(int row) const
{
    // Uses the same row index as GetFaultTableCodeAt, so code and name read with one index belong
    // to the same segment.
    return InRange(m_vecFaultTable, row) ? m_vecFaultTable[static_cast<std::size_t>(row)].m_strName
                                         : std::u16string();
}
