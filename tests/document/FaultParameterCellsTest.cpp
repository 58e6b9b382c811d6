/*
 * Checks how one fault segment is turned into texts for a parameter table, and how decimal degrees
 * are split into degrees, minutes and seconds. The cells are compared by position, including that
 * the cells filled are the same ones a clear empties.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "document/FaultParameterCells.h"
#include "document/KestruneDoc.h"
#include "document/SitePosition.h"
#include "support/KestruneDocTestSupport.h"

using doctest_support::MakeFault;
using doctest_support::OddGraphSettings;

namespace {

// The key is the column first and then the row, so {5, 3} is column 5, row 3. Sorting by position
// makes the order in which the cells were produced irrelevant.
std::map<std::pair<int, int>, std::u16string> ByCell(const std::vector<torva::ParameterCell>& cells)
{
    std::map<std::pair<int, int>, std::u16string> m;
    for (const auto& c : cells)
        m[{c.column, c.row}] = c.text;
    return m;
}

}  // namespace

TEST(FaultParameterCells, OriginAnglesAreCutNotRounded)
{
    struct Case {
        double value, degrees, minutes, seconds;
    };
    // 140.12345678 leaves 0.12345678 * 60 = 7.4074068, so 7 minutes, and 0.4074068 * 60 =
    // 24.444408, cut to 24.444 seconds.
    const Case cases[] = {
        {140.12345678, 140, 7, 24.444},
        {36.0 + 59.0 / 60 + 59.9999 / 3600, 36, 59, 59.999},  // rounding would carry into a minute
        {35.5, 35, 30, 0},
        {0.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const torva::Dms dms = torva::SplitDegrees(c.value);
        EXPECT_EQ(dms.degrees, c.degrees) << c.value;
        EXPECT_EQ(dms.minutes, c.minutes) << c.value;
        EXPECT_NEAR(dms.seconds, c.seconds, 1e-9) << c.value;
    }
}

TEST(FaultParameterCells, EveryValueCellOfTheSegment)
{
    CKestruneDoc doc;
    CFaultRecord f = MakeFault(u"断層A", 2);
    f.m_vecOriginLatitudes = {u"35.0", u"36.5"};
    f.m_vecOriginLongitudes = {u"139.0", u"140.12345678"};
    f.m_vecStrikes = {u"10", u"N30E"};
    f.m_vecDips = {u"90", u"-"};
    f.m_vecLengths = {u"1", u"22.5"};
    f.m_vecWidths = {u"2", u"15"};
    f.m_vecTopDepths = {u"3", u"2"};
    f.m_vecCenterDepths = {1.0, 12.345};
    doc.m_vecFaults = {f};

    // The pair picks fault 0, segment 1. The first number lands in row 5 and the second in row 4,
    // both divided by 1000: 12345678.9 becomes "12345.6789", and NaN becomes an empty text.
    auto cells = ByCell(torva::FaultParameterCells(doc, {0, 1}, 12345678.9, std::nan("")));
    const std::map<std::pair<int, int>, std::u16string> expected = {
        {{3, 2}, u"36"},      {{4, 2}, u"30"},        {{5, 2}, u"0.0000"}, {{3, 3}, u"140"},
        {{4, 3}, u"7"},       {{5, 3}, u"24.4440"},   {{3, 4}, u""},       {{3, 5}, u"12345.6789"},
        {{3, 6}, u"N30E"},    {{2, 7}, u"-"},         {{2, 8}, u"22.5"},   {{2, 9}, u"15"},
        {{2, 10}, u"2"},      {{2, 11}, u"12.3"},     {{2, 12}, u"2.0"},
    };
    EXPECT_EQ(cells, expected);

    // The cells filled are exactly the cells a clear empties.
    std::map<std::pair<int, int>, std::u16string> cleared;
    for (const auto& c : torva::ParameterValueCells())
        cleared[{c.column, c.row}] = u"";
    // Blanking the texts leaves only the positions to compare, so a cell that is filled but not
    // cleared, or the reverse, fails.
    for (auto& [key, text] : cells)
        text.clear();
    EXPECT_EQ(cells, cleared);
}

TEST(FaultParameterCells, MissingValuesStayEmpty)
{
    CKestruneDoc doc;
    CFaultRecord f = MakeFault(u"断層A", 1);
    f.m_vecCenterDepths = {kNoValue};
    doc.m_vecFaults = {f};
    auto cells = ByCell(torva::FaultParameterCells(doc, {0, 0}, std::nan(""), 5000.0));
    // kNoValue marks a missing depth and must not be printed as a number.
    EXPECT_EQ((cells[{2, 11}]), u"");
    EXPECT_EQ((cells[{3, 4}]), u"5.0000");
    EXPECT_EQ((cells[{3, 5}]), u"");
    // Origin texts without a number read as 0.
    EXPECT_EQ((cells[{3, 2}]), u"0");
    // There is one fault, so fault index 1 is out of range and gives no cells at all, not a set of
    // empty ones.
    EXPECT_TRUE(torva::FaultParameterCells(doc, {1, 0}, 0, 0).empty());
}
