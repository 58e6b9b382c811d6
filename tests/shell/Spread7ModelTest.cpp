// The grid's cells without a view: the selection rule and the block operations.
#include <gtest/gtest.h>

#include <string>

#include <QStringList>

#include "shell/Spread7Model.h"

namespace {

// Two corners as the grid reports them, in either order, and the block they should become. Columns
// come before rows and count from 1; -1 means the whole extent.
struct SelectionCase {
    int c1, r1, c2, r2;
    CellBlock expected;
};

class NormalizeSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(NormalizeSelectionTest, WidensAndOrders)
{
    const SelectionCase& t = GetParam();
    // The sheet has 4 columns and 9 rows, so -1 in both columns becomes 1 to 4 and -1 in both rows
    // becomes 1 to 9.
    const CellBlock b = NormalizeSelection(t.c1, t.r1, t.c2, t.r2, 4, 9);
    EXPECT_EQ(b.c1, t.expected.c1);
    EXPECT_EQ(b.r1, t.expected.r1);
    EXPECT_EQ(b.c2, t.expected.c2);
    EXPECT_EQ(b.r2, t.expected.r2);
}

INSTANTIATE_TEST_SUITE_P(Spread7Model, NormalizeSelectionTest,
                         ::testing::Values(SelectionCase{-1, -1, -1, -1, {1, 1, 4, 9}},  // whole sheet
                                           SelectionCase{-1, 3, -1, 5, {1, 3, 4, 5}},    // whole rows
                                           SelectionCase{2, -1, 3, -1, {2, 1, 3, 9}},    // whole columns
                                           SelectionCase{3, 5, 1, 2, {1, 2, 3, 5}},      // made backwards
                                           SelectionCase{0, 0, 0, 0, {0, 0, 0, 0}}),     // no cell
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The model's own calls count columns and rows from 0, unlike the selection blocks above.
struct Model : CSpread7Model {
    Model(int cols, int rows)
    {
        SetCols(cols);
        SetRows(rows);
    }
};

}  // namespace

// A 2 x 2 grid whose second column holds numbers with two decimals, and a paste at its top left.
struct PasteCase {
    const char* name;
    QString text;
    QStringList cells;   // the four texts afterwards, row by row
    int changed;         // cells that changed
    int refusedColumn;   // 0-based, -1: nothing refused
    int refusedRow;
    int linesLeftOut;
    int columnsLeftOut;
};

class ModelPasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(ModelPasteTest, PastesWhatFitsOrRefusesTheWholeBlock)
{
    const PasteCase& t = GetParam();
    Model m(2, 2);
    m.ApplyToColumns(1, 1, [](CellAttr& a) {
        a.type = Spread7Cells::TypeNumber;
        a.decimals = 2;
    });
    m.StoreText(0, 0, QStringLiteral("old"), true);
    const CSpread7Model::PasteResult result = m.PasteText(0, 0, t.text);
    EXPECT_EQ((QStringList{m.Text(0, 0), m.Text(1, 0), m.Text(0, 1), m.Text(1, 1)}), t.cells);
    EXPECT_EQ(static_cast<int>(result.changed.size()), t.changed);
    EXPECT_EQ(result.refusedColumn, t.refusedColumn);
    EXPECT_EQ(result.refusedRow, t.refusedRow);
    EXPECT_EQ(result.refusal.isEmpty(), t.refusedColumn < 0);
    EXPECT_EQ(result.linesLeftOut, t.linesLeftOut);
    EXPECT_EQ(result.columnsLeftOut, t.columnsLeftOut);
}

INSTANTIATE_TEST_SUITE_P(
    Spread7Model, ModelPasteTest,
    ::testing::Values(
        PasteCase{"fits", u"a\t1.5\r\nb\t２\r\n"_qs, {u"a"_qs, u"1.50"_qs, u"b"_qs, u"2.00"_qs}, 4, -1, -1, 0, 0},
        PasteCase{"linesAndCellsBeyondTheGrid", u"a\t1\tx\ny\nz\n"_qs, {u"a"_qs, u"1.00"_qs, u"y"_qs, u""_qs}, 3, -1,
                  -1, 1, 1},
        // One cell that is no number refuses the block: the cells before it keep their texts too.
        PasteCase{"letters", u"a\t1.5\r\nb\tfoo\r\n"_qs, {u"old"_qs, u""_qs, u""_qs, u""_qs}, 0, 1, 1, 0, 0},
        PasteCase{"infinity", u"a\t1e999\n"_qs, {u"old"_qs, u""_qs, u""_qs, u""_qs}, 0, 1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Spread7Model, BlockTextAndClearBlockLeaveLockedCells)
{
    Model m(2, 2);
    m.PasteText(0, 0, QStringLiteral("1\t2\n3\t4\n"));
    // The lock is set after the paste, since a paste skips locked cells.
    m.ApplyToCells({1, 1, 1, 1}, [](CellAttr& a) { a.lock = true; });
    EXPECT_EQ(m.BlockText({0, 0, 1, 1}), QStringLiteral("1\t2\r\n3\t4\r\n"));
    const auto changed = m.ClearBlock({0, 0, 1, 1});
    // Four cells hold text and one of them is locked, so three are cleared and reported.
    EXPECT_EQ(changed.size(), 3u);
    EXPECT_EQ(m.Text(1, 1), QStringLiteral("4"));
}

TEST(Spread7Model, ColumnWriteReplacesWhatSingleCellsHad)
{
    Model m(1, 3);
    m.ApplyToCells({0, 1, 0, 1}, [](CellAttr& a) { a.back = 0x0000FFu; });
    // The later write to the column wins over the colour the middle cell was given by itself;
    // otherwise that cell would stay 0x0000FF.
    m.ApplyToColumns(0, 0, [](CellAttr& a) { a.back = 0x00FF00u; });
    EXPECT_EQ(m.Attr(0, 1).back.value_or(0), 0x00FF00u);
}

// Number cells take numbers as the input method or a spreadsheet writes them, and refuse what is
// not a finite number.
TEST(Spread7Model, NumberCellsNormaliseAndRefuseNonFiniteTexts)
{
    Model m(1, 1);
    m.ApplyToColumns(0, 0, [](CellAttr& a) { a.type = Spread7Cells::TypeNumber; });
    // "1e999" looks like a number but overflows a double to infinity, so it is refused with the
    // texts that name infinity.
    for (const char* text : {"nan", "inf", "-infinity", "NaN", "1e999", "abc", "1.2.3"})
        EXPECT_FALSE(m.NumberCellText(0, 0, QString::fromUtf8(text))) << text;
    // Full-width digits, comma and point become ASCII, the grouping comma goes, and the
    // ideographic space in front and the blank behind are trimmed.
    EXPECT_EQ(m.NumberCellText(0, 0, QStringLiteral(u"\u3000１，２３４．５ ")).value_or(u"?"_qs), u"1234.5"_qs);
    // The typographic minus sign U+2212 is turned into the ASCII hyphen.
    EXPECT_EQ(m.NumberCellText(0, 0, QStringLiteral(u"\u2212" "2")).value_or(u"?"_qs), u"-2"_qs);
}
