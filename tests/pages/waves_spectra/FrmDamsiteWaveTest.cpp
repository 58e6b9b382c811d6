// The near-site waveform page: its guard, rows, the spectra worker and the reference guards.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "document/KestruneDoc.h"
#include "pages/waves_spectra/FrmDamsiteWave.h"
#include "shell/PageIds.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "shell/Spread7.h"
#include "SpectrumPageTestSupport.h"
#include "WavePageTestSupport.h"
#include "support/FakePageHost.h"
#include "support/GridTextFit.h"
#include "support/ReferenceTestData.h"

using spectrum_page_test::ClickCheck;
using spectrum_page_test::IsChecked;
using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// Column numbers of the spread, which counts columns and rows from 1. The Qt model behind it
// counts from 0, so kShown is 4 for the spread but kShown - 1 = 3 for a model index.
constexpr int kColour = 3, kShown = 4, kUsed = 5;

// Holds a filled project and the page built on it. Tests change the document directly, call
// PrepareForSwitch to compute what is missing and rebuild the rows, then act on the grid or the
// handlers and compare grid and document. Answers to message boxes are queued in ui before the
// action that raises them.
class DamsitePage : public ::testing::Test {
protected:
    DamsitePage()
    {
        // The project is filled before the form is set up. The tests rely on its three waveforms,
        // in the row order ダム観測波形, 近隣観測波形, 過去の記録.
        reference_test::FillProject(doc);
        page.InitForm();
        host.AddPage(&page);
    }
    // Members are built in this order and destroyed in reverse: settings and scripted services
    // exist before the page and outlive it, and the page, which works on doc, goes first.
    torva::test::TempSettings settings;
    torva::ScriptedUiServices ui;
    torva::FakePageHost host;
    CKestruneDoc doc;
    CFrmDamsiteWave page{doc};
};

}  // namespace

TEST_F(DamsitePage, WithoutWaveformsTheSwitchIsRefusedAfterItsWarning)
{
    // The page was set up while waveforms existed. The refusal therefore has to come from the
    // state at the moment of the switch, not from the one at construction.
    doc.ClearWaveList();
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"「波形登録」で波形を登録してください。"), MessageIcon::Warning);
    EXPECT_EQ(host.SwitchFormView(torva::PageId::DamsiteWave), nullptr);
    // The host has no current page yet, and a refused switch must leave it that way.
    EXPECT_EQ(host.current, nullptr);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(DamsitePage, RowsFollowTheWaveformsAndOnlyMissingSpectraAreComputed)
{
    // The second waveform has a spectrum already; it must stay as it is.
    doc.m_listWaves.SetSpectrumPeriods(u"近隣観測波形", {2.0, 1.0});
    // Two nines cannot be mistaken for a computed result, which has 512 values. If the worker
    // touched this record, the comparison below would fail.
    doc.m_listWaves.SetSpectrumValues(u"近隣観測波形", {9.0, 9.0});
    doc.m_listWaves.SetSpectrumComputed(u"近隣観測波形", true);
    doc.m_listWaves.SetDamsiteShown(u"過去の記録", false);
    // The ASSERT inside the lambda leaves just the lambda. A failed preparation is recorded, but
    // the test body goes on.
    const bool dialog = spectrum_page_test::ProgressDialogShown([&] { ASSERT_TRUE(page.PrepareForSwitch()); });
    EXPECT_TRUE(dialog);
    CSpread7& grid = *page.m_grid;
    ASSERT_EQ(grid.GetMaxRows(), 3);
    // CellText takes the column first, then the row: this is the row number of the third row.
    EXPECT_EQ(grid.CellText(1, 3), QStringLiteral("3"));
    EXPECT_EQ(grid.CellText(2, 2), QStringLiteral(u"近隣観測波形"));
    // GetBackColor reads the cell chosen through SetCol and SetRow, so both must be set before it.
    grid.SetCol(kColour);
    grid.SetRow(1);
    EXPECT_EQ(grid.GetBackColor(), 0x3232FFu);
    EXPECT_TRUE(IsChecked(grid, kShown, 1));
    EXPECT_FALSE(IsChecked(grid, kShown, 3));
    EXPECT_TRUE(IsChecked(grid, kUsed, 2));
    EXPECT_FALSE(IsChecked(grid, kUsed, 3));
    EXPECT_EQ(doc.GetWaveSpectrumValues(u"近隣観測波形"), (std::vector<double>{9.0, 9.0}));
    EXPECT_EQ(doc.GetWaveSpectrumValues(u"ダム観測波形").size(), 512u);
    // This waveform is neither shown nor used, yet its spectrum is computed: the marks do not
    // decide what the worker covers.
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(u"過去の記録"));
    EXPECT_EQ(page.m_strFirstWaveName, u"ダム観測波形");

    // Everything computed: no progress dialog the next time.
    EXPECT_FALSE(spectrum_page_test::ProgressDialogShown([&] { page.PrepareForSwitch(); }));
}

TEST_F(DamsitePage, UncheckingTheReferenceWaveformAsks)
{
    // With No the mark, the reference name and the adopted seed all survive; with Yes all three
    // go. That is why one flag, used, serves for the checkbox, the document and m_bSeedAdopted.
    struct Case {
        MessageAnswer answer;
        bool used;
        std::u16string reference;
    };
    for (const Case& c : {Case{MessageAnswer::No, true, u"近隣観測波形"}, Case{MessageAnswer::Yes, false, u""}}) {
        // Rebuilds the rows from the document, so the box that the previous case left unticked is
        // ticked again and the click below unticks it.
        page.PrepareForSwitch();
        doc.m_strBaseSpectrumName = u"近隣観測波形";
        doc.m_listWaves.SetBaseSelected(u"近隣観測波形", true);
        doc.m_bSeedAdopted = true;
        ui.ExpectMessage(c.answer, QStringLiteral(u"既に基準スペクトルとして「近隣観測波形」を選択済み"),
                         MessageIcon::Warning);
        ClickCheck(*page.m_grid, kUsed, 2);
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(IsChecked(*page.m_grid, kUsed, 2), c.used);
        EXPECT_EQ(doc.m_listWaves.IsDamsiteUsed(u"近隣観測波形"), c.used);
        EXPECT_EQ(doc.GetBaseSpectrumName(), c.reference);
        EXPECT_EQ(doc.m_bSeedAdopted, c.used);
        // The Yes case has cleared this mark in the document. Setting it again gives both cases
        // the same start.
        doc.m_listWaves.SetDamsiteUsed(u"近隣観測波形", true);
    }
    // Another waveform, and checking the box again, ask nothing.
    ClickCheck(*page.m_grid, kUsed, 1);
    EXPECT_FALSE(doc.m_listWaves.IsDamsiteUsed(u"ダム観測波形"));
    ClickCheck(*page.m_grid, kUsed, 1);
    EXPECT_TRUE(doc.m_listWaves.IsDamsiteUsed(u"ダム観測波形"));
}

TEST_F(DamsitePage, UseNoneAsksOnlyWhenTheReferenceIsListedAndUseAllNever)
{
    page.PrepareForSwitch();
    // A lower-limit spectrum is the reference here. Clearing the use marks of the waveforms does
    // not touch it, so the name must still stand afterwards.
    doc.m_strBaseSpectrumName = reference_test::kLowerDefault;
    page.OnBnClickedUseNone();  // the reference is no listed waveform: no question
    EXPECT_FALSE(doc.m_listWaves.IsDamsiteUsed(u"ダム観測波形"));
    EXPECT_EQ(doc.GetBaseSpectrumName(), reference_test::kLowerDefault);
    page.OnBnClickedUseAll();
    EXPECT_TRUE(IsChecked(*page.m_grid, kUsed, 3));
    EXPECT_TRUE(doc.m_listWaves.IsDamsiteUsed(u"過去の記録"));

    // Setting the name in the document is enough to bring up the question; the record's own base
    // mark is not set here.
    doc.m_strBaseSpectrumName = u"過去の記録";
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral(u"「過去の記録」"), MessageIcon::Warning);
    page.OnBnClickedUseNone();
    // No refuses the whole command, not just the row of the reference: row 1 keeps its mark as
    // well.
    EXPECT_TRUE(doc.m_listWaves.IsDamsiteUsed(u"過去の記録"));
    EXPECT_TRUE(IsChecked(*page.m_grid, kUsed, 1));
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral(u"「過去の記録」"), MessageIcon::Warning);
    page.OnBnClickedUseNone();
    EXPECT_TRUE(doc.GetBaseSpectrumName().empty());
    for (int row = 1; row <= 3; ++row)
        EXPECT_FALSE(IsChecked(*page.m_grid, kUsed, row)) << row;
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(DamsitePage, ShownChecksColoursAndGraphSettingsReachTheDocument)
{
    page.PrepareForSwitch();
    // Cleared so that the modified flag checked below can come from the click alone.
    doc.SetModifiedFlag(false);
    ClickCheck(*page.m_grid, kShown, 1);
    EXPECT_FALSE(doc.m_listWaves.IsDamsiteShown(u"ダム観測波形"));
    EXPECT_TRUE(doc.IsModified());
    page.OnBnClickedShowAll();
    EXPECT_TRUE(doc.m_listWaves.IsDamsiteShown(u"ダム観測波形"));
    page.OnBnClickedHideAll();
    EXPECT_FALSE(doc.m_listWaves.IsDamsiteShown(u"近隣観測波形"));
    EXPECT_FALSE(IsChecked(*page.m_grid, kShown, 2));

    // One scripted colour serves one dialog. The second entry, nullopt, stands for a dialog left
    // without a choice, after which the stored colour must be unchanged.
    ui.ExpectColor(0x00AA00);
    page.OnGridClick(kColour, 2);
    EXPECT_EQ(doc.m_listWaves.GetDamsiteColor(u"近隣観測波形"), 0x00AA00u);
    ui.ExpectColor(std::nullopt);
    page.OnGridClick(kColour, 2);
    page.OnGridClick(kShown, 2);  // not the colour column: no dialog
    EXPECT_EQ(doc.m_listWaves.GetDamsiteColor(u"近隣観測波形"), 0x00AA00u);

    GraphSettings s = doc.m_recDamsiteSettings.m_graphSettings;
    s.m_dSpecAccMax = 777.0;
    // The settings are compared as a whole, so a field lost on the way to the document would show.
    // The reset then brings this maximum from 777 back to 1200.
    page.OnGraphSettingsApply(s);
    EXPECT_EQ(doc.m_recDamsiteSettings.m_graphSettings, s);
    page.OnGraphSettingsReset();
    EXPECT_EQ(doc.m_recDamsiteSettings.m_graphSettings.m_dSpecAccMax, 1200.0);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(DamsitePage, PictureWithTheSpectraAndWithNothingShown)
{
    page.PrepareForSwitch();
    const QImage shown = spectrum_page_test::SavePicture(page, "page_damsite_wave.png");
    // A reference into the page's own panel: after the waveforms are hidden, the same name gives
    // the scales of the newly drawn graph.
    const CDrawFreqAccSpec& spectrum = page.m_panel.m_drawSpectrum;
    const int plotWidth = spectrum.m_rcPlot.right - spectrum.m_rcPlot.left;
    // Each shown waveform's spectrum in its own colour over most of the axis (near zero the curves
    // cover one another), its highest value on top of its curve; the axis reaches the highest of them with the headroom above.
    double highest = 0.0;
    int curves = 0;
    for (const CWaveRecord& wave : doc.m_listWaves.GetRecords()) {
        SCOPED_TRACE(torva::ToQString(wave.m_strName).toStdString());
        // A hidden waveform would have no curve to trace, so the loop stops here rather than
        // report a misleading column count.
        ASSERT_TRUE(wave.m_bDamsiteShown);
        const std::vector<double> values = wave.GetSpectrumValues();
        ASSERT_FALSE(values.empty());
        const double top = *std::max_element(values.begin(), values.end());
        // A curve is found by its colour in the picture, so the waveforms must differ in colour.
        // Where curves overlap, the one drawn later hides the other, hence the demand for just
        // half the columns.
        const wavepage_test::CurveTrace trace = wavepage_test::TraceCurve(shown, spectrum.m_rcPlot, wave.m_clrDamsite);
        EXPECT_GT(trace.columns, plotWidth / 2);
        // Two pixels of tolerance allow for rounding and the width of the line.
        EXPECT_NEAR(trace.topRow, spectrum.YToPixel(top), 2);
        highest = std::max(highest, top);
        ++curves;
    }
    // Keeps the loop from passing on an empty list, and makes sure that the axis maximum is chosen
    // among several curves.
    EXPECT_GE(curves, 2);
    EXPECT_DOUBLE_EQ(spectrum.m_dYMin, 0.0);
    EXPECT_DOUBLE_EQ(spectrum.m_dYMax, spectrum.m_dHeadroom * highest);

    // Nothing shown: no curve, and the axes of the placeholder point 0 .. 1000 with the headroom.
    page.OnBnClickedHideAll();
    const QImage empty = spectrum_page_test::SavePicture(page, "page_damsite_wave_empty.png");
    EXPECT_NE(shown, empty);
    for (const CWaveRecord& wave : doc.m_listWaves.GetRecords())
        EXPECT_EQ(wavepage_test::TraceCurve(empty, spectrum.m_rcPlot, wave.m_clrDamsite).columns, 0);
    EXPECT_DOUBLE_EQ(spectrum.m_dDataYMax, 1000.0);
    EXPECT_DOUBLE_EQ(spectrum.m_dYMin, 0.0);
    EXPECT_DOUBLE_EQ(spectrum.m_dYMax, spectrum.m_dHeadroom * 1000.0);
    // What the pictures show: the captions and the names whole, the row numbers standing right.
    const CSpread7& grid = *page.m_grid;
    ASSERT_GT(grid.GetMaxRows(), 0);
    for (int c = 1; c <= grid.GetMaxCols(); ++c)
        EXPECT_TRUE(gridfit::CaptionFits(grid, c)) << c;
    EXPECT_TRUE(gridfit::ColumnsFitWidth(grid, true));  // every column in sight beside a scroll bar
    for (int r = 1; r <= grid.GetMaxRows(); ++r) {
        EXPECT_TRUE(gridfit::CellFits(grid, 2, r)) << r;
        // The role also carries the vertical alignment, so the mask keeps the horizontal part for
        // the comparison.
        EXPECT_EQ(grid.model()->index(r - 1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignRight)
            << r;
    }
}

TEST_F(DamsitePage, TheGridRefusesPasteAndCutAndTheGraphOffersTheCopyMenu)
{
    page.PrepareForSwitch();
    // A two by two block of zeros, put at the shown column of row 1, would reach the shown and
    // used boxes of rows 1 and 2. A paste that got through would untick boxes checked below.
    QApplication::clipboard()->setText(QStringLiteral("0\t0\n0\t0\n"));
    page.m_grid->setCurrentIndex(page.m_grid->model()->index(0, kShown - 1));
    for (const QKeySequence::StandardKey key : {QKeySequence::Paste, QKeySequence::Cut}) {
        // The standard key is translated into the platform's own key combination, and the event is
        // sent straight to the grid, so no focus is needed.
        const QKeySequence sequence(key);
        QKeyEvent press(QEvent::KeyPress, sequence[0].key(), sequence[0].keyboardModifiers());
        QApplication::sendEvent(page.m_grid, &press);
    }
    EXPECT_TRUE(IsChecked(*page.m_grid, kShown, 1));
    EXPECT_TRUE(IsChecked(*page.m_grid, kUsed, 1));
    EXPECT_TRUE(doc.m_listWaves.IsDamsiteUsed(u"ダム観測波形"));

    // The page is never shown, so it gets its size here before widget positions are mapped to
    // global points.
    page.resize(CFormPage::kPageWidth, CFormPage::kPageHeight);
    const QPoint inside = page.m_graphArea->mapToGlobal(QPoint(20, 20));
    // The caller owns the returned menu; the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QMenu> menu(page.CreateContextMenu(inside));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral(u"値編集"));
    EXPECT_EQ(menu->actions().front()->menu()->actions().front()->text(), QStringLiteral(u"コピー"));
    // A point over the grid gives no menu at all, so the copy command belongs to the graph area.
    EXPECT_EQ(page.CreateContextMenu(page.m_grid->mapToGlobal(QPoint(5, 5))), nullptr);
}
