#pragma once
// The project document: every input, intermediate result and display setting of one project.
//
// How pages change it: through a member function, or an operation of the portable library
// (torva:: in src/document and src/core) where one exists; each of them marks the document modified
// unless its comment says otherwise. A change that has neither (a plain setting, a list operation,
// a record's field) goes into one call of Edit, which marks the document modified once after it.
// Pages do not write members or call SetModifiedFlag outside Edit; the one exception is the start of
// a cell edit, which marks the document modified by itself. Reads and the reset never change the
// modified state.
//
// Index arguments (fault i, segment j, table row, list index) are 0-based. An index outside its
// list is refused: a setter then changes nothing and does not mark the document modified, a
// getter returns an empty or zero result.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/DamCoefficientSet.h"
#include "document/FaultRecord.h"
#include "document/FaultTableRow.h"
#include "document/GraphSettings.h"
#include "document/ProjectState.h"
#include "document/Types.h"
#include "document/WaveList.h"
#include "document/WaveRecord.h"

class CArchive;
class IDataTableLoader;
class IDocumentHost;

// The project's state (every member the project file keeps, and the shipped tables) is the base
// torva::ProjectState, so that doc.m_strSiteName and the other members read as members of the
// document.
class CKestruneDoc : public torva::ProjectState {
public:
    // The names of the two attenuation equations and kCommentLineCount are ProjectState's.
    // The lower-limit spectrum that a reset makes active.
    static constexpr char16_t kDefaultLowerSpectrumName[] =
        u"H20大規模地震に対するダム耐震性能照査指針（案）・同解説（水平版）";

    explicit CKestruneDoc(IDocumentHost* host = nullptr, IDataTableLoader* loader = nullptr);
    ~CKestruneDoc();
    CKestruneDoc(const CKestruneDoc&) = delete;
    CKestruneDoc& operator=(const CKestruneDoc&) = delete;

    // ---- the application and the table readers ----
    void SetHost(IDocumentHost* host) { m_pHost = host; }
    IDocumentHost* GetHost() const { return m_pHost; }
    void SetTableLoader(IDataTableLoader* loader) { m_pTableLoader = loader; }
    IDataTableLoader* GetTableLoader() const { return m_pTableLoader; }

    // ---- document state kept for the application ----
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    // Runs `change` (writes of members, list operations, records) and marks the document modified.
    template <class Change>
    void Edit(Change&& change)
    {
        change();
        SetModifiedFlag(true);
    }
    bool IsModified() const { return m_bModified; }
    const std::u16string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::u16string& path) { m_strPathName = path; }
    // The document's title (the file name, or the default title of a new document).
    const std::u16string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::u16string& title) { m_strTitle = title; }

    // ---- New and Save (Open is torva::OpenProjectFile) ----
    // New: resets the project, captions the main window "無題", disables the later step buttons
    // and, after start-up, shows the top screen and the chosen path's pages. False when the new
    // document is abandoned (the top screen failed or was cancelled: then the end is requested).
    bool OnNewDocument();
    // Writes the project. `path` empty: the save dialog proposes the path or the title (Save As);
    // `replace` false saves a copy and keeps the document's own path. True when the file was
    // written; the caption, path and recent-file list change only then.
    bool DoSave(const std::u16string& path, bool replace);

    // Writes the project file when the archive is storing, reads it when it is loading.
    void Serialize(CArchive& ar);

    // ---- reset ----
    // Every member to its default and the shipped tables reloaded. Does not mark the document
    // modified. Returns false when a table step failed: the program's end has been requested
    // and the document holds what the reset reached.
    bool ResetToDefaults();
    // Business and site texts, position, zone, comments, map zoom and scale.
    void ResetSiteSettings();
    // Removes every registered waveform.
    void ClearWaveList();
    // Coefficient sets and fault table reloaded; faults, fault mode, search range, equation,
    // attenuation graph settings and the J-SHIS parameters to their defaults.
    bool ReloadTables();
    // Lower-limit list rebuilt from the shipped tables, the default record made active.
    bool LoadLowerSpectra();
    // Marks active every lower-limit record named kDefaultLowerSpectrumName; returns the number
    // of records. Does not mark the document modified.
    int SelectDefaultLowerSpectrum();
    // Reads the fault table at path and appends one row per data line to m_vecFaultTable.
    // False after its message. Does not mark the document modified.
    bool LoadFaultDataCsv(const std::u16string& path);

    // ---- business and site ----
    std::u16string GetBusinessTitle() const { return m_strBusinessTitle; }
    std::u16string GetSubTitle() const { return m_strBusinessSubTitle; }
    std::u16string GetDate() const { return m_strBusinessDate; }
    std::u16string GetCompanyName() const { return m_strCompanyName; }
    std::u16string GetPhoneNumber() const { return m_strPhoneNumber; }
    std::u16string GetFaxNumber() const { return m_strFaxNumber; }
    std::u16string GetSiteName() const { return m_strSiteName; }
    std::u16string GetSiteAddress() const { return m_strSiteAddress; }
    void SetPlaneZone(const std::u16string& zone);
    std::u16string GetPlaneZone() const { return m_strPlaneZone; }
    std::vector<std::u16string> GetComments() const { return m_vecComments; }

    // ---- registered waveforms (m_listWaves) ----
    std::vector<std::u16string> GetSeedWaveNames() const;
    std::u16string GetWaveName(int index) const;
    void RenameWave(const std::u16string& newName, int index);
    std::u16string GetCurrentWaveName() const;
    // Makes the waveform the current one without marking the document modified: a page that shows
    // a list without a current waveform picks one, which changes no data.
    void PickCurrentWave(const std::u16string& name) { m_listWaves.SetCurrent(name); }
    double GetWaveTimeStep(const std::u16string& name) const;
    std::vector<double> GetWaveSamples(const std::u16string& name) const;
    GraphSettings GetWaveGraphSettings(const std::u16string& name) const;
    void SetWaveSamples(const std::u16string& name, const std::vector<double>& samples);
    void SetWaveSpectrumPeriods(const std::u16string& name, const std::vector<double>& periods);
    void SetWaveSpectrumValues(const std::u16string& name, const std::vector<double>& values);
    std::vector<double> GetWaveSpectrumPeriods(const std::u16string& name) const;
    std::vector<double> GetWaveSpectrumValues(const std::u16string& name) const;
    // Peak of the waveform's response spectrum; 0.0 when it is empty.
    double GetWavePeak(const std::u16string& name) const;
    void SetWaveShownOnAdjust(const std::u16string& name, bool shown);
    void SetWaveAdjustChecked(const std::u16string& name, bool checked);
    void SetWaveAdjustColor(const std::u16string& name, COLORREF color);
    void SetAdjustedWave(const std::u16string& name, const std::vector<double>& samples);
    std::vector<double> GetAdjustedWave(const std::u16string& name) const;
    void SetAdjustedSpectrumPeriods(const std::u16string& name, const std::vector<double>& periods);
    void SetAdjustedSpectrumValues(const std::u16string& name, const std::vector<double>& values);
    std::vector<double> GetAdjustedSpectrumPeriods(const std::u16string& name) const;
    std::vector<double> GetAdjustedSpectrumValues(const std::u16string& name) const;
    double GetAdjustedPeak(const std::u16string& name) const;
    // Does not mark the document modified.
    void SetWaveAdjusted(const std::u16string& name, bool adjusted);
    bool IsWaveAdjusted(const std::u16string& name) const;
    // The waveform's adjustment undone (CWaveList::ClearAdjustment): not checked for adjustment,
    // no adjusted samples, periods or values, not adjusted; the adoption stays. Marks the document
    // modified.
    void ClearWaveAdjustment(const std::u16string& name);
    // Every registered waveform no longer adopted; marks modified even when there is none.
    void ClearWaveAdoption();
    // Every registered waveform: not adopted, not checked, no adjustment result. Marks the
    // document modified when there is a registered waveform.
    void ClearSeedAdjustments();
    void SetDamsiteWaveShown(const std::u16string& name, bool shown);
    void SetDamsiteWaveUsed(const std::u16string& name, bool used);
    void SetDamsiteWaveColor(const std::u16string& name, COLORREF color);
    void SetBaseWaveShown(const std::u16string& name, bool shown);
    void SetBaseWaveColor(const std::u16string& name, COLORREF color);

    // ---- lower-limit spectra (m_listLowerSpectrum); the active record unless indexed ----
    std::vector<double> GetLowerSpectrumPeriods() const;
    std::vector<double> GetLowerSpectrumValues() const;
    std::u16string GetLowerSpectrumName() const;
    std::u16string GetLowerSpectrumNameAt(int index) const;
    std::vector<double> GetLowerSpectrumPeriodsAt(int index) const;
    std::vector<double> GetLowerSpectrumValuesAt(int index) const;
    bool IsLowerSpectrumSelected() const;
    bool IsLowerSpectrumShown() const;
    COLORREF GetLowerSpectrumColor() const;
    // Area of the first active record; 0.0 when none is active.
    double GetLowerSpectrumArea() const;
    double GetLowerSpectrumPeak() const;
    bool IsLowerSpectrumShownOnAdjust() const;
    // Makes the record at index the only active one (an index outside the list: none is active).
    void SelectLowerSpectrumAt(int index);

    // ---- target spectra of the response-spectrum path (m_listRespSpectrum) ----
    void SetRespSpectrumName(const std::u16string& newName, int index);
    // Name of record 0; "" when the list is empty.
    std::u16string GetRespSpectrumName() const;
    void SetRespSpectrumPeriods(const std::u16string& name, const std::vector<double>& periods);
    void SetRespSpectrumValues(const std::u16string& name, const std::vector<double>& values);
    std::vector<double> GetRespSpectrumPeriods(const std::u16string& name) const;
    std::vector<double> GetRespSpectrumValues(const std::u16string& name) const;
    GraphSettings GetRespSpectrumGraphSettings(const std::u16string& name) const;

    // ---- reference spectrum and adoption ----
    GraphSettings GetBaseGraphSettings() const { return m_recBaseSettings.m_graphSettings; }
    std::u16string GetBaseSpectrumName() const { return m_strBaseSpectrumName; }
    std::u16string GetAdoptionBaseSpectrumName() const { return m_strAdoptionBaseSpectrum; }

    // ---- dependent-result resets ----
    // Removes every reference mark (waveforms, fault segments, lower-limit spectra); the name stays.
    void ClearBaseSpectrumFlags();
    // Undoes the seed adoption and every adjustment result; every reference candidate is shown
    // on the adjustment page again.
    void ResetSeedSelection();
    // The reference marks and name, then the seed selection.
    void ClearBaseSpectrum();
    // The faults, then everything ClearBaseSpectrum clears.
    void ClearFaultData();
    // The adjust checks and results of every registered waveform (ClearWaveAdjustment); the
    // adoption stays. Marks the document modified when there is a registered waveform.
    void ResetAllAdjustments();
    // Confirmation texts naming the chosen reference spectrum and the one of the adoption.
    std::u16string GetBaseSpectrumWarning() const;
    std::u16string GetBaseSpectrumChangeWarning() const;

    // ---- faults (m_vecFaults) ----
    // Clears and removes every fault; marks modified even when there was none.
    void ClearFaults();
    int GetFaultCount() const { return static_cast<int>(m_vecFaults.size()); }
    // Appends one empty record. Does not mark the document modified.
    void AppendFault();
    // Removes fault i; the later faults move up. Does not mark the document modified.
    void RemoveFault(int i);
    // The segment count as stored (0 for an invalid index); per-segment lists may be shorter.
    int GetFaultSegmentCount(int i) const;
    // Segment count of the last fault with exactly that name; 0 when none.
    int GetFaultSegmentCountByName(const std::u16string& name) const;

    void SetFaultNumber(int i, const std::u16string& text);
    void SetFaultCode(int i, const std::u16string& text);
    void SetFaultName(int i, const std::u16string& text);
    void SetFaultMagnitudeText(int i, const std::u16string& text);
    void SetFaultIntensityText(int i, const std::u16string& text);
    void SetFaultExceedance5Minus(int i, const std::u16string& text);
    void SetFaultExceedance5Plus(int i, const std::u16string& text);
    void SetFaultExceedance6Minus(int i, const std::u16string& text);
    void SetFaultExceedance6Plus(int i, const std::u16string& text);
    void SetFaultRecurrenceInterval(int i, const std::u16string& text);
    void SetFaultLatestActivity(int i, const std::u16string& text);
    void SetFaultProbability30Years(int i, const std::u16string& text);
    void SetFaultProbability50Years(int i, const std::u16string& text);
    void SetFaultSourceMagnitudeText(int i, const std::u16string& text);

    std::u16string GetFaultNumber(int i) const;
    std::u16string GetFaultCode(int i) const;
    std::u16string GetFaultName(int i) const;
    std::u16string GetFaultMagnitudeText(int i) const;
    std::u16string GetFaultIntensityText(int i) const;
    std::u16string GetFaultExceedance5Minus(int i) const;
    std::u16string GetFaultExceedance5Plus(int i) const;
    std::u16string GetFaultExceedance6Minus(int i) const;
    std::u16string GetFaultExceedance6Plus(int i) const;
    std::u16string GetFaultRecurrenceInterval(int i) const;
    std::u16string GetFaultLatestActivity(int i) const;
    std::u16string GetFaultProbability30Years(int i) const;
    std::u16string GetFaultProbability50Years(int i) const;
    std::u16string GetFaultSourceMagnitudeText(int i) const;

    void SetFaultEarthquakeTypes(int i, const std::vector<std::u16string>& list);
    void SetFaultOriginLongitudes(int i, const std::vector<std::u16string>& list);
    void SetFaultOriginLatitudes(int i, const std::vector<std::u16string>& list);
    void SetFaultTopDepths(int i, const std::vector<std::u16string>& list);
    void SetFaultLengths(int i, const std::vector<std::u16string>& list);
    void SetFaultWidths(int i, const std::vector<std::u16string>& list);
    void SetFaultStrikes(int i, const std::vector<std::u16string>& list);
    void SetFaultDips(int i, const std::vector<std::u16string>& list);

    std::vector<std::u16string> GetFaultEarthquakeTypes(int i) const;
    std::vector<std::u16string> GetFaultOriginLongitudes(int i) const;
    std::vector<std::u16string> GetFaultOriginLatitudes(int i) const;
    std::vector<std::u16string> GetFaultTopDepths(int i) const;
    std::vector<std::u16string> GetFaultLengths(int i) const;
    std::vector<std::u16string> GetFaultWidths(int i) const;
    std::vector<std::u16string> GetFaultStrikes(int i) const;
    std::vector<std::u16string> GetFaultDips(int i) const;

    // Replace the longitude, latitude and depth lists of corner k of fault i.
    void SetFaultCorner1(int i, const std::vector<double>& lons, const std::vector<double>& lats,
                         const std::vector<double>& depths);
    void SetFaultCorner2(int i, const std::vector<double>& lons, const std::vector<double>& lats,
                         const std::vector<double>& depths);
    void SetFaultCorner3(int i, const std::vector<double>& lons, const std::vector<double>& lats,
                         const std::vector<double>& depths);
    void SetFaultCorner4(int i, const std::vector<double>& lons, const std::vector<double>& lats,
                         const std::vector<double>& depths);
    // Element j of the three lists of corner k; false (and the outputs 0.0) for an invalid index.
    bool GetFaultCorner1(int i, int j, double& lon, double& lat, double& depth) const;
    bool GetFaultCorner2(int i, int j, double& lon, double& lat, double& depth) const;
    bool GetFaultCorner3(int i, int j, double& lon, double& lat, double& depth) const;
    bool GetFaultCorner4(int i, int j, double& lon, double& lat, double& depth) const;

    void SetFaultCenterDepths(int i, const std::vector<double>& list);
    void SetFaultShortestDistances(int i, const std::vector<double>& list);
    void SetFaultEquivalentDistances(int i, const std::vector<double>& list);
    std::vector<double> GetFaultCenterDepths(int i) const;
    std::vector<double> GetFaultShortestDistances(int i) const;
    std::vector<double> GetFaultEquivalentDistances(int i) const;

    std::vector<double> GetFaultShortestPeriods(int i, int j) const;
    std::vector<double> GetFaultShortestValues(int i, int j) const;
    std::vector<double> GetFaultEquivalentPeriods(int i, int j) const;
    std::vector<double> GetFaultEquivalentValues(int i, int j) const;
    double GetFaultShortestArea(int i, int j) const;
    double GetFaultEquivalentArea(int i, int j) const;
    // Largest value of segment j's spectrum; 0.0 when it is empty.
    double GetFaultShortestPeak(int i, int j) const;
    double GetFaultEquivalentPeak(int i, int j) const;
    bool IsFaultEquivalentSelected(int i, int j) const;
    bool IsFaultShortestShownOnAdjust(int i, int j) const;
    COLORREF GetFaultEquivalentColor(int i, int j) const;

    void SetFaultAttenuationUsed(int i, int j, bool used);
    void SetFaultShortestShown(int i, int j, bool shown);
    void SetFaultEquivalentShown(int i, int j, bool shown);
    // Sets the mark; clearing is ClearBaseSpectrumFlags.
    void SetFaultEquivalentSelected(int i, int j);

    // The reference page's choices of segment j, per distance kind (false, 0 or 0.0 for an index
    // outside the lists); the setters mark the document modified when they change a stored element.
    bool IsFaultAttenuationUsed(int i, int j) const;
    bool IsFaultShortestShown(int i, int j) const;
    bool IsFaultEquivalentShown(int i, int j) const;
    bool IsFaultShortestSelected(int i, int j) const;
    COLORREF GetFaultShortestColor(int i, int j) const;
    void SetFaultShortestColor(int i, int j, COLORREF color);
    void SetFaultEquivalentColor(int i, int j, COLORREF color);
    void SetFaultShortestSelected(int i, int j);
    void SetFaultShortestArea(int i, int j, double area);
    void SetFaultEquivalentArea(int i, int j, double area);

    // Appenders used while a fault is built: shown, used and shown-on-adjust append true,
    // selected appends false, areas append 0.0.
    void AddFaultAttenuationShown(int i);
    void AddFaultAttenuationUsed(int i);
    void AddFaultShortestShown(int i);
    void AddFaultShortestShownOnAdjust(int i);
    void AddFaultEquivalentShown(int i);
    void AddFaultEquivalentShownOnAdjust(int i);
    void AddFaultShortestSelected(int i);
    void AddFaultEquivalentSelected(int i);
    void AddFaultShortestArea(int i);
    void AddFaultEquivalentArea(int i);

    // ---- attenuation coefficients ----
    // The twelve columns of the R table and of the Xeq table of the equation, taken from
    // m_vecDamCoef (a later matching table replacing an earlier one; a type without a table stays
    // empty). A matching table of another distance type shows the coefficient error, requests the
    // end of the program with exit code 1 and gives false (torva::GetDamCoefficients).
    bool GetDamCoefficients(const std::u16string& equation, std::array<std::vector<double>, 12>& shortest,
                            std::array<std::vector<double>, 12>& equivalent) const;

    // ---- shipped fault table ----
    std::u16string GetFaultTableCodeAt(int row) const;
    std::u16string GetFaultTableNameAt(int row) const;

private:
    CFaultRecord* FaultAt(int i);
    const CFaultRecord* FaultAt(int i) const;
    void SetFaultText(int i, std::u16string CFaultRecord::*member, const std::u16string& text);
    std::u16string GetFaultText(int i, std::u16string CFaultRecord::*member) const;
    void SetFaultTextList(int i, std::vector<std::u16string> CFaultRecord::*member,
                          const std::vector<std::u16string>& list);
    std::vector<std::u16string> GetFaultTextList(int i, std::vector<std::u16string> CFaultRecord::*member) const;
    void SetFaultCorner(int i, int corner, const std::vector<double>& lons, const std::vector<double>& lats,
                        const std::vector<double>& depths);
    bool GetFaultCorner(int i, int corner, int j, double& lon, double& lat, double& depth) const;
    void AppendFaultFlag(int i, std::vector<bool> CFaultRecord::*member, bool value);

    IDocumentHost* m_pHost = nullptr;
    IDataTableLoader* m_pTableLoader = nullptr;
    bool m_bModified = false;
    std::u16string m_strPathName;
    std::u16string m_strTitle;
};
