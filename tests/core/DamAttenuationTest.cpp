// Dam distance-attenuation spectra of the fault segments.
#include <gtest/gtest.h>

#include <cmath>

#include "core/DamAttenuation.h"
#include "document/DamCoefficientSet.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/Types.h"
#include "support/FaultBuilder.h"

namespace {

using Doubles = std::vector<double>;

// One coefficient set; each row is T, F_A, F_B, F_C, F_D, a, b, c, d, e, f, g.
CDamCoefficientSet MakeSet(const std::u16string& equation, int distanceType, const std::vector<Doubles>& rows)
{
    CDamCoefficientSet set;
    set.m_strEquation = equation;
    set.m_nDistanceType = distanceType;
    // Turns rows into columns: entry k of a row goes to column k, so period i and its coefficients
    // share index i in all twelve columns. A row must hold at least 12 numbers, since row[k] is
    // not checked.
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < 12; ++k) {
            set.m_vecColumns[k].push_back(row[k]);
        }
    }
    return set;
}

const std::u16string kH = CKestruneDoc::kHorizontalEquation;
const std::u16string kV = CKestruneDoc::kVerticalEquation;

// Hand-worked rows. With M 6, Hc 10:
//  R table, R 20: g·10^3 + R = 80 + 20 = 100; L = 0.5·6 + 0.1·1² + 0.01·10 - 2 - (0.001·10 + 0.004)·20 + 0.08 = 1
//  Xeq table, Xeq 90: g + Xeq = 100; M is not above 6, so b does not count;
//                     L = 0.5·6 + 0.01·10 - 2 - (0·10 + 0.001)·90 - 0.01 = 1
// so SA = F·10: 10, 20, 30, 40 gal for the types A to D.
const Doubles kRRow{0.5, 1, 2, 3, 4, 0.5, 0.1, 0.01, 0.004, 0.001, 0.08, 0.08};
// The large b makes a wrong pivot visible: measured from 5 as in the R table, the term would be
// 5·1² = 5 and SA would come out 100000 times too large.
const Doubles kXRow{0.5, 1, 2, 3, 4, 0.5, 5.0, 0.01, 0.001, 0.0, -0.01, 10.0};

// A document with one fault of the given segments: types, R, Xeq, Hc.
void AddFault(CKestruneDoc& doc, const std::u16string& magnitude, const std::vector<std::u16string>& types,
              const Doubles& R, const Doubles& X, const Doubles& Hc)
{
    // The segment count follows the types alone, so a test can pass shorter distance lists to get
    // segments that lack a distance.
    const int segments = static_cast<int>(types.size());
    doc.m_vecFaults.push_back(testsupport::FaultBuilder(u"", segments)
                                  .Text(&CFaultRecord::m_strMagnitude, magnitude)
                                  .List(&CFaultRecord::m_vecEarthquakeTypes, types)
                                  .List(&CFaultRecord::m_vecShortestDistances, R)
                                  .List(&CFaultRecord::m_vecEquivalentDistances, X)
                                  .List(&CFaultRecord::m_vecCenterDepths, Hc)
                                  .EmptySpectra()
                                  .Build());
}

// The tolerance is relative, 1e-9 of the expected value, so 10 gal may be off by 1e-8; an expected
// zero would have to match exactly. A size mismatch leaves this helper before the loop can index
// past the end, but the calling test goes on.
void ExpectNear(const Doubles& actual, const Doubles& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * std::abs(expected[i])) << "element " << i;
    }
}

// Stands in for the message box while it lives: texts and icons are recorded in order and answered
// with Ok. Create it before the calculation under test. The sink holds a pointer to this object,
// so it must stay where it was built.
struct ExitRecorder {
    ExitRecorder()
    {
        // A request left by an earlier test would otherwise be read as this one's.
        torva::ClearLastExitRequest();
        torva::SetMessageSink([this](const torva::MessageRequest& r) {
            texts.push_back(r.text);
            icons.push_back(r.icon);
            return torva::MessageAnswer::Ok;
        });
    }
    ~ExitRecorder()
    {
        // Takes the sink away before the vectors it writes to are destroyed.
        torva::SetMessageSink({});
        torva::ClearLastExitRequest();
    }
    std::vector<std::u16string> texts;
    std::vector<torva::MessageIcon> icons;
};

}  // namespace

TEST(CalcDamAttenuationSpectra, HandWorkedValuesForOnePeriod)
{
    CKestruneDoc doc;
    // Distance type 0 marks the table for the shortest distance R, type 1 the one for the
    // equivalent distance Xeq.
    doc.m_vecDamCoef = {MakeSet(kH, 0, {kRRow}), MakeSet(kH, 1, {kXRow})};
    // Both segments have the same distances and depth, so their results can differ only through
    // the F column of their type: 1·10 for A, 3·10 for C.
    AddFault(doc, u"6.0", {u"A", u"C"}, {20.0, 20.0}, {90.0, 90.0}, {10.0, 10.0});
    // Building the document may have set the flag; lowered here, it shows below that the
    // calculation raised it.
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(CalcDamAttenuationSpectra(doc));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetFaultShortestPeriods(0, 0), (Doubles{0.5}));
    ExpectNear(doc.GetFaultShortestValues(0, 0), {10.0});
    ExpectNear(doc.GetFaultEquivalentValues(0, 0), {10.0});
    // Type C takes the fourth column of the same tables.
    ExpectNear(doc.GetFaultShortestValues(0, 1), {30.0});
    ExpectNear(doc.GetFaultEquivalentValues(0, 1), {30.0});
    EXPECT_EQ(doc.GetFaultEquivalentPeriods(0, 1), (Doubles{0.5}));
}

TEST(CalcAttenuationSpectrum, SquareTermsOnlyAboveFiveAndSixMagnitude)
{
    // One period per column. With all four F equal to 1, the type passed below does not affect the
    // result.
    torva::DamCoefficientColumns t;
    // Only a = 1 and b = 1, F = 1, g = 0: log10(SA) = M + [M > pivot](M - pivot)² - log10(distance).
    const Doubles row{1.0, 1, 1, 1, 1, 1.0, 1.0, 0, 0, 0, 0, 0};
    for (std::size_t k = 0; k < 12; ++k) {
        t[k] = {row[k]};
    }
    struct Case {
        bool equivalent;
        double M, log10SA;
    };
    // A magnitude exactly on the pivot, 5 for R and 6 for Xeq, gets no square term. Just above it
    // the term starts small: 5.1 adds 0.1² = 0.01, and 6.5 adds 0.5² = 0.25.
    const Case cases[] = {
        {false, 5.0, 5.0 - 1.0}, {false, 5.1, 5.1 + 0.01 - 1.0}, {true, 6.0, 6.0 - 1.0}, {true, 6.5, 6.5 + 0.25 - 1.0},
        {false, 0.0, -1.0},
    };
    for (const auto& c : cases) {
        Doubles p, v;
        torva::CalcAttenuationSpectrum(t, 1, c.equivalent, c.M, 0.0, 10.0, p, v);
        ASSERT_EQ(v.size(), 1u);
        // Compared as logarithms, so one absolute tolerance suits values from 0.1 to more than
        // 500000.
        EXPECT_NEAR(std::log10(v[0]), c.log10SA, 1e-12) << c.M;
    }
}

TEST(CalcDamAttenuationSpectra, AscendingTablesAreStoredDescending)
{
    Doubles r2 = kRRow;
    r2[0] = 2.0;
    // f goes from 0.08 to 0.38, which raises L by 0.3 and multiplies SA by 10^0.3, about 1.995.
    r2[10] = 0.38;  // twice the value of the first row's 10 gal
    CKestruneDoc doc;
    doc.m_vecDamCoef = {MakeSet(kH, 0, {kRRow, r2}), MakeSet(kH, 1, {r2, kXRow})};
    AddFault(doc, u"6", {u"A"}, {20.0}, {90.0}, {10.0});
    ASSERT_TRUE(CalcDamAttenuationSpectra(doc));
    EXPECT_EQ(doc.GetFaultShortestPeriods(0, 0), (Doubles{2.0, 0.5}));
    // The values must be reversed along with the periods: the larger one belongs to 2.0 s, which
    // stood second in the table.
    ExpectNear(doc.GetFaultShortestValues(0, 0), {10.0 * std::pow(10.0, 0.3), 10.0});
    // The Xeq table already descends and is kept as it is.
    EXPECT_EQ(doc.GetFaultEquivalentPeriods(0, 0), (Doubles{2.0, 0.5}));
    EXPECT_EQ(doc.GetFaultEquivalentValues(0, 0).size(), 2u);
}

TEST(CalcDamAttenuationSpectra, OnlyTheChosenEquationsTablesCountAndTheLaterReplaces)
{
    Doubles other = kRRow;
    // Period 9.0 marks the tables that must not be used; if it turned up in a result, the wrong
    // table was chosen.
    other[0] = 9.0;
    CKestruneDoc doc;
    doc.m_vecDamCoef = {MakeSet(kH, 0, {other}), MakeSet(kV, 0, {other}), MakeSet(kV, 0, {kRRow}),
                        MakeSet(kH, 1, {other})};
    // The tests that leave this unset are calculated from the kH tables.
    doc.m_strAttenuationEquation = kV;
    AddFault(doc, u"6.0", {u"A"}, {20.0}, {90.0}, {10.0});
    ASSERT_TRUE(CalcDamAttenuationSpectra(doc));
    EXPECT_EQ(doc.GetFaultShortestPeriods(0, 0), (Doubles{0.5}));
    ExpectNear(doc.GetFaultShortestValues(0, 0), {10.0});
    // No vertical Xeq table: that spectrum has no points.
    EXPECT_TRUE(doc.GetFaultEquivalentPeriods(0, 0).empty());
    EXPECT_TRUE(doc.GetFaultEquivalentValues(0, 0).empty());
}

TEST(CalcDamAttenuationSpectra, UnknownTypesAndMissingDistancesGiveEmptySpectra)
{
    CKestruneDoc doc;
    doc.m_vecDamCoef = {MakeSet(kH, 0, {kRRow}), MakeSet(kH, 1, {kXRow})};
    // Segment 0 type "E", 1 type "a", 2 without Xeq, 3 without R, 4 beyond the distance lists.
    AddFault(doc, u"6.0", {u"E", u"a", u"B", u"D", u"A"}, {20.0, 20.0, 20.0, kNoValue}, {90.0, 90.0, kNoValue, 90.0},
             {10.0, 10.0, 10.0, 10.0, 10.0});
    ASSERT_TRUE(CalcDamAttenuationSpectra(doc));
    // Type letters are matched with their case, so "a" is as unknown as "E". Segment 4 has a valid
    // type but no entry in either distance list.
    for (int j : {0, 1, 4}) {
        EXPECT_TRUE(doc.GetFaultShortestValues(0, j).empty()) << j;
        EXPECT_TRUE(doc.GetFaultEquivalentValues(0, j).empty()) << j;
    }
    // The two spectra are independent: segment 2 keeps its R spectrum, 2·10 = 20 gal for type B,
    // although Xeq is missing, and segment 3 keeps its Xeq spectrum, 4·10 = 40 gal for type D,
    // without R.
    ExpectNear(doc.GetFaultShortestValues(0, 2), {20.0});
    EXPECT_TRUE(doc.GetFaultEquivalentValues(0, 2).empty());
    EXPECT_TRUE(doc.GetFaultShortestValues(0, 3).empty());
    ExpectNear(doc.GetFaultEquivalentValues(0, 3), {40.0});
}

TEST(CalcDamAttenuationSpectra, AMagnitudeThatIsNoNumberCountsAsZero)
{
    CKestruneDoc doc;
    doc.m_vecDamCoef = {MakeSet(kH, 0, {kRRow})};
    // M 0 is below the pivot of 5, so no square term enters; the expected value is about 0.04 gal.
    AddFault(doc, u"-", {u"A"}, {20.0}, {90.0}, {10.0});
    ASSERT_TRUE(CalcDamAttenuationSpectra(doc));
    // M 0: L = 0.01·10 - log10(0.08 + 20) - (0.001·10 + 0.004)·20 + 0.08.
    ExpectNear(doc.GetFaultShortestValues(0, 0),
               {std::pow(10.0, 0.1 - std::log10(20.08) - 0.28 + 0.08)});
}

TEST(CalcDamAttenuationSpectra, FaultsWithoutSegmentsLeaveTheDocumentUnmodified)
{
    CKestruneDoc doc;
    doc.m_vecDamCoef = {MakeSet(kH, 0, {kRRow})};
    doc.AppendFault();
    doc.SetModifiedFlag(false);
    // Having nothing to calculate counts as success, but as no spectrum is stored the modified
    // flag stays down.
    ASSERT_TRUE(CalcDamAttenuationSpectra(doc));
    EXPECT_FALSE(doc.IsModified());
}

TEST(CalcDamAttenuationSpectra, AWrongDistanceTypeEndsTheProgramWithExitCodeOne)
{
    ExitRecorder rec;
    CKestruneDoc doc;
    // The table with type 2 belongs to the equation in use and causes the failure. It stands after
    // a usable one, so the test also shows that no spectrum from the first table is kept.
    doc.m_vecDamCoef = {MakeSet(kH, 0, {kRRow}), MakeSet(kH, 2, {kRRow}), MakeSet(kV, 5, {kRRow})};
    AddFault(doc, u"6.0", {u"A"}, {20.0}, {90.0}, {10.0});
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(CalcDamAttenuationSpectra(doc));
    // Exactly one message is expected, although two tables carry an unknown type.
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{u"ダム距離減衰式の係数取得においてエラーが発生しました。"}));
    EXPECT_EQ(rec.icons, (std::vector<torva::MessageIcon>{torva::MessageIcon::None}));
    EXPECT_EQ(torva::LastExitRequest(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.GetFaultShortestValues(0, 0).empty());
}

TEST(CalcDamAttenuationSpectra, ATableOfAnotherEquationMayHaveAnyType)
{
    ExitRecorder rec;
    CKestruneDoc doc;
    doc.m_vecDamCoef = {MakeSet(kV, 7, {kRRow}), MakeSet(kH, 0, {kRRow})};
    AddFault(doc, u"6.0", {u"A"}, {20.0}, {90.0}, {10.0});
    EXPECT_TRUE(CalcDamAttenuationSpectra(doc));
    EXPECT_TRUE(rec.texts.empty());
    // -1 means that no exit was requested since the recorder cleared it.
    EXPECT_EQ(torva::LastExitRequest(), -1);
}

TEST(CalcDamAttenuationSpectra, ASegmentCountBeyondTheListsDoesNotSizeThem)
{
    CKestruneDoc doc;
    doc.m_vecDamCoef = {MakeSet(kH, 0, {kRRow}), MakeSet(kH, 1, {kXRow})};
    AddFault(doc, u"6.0", {u"A", u"A"}, {20.0, 20.0}, {90.0, 90.0}, {10.0, 10.0});
    // A damaged file: the count says two thousand million segments.
    doc.m_vecFaults[0].m_nSegmentCount = 2000000000;
    ASSERT_TRUE(CalcDamAttenuationSpectra(doc));
    const CFaultRecord& f = doc.m_vecFaults[0];
    // The result lists follow the two segments that have data; sized by the count, they would need
    // thousands of millions of entries.
    EXPECT_EQ(f.m_vecShortestPeriods.size(), 2u);
    EXPECT_EQ(f.m_vecShortestValues.size(), 2u);
    EXPECT_EQ(f.m_vecEquivalentPeriods.size(), 2u);
    EXPECT_EQ(f.m_vecEquivalentValues.size(), 2u);
    // Without this check the comparison below would also pass on two empty spectra.
    EXPECT_FALSE(doc.GetFaultShortestValues(0, 1).empty());
    EXPECT_EQ(doc.GetFaultShortestValues(0, 1), doc.GetFaultShortestValues(0, 0));
}
