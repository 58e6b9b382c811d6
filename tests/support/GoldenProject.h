/*
 * Fills a document from constants alone, with no clock, random source or outside input, so
 * repeated runs give the same content. FillProject is the entry point: it writes into the caller's
 * document and takes its first waveform from MakeWave and its fault from MakeThreeSegmentFault.
 * The name and bit-pattern helpers supply the awkward values used throughout. Changing a stored
 * value here makes the reference file differ.
 */
#pragma once
// A hand-built project whose bytes are fixed: the round-trip tests compare what they write with
// the reference files tests/fuzz/seeds/golden.torv and default.torv, which also seed the fuzzer.
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "document/FaultRecord.h"
#include "document/KestruneDoc.h"
#include "document/Types.h"
#include "document/WaveRecord.h"

namespace golden {

// Copies the 64 bits unchanged, which keeps a NaN payload and the sign of zero; a numeric
// conversion of the integer would give a different number.
inline double Bits(std::uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// A quiet NaN with a payload, which must survive a round trip bit for bit.
inline constexpr std::uint64_t kNanBits = 0x7FF800000000BEEFull;
// Compares equal to 0.0, so a lost sign shows only when the bits or bytes are compared.
inline constexpr std::uint64_t kMinusZeroBits = 0x8000000000000000ull;

// Name outside the Basic Multilingual Plane: "波" U+1F30A (a surrogate pair) "形".
inline std::u16string AstralName()
{
    // 0x1F30A less 0x10000 is 0xF30A; its upper ten bits, 0x3C, give 0xD83C and its lower ten,
    // 0x30A, give 0xDF0A. The name is thus three characters but four code units.
    return std::u16string(u"波") + char16_t(0xD83C) + char16_t(0xDF0A) + u"形";
}

// A name of 300 code units (over 255: the 16-bit length prefix).
inline std::u16string LongName()
{
    std::u16string s;
    // The characters repeat every 40 units, so a cut or shifted name differs from the original;
    // the last, i = 299, is offset 19.
    for (int i = 0; i < 300; ++i) s += static_cast<char16_t>(u'ア' + i % 40);
    return s;
}

inline CWaveRecord MakeWave()
{
    CWaveRecord r;
    r.m_strName = AstralName();
    r.m_bSpectrumComputed = true;
    r.m_dTimeStep = 0.01;
    // Ordinary numbers stand between the special ones, so a marker or NaN that is dropped or
    // normalised shows up at its own position.
    r.m_vecSamples = {1.5, kBlankCell, kNoValue, Bits(kNanBits), Bits(kMinusZeroBits), -12.25};
    r.m_bCurrent = true;
    r.m_graphSettings.m_bAutoScale = 0;
    r.m_graphSettings.m_dAccMax = 750.0;
    r.m_graphSettings.m_clrExtra = {1, 2, 3, 4, 5, 6};
    r.m_clrDamsite = 0x00123456;
    r.m_bDamsiteShown = false;
    r.m_bDamsiteUsed = true;
    r.m_vecSpectrumPeriods = {2.0, 1.0, 0.5};
    // Paired by index with the periods above: 2.0 goes with 100.0, and 0.5 with minus infinity.
    r.m_vecSpectrumValues = {100.0, 250.5, -std::numeric_limits<double>::infinity()};
    r.m_bActive = false;
    r.m_graphSettings2.m_dSpecPeriodMax = 7.0;
    r.m_clrBase = 0x00FF0000;
    r.m_bBaseShown = false;
    r.m_bBaseSelected = true;
    r.m_dSpectrumArea = 123.456;
    r.m_clrAdjust = 0x0000FF00;
    r.m_bBaseShownOnAdjust = false;
    r.m_bShownOnAdjust = false;
    r.m_bAdopted = true;
    r.m_bAdjustChecked = true;
    // Four samples against six in m_vecSamples, so the two lists need their own lengths.
    r.m_vecAdjustedSamples = {0.5, -0.5, 0.0, 0.0};
    r.m_vecAdjustedPeriods = {0.04, 0.02};
    r.m_vecAdjustedValues = {10.0, 20.0};
    r.m_bAdjusted = true;
    return r;
}

// A fault of three segments with every per-segment list filled.
inline CFaultRecord MakeThreeSegmentFault()
{
    CFaultRecord f;
    f.m_strNumber = u"1";
    f.m_strCode = u"F001";
    f.m_strName = LongName();
    f.m_vecEarthquakeTypes = {u"A", u"B", u"D"};
    f.m_strMagnitude = u"7.2";
    f.m_strIntensity = u"-";
    f.m_strExceedance5Minus = u"0.5";
    f.m_strExceedance5Plus = u"0.3";
    f.m_strExceedance6Minus = u"0.1";
    f.m_strExceedance6Plus = u"0.01";
    f.m_nSegmentCount = 3;
    f.m_strRecurrenceInterval = u"1000年";
    f.m_strLatestActivity = u"不明";
    f.m_strProbability30Years = u"3%";
    f.m_strProbability50Years = u"5%";
    f.m_strSourceMagnitude = u"7.0";
    f.m_vecOriginLongitudes = {u"137.1", u"137.2", u"137.3"};
    f.m_vecOriginLatitudes = {u"36.1", u"36.2", u"36.3"};
    // Depths are text here, so the "-" entry must come back as it is and not as a number.
    f.m_vecTopDepths = {u"2", u"-", u"4"};
    f.m_vecLengths = {u"10", u"20", u"30"};
    f.m_vecWidths = {u"5", u"6", u"7"};
    f.m_vecStrikes = {u"45", u"90", u"135"};
    f.m_vecDips = {u"30", u"60", u"90"};
    // The outer index is the corner, the inner one the segment. For k = 2 the longitudes are
    // 139.0, 139.1 and 139.2 and the depths 2, 4 and 6, so exchanged indices would change the
    // data.
    for (int k = 0; k < 4; ++k) {
        f.m_vecCornerLon[k] = {137.0 + k, 137.1 + k, 137.2 + k};
        f.m_vecCornerLat[k] = {36.0 + k, 36.1 + k, 36.2 + k};
        f.m_vecCornerDepth[k] = {1.0 * k, 2.0 * k, 3.0 * k};
    }
    f.m_vecCenterDepths = {5.0, 6.0, 7.0};
    // One entry and none, unlike the three of the per-segment lists, so these lengths cannot be
    // taken from m_nSegmentCount.
    f.m_vecSpare1 = {kNoValue};
    f.m_vecSpare2 = {};
    f.m_vecShortestDistances = {10.0, 20.0, 30.0};
    f.m_vecEquivalentDistances = {11.0, 21.0, 31.0};
    // The inner lists hold two, one and no entries, and the values below have the same shape. An
    // empty inner list must keep its place, or later segments would move up.
    f.m_vecShortestPeriods = {{2.0, 1.0}, {2.0}, {}};
    f.m_vecShortestValues = {{100.0, 200.0}, {Bits(kNanBits)}, {}};
    f.m_vecEquivalentPeriods = {{3.0}, {3.0}, {3.0}};
    f.m_vecEquivalentValues = {{Bits(kMinusZeroBits)}, {kBlankCell}, {1.0}};
    f.m_vecAttenuationColors = {0x000000FF, 0x0000FF00, 0x00FF0000};
    // Shown and used flags follow different patterns, so reading one list in place of the other is
    // noticed.
    f.m_vecAttenuationShown = {true, false, true};
    f.m_vecAttenuationUsed = {false, true, true};
    f.m_vecShortestColors = {1, 2, 3};
    f.m_vecShortestShown = {true, true, false};
    f.m_vecShortestSelected = {false, false, true};
    f.m_vecShortestAreas = {1.5, 2.5, 3.5};
    f.m_vecEquivalentColors = {4, 5, 6};
    f.m_vecEquivalentShown = {false, true, false};
    f.m_vecEquivalentSelected = {true, false, false};
    f.m_vecEquivalentAreas = {4.5, 5.5, 6.5};
    f.m_vecReservedFlags = {true, true};  // never stored
    f.m_vecShortestShownOnAdjust = {true, false, false};
    f.m_vecEquivalentShownOnAdjust = {false, false, true};
    return f;
}

// The golden project: every member away from its default, the waveform and fault above, names
// outside the Basic Multilingual Plane and over 255 units, and the flags that only travel with
// the file (m_bShowBase, the extra colours) at values a new document never has.
inline void FillProject(CKestruneDoc& d)
{
    d.m_bDesignMode = true;
    d.m_strBusinessTitle = u"耐震性能照査";
    d.m_strBusinessSubTitle = AstralName();
    d.m_strBusinessDate = u"令和8年12月18日";
    d.m_strCompanyName = u"会社";
    d.m_strPhoneNumber = u"03-0000-0000";
    d.m_strFaxNumber = u"";
    d.m_strSiteName = u"現場";
    d.m_strSiteAddress = LongName();
    d.m_dLatDeg = 35.0;
    d.m_dLatMin = 41.0;
    d.m_dLatSec = Bits(kMinusZeroBits);
    d.m_dLonDeg = 139.0;
    d.m_dLonMin = 45.0;
    d.m_dLonSec = 57.123;
    d.m_strPlaneZone = u"IX (9)";
    // Comments 0, 3, 6 and 9 get a text ending in their digit, the rest stay empty: 6 ends in "6",
    // 7 is blank. A skipped empty entry would shift the ones after it.
    for (int i = 0; i < 10; ++i) d.m_vecComments[i] = i % 3 ? u"" : u"コメント" + std::u16string(1, u'0' + i);
    d.m_nMapZoom = 12;
    d.m_dMapScale = 1.25;
    d.m_bPhaseQ2 = true;
    d.m_bPhaseQ3 = false;
    d.m_bCollectData = true;
    d.m_bUseAttenuation = true;
    d.m_bUseNearSite = false;
    d.m_bPathConfirmed = true;

    // Emptied first so that the list holds exactly the two records below, whatever the document
    // contained.
    d.m_listWaves.Clear();
    d.m_listWaves.AddRecord(MakeWave());
    CWaveRecord second;
    second.m_strName = u"地震波形2";
    second.m_dTimeStep = 0.02;
    second.m_vecSamples = {kNoValue, 0.0};
    d.m_listWaves.AddRecord(second);

    d.m_recDamsiteSettings.m_graphSettings.m_dTimeMax = 40.0;
    d.m_vecFaults = {MakeThreeSegmentFault()};
    d.m_nFaultMode = 1;
    d.m_dSearchRange = 80.0;
    d.m_strAttenuationEquation = CKestruneDoc::kVerticalEquation;
    d.m_recAttenuationSettings.m_graphSettings.m_bSpecLogAxis = 0;
    d.m_nJshisThreshold = 3;
    d.m_dJshisParam = 0.9;
    d.m_nJshisScenario = 1;
    d.m_nJshisDamageVersion = 11;
    d.m_nJshisModelVersion = 12;
    d.m_nJshisCase = 2;
    d.m_nJshisPeriod = kNoInteger;

    d.m_listLowerSpectrum.Clear();
    // Added before the calls below, which find the spectrum by this name; the strings must match
    // exactly. Periods fall from 5.0 to 0.01, each paired with the value at the same index.
    d.m_listLowerSpectrum.AddSpectrum(u"保存された下限", {5.0, 1.0, 0.01}, {100.0, 400.0, 200.0});
    d.m_listLowerSpectrum.AddSpectrum(u"もう一つ", {5.0, 0.01}, {90.0, 200.0});
    d.m_listLowerSpectrum.SetActive(u"保存された下限", true);
    d.m_listLowerSpectrum.SetGraphSettings2(u"保存された下限", MakeDefaultGraphSettings2());

    d.m_recBaseSettings.m_graphSettings.m_clrSpecCurve = 0x00010203;
    d.m_bSeedAdopted = true;
    // Repeats the name of the first lower spectrum above; rename both together.
    d.m_strAdoptionBaseSpectrum = u"保存された下限";
    // Nine units of prefix and the 300 of LongName make 309, again over 255.
    d.m_strBaseSpectrumName = u"(最短距離)(2)" + LongName();
    d.m_recAdjustSettings.m_graphSettings.m_clrExtra = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    d.m_nMaxIterations = 7;
    d.m_dConvergenceLimit = 0.2;
    d.m_recSpareSettings.m_graphSettings.m_dFourierAmpPitch = kNoValue;
    d.m_bShowSeed = 0;
    d.m_bShowAdjusted = 1;
    d.m_bShowBase = 5;
    d.m_clrSeed = 0x00FF3232;
    d.m_clrAdjusted = 0x000000FF;
    d.m_clrBaseCurve = 0x0000FF00;
    d.m_listRespSpectrum.Clear();
    // Periods rise here but fall in the lower spectra, so the stored order must be kept, not
    // sorted. The blank cell belongs to period 0.1 and must stay between its neighbours.
    d.m_listRespSpectrum.AddSpectrum(u"基準スペクトル", {0.02, 0.1, 1.0}, {300.0, kBlankCell, 500.0});
}

}  // namespace golden
