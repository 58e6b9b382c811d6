#pragma once
// A project on the main path with every source of reference candidates, for the tests of the
// candidates and of the spectrum pages: registered waveforms, faults with attenuation coefficients
// and lower-limit spectra.
#include <cmath>
#include <string>
#include <vector>

#include "document/DamCoefficientSet.h"
#include "document/KestruneDoc.h"
#include "support/FaultBuilder.h"

namespace reference_test {

using Doubles = std::vector<double>;

// Periods of the coefficient tables and lower-limit spectra, descending.
inline const Doubles kPeriods{5.0, 3.0, 2.0, 1.0, 0.7, 0.5, 0.3, 0.2, 0.1, 0.05, 0.02};

// One coefficient set of the horizontal equation whose spectrum rises to a plateau near 0.3 s.
inline CDamCoefficientSet MakeCoefficientSet(int distanceType)
{
    CDamCoefficientSet set;
    set.m_strName = distanceType == 0 ? u"R表" : u"Xeq表";
    set.m_strEquation = CKestruneDoc::kHorizontalEquation;
    set.m_nDistanceType = distanceType;
    for (double T : kPeriods) {
        const double shape = -0.35 * std::pow(std::log10(T / 0.3), 2.0);
        // T, F_A..F_D, a, b, c, d, e, f, g
        const Doubles row{T, 1.0, 1.1, 1.2, 1.3, 0.5 + shape / 7.0, 0.0, 0.01, 0.002, 0.0, -0.3, distanceType == 0 ? 0.01 : 1.0};
        for (std::size_t k = 0; k < 12; ++k)
            set.m_vecColumns[k].push_back(row[k]);
    }
    return set;
}

// A fault with the segments all used and all shown, R and Xeq growing with the segment.
inline void AddFault(CKestruneDoc& doc, const std::u16string& name, int segments, const std::u16string& magnitude)
{
    doc.m_vecFaults.push_back(testsupport::FaultBuilder(name, segments)
                                  .Text(&CFaultRecord::m_strMagnitude, magnitude)
                                  .Each(&CFaultRecord::m_vecShortestDistances, [](int j) { return 10.0 + 15.0 * j; })
                                  .Each(&CFaultRecord::m_vecEquivalentDistances, [](int j) { return 25.0 + 15.0 * j; })
                                  .Same(&CFaultRecord::m_vecCenterDepths, 10.0)
                                  .EmptySpectra()
                                  .Build());
}

// A decaying record of a few seconds: the sum of three sines under an envelope.
inline Doubles Record(double scale, int n = 1024, double dt = 0.01)
{
    Doubles s;
    for (int i = 0; i < n; ++i) {
        const double t = i * dt;
        const double envelope = t < 1.0 ? t : std::exp(-0.8 * (t - 1.0));
        s.push_back(scale * envelope *
                    (std::sin(2 * M_PI * 2.3 * t) + 0.6 * std::sin(2 * M_PI * 5.1 * t) + 0.3 * std::sin(2 * M_PI * 9.7 * t)));
    }
    return s;
}

inline void AddWave(CKestruneDoc& doc, const std::u16string& name, double scale, bool used)
{
    doc.m_listWaves.Add(name);
    doc.m_listWaves.SetTimeStep(name, 0.01);
    doc.m_listWaves.SetSamples(name, Record(scale));
    doc.m_listWaves.SetDamsiteUsed(name, used);
}

// A lower-limit spectrum: a plateau between 0.2 and 0.6 s.
inline void AddLowerSpectrum(CKestruneDoc& doc, const std::u16string& name, double plateau)
{
    Doubles values;
    for (double T : kPeriods)
        values.push_back(T < 0.2 ? plateau * (0.4 + 3.0 * T) : T <= 0.6 ? plateau : plateau * 0.6 / T);
    doc.m_listLowerSpectrum.AddSpectrum(name, kPeriods, values);
}

inline const std::u16string kLowerDefault = CKestruneDoc::kDefaultLowerSpectrumName;
inline const std::u16string kLowerOther = u"H17下限スペクトル";
inline const std::u16string kLowerVertical = u"H20大規模地震に対するダム耐震性能照査指針（案）・同解説（鉛直版）";

// Both paths on, two used waveforms and one unused, a fault of one segment, a fault of three
// segments, three lower-limit spectra with the default one active.
inline void FillProject(CKestruneDoc& doc)
{
    doc.m_bDesignMode = true;
    doc.m_bPathConfirmed = true;
    doc.m_bUseNearSite = true;
    doc.m_bUseAttenuation = true;
    AddWave(doc, u"ダム観測波形", 120.0, true);
    AddWave(doc, u"近隣観測波形", 80.0, true);
    AddWave(doc, u"過去の記録", 60.0, false);
    doc.m_vecDamCoef = {MakeCoefficientSet(0), MakeCoefficientSet(1)};
    AddFault(doc, u"糸魚川断層", 1, u"7.0");
    AddFault(doc, u"中央断層帯", 3, u"7.5");
    doc.m_listLowerSpectrum.Clear();
    AddLowerSpectrum(doc, kLowerOther, 700.0);
    AddLowerSpectrum(doc, kLowerDefault, 800.0);
    AddLowerSpectrum(doc, kLowerVertical, 500.0);
    doc.m_listLowerSpectrum.SetActive(kLowerDefault, true);
    // Curve colours of every source, all different.
    const COLORREF waveColours[] = {0x3232FF, 0x2E8B57, 0xB05A00};
    for (int i = 0; i < doc.m_listWaves.GetCount(); ++i) {
        CWaveRecord& wave = *doc.m_listWaves.GetRecordAt(i);
        wave.m_clrDamsite = wave.m_clrBase = waveColours[i % 3];
    }
    const COLORREF segmentColours[] = {0xCC00CC, 0x00A0F0, 0x808000, 0x0050A0, 0x7F7FFF, 0x40C040, 0xA0A0A0, 0x2020A0};
    int k = 0;
    for (CFaultRecord& fault : doc.m_vecFaults) {
        for (std::size_t j = 0; j < fault.m_vecShortestColors.size(); ++j) {
            fault.m_vecShortestColors[j] = segmentColours[k++ % 8];
            fault.m_vecEquivalentColors[j] = segmentColours[k++ % 8];
        }
    }
    doc.m_listLowerSpectrum.SetActiveBaseColor(0x0000C0);
    doc.SetModifiedFlag(false);
}

}  // namespace reference_test
