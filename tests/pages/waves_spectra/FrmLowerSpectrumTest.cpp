// The lower-limit spectrum page: rows after New and Open, the single mark and its reference guard.
#include <gtest/gtest.h>

#include "document/KestruneDoc.h"
#include "pages/waves_spectra/FrmLowerSpectrum.h"
#include "shell/ExpButton.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"
#include "SpectrumPageTestSupport.h"
#include "support/GridTextFit.h"
#include "support/ReferenceTestData.h"

using spectrum_page_test::ClickCheck;
using spectrum_page_test::IsChecked;
using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// The column with the mark, counted from 1 as the spread does.
constexpr int kSelect = 3;

// Holds a page on a project with three lower-limit spectra, the second of them active. Marks()
// reads the checkboxes and ActiveFlags() reads the records, so a test that compares both notices
// when grid and document drift apart.
class LowerPage : public ::testing::Test {
protected:
    LowerPage()
    {
        // The list must be filled before RefreshFromDocument, which builds the rows from it.
        reference_test::FillProject(doc);  // other, default (active), vertical
        page.InitForm();
        page.RefreshFromDocument();
    }
    // Reads the mark column from row 1 to the last row, so the result also tells how many rows the
    // grid has.
    std::vector<bool> Marks()
    {
        std::vector<bool> marks;
        for (int row = 1; row <= page.m_grid->GetMaxRows(); ++row)
            marks.push_back(IsChecked(*page.m_grid, kSelect, row));
        return marks;
    }
    // Goes through the records in list order, which is the row order: element 0 belongs to row 1.
    std::vector<bool> ActiveFlags() const
    {
        std::vector<bool> flags;
        for (const CWaveRecord& r : doc.m_listLowerSpectrum.GetRecords())
            flags.push_back(r.m_bActive);
        return flags;
    }
    torva::ScriptedUiServices ui;
    CKestruneDoc doc;
    // Declared after doc, so it is built on a living document and destroyed before it.
    CFrmLowerSpectrum page{doc};
};

}  // namespace

TEST_F(LowerPage, RowsAndTheMarkFollowTheDocument)
{
    ASSERT_EQ(page.m_grid->GetMaxRows(), 3);
    EXPECT_EQ(page.m_grid->CellText(1, 2), QStringLiteral("2"));
    EXPECT_EQ(page.m_grid->CellText(2, 3), torva::ToQString(reference_test::kLowerVertical));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
    // The index counts records from 0, while rows count from 1: the mark in row 2 is index 1.
    EXPECT_EQ(page.GetSelectedIndex(), 1);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"下限スペクトルを設定します。\n\n照査下限スペクトルとは"),
                     MessageIcon::Information);
    page.m_btnHelp->click();
    EXPECT_TRUE(ui.AllConsumed());
}

// Open replaces the list: the rows are rebuilt, so no index picks a record of the former list.
TEST_F(LowerPage, OpenWithAnotherListRebuildsTheRowsAndTheNoneIndexIsGuarded)
{
    // The former list had its mark at index 1. The new list has one record, so that index no
    // longer names a record.
    doc.m_listLowerSpectrum.Clear();
    reference_test::AddLowerSpectrum(doc, u"別の下限", 400.0);
    page.RefreshFromDocument();
    ASSERT_EQ(page.m_grid->GetMaxRows(), 1);
    EXPECT_EQ(Marks(), (std::vector<bool>{false}));
    // Valid indices run from 0 to count - 1, so the count itself can stand for no mark. With one
    // record that is 1, the same number as before, now with another meaning.
    EXPECT_EQ(page.GetSelectedIndex(), 1);  // the record count: none marked
    const GraphSettings before = doc.m_listLowerSpectrum.GetRecordAt(0)->m_graphSettings2;
    GraphSettings changed = before;
    changed.m_dSpecAccMax = 5.0;
    doc.SetModifiedFlag(false);
    // With no mark all three commands have no record to act on. They must leave the settings and
    // the modified flag alone instead of falling back on the first record.
    page.OnGraphSettingsApply(changed);
    page.OnGraphSettingsReset();
    page.OnGraphColorsReset();
    EXPECT_EQ(doc.m_listLowerSpectrum.GetRecordAt(0)->m_graphSettings2, before);
    EXPECT_FALSE(doc.IsModified());
    spectrum_page_test::SavePicture(page, "page_lower_spectrum_none.png");

    // A list that is longer than before: the mark of its third record is found.
    doc.m_listLowerSpectrum.Clear();
    // Newly added records start with equal settings, so the copy taken from the former list also
    // serves to check an untouched record here.
    for (const char16_t* name : {u"一", u"二", u"三", u"四"})
        reference_test::AddLowerSpectrum(doc, name, 300.0);
    doc.m_listLowerSpectrum.SetActive(u"三", true);
    page.RefreshFromDocument();
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false}));
    // The third record is active, so the index is 2 and the settings go there; the neighbour at
    // index 3 shows that they went nowhere else.
    page.OnGraphSettingsApply(changed);
    EXPECT_EQ(doc.m_listLowerSpectrum.GetRecordAt(2)->m_graphSettings2, changed);
    EXPECT_EQ(doc.m_listLowerSpectrum.GetRecordAt(3)->m_graphSettings2, before);
}

TEST_F(LowerPage, AnotherRowMovesTheMarkAndTheMarkedRowStaysMarked)
{
    doc.m_strBaseSpectrumName = u"(最短距離)糸魚川断層";  // a fault spectrum: no question
    ClickCheck(*page.m_grid, kSelect, 3);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{false, false, true}));
    // The document's lower-limit name follows the mark, although it was not set separately.
    EXPECT_EQ(doc.GetLowerSpectrumName(), reference_test::kLowerVertical);
    // A plain checkbox would be cleared by this second click. Here the marks act as a single
    // choice, so a click on the marked row cannot leave the list without one.
    ClickCheck(*page.m_grid, kSelect, 3);  // the marked row itself
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(doc.GetBaseSpectrumName(), u"(最短距離)糸魚川断層");
}

TEST_F(LowerPage, MovingTheMarkAwayFromTheReferenceAsks)
{
    // The active record, in row 2, is now also the reference, and a seed has been adopted for it.
    // Moving the mark would take both away.
    doc.m_strBaseSpectrumName = reference_test::kLowerDefault;
    doc.m_bSeedAdopted = true;
    // The reference row itself: no question, it stays marked.
    ClickCheck(*page.m_grid, kSelect, 2);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));

    // No leaves the grid, the active flags and the reference name as they were. The second round
    // repeats the same click with Yes.
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral(u"基準スペクトル"), MessageIcon::Warning);
    ClickCheck(*page.m_grid, kSelect, 1);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(doc.GetBaseSpectrumName(), reference_test::kLowerDefault);

    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral(u"基準スペクトル"), MessageIcon::Warning);
    ClickCheck(*page.m_grid, kSelect, 1);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{true, false, false}));
    // The reference is emptied and does not pass to the newly marked spectrum. The adopted seed is
    // dropped with it.
    EXPECT_TRUE(doc.GetBaseSpectrumName().empty());
    EXPECT_FALSE(doc.m_bSeedAdopted);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(LowerPage, ColourResetActsOnTheMarkedRecordOnly)
{
    // All three records get the same foreign colour, so the one that returns to the default shows
    // which record the reset acted on.
    for (int i = 0; i < 3; ++i)
        doc.m_listLowerSpectrum.GetRecordAt(i)->m_graphSettings2.m_clrSpecCurve = 0x00AA00;
    page.OnGraphColorsReset();
    EXPECT_EQ(doc.m_listLowerSpectrum.GetRecordAt(1)->m_graphSettings2.m_clrSpecCurve, kDefaultCurveColor);
    EXPECT_EQ(doc.m_listLowerSpectrum.GetRecordAt(0)->m_graphSettings2.m_clrSpecCurve, 0x00AA00u);
    EXPECT_EQ(doc.m_listLowerSpectrum.GetRecordAt(2)->m_graphSettings2.m_clrSpecCurve, 0x00AA00u);
    page.OnGraphColorsReset();
    spectrum_page_test::SavePicture(page, "page_lower_spectrum.png");
    // What the picture shows: every caption and every whole name.
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(gridfit::CaptionFits(*page.m_grid, c)) << c;
    for (int r = 1; r <= page.m_grid->GetMaxRows(); ++r)
        EXPECT_TRUE(gridfit::WrappedCellFits(*page.m_grid, 2, r)) << r;
}

// The shipped names are longer than the name column: each row shows its whole name, over two
// lines, so that 水平版 and 鉛直版 can be told apart; the numbers stand right.
TEST(LowerPageNames, LongNamesShowWholeOverTwoLines)
{
    // Built without the fixture, whose project would already have put three other spectra into the
    // list.
    torva::ScriptedUiServices ui;
    CKestruneDoc doc;
    // The suffix is common to all names and lengthens them further. The first two names differ in
    // the single character 水 or 鉛 and its neighbour, well past the start of the text, so a cut
    // name would look the same in both rows.
    const std::u16string suffix = u"（試験用・設計には使用不可）";
    const std::u16string names[] = {u"H20大規模地震に対するダム耐震性能照査指針（案）・同解説（水平版）" + suffix,
                                    u"H20大規模地震に対するダム耐震性能照査指針（案）・同解説（鉛直版）" + suffix,
                                    u"H17下限加速度応答スペクトル" + suffix};
    for (const std::u16string& name : names)
        reference_test::AddLowerSpectrum(doc, name, 600.0);
    CFrmLowerSpectrum page{doc};
    page.InitForm();
    page.RefreshFromDocument();
    const CSpread7& grid = *page.m_grid;
    ASSERT_EQ(grid.GetMaxRows(), 3);
    // Measured with the grid's own font, as the comparison with the column width below depends on
    // it.
    const QFontMetrics metrics = grid.fontMetrics();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid.CellText(2, r), torva::ToQString(names[r - 1]));
        EXPECT_TRUE(gridfit::WrappedCellFits(grid, 2, r)) << r;
        EXPECT_EQ(grid.model()->index(r - 1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
    }
    // The first two do not fit one line: their rows are higher than the third's.
    EXPECT_GT(metrics.horizontalAdvance(grid.CellText(2, 1)), grid.columnWidth(1));
    EXPECT_GT(grid.rowHeight(0), grid.rowHeight(2));
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(gridfit::CaptionFits(grid, c)) << c;
    EXPECT_TRUE(gridfit::ColumnsFitWidth(grid, false));
}
