#pragma once
// The ordered list of waveform records, addressed by exact name (case-sensitive, no trimming).
// A read by name takes the first record with the name; a write by name changes every record with
// it, except the writes of the first graph-settings block, which change the first one only.
// The active operations address the records whose m_bActive is set: reads take the first such
// record, writes change all of them.
// A read that finds no record gives an empty vector or text, false, 0, 0.0 or the default graph
// settings. Every index is checked: one outside the list or vector changes nothing.
#include <string>
#include <vector>

#include "document/GraphSettings.h"
#include "document/Types.h"
#include "document/WaveRecord.h"

class CWaveList {
public:
    void Clear();
    void Add(const std::u16string& name);
    void AddSpectrum(const std::u16string& name, std::vector<double> periods, std::vector<double> values);
    void Remove(const std::u16string& name);

    std::vector<std::u16string> GetNames() const;
    std::u16string GetNameAt(int index) const;
    // The index of the first record with the name; the number of records when none has it.
    int IndexOf(const std::u16string& name) const;
    std::vector<double> GetSpectrumPeriodsAt(int index) const;
    std::vector<double> GetSpectrumValuesAt(int index) const;

    void SetSpectrumComputed(const std::u16string& name, bool computed);
    bool IsSpectrumComputed(const std::u16string& name) const;
    void SetTimeStep(const std::u16string& name, double timeStep);
    double GetTimeStep(const std::u16string& name) const;
    void SetSamples(const std::u16string& name, std::vector<double> samples);
    std::vector<double> GetSamples(const std::u16string& name) const;
    // Sets one sample of every record with the name; false when none had a sample at the index.
    bool SetSample(const std::u16string& name, int index, double value);
    // CWaveRecord::GetMaxSample / GetMinSample of the first record; NaN and 0.0 when there is none.
    void GetMaxSample(const std::u16string& name, double& value, double& time) const;
    void GetMinSample(const std::u16string& name, double& value, double& time) const;

    // Makes exactly the records with the name current.
    void SetCurrent(const std::u16string& name);
    void SetCurrentFlag(const std::u16string& name, bool current);
    bool IsCurrent(const std::u16string& name) const;
    std::u16string GetCurrentName() const;

    // First record only.
    void ResetGraphSettings(const std::u16string& name);
    void ResetGraphColors(const std::u16string& name);
    void SetGraphSettings(const std::u16string& name, const GraphSettings& settings);
    GraphSettings GetGraphSettings(const std::u16string& name) const;
    // Every record (set) / the first (get).
    void SetGraphSettings2(const std::u16string& name, const GraphSettings& settings);
    GraphSettings GetGraphSettings2(const std::u16string& name) const;

    void SetDamsiteShown(const std::u16string& name, bool shown);
    bool IsDamsiteShown(const std::u16string& name) const;
    void SetDamsiteUsed(const std::u16string& name, bool used);
    bool IsDamsiteUsed(const std::u16string& name) const;
    void SetDamsiteColor(const std::u16string& name, COLORREF color);
    COLORREF GetDamsiteColor(const std::u16string& name) const;

    void SetSpectrumPeriods(const std::u16string& name, std::vector<double> periods);
    std::vector<double> GetSpectrumPeriods(const std::u16string& name) const;
    bool SetSpectrumPeriod(const std::u16string& name, int index, double period);
    void SetSpectrumValues(const std::u16string& name, std::vector<double> values);
    std::vector<double> GetSpectrumValues(const std::u16string& name) const;
    bool SetSpectrumValue(const std::u16string& name, int index, double value);

    void SetActive(const std::u16string& name, bool active);
    std::vector<double> GetActivePeriods() const;
    std::vector<double> GetActiveValues() const;
    std::u16string GetActiveName() const;

    void SetBaseShown(const std::u16string& name, bool shown);
    bool IsBaseShown(const std::u16string& name) const;
    void SetActiveBaseShown(bool shown);
    bool IsActiveBaseShown() const;
    void SetBaseSelected(const std::u16string& name, bool selected);
    bool IsBaseSelected(const std::u16string& name) const;
    void SetActiveBaseSelected();
    bool IsActiveBaseSelected() const;
    void ClearBaseSelected();
    void SetBaseColor(const std::u16string& name, COLORREF color);
    COLORREF GetBaseColor(const std::u16string& name) const;
    void SetActiveBaseColor(COLORREF color);
    COLORREF GetActiveBaseColor() const;

    void SetSpectrumArea(const std::u16string& name, double area);
    double GetSpectrumArea(const std::u16string& name) const;
    void SetActiveSpectrumArea(double area);
    // The largest spectrum value of the first record (first active record); 0.0 when empty or none.
    double GetPeakSample(const std::u16string& name) const;
    double GetActivePeakSample() const;

    void SetBaseShownOnAdjust(const std::u16string& name, bool shown);
    bool IsBaseShownOnAdjust(const std::u16string& name) const;
    void SetActiveBaseShownOnAdjust(bool shown);
    bool IsActiveBaseShownOnAdjust() const;
    void SetShownOnAdjust(const std::u16string& name, bool shown);
    bool IsShownOnAdjust(const std::u16string& name) const;
    void SetAdopted(const std::u16string& name, bool adopted);
    bool IsAdopted(const std::u16string& name) const;
    // The first record marked adopted (the seed of the amplitude adjustment); nullptr when none.
    const CWaveRecord* GetAdopted() const;
    void SetAdjustChecked(const std::u16string& name, bool checked);
    bool IsAdjustChecked(const std::u16string& name) const;
    void SetAdjustColor(const std::u16string& name, COLORREF color);
    COLORREF GetAdjustColor(const std::u16string& name) const;

    void SetAdjustedSamples(const std::u16string& name, std::vector<double> samples);
    std::vector<double> GetAdjustedSamples(const std::u16string& name) const;
    void ClearAdjustedSamples(const std::u16string& name);
    void SetAdjustedPeriods(const std::u16string& name, std::vector<double> periods);
    std::vector<double> GetAdjustedPeriods(const std::u16string& name) const;
    void ClearAdjustedPeriods(const std::u16string& name);
    void SetAdjustedValues(const std::u16string& name, std::vector<double> values);
    std::vector<double> GetAdjustedValues(const std::u16string& name) const;
    void ClearAdjustedValues(const std::u16string& name);
    // The largest value of the first record's adjusted spectrum; 0.0 when empty or none.
    double GetPeakAdjustedSample(const std::u16string& name) const;
    void SetAdjusted(const std::u16string& name, bool adjusted);
    bool IsAdjusted(const std::u16string& name) const;
    // The adjustment of every record with the name undone: not checked for adjustment, the
    // adjusted samples, periods and values emptied, not adjusted. The adoption stays.
    void ClearAdjustment(const std::u16string& name);

    // Access by position for the document and the project file.
    int GetCount() const { return static_cast<int>(m_records.size()); }
    // The record at the index, or nullptr outside the list.
    const CWaveRecord* GetRecordAt(int index) const;
    CWaveRecord* GetRecordAt(int index);
    const std::vector<CWaveRecord>& GetRecords() const { return m_records; }
    void AddRecord(CWaveRecord record) { m_records.push_back(std::move(record)); }
    // Renames the record at the index; false outside the list.
    bool SetNameAt(int index, const std::u16string& name);

    bool operator==(const CWaveList&) const = default;

private:
    std::vector<CWaveRecord> m_records;
};
