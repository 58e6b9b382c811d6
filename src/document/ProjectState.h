#pragma once
// The state of one project: every member the project file keeps and the shipped tables the
// document holds beside them (the order of the file is the store's, in DocumentSerialize.cpp).
// CKestruneDoc inherits it, so its members read as the document's own (doc.m_strSiteName); the
// take-over after a successful open is one assignment of this struct (torva::TakeOverProject).
//
// A member added here also needs its line in the store and in the load (DocumentSerialize.cpp,
// which read as the file layout) and in the reset (CKestruneDoc::ResetToDefaults and the resets
// it calls); the take-over needs nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "document/DamCoefficientSet.h"
#include "document/FaultRecord.h"
#include "document/FaultTableRow.h"
#include "document/Types.h"
#include "document/WaveList.h"
#include "document/WaveRecord.h"

namespace torva {

struct ProjectState {
    // Names of the two attenuation equations.
    static constexpr char16_t kHorizontalEquation[] = u"(水平)H20ダム距離減衰";
    static constexpr char16_t kVerticalEquation[] = u"(鉛直)H20ダム距離減衰";
    static constexpr int kCommentLineCount = 10;

    bool operator==(const ProjectState&) const = default;

    bool m_bDesignMode = false;  // true: main (design) path; false: response-spectrum path
    std::u16string m_strBusinessTitle;
    std::u16string m_strBusinessSubTitle;
    std::u16string m_strBusinessDate;  // free text
    std::u16string m_strCompanyName;
    std::u16string m_strPhoneNumber;
    std::u16string m_strFaxNumber;
    std::u16string m_strSiteName;
    std::u16string m_strSiteAddress;
    double m_dLatDeg = 38.0;  // site latitude (north): degrees, minutes, seconds
    double m_dLatMin = 15.0;
    double m_dLatSec = 20.66;
    double m_dLonDeg = 137.0;  // site longitude (east)
    double m_dLonMin = 46.0;
    double m_dLonSec = 37.0;
    std::u16string m_strPlaneZone = u"I (1)";
    std::vector<std::u16string> m_vecComments = std::vector<std::u16string>(kCommentLineCount);  // always 10
    std::int32_t m_nMapZoom = 5;
    double m_dMapScale = 0.8128668946369415;
    bool m_bPhaseQ2 = false;
    bool m_bPhaseQ3 = false;
    bool m_bCollectData = false;
    bool m_bUseAttenuation = false;
    bool m_bUseNearSite = false;
    bool m_bPathConfirmed = false;
    CWaveList m_listWaves;                   // registered waveforms
    CWaveRecord m_recDamsiteSettings;        // graph settings of the near-site page
    std::vector<CDamCoefficientSet> m_vecDamCoef;   // shipped; not saved
    std::vector<CFaultTableRow> m_vecFaultTable;    // shipped; not saved
    std::vector<CFaultRecord> m_vecFaults;
    std::int32_t m_nFaultMode = 0;  // 0 J-SHIS ranking, 1 search range over the fault table
    double m_dSearchRange = 50.0;   // km
    std::u16string m_strAttenuationEquation = kHorizontalEquation;
    CWaveRecord m_recAttenuationSettings;    // graph settings of the attenuation page
    std::int32_t m_nJshisThreshold = 2;
    double m_dJshisParam = 0.6;
    std::int32_t m_nJshisScenario = 0;
    std::int32_t m_nJshisDamageVersion = 13;
    std::int32_t m_nJshisModelVersion = 15;
    std::int32_t m_nJshisCase = 0;
    std::int32_t m_nJshisPeriod = 0;
    CWaveList m_listLowerSpectrum;           // shipped and saved; the active record is the chosen one
    CWaveRecord m_recBaseSettings;           // graph settings of the reference-spectrum page
    bool m_bSeedAdopted = false;
    std::u16string m_strAdoptionBaseSpectrum;  // reference spectrum at the time of the adoption
    std::u16string m_strBaseSpectrumName;      // chosen reference spectrum
    CWaveRecord m_recAdjustSettings;         // graph settings of the adjustment and result pages
    std::int32_t m_nMaxIterations = 100;
    double m_dConvergenceLimit = 0.05;  // a fraction
    CWaveRecord m_recSpareSettings;          // reset, saved and loaded only
    std::int32_t m_bShowSeed = 1;
    std::int32_t m_bShowAdjusted = 1;
    std::int32_t m_bShowBase = 0;  // saved and loaded only
    COLORREF m_clrSeed = 0x00FF3232;
    COLORREF m_clrAdjusted = 0x000000FF;
    COLORREF m_clrBaseCurve = 0x0000FF00;
    CWaveList m_listRespSpectrum;            // target spectra; record 0 is the target
};

// The two fault modes of m_nFaultMode: 0 the J-SHIS ranking; every other value (1, or what a
// damaged file holds) the search range over the fault table.
inline constexpr std::int32_t kFaultModeRanking = 0;
inline constexpr std::int32_t kFaultModeRange = 1;
inline bool IsRankingMode(std::int32_t faultMode) { return faultMode == kFaultModeRanking; }

}  // namespace torva
