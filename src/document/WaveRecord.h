#pragma once
// One named waveform or spectrum of a project, with the display choices the pages keep for it.
#include <string>
#include <vector>

#include "document/GraphSettings.h"
#include "document/Types.h"

class CWaveRecord {
public:
    // Both graph-settings blocks take their default set; every other member as listed below.
    CWaveRecord();

    std::u16string GetName() const { return m_strName; }
    std::vector<double> GetSpectrumPeriods() const { return m_vecSpectrumPeriods; }
    std::vector<double> GetSpectrumValues() const { return m_vecSpectrumValues; }

    // The first default set into the axis fields of m_graphSettings; the colours stay.
    void SetDefaultGraphSettings();
    // The second default set into the axis fields of m_graphSettings2; the colours stay.
    void SetDefaultGraphSettings2();

    // The largest (smallest) sample that is not a blank cell (+infinity) and its time in seconds;
    // ties keep the earliest. Without such a sample the value is NaN and the time 0.0.
    void GetMaxSample(double& value, double& time) const;
    void GetMinSample(double& value, double& time) const;

    bool operator==(const CWaveRecord&) const = default;

    // The members in the order of the project file.
    std::u16string m_strName;
    bool m_bSpectrumComputed = false;       // the spectrum below belongs to the current samples
    double m_dTimeStep = 0.0;               // s
    std::vector<double> m_vecSamples;       // gal; +infinity marks a blank cell
    bool m_bCurrent = false;                // shown on the waveform registration page
    GraphSettings m_graphSettings;          // first default set
    COLORREF m_clrDamsite = 0;
    bool m_bDamsiteShown = true;
    bool m_bDamsiteUsed = false;
    std::vector<double> m_vecSpectrumPeriods;  // s, descending
    std::vector<double> m_vecSpectrumValues;   // gal, parallel to the periods
    bool m_bActive = false;                 // the marked lower-limit spectrum
    GraphSettings m_graphSettings2;         // second default set (lower-limit spectrum page)
    COLORREF m_clrBase = 0;
    bool m_bBaseShown = true;
    bool m_bBaseSelected = false;           // the chosen reference spectrum
    double m_dSpectrumArea = 0.0;           // gal s
    COLORREF m_clrAdjust = 0;
    bool m_bBaseShownOnAdjust = true;
    bool m_bShownOnAdjust = true;
    bool m_bAdopted = false;                // the seed of the amplitude adjustment
    bool m_bAdjustChecked = false;
    std::vector<double> m_vecAdjustedSamples;  // gal, zero-padded length
    std::vector<double> m_vecAdjustedPeriods;  // s
    std::vector<double> m_vecAdjustedValues;   // gal
    bool m_bAdjusted = false;               // the three vectors above hold a result
};
