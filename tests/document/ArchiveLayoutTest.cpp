// The project file against a byte layout built by hand, field by field: every field carries a value
// (or a length) of its own, so a field written or read out of place changes the bytes. Flags are
// tried one at a time, as two flags of one value could change places unseen.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/KestruneDocTestSupport.h"
#include "document/Archive.h"
#include "document/FaultRecord.h"
#include "document/KestruneDoc.h"
#include "document/ProjectFile.h"
#include "document/WaveRecord.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The expected file, appended in the order of the layout.
class Hand {
public:
    Bytes bytes;

    // One byte per bool. Switches that the records hold as integers go through I32 instead and
    // take four bytes.
    Hand& Bool(bool v)
    {
        bytes.push_back(v ? 1 : 0);
        return *this;
    }
    Hand& U32(std::uint32_t v)
    {
        // Low byte first, by shifting, so the expected bytes do not depend on the host's byte
        // order: 0x010203 becomes 03 02 01 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Hand& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Hand& Dbl(double v)
    {
        // The bit pattern is copied, not the number converted, so 1.0 becomes 00 00 00 00 00 00 F0
        // 3F.
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        return *this;
    }
    // Marked UTF-16 text shorter than 255 units.
    Hand& Str(std::u16string_view s)
    {
        // Three marker bytes, then the length in UTF-16 units, not bytes: "s2" becomes FF FE FF 02
        // 73 00 32 00. The length has a single byte here, hence the limit on the text.
        bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(s.size())});
        for (char16_t c : s) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            bytes.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        return *this;
    }
    Hand& Doubles(const std::vector<double>& v)
    {
        // The count comes first, so an empty list still takes four zero bytes.
        U32(static_cast<std::uint32_t>(v.size()));
        for (double d : v) Dbl(d);
        return *this;
    }
    Hand& Texts(const std::vector<std::u16string>& v)
    {
        U32(static_cast<std::uint32_t>(v.size()));
        for (const auto& s : v) Str(s);
        return *this;
    }
    Hand& Flags(std::size_t n)  // n flags, all true
    {
        // Flags are not packed into bits: three of them give 03 00 00 00 01 01 01.
        U32(static_cast<std::uint32_t>(n));
        bytes.insert(bytes.end(), n, 0x01);
        return *this;
    }
    // Adds no length of its own, as nested blocks stand in the file without a prefix.
    Hand& Append(const Bytes& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
};

bool Bit(unsigned mask, int i)
{
    return ((mask >> i) & 1u) != 0;
}

// ---- block G ----

GraphSettings LayoutGraph(double base)
{
    GraphSettings g = doctest_support::OddGraphSettings(base);  // doubles base+1 .. base+22 in order
    // Integer switches, written as four bytes each. Values 2, 3 and 4 differ from each other and
    // from 1, so a swap or a squeeze to true shows up.
    g.m_bAutoScale = 2;
    g.m_bSpecLogAxis = 3;
    g.m_bFourierLogAxis = 4;
    return g;
}

Bytes HandGraph(double base)
{
    // Each switch precedes its own group of doubles, 6, 8 and 8 of them. The nine closing values
    // are not set in LayoutGraph, so they have to stay in step with OddGraphSettings. The block is
    // 12 + 176 + 36 = 224 bytes long.
    Hand h;
    h.I32(2);
    for (int i = 1; i <= 6; ++i) h.Dbl(base + i);
    h.I32(3);
    for (int i = 7; i <= 14; ++i) h.Dbl(base + i);
    h.I32(4);
    for (int i = 15; i <= 22; ++i) h.Dbl(base + i);
    h.U32(0x010203).U32(0x040506).U32(0x070809);
    for (std::uint32_t c = 1; c <= 6; ++c) h.U32(c);
    return h.bytes;
}

// ---- block W ----

// The twelve flags of the record, in file order.
bool CWaveRecord::* const kWaveFlags[] = {
    &CWaveRecord::m_bSpectrumComputed, &CWaveRecord::m_bCurrent,           &CWaveRecord::m_bDamsiteShown,
    &CWaveRecord::m_bDamsiteUsed,      &CWaveRecord::m_bActive,            &CWaveRecord::m_bBaseShown,
    &CWaveRecord::m_bBaseSelected,     &CWaveRecord::m_bBaseShownOnAdjust, &CWaveRecord::m_bShownOnAdjust,
    &CWaveRecord::m_bAdopted,          &CWaveRecord::m_bAdjustChecked,     &CWaveRecord::m_bAdjusted,
};
// Twelve low bits set, 4095. The 12 has to follow the length of kWaveFlags, here and in the loops
// over it.
constexpr unsigned kAllWaveFlags = (1u << 12) - 1;

CWaveRecord LayoutWave(const std::u16string& name, double step, unsigned flags)
{
    CWaveRecord r;
    r.m_strName = name;
    // Bit i of the mask drives entry i of kWaveFlags, and HandWave uses the same numbering.
    for (int i = 0; i < 12; ++i) r.*kWaveFlags[i] = Bit(flags, i);
    r.m_dTimeStep = step;
    // The six lists of doubles hold 1, 2, 3, 4, 5 and 6 entries, so two that change places already
    // differ in their counts. The graph settings are told apart by their bases, 100 and 200.
    r.m_vecSamples = {1.0};
    r.m_graphSettings = LayoutGraph(100);
    r.m_clrDamsite = 0x11;
    r.m_vecSpectrumPeriods = {2.0, 2.5};
    r.m_vecSpectrumValues = {3.0, 3.5, 3.75};
    r.m_graphSettings2 = LayoutGraph(200);
    r.m_clrBase = 0x22;
    r.m_dSpectrumArea = 4.5;
    r.m_clrAdjust = 0x33;
    r.m_vecAdjustedSamples = {5.0, 5.0, 5.0, 5.0};
    r.m_vecAdjustedPeriods = {6.0, 6.0, 6.0, 6.0, 6.0};
    r.m_vecAdjustedValues = {7.0, 7.0, 7.0, 7.0, 7.0, 7.0};
    return r;
}

Bytes HandWave(double step, unsigned flags)
{
    // No name appears here: a list writes it ahead of the record, and a record standing alone goes
    // without. The block takes 680 bytes: 12 flags, 16 for two doubles, 192 for the lists, 448 for
    // the graphs and 12 for the colours.
    Hand h;
    h.Bool(Bit(flags, 0)).Dbl(step).Doubles({1.0}).Bool(Bit(flags, 1)).Append(HandGraph(100));
    h.U32(0x11).Bool(Bit(flags, 2)).Bool(Bit(flags, 3)).Doubles({2.0, 2.5}).Doubles({3.0, 3.5, 3.75});
    h.Bool(Bit(flags, 4)).Append(HandGraph(200)).U32(0x22).Bool(Bit(flags, 5)).Bool(Bit(flags, 6)).Dbl(4.5);
    h.U32(0x33);
    // Bit 11 is left out of this run because its byte comes after the three adjusted lists.
    for (int i = 7; i <= 10; ++i) h.Bool(Bit(flags, i));
    h.Doubles(std::vector<double>(4, 5.0)).Doubles(std::vector<double>(5, 6.0)).Doubles(std::vector<double>(6, 7.0));
    h.Bool(Bit(flags, 11));
    return h.bytes;
}

// ---- block F ----
// Texts t1..t14, the segment count 11, the k-th list of texts k+1 entries long, the k-th list of
// doubles {k}, the k-th list of spectra k+1 entries long, the k-th list of colours {k} and the k-th
// list of flags k+1 entries long (the reserved flags are filled and must stay out of the file).

CFaultRecord LayoutFault()
{
    CFaultRecord f;
    // The position in this array gives the text its value, "ta" for the first and "tn" for the
    // last. HandFault picks the texts by the same index, so a reordering here has to be carried
    // over there.
    std::u16string* texts[] = {&f.m_strNumber,
                               &f.m_strCode,
                               &f.m_strName,
                               &f.m_strMagnitude,
                               &f.m_strIntensity,
                               &f.m_strExceedance5Minus,
                               &f.m_strExceedance5Plus,
                               &f.m_strExceedance6Minus,
                               &f.m_strExceedance6Plus,
                               &f.m_strRecurrenceInterval,
                               &f.m_strLatestActivity,
                               &f.m_strProbability30Years,
                               &f.m_strProbability50Years,
                               &f.m_strSourceMagnitude};
    for (int i = 0; i < 14; ++i) *texts[i] = u"t" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    f.m_nSegmentCount = 11;
    std::vector<std::u16string>* lists[] = {&f.m_vecEarthquakeTypes, &f.m_vecOriginLongitudes,
                                            &f.m_vecOriginLatitudes, &f.m_vecTopDepths,
                                            &f.m_vecLengths,         &f.m_vecWidths,
                                            &f.m_vecStrikes,         &f.m_vecDips};
    // The entries are all alike; the length, 1 to 8, is what identifies a list.
    for (int k = 0; k < 8; ++k) lists[k]->assign(k + 1, u"x");
    // Indices 0 to 11 are the corners, 12 to 16 the centre depths, spares and distances. The two
    // areas come last, as 17 and 18, because the file keeps them apart from the others.
    std::vector<double>* doubles[] = {
        &f.m_vecCornerLon[0],  &f.m_vecCornerLon[1],    &f.m_vecCornerLon[2],         &f.m_vecCornerLon[3],
        &f.m_vecCornerLat[0],  &f.m_vecCornerLat[1],    &f.m_vecCornerLat[2],         &f.m_vecCornerLat[3],
        &f.m_vecCornerDepth[0], &f.m_vecCornerDepth[1], &f.m_vecCornerDepth[2],       &f.m_vecCornerDepth[3],
        &f.m_vecCenterDepths,  &f.m_vecSpare1,          &f.m_vecSpare2,               &f.m_vecShortestDistances,
        &f.m_vecEquivalentDistances, &f.m_vecShortestAreas, &f.m_vecEquivalentAreas};
    for (int k = 0; k < 19; ++k) *doubles[k] = {static_cast<double>(k)};
    std::vector<std::vector<double>>* spectra[] = {&f.m_vecShortestPeriods, &f.m_vecShortestValues,
                                                   &f.m_vecEquivalentPeriods, &f.m_vecEquivalentValues};
    for (int k = 0; k < 4; ++k) spectra[k]->assign(k + 1, {0.5});
    std::vector<COLORREF>* colours[] = {&f.m_vecAttenuationColors, &f.m_vecShortestColors, &f.m_vecEquivalentColors};
    for (int k = 0; k < 3; ++k) *colours[k] = {static_cast<COLORREF>(k)};
    std::vector<bool>* flags[] = {&f.m_vecAttenuationShown,       &f.m_vecAttenuationUsed,
                                  &f.m_vecShortestShown,          &f.m_vecShortestSelected,
                                  &f.m_vecEquivalentShown,        &f.m_vecEquivalentSelected,
                                  &f.m_vecShortestShownOnAdjust,  &f.m_vecEquivalentShownOnAdjust};
    // With every flag true only the length tells these lists apart, so no two may share one.
    for (int k = 0; k < 8; ++k) flags[k]->assign(k + 1, true);
    return f;
}

Bytes HandFault()
{
    Hand h;
    auto text = [&](int i) { h.Str(u"t" + std::u16string(1, static_cast<char16_t>(u'a' + i))); };
    auto texts = [&](int k) { h.Texts(std::vector<std::u16string>(k + 1, u"x")); };
    auto doubles = [&](int k) { h.Doubles({static_cast<double>(k)}); };
    auto spectra = [&](int k) {
        // An outer count, then each inner list with a count of its own. For k = 1 that is 2,
        // followed twice by a count of 1 and the value 0.5.
        h.U32(static_cast<std::uint32_t>(k + 1));
        for (int i = 0; i <= k; ++i) h.Doubles({0.5});
    };
    for (int i = 0; i <= 2; ++i) text(i);
    // The earthquake types stand alone among the texts; the other seven lists follow after the
    // last text.
    texts(0);
    for (int i = 3; i <= 8; ++i) text(i);
    h.I32(11);
    for (int i = 9; i <= 13; ++i) text(i);
    for (int k = 1; k <= 7; ++k) texts(k);
    for (int k = 0; k <= 16; ++k) doubles(k);  // corners, centre depths, spares, distances
    for (int k = 0; k < 4; ++k) spectra(k);
    // The first number is the count of the colour list and the second its only entry, here colour
    // 0. The two groups below have the same shape, with an area list added at the end.
    h.U32(1).U32(0).Flags(1).Flags(2);             // attenuation colours, shown, used
    h.U32(1).U32(1).Flags(3).Flags(4).Append(Hand().Doubles({17.0}).bytes);  // shortest
    h.U32(1).U32(2).Flags(5).Flags(6).Append(Hand().Doubles({18.0}).bytes);  // equivalent
    h.Flags(7).Flags(8);                                                    // shown on adjust
    return h.bytes;
}

// ---- the whole file ----

// The eight flags of the document, in file order.
bool CKestruneDoc::* const kDocFlags[] = {
    &CKestruneDoc::m_bDesignMode,     &CKestruneDoc::m_bPhaseQ2,     &CKestruneDoc::m_bPhaseQ3,
    &CKestruneDoc::m_bCollectData,    &CKestruneDoc::m_bUseAttenuation, &CKestruneDoc::m_bUseNearSite,
    &CKestruneDoc::m_bPathConfirmed, &CKestruneDoc::m_bSeedAdopted,
};
// Eight low bits set, 255, one for each entry of kDocFlags.
constexpr unsigned kAllDocFlags = (1u << 8) - 1;

void FillLayoutDocument(CKestruneDoc& d, unsigned flags)
{
    // Most values that follow tell the field's place in the file, counting the design flag as 1:
    // "s2" is second, the zoom 18th, 0.475 stands at 47. A wave record carries its place in the
    // time step. The gaps belong to other fields, such as the six flags at 20 to 25 and the faults
    // at 28.
    for (int i = 0; i < 8; ++i) d.*kDocFlags[i] = Bit(flags, i);
    d.m_strBusinessTitle = u"s2";
    d.m_strBusinessSubTitle = u"s3";
    d.m_strSiteName = u"s4";
    d.m_strBusinessDate = u"s5";
    d.m_strCompanyName = u"s6";
    d.m_strPhoneNumber = u"s7";
    d.m_strFaxNumber = u"s8";
    d.m_strSiteAddress = u"s9";
    d.m_dLatDeg = 10;
    d.m_dLatMin = 11;
    d.m_dLatSec = 12;
    d.m_dLonDeg = 13;
    d.m_dLonMin = 14;
    d.m_dLonSec = 15;
    d.m_strPlaneZone = u"z";
    // Assigned by index, not appended, so the ten entries have to exist before this function runs.
    for (int i = 0; i < 10; ++i) d.m_vecComments[i] = u"c" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    d.m_nMapZoom = 18;
    d.m_dMapScale = 19.5;
    // Emptied first, since HandList expects a count of 1 and any record left from the reset would
    // raise it.
    d.m_listWaves.Clear();
    d.m_listWaves.AddRecord(LayoutWave(u"w", 26, 0));
    d.m_recDamsiteSettings = LayoutWave(u"", 27, 0);
    d.m_vecFaults = {LayoutFault()};
    d.m_nFaultMode = 29;
    d.m_dSearchRange = 30.5;
    d.m_strAttenuationEquation = u"eq";
    d.m_recAttenuationSettings = LayoutWave(u"", 32, 0);
    d.m_nJshisThreshold = 33;
    d.m_dJshisParam = 34.5;
    d.m_nJshisScenario = 35;
    d.m_nJshisDamageVersion = 36;
    d.m_nJshisModelVersion = 37;
    d.m_nJshisCase = 38;
    d.m_nJshisPeriod = 39;
    d.m_listLowerSpectrum.Clear();
    d.m_listLowerSpectrum.AddRecord(LayoutWave(u"l", 40, 0));
    d.m_recBaseSettings = LayoutWave(u"", 41, 0);
    d.m_strAdoptionBaseSpectrum = u"a";
    d.m_strBaseSpectrumName = u"b";
    d.m_recAdjustSettings = LayoutWave(u"", 45, 0);
    d.m_nMaxIterations = 46;
    d.m_dConvergenceLimit = 0.475;
    d.m_recSpareSettings = LayoutWave(u"", 48, 0);
    // These three are integers despite the prefix, so 49, 50 and 51 have to come back whole and
    // not as 1.
    d.m_bShowSeed = 49;
    d.m_bShowAdjusted = 50;
    d.m_bShowBase = 51;
    d.m_clrSeed = 52;
    d.m_clrAdjusted = 53;
    d.m_clrBaseCurve = 54;
    d.m_listRespSpectrum.Clear();
    d.m_listRespSpectrum.AddRecord(LayoutWave(u"r", 55, 0));
}

Bytes HandList(const std::u16string& name, double step)
{
    // The chain works on a temporary, but the bytes are copied into the return value before it
    // goes away.
    return Hand().U32(1).Str(name).Append(HandWave(step, 0)).bytes;
}

Bytes HandDocument(unsigned flags)
{
    Hand h;
    h.Bool(Bit(flags, 0));
    for (const char16_t* s : {u"s2", u"s3", u"s4", u"s5", u"s6", u"s7", u"s8", u"s9"}) h.Str(s);
    for (int i = 10; i <= 15; ++i) h.Dbl(i);
    h.Str(u"z");
    for (int i = 0; i < 10; ++i) h.Str(u"c" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    h.I32(18).Dbl(19.5);
    // The document's flags are scattered: bit 0 opens the file, bits 1 to 6 stand here after the
    // map scale, and bit 7 follows the base settings.
    for (int i = 1; i <= 6; ++i) h.Bool(Bit(flags, i));
    h.Append(HandList(u"w", 26)).Append(HandWave(27, 0));
    // Faults have a count like the wave lists but no name ahead of the record.
    h.U32(1).Append(HandFault());
    h.I32(29).Dbl(30.5).Str(u"eq").Append(HandWave(32, 0)).I32(33).Dbl(34.5);
    for (int i = 35; i <= 39; ++i) h.I32(i);
    h.Append(HandList(u"l", 40)).Append(HandWave(41, 0)).Bool(Bit(flags, 7)).Str(u"a").Str(u"b");
    h.Append(HandWave(45, 0)).I32(46).Dbl(0.475).Append(HandWave(48, 0));
    // Three switches and three colours share one loop, as I32 and U32 give the same four bytes for
    // these values.
    for (int i = 49; i <= 54; ++i) h.I32(i);
    h.Append(HandList(u"r", 55));
    return h.bytes;
}

// Every single flag on, all off and all on.
std::vector<unsigned> FlagCases(unsigned all, int count)
{
    // For twelve flags this makes 14 masks: 0, 4095, then 1, 2, 4 up to 2048. A single set bit
    // shows which byte its flag lands in.
    std::vector<unsigned> cases = {0u, all};
    for (int i = 0; i < count; ++i) cases.push_back(1u << i);
    return cases;
}

Bytes WaveBytes(const CWaveRecord& r)
{
    CArchive ar;
    WriteWaveRecord(ar, r);
    return ar.TakeBuffer();
}

}  // namespace

TEST(ArchiveLayout, GraphSettingsFieldsInOrder)
{
    CArchive out;
    WriteGraphSettings(out, LayoutGraph(0));
    EXPECT_EQ(out.GetBuffer(), HandGraph(0));
    const Bytes hand = HandGraph(0);
    // The reader gets the bytes built by hand and not the writer's output, so the same mistake in
    // both cannot cancel out.
    CArchive in(hand);
    GraphSettings back;
    ReadGraphSettings(in, back);
    EXPECT_EQ(back, LayoutGraph(0));
}

TEST(ArchiveLayout, WaveRecordFieldsInOrder)
{
    for (unsigned flags : FlagCases(kAllWaveFlags, 12)) {
        SCOPED_TRACE(flags);
        // The name stays empty because the bytes have no place for one, and the record read back
        // is compared as a whole.
        const CWaveRecord record = LayoutWave(u"", 0.25, flags);
        const Bytes hand = HandWave(0.25, flags);
        EXPECT_EQ(WaveBytes(record), hand);
        CArchive in(hand);
        CWaveRecord back;
        ReadWaveRecord(in, back);
        // A reader that stops early would leave bytes behind, even if the fields it did reach were
        // right.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(back, record);
    }
}

TEST(ArchiveLayout, FaultRecordFieldsInOrder)
{
    CFaultRecord fault = LayoutFault();
    // Filled on purpose: the bytes still have to match HandFault, which has no such list, and the
    // record read back has to have it empty.
    fault.m_vecReservedFlags = {true, true};
    CArchive out;
    WriteFaultRecord(out, fault);
    EXPECT_EQ(out.GetBuffer(), HandFault());

    const Bytes hand = HandFault();
    CArchive in(hand);
    CFaultRecord back;
    ReadFaultRecord(in, back);
    EXPECT_EQ(in.GetRemaining(), 0u);
    // The copy is checked by writing it again, as the source holds reserved flags that the file
    // does not carry.
    CArchive again;
    WriteFaultRecord(again, back);
    EXPECT_EQ(again.GetBuffer(), hand);
    EXPECT_TRUE(back.m_vecReservedFlags.empty());
}

TEST(ArchiveLayout, DocumentFieldsInOrder)
{
    for (unsigned flags : FlagCases(kAllDocFlags, 8)) {
        SCOPED_TRACE(flags);
        CKestruneDoc doc;
        // The reset has to come before the filling, or it could replace the layout's values with
        // defaults.
        doc.ResetToDefaults();
        FillLayoutDocument(doc, flags);
        const Bytes hand = HandDocument(flags);
        EXPECT_EQ(torva::StoreProject(doc), hand);

        // This document is not reset, so what it stores below has to come from loading.
        CKestruneDoc back;
        ASSERT_TRUE(torva::LoadProject(hand, back));
        EXPECT_EQ(torva::StoreProject(back), hand);
        // The bytes already cover the flags; this check names the one that landed in the wrong
        // member.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(back.*kDocFlags[i], Bit(flags, i)) << "flag " << i;
    }
}
