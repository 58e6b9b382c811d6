// The reference-spectrum page: the rows of its preparation, the choice with and without an adopted
// seed, display and colour of each row's own source.
#include <gtest/gtest.h>

#include "document/KestruneDoc.h"
#include "pages/waves_spectra/FrmBaseSpectrum.h"
#include "shell/PageIds.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "shell/Spread7.h"
#include "SpectrumPageTestSupport.h"
#include "support/FakePageHost.h"
#include "support/GridTextFit.h"
#include "support/ReferenceTestData.h"

using spectrum_page_test::ClickCheck;
using spectrum_page_test::IsChecked;
using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// Grid columns counted from 1; column 1, the running row number, has no name here and appears as a
// plain 1 in the tests. These are the test's own numbers, so they must be kept in step with the
// page's column order.
constexpr int kName = 2, kArea = 3, kPeak = 4, kColour = 5, kShown = 6, kSelect = 7;

// Holds a filled project and a page that is initialised and registered with the host but has no
// prepared rows yet. A test gets the rows either by switching through the host or by calling
// PrepareForSwitch directly, and must do so before it looks up or clicks a row. Clicks then act on
// the grid, and the outcome is checked in both the grid and `doc`.
class BasePage : public ::testing::Test {
protected:
    BasePage()
    {
        // The document is filled before the page is initialised; the members themselves already
        // exist when this body runs.
        reference_test::FillProject(doc);
        page.InitForm();
        host.AddPage(&page);
    }
    QString Name(int row) { return page.m_grid->CellText(kName, row); }
    // Searches from the top and returns the first match, or 0, which is no valid row, when the
    // name is absent. With two rows of the same name it finds the upper one, so the collision test
    // works with row numbers instead.
    int RowOf(const std::u16string& name)
    {
        for (int row = 1; row <= page.m_grid->GetMaxRows(); ++row)
            if (Name(row) == torva::ToQString(name))
                return row;
        return 0;
    }
    // Returns all checked rows, so a comparison with a one-element list fails both when the choice
    // is lost and when two rows are checked at once.
    std::vector<int> SelectedRows()
    {
        std::vector<int> rows;
        for (int row = 1; row <= page.m_grid->GetMaxRows(); ++row)
            if (IsChecked(*page.m_grid, kSelect, row))
                rows.push_back(row);
        return rows;
    }
    torva::test::TempSettings settings;
    torva::ScriptedUiServices ui;
    torva::FakePageHost host;
    CKestruneDoc doc;
    // Declared after `doc`, which it is bound to: the document is built first and destroyed last.
    CFrmBaseSpectrum page{doc};
};

}  // namespace

TEST_F(BasePage, TheSwitchPreparesTheRowsAndMarksTheDocumentModified)
{
    EXPECT_TRUE(spectrum_page_test::ProgressDialogShown(
        [&] { EXPECT_EQ(host.SwitchFormView(torva::PageId::BaseSpectrum), &page); }));
    CSpread7& grid = *page.m_grid;
    // Two used waveforms, eight fault rows and the lower-limit spectrum. The faults come in pairs,
    // shortest distance before equivalent hypocentral distance: one pair for the first fault in
    // rows 3 and 4, three pairs for the segments of the second in rows 5 to 10. Row 9 is therefore
    // the shortest-distance row of segment (3), and row 11 the lower limit.
    ASSERT_EQ(grid.GetMaxRows(), 2 + 8 + 1);
    EXPECT_EQ(Name(1), QStringLiteral(u"ダム観測波形"));
    EXPECT_EQ(Name(3), QStringLiteral(u"(最短距離)糸魚川断層"));
    EXPECT_EQ(Name(6), QStringLiteral(u"(等価震源距離)(1)中央断層帯"));
    EXPECT_EQ(Name(9), QStringLiteral(u"(最短距離)(3)中央断層帯"));
    EXPECT_EQ(Name(11), torva::ToQString(reference_test::kLowerDefault));
    EXPECT_EQ(grid.CellText(1, 11), QStringLiteral("11"));
    EXPECT_EQ(grid.CellText(kPeak, 11), QStringLiteral("800.00"));
    EXPECT_EQ(grid.CellText(kArea, 11), QString::number(doc.GetLowerSpectrumArea(), 'f', 2));
    EXPECT_TRUE(IsChecked(grid, kShown, 4));
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_TRUE(doc.IsModified());
    // The unused waveform got no spectrum: the worker computed the used ones only.
    EXPECT_FALSE(doc.m_listWaves.IsSpectrumComputed(u"過去の記録"));
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(u"近隣観測波形"));
    // The spectra are already there, so a second preparation has nothing to compute and shows no
    // progress dialog.
    EXPECT_FALSE(spectrum_page_test::ProgressDialogShown([&] { page.PrepareForSwitch(); }));

    // With both sources switched off, the waveform and fault rows go and the lower-limit row moves
    // up to row 1. The flag is cleared first to show that the preparation sets it again.
    doc.m_bUseNearSite = false;
    doc.m_bUseAttenuation = false;
    doc.SetModifiedFlag(false);
    page.PrepareForSwitch();
    ASSERT_EQ(grid.GetMaxRows(), 1);
    EXPECT_EQ(Name(1), torva::ToQString(reference_test::kLowerDefault));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(BasePage, ACoefficientErrorLeavesNoRowAndTheSwitchStillGoesOn)
{
    // Spoils a single coefficient entry, yet the page ends up with no rows at all, not even those
    // of the waveforms.
    doc.m_vecDamCoef.back().m_nDistanceType = 4;
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"ダム距離減衰式の係数取得においてエラーが発生しました。"));
    EXPECT_TRUE(page.PrepareForSwitch());
    EXPECT_EQ(page.m_grid->GetMaxRows(), 0);
    // The scripted services record the request to exit, with the value 1, and the test goes on.
    EXPECT_EQ(ui.ExitRequests(), (std::vector<int>{1}));
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(BasePage, TheChoiceWithAndWithoutAnAdoptedSeed)
{
    const std::u16string fault = u"(等価震源距離)(3)中央断層帯";
    // An `answer` without a value means that no question may be asked; `chosen` tells whether the
    // fault row ends up as the reference.
    struct Case {
        const char* what;
        bool adopted;
        std::u16string adoptionName;
        std::optional<MessageAnswer> answer;  // the change question, when asked
        bool chosen;
    };
    const Case cases[] = {
        {"no seed", false, u"", std::nullopt, true},
        {"seed, other name, Yes", true, reference_test::kLowerDefault, MessageAnswer::Yes, true},
        {"seed, other name, No", true, reference_test::kLowerDefault, MessageAnswer::No, false},
        {"seed, same name", true, fault, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document, so the adoption left by the case before is dropped;
        // otherwise the click on the lower-limit row could raise the question.
        doc.m_bSeedAdopted = false;
        page.PrepareForSwitch();
        const int lowerRow = RowOf(reference_test::kLowerDefault);
        ClickCheck(*page.m_grid, kSelect, lowerRow);  // no seed yet: chosen at once
        ASSERT_EQ(doc.GetBaseSpectrumName(), reference_test::kLowerDefault);
        // For the same-name case the fault is already the reference when the seed is adopted, so
        // the click under test falls on the chosen row.
        if (c.adoptionName == fault) {
            ClickCheck(*page.m_grid, kSelect, RowOf(fault));
            ASSERT_EQ(doc.GetBaseSpectrumName(), fault);
        }
        // The adoption is written straight into the document, in the same three places the
        // adjustment page fills: the flag, the reference name and the waveform's own mark.
        doc.m_bSeedAdopted = c.adopted;
        doc.m_strAdoptionBaseSpectrum = c.adoptionName;
        doc.m_listWaves.SetAdopted(u"ダム観測波形", c.adopted);
        if (c.answer)
            ui.ExpectMessage(*c.answer, QStringLiteral(u"基準スペクトルを変更した場合"), MessageIcon::Warning);
        const int row = RowOf(fault);
        ClickCheck(*page.m_grid, kSelect, row);
        EXPECT_TRUE(ui.AllConsumed());
        if (c.chosen) {
            EXPECT_EQ(SelectedRows(), (std::vector<int>{row}));
            EXPECT_EQ(doc.GetBaseSpectrumName(), fault);
            // Both indexes count from 0: fault 1, segment 2 is the row named (3)中央断層帯.
            EXPECT_TRUE(doc.IsFaultEquivalentSelected(1, 2));
            EXPECT_FALSE(doc.IsLowerSpectrumSelected());
        } else {
            // After No the check goes back to the lower-limit row, although the click had already
            // moved it on screen.
            EXPECT_EQ(SelectedRows(), (std::vector<int>{lowerRow}));
            EXPECT_EQ(doc.GetBaseSpectrumName(), reference_test::kLowerDefault);
            EXPECT_TRUE(doc.IsLowerSpectrumSelected());
            EXPECT_FALSE(doc.IsFaultEquivalentSelected(1, 2));
        }
        // Yes clears the adoption; No and the same name keep it.
        const bool adoptionKept = c.adopted && c.answer != MessageAnswer::Yes;
        // An empty `answer` compares unequal to Yes, so the same-name case gives true. The four
        // cases give false, false, true, true.
        EXPECT_EQ(doc.m_bSeedAdopted, adoptionKept);
        EXPECT_EQ(doc.m_listWaves.IsAdopted(u"ダム観測波形"), adoptionKept);
    }
}

TEST_F(BasePage, ClickingTheChosenRowKeepsItChosen)
{
    page.PrepareForSwitch();
    ClickCheck(*page.m_grid, kSelect, 2);
    ClickCheck(*page.m_grid, kSelect, 2);  // unchecks it as a click does; the page checks it again
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(doc.GetBaseSpectrumName(), u"近隣観測波形");
}

// A waveform named like the lower-limit spectrum: the lower-limit row acts on the lower-limit
// record, the waveform row on the waveform.
TEST_F(BasePage, ANameCollisionCapturesNoRow)
{
    // The added waveform follows the two used ones and takes row 3, which pushes the lower limit
    // from row 11 to row 12.
    reference_test::AddWave(doc, reference_test::kLowerDefault, 30.0, true);
    page.PrepareForSwitch();
    const int waveRow = 3;
    const int lowerRow = page.m_grid->GetMaxRows();
    ASSERT_EQ(Name(waveRow), Name(lowerRow));
    ClickCheck(*page.m_grid, kSelect, lowerRow);
    EXPECT_TRUE(doc.IsLowerSpectrumSelected());
    EXPECT_FALSE(doc.m_listWaves.IsBaseSelected(reference_test::kLowerDefault));
    // The click clears the lower limit's display; the waveform of the same name must stay shown.
    ClickCheck(*page.m_grid, kShown, lowerRow);
    EXPECT_FALSE(doc.IsLowerSpectrumShown());
    EXPECT_TRUE(doc.m_listWaves.IsBaseShown(reference_test::kLowerDefault));
    ui.ExpectColor(0x0080FF);
    page.OnGridClick(kColour, lowerRow);
    EXPECT_EQ(doc.GetLowerSpectrumColor(), 0x0080FFu);
    EXPECT_NE(doc.m_listWaves.GetBaseColor(reference_test::kLowerDefault), 0x0080FFu);
    // The choice now moves the other way, which shows that each of the two rows takes it from the
    // other.
    ClickCheck(*page.m_grid, kSelect, waveRow);
    EXPECT_TRUE(doc.m_listWaves.IsBaseSelected(reference_test::kLowerDefault));
    EXPECT_FALSE(doc.IsLowerSpectrumSelected());
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(BasePage, ShowAllAndHideAllReachEverySource)
{
    page.PrepareForSwitch();
    page.OnBnClickedHideAll();
    // One check for each kind of source: waveform, shortest distance, equivalent distance and
    // lower limit.
    EXPECT_FALSE(doc.m_listWaves.IsBaseShown(u"ダム観測波形"));
    EXPECT_FALSE(doc.IsFaultShortestShown(1, 1));
    EXPECT_FALSE(doc.IsFaultEquivalentShown(0, 0));
    EXPECT_FALSE(doc.IsLowerSpectrumShown());
    for (int row = 1; row <= page.m_grid->GetMaxRows(); ++row)
        EXPECT_FALSE(IsChecked(*page.m_grid, kShown, row)) << row;
    // Taken with no spectrum shown and none chosen, as the picture the later one has to differ
    // from.
    const QImage empty = spectrum_page_test::SavePicture(page, "page_base_spectrum_empty.png");
    page.OnBnClickedShowAll();
    EXPECT_TRUE(doc.IsFaultEquivalentShown(1, 2));
    EXPECT_TRUE(doc.IsLowerSpectrumShown());
    ClickCheck(*page.m_grid, kSelect, 4);
    const QImage shown = spectrum_page_test::SavePicture(page, "page_base_spectrum.png");
    EXPECT_NE(empty, shown);
    // What the picture shows: every caption and every whole name.
    for (int c = 1; c <= kSelect; ++c)
        EXPECT_TRUE(gridfit::CaptionFits(*page.m_grid, c)) << c;
    for (int r = 1; r <= page.m_grid->GetMaxRows(); ++r)
        EXPECT_TRUE(gridfit::WrappedCellFits(*page.m_grid, kName, r)) << r;
}

// Every candidate's whole name shows in its row, the long lower-limit name over further lines; the
// number columns stand right, and the captions fit.
TEST_F(BasePage, WholeNamesAndRightAlignedNumbers)
{
    // Used here just to run the switch; whether a dialog appeared does not matter to this test.
    spectrum_page_test::ProgressDialogShown([&] { host.SwitchFormView(torva::PageId::BaseSpectrum); });
    const CSpread7& grid = *page.m_grid;
    ASSERT_EQ(Name(11), torva::ToQString(reference_test::kLowerDefault));
    // Proves that the name is too wide for one line, so the wrapping checks below really test
    // wrapping.
    EXPECT_GT(grid.fontMetrics().horizontalAdvance(Name(11)), grid.columnWidth(kName - 1));
    for (int r = 1; r <= grid.GetMaxRows(); ++r) {
        EXPECT_TRUE(gridfit::WrappedCellFits(grid, kName, r)) << r;
        // The row number, area and peak columns. The model counts rows and columns from 0, hence
        // the minus 1 on both.
        for (int c : {1, kArea, kPeak})
            EXPECT_EQ(grid.model()->index(r - 1, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                          Qt::AlignHorizontal_Mask,
                      Qt::AlignRight)
                << r << " " << c;
    }
    for (int c = 1; c <= kSelect; ++c)
        EXPECT_TRUE(gridfit::CaptionFits(grid, c)) << c;
    EXPECT_TRUE(gridfit::ColumnsFitWidth(grid, false));
}
