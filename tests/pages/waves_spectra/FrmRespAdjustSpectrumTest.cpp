// The target spectrum page of the response path, headless through the scripted services.
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "WavePageTestSupport.h"
#include "document/KestruneDoc.h"
#include "document/TargetSpectrumCsv.h"
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"
#include "shell/ExpEdit.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"
#include "support/GridTextFit.h"

using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// Drives the target spectrum page by calling its handlers directly and comparing what the grid and
// name field show with what the document holds. The fixture seeds one wave record, builds the page
// over the document, and lets a test plant a target and a fitting result on that record. A change
// of the target's numbers, whether by file, cell edit or row command, has to drop that result,
// while a rename, a copy or a refused input has to leave it. Dialogs and message boxes are
// scripted, so an expectation is queued before the handler that triggers it. The last tests render
// the page and trace the curve in the pixels.
class TargetPage : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the page goes before the document it was built
    // on, and both go before the scripted services.
    torva::ScriptedUiServices ui;
    CKestruneDoc doc;
    std::unique_ptr<CFrmRespAdjustSpectrum> page;
    QTemporaryDir dir;

    void SetUp() override
    {
        // Adjust() and Adjusted() address this record by name, so it has to exist before a test
        // marks a fitting result.
        doc.m_listWaves.Add(u"seed");
        page = std::make_unique<CFrmRespAdjustSpectrum>(doc);
        page->InitForm();
    }
    // Plants a target straight in the document and then lets PrepareForSwitch load it into the
    // page. A failed ASSERT in a helper leaves just the helper, so the calling test would still
    // run on.
    void GiveTarget(std::vector<double> periods, std::vector<double> values)
    {
        doc.m_listRespSpectrum.AddSpectrum(u"T", std::move(periods), std::move(values));
        ASSERT_TRUE(page->PrepareForSwitch());
    }
    // Writes a fitting result into the record without running a fit. The page takes no part in
    // this, so a later loss of the flag comes from the handler under test.
    void Adjust()
    {
        doc.m_listWaves.SetAdjustedSamples(u"seed", {1.0});
        doc.m_listWaves.SetAdjusted(u"seed", true);
    }
    bool Adjusted() const { return doc.m_listWaves.IsAdjusted(u"seed"); }
    // Looks the target up by its current name, so the helper still finds it after a rename or
    // after a CSV has brought a new name.
    std::vector<double> Periods() const { return doc.GetRespSpectrumPeriods(doc.GetRespSpectrumName()); }
    std::vector<double> Values() const { return doc.GetRespSpectrumValues(doc.GetRespSpectrumName()); }
};

}  // namespace

TEST_F(TargetPage, FirstVisitCreatesTheDefaultTarget)
{
    EXPECT_TRUE(page->PrepareForSwitch());
    EXPECT_EQ(doc.GetRespSpectrumName(), u"基準スペクトル");
    EXPECT_EQ(page->m_editName->text(), QStringLiteral(u"基準スペクトル"));
    // With no target in the document, the visit makes one holding the single point 0 / 0, hence
    // one row rather than an empty grid.
    EXPECT_EQ(page->m_grid->GetMaxRows(), 1);
    EXPECT_EQ(page->m_grid->CellText(1, 1), QStringLiteral("0.000000"));
    EXPECT_EQ(page->m_grid->CellText(2, 1), QStringLiteral("0.000000"));
    EXPECT_EQ(Periods(), std::vector<double>{0.0});
    EXPECT_TRUE(doc.IsModified());
    // A second visit keeps it.
    EXPECT_TRUE(page->PrepareForSwitch());
    // A count of 2 here would mean that PrepareForSwitch adds a default without looking for an
    // existing target.
    EXPECT_EQ(doc.m_listRespSpectrum.GetCount(), 1);
}

// Periods and values stand right as in every number grid, also in rows added later; with more
// points than the grid shows, up to the most a file may hold, the captions, the row numbers and
// the widest numbers fit beside the scroll bar.
TEST_F(TargetPage, NumbersStandRightAndFitBesideTheScrollBar)
{
    for (const int count : {60, static_cast<int>(torva::kMaxTargetPoints)}) {
        SCOPED_TRACE(count);
        std::vector<double> periods, values;
        for (int i = 1; i <= count; ++i) {
            // The last row holds the longest period, 10.000000, and the first row the largest
            // value, 12345.678901. That is why rows 1 and count are the ones measured for fit
            // below.
            periods.push_back(i * 10.0 / count);  // up to 10 s
            values.push_back(12345.678901 / i);
        }
        // Removes the target of the previous pass, so that "T" is again the sole entry when the
        // longer one is added.
        doc.m_listRespSpectrum.Clear();
        GiveTarget(periods, values);
        CSpread7& grid = *page->m_grid;
        ASSERT_EQ(grid.GetMaxRows(), count);
        // Adds one row that has no point behind it, to show that alignment also holds for rows
        // made after loading.
        grid.SetMaxRows(count + 1);
        // The grid counts columns and rows from 1 and names the column first; the Qt model counts
        // from 0 and takes the row first, hence index(r - 1, c - 1).
        for (int r : {1, count, count + 1})
            for (int c = 1; c <= 2; ++c)
                EXPECT_EQ(grid.model()->index(r - 1, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                              Qt::AlignHorizontal_Mask,
                          Qt::AlignRight)
                    << c << " " << r;
        // Takes the extra row away again, so that the widths are measured with the target's own
        // row count.
        grid.SetMaxRows(count);
        page->resize(1100, 800);
        page->show();
        grid.scrollToBottom();
        // Lets the pending show, resize and scroll events run, so that the picture and the
        // measurements see the settled layout.
        QApplication::processEvents();
        wavepage_test::SavePicture(*page, QStringLiteral("resp_target_grid_%1.png").arg(count));
        page->hide();
        EXPECT_TRUE(gridfit::ColumnsFitWidth(grid, true));
        EXPECT_TRUE(gridfit::RowCaptionFits(grid, QString::number(count)));
        for (int c = 1; c <= 2; ++c) {
            EXPECT_TRUE(gridfit::CaptionFits(grid, c)) << c;
            for (int r : {1, count})
                EXPECT_TRUE(gridfit::CellFits(grid, c, r)) << c << " " << r;
        }
    }
}

TEST_F(TargetPage, CsvReplacesTheTargetAndKeepsItsOrder)
{
    GiveTarget({1.0}, {2.0});
    Adjust();
    // The name is encoded in CP932, the encoding the reader has to decode. The first line carries
    // the name in its first field, and the three lines after it are the points.
    const std::string bytes = *torva::Utf16ToCp932(u"告示スペクトル") + ",x\r\n0.1,300\r\n0.5,800\r\n2,200\r\n";
    ui.ExpectOpenFile(wavepage_test::WriteFile(dir, QStringLiteral("t.csv"), bytes));
    page->OnBnClickedReadSpectrumCsv();
    EXPECT_EQ(doc.GetRespSpectrumName(), u"告示スペクトル");
    EXPECT_EQ(Periods(), (std::vector<double>{0.1, 0.5, 2.0}));
    EXPECT_EQ(page->m_editName->text(), QStringLiteral(u"告示スペクトル"));
    EXPECT_EQ(page->m_grid->GetMaxRows(), 3);
    // Column 1, row 3 is the period of the third point: 2 in the file, shown with six decimals.
    EXPECT_EQ(page->m_grid->CellText(1, 3), QStringLiteral("2.000000"));
    EXPECT_FALSE(Adjusted());
}

TEST_F(TargetPage, RefusedFileLeavesTheTargetAndTheFit)
{
    GiveTarget({1.0}, {2.0});
    Adjust();
    const QString path = wavepage_test::WriteFile(dir, QStringLiteral("bad.csv"), "t\n0.1,300\n0.2,nan\n");
    ui.ExpectOpenFile(path);
    ui.ExpectMessage(MessageAnswer::Ok, path + QStringLiteral(u"を読み込めません。（3行目の形式が正しくありません）"),
                     MessageIcon::None);
    page->OnBnClickedReadSpectrumCsv();
    EXPECT_EQ(Periods(), std::vector<double>{1.0});
    EXPECT_TRUE(Adjusted());
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(TargetPage, NumberEditsDiscardTheFitARenameKeepsIt)
{
    GiveTarget({0.1, 0.5, 2.0}, {300.0, 800.0, 200.0});
    Adjust();
    page->m_editName->setText(QStringLiteral(u"改名"));
    // Setting the text does not commit the name; the focus handler does, and the test calls it
    // directly.
    page->OnEnKillfocusSpectrumName();
    EXPECT_EQ(doc.GetRespSpectrumName(), u"改名");
    EXPECT_TRUE(Adjusted());
    page->OnValueCopy();
    EXPECT_TRUE(Adjusted());
    // An emptied cell is stored as infinity, not as 0, and still counts as a number edit. The
    // rename and the copy come first because they must find the fit intact.
    page->m_grid->SetCellText(2, 2, QString());
    page->OnGridChange(2, 2);
    EXPECT_EQ(Values()[1], std::numeric_limits<double>::infinity());
    EXPECT_FALSE(Adjusted());
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"地震波形名の入力エラーです。"), MessageIcon::Warning);
    // Supplies the name the field falls back to. After the refused empty entry, the field has to
    // show it again.
    page->m_editName->m_strSaved = QStringLiteral(u"改名");
    page->m_editName->setText(QString());
    page->OnEnKillfocusSpectrumName();
    EXPECT_EQ(page->m_editName->text(), QStringLiteral(u"改名"));
}

TEST_F(TargetPage, RowCommands)
{
    GiveTarget({0.1, 0.5, 2.0}, {300.0, 800.0, 200.0});
    page->m_grid->SetActiveCell(1, 2);
    Adjust();
    // Inserts above the current row: 0.1, 0.5, 2.0 becomes 0.1, infinity, 0.5, 2.0, so the blank
    // point sits at index 1.
    page->OnValueInsert();
    EXPECT_EQ(Periods().size(), 4u);
    EXPECT_EQ(Periods()[1], std::numeric_limits<double>::infinity());
    EXPECT_FALSE(Adjusted());
    // Append goes to the end whatever row is current, and moves the current cell to the new row 5.
    page->OnValueAppend();
    EXPECT_EQ(Periods().size(), 5u);
    EXPECT_EQ(page->m_grid->ActiveRow(), 5);
    // Deleting every row leaves the single point 0 / 0.
    page->m_grid->selectAll();
    page->OnValueDelete();
    EXPECT_EQ(Periods(), std::vector<double>{0.0});
    EXPECT_EQ(Values(), std::vector<double>{0.0});
    EXPECT_EQ(page->m_grid->GetMaxRows(), 1);
    EXPECT_EQ(page->m_grid->CellText(2, 1), QStringLiteral("0.000000"));
}

TEST_F(TargetPage, PasteExtendsTheGridToThePastedDataAndNoFurther)
{
    GiveTarget({0.1}, {300.0});
    QString text;
    for (int i = 1; i <= 250; ++i) text += QString::number(i * 0.02) + u'\t' + QString::number(100 + i) + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
    page->m_grid->SetActiveCell(1, 1);
    page->OnValuePaste();
    EXPECT_EQ(page->m_grid->GetMaxRows(), 250);
    // Stops the test on a wrong size, since the next lines read index 249.
    ASSERT_EQ(Periods().size(), 250u);
    EXPECT_DOUBLE_EQ(Periods()[249], 5.0);
    EXPECT_DOUBLE_EQ(Values()[249], 350.0);
    EXPECT_EQ(page->m_grid->CellText(1, 250), QStringLiteral("5.000000"));
}

// A block with a cell that is no number, also in a line below the grid's last row, is refused
// whole with a word; the target and the fitting result stay.
TEST_F(TargetPage, PasteWithLettersIsRefusedAndKeepsTheFit)
{
    GiveTarget({0.1, 0.2}, {300.0, 200.0});
    Adjust();
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"4 行 2 列目: 「x」は数値ではありません。"),
                     torva::MessageIcon::Warning);
    QApplication::clipboard()->setText(QStringLiteral("0.1\t1\r\n0.2\t2\r\n0.3\t3\r\n0.4\tx\r\n"));
    page->m_grid->SetActiveCell(1, 1);
    page->OnValuePaste();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(page->m_grid->GetMaxRows(), 2);
    EXPECT_EQ(Values(), (std::vector<double>{300.0, 200.0}));
    EXPECT_EQ(page->m_grid->CellText(2, 1), QStringLiteral("300.000000"));
    EXPECT_TRUE(Adjusted());
}

TEST_F(TargetPage, EmptyTargetDrawsThePlaceholder)
{
    // A target without points is still a target, so the visit keeps it and does not put the
    // default 0 / 0 in its place.
    doc.m_listRespSpectrum.AddSpectrum(u"T", {}, {});
    ASSERT_TRUE(page->PrepareForSwitch());
    EXPECT_EQ(page->m_grid->GetMaxRows(), 0);
    // The page is not shown in this test, so it gets its size here before grab() renders it.
    page->resize(CFormPage::kPageWidth, CFormPage::kPageHeight);
    const QImage image = page->grab().toImage();  // must not read points that do not exist
    // The axes of the placeholder point 0 .. 1000 with the headroom above, and no curve: the point
    // lies off the period axis.
    const CDrawFreqAccSpec& spectrum = page->m_panel.m_drawSpectrum;
    EXPECT_DOUBLE_EQ(spectrum.m_dDataYMax, 1000.0);
    EXPECT_DOUBLE_EQ(spectrum.m_dYMin, 0.0);
    EXPECT_DOUBLE_EQ(spectrum.m_dYMax, spectrum.m_dHeadroom * 1000.0);
    // Makes sure there is a real plot area; otherwise finding no curve columns would prove
    // nothing.
    EXPECT_GT(spectrum.m_rcPlot.right - spectrum.m_rcPlot.left, 100);
    EXPECT_EQ(wavepage_test::TraceCurve(image, spectrum.m_rcPlot, page->m_panel.m_settings.m_clrSpecCurve).columns, 0);
}

TEST_F(TargetPage, PictureOfAnAscendingTarget)
{
    // The highest value, 500, is at 0.3 and 0.64, away from both ends, so the top of the curve is
    // checked apart from its end columns.
    GiveTarget({0.05, 0.1, 0.15, 0.3, 0.64, 1.0, 2.0, 3.0, 5.0}, {250, 330, 420, 500, 500, 330, 170, 110, 60});
    page->show();
    const QImage picture = page->grab().toImage();
    wavepage_test::SavePicture(*page, QStringLiteral("resp_adjust_spectrum.png"));
    page->hide();
    // The curve runs from the shortest period to the longest on the logarithmic axis, 500 gal on top.
    const CDrawFreqAccSpec& spectrum = page->m_panel.m_drawSpectrum;
    const GraphRect& plot = spectrum.m_rcPlot;
    const GraphSettings& settings = page->m_panel.m_settings;
    // Maps a period to a pixel column by its share of the logarithmic axis: the axis minimum gives
    // plot.left, the maximum plot.right. The cast drops the fraction, which the tolerance of 3
    // columns absorbs.
    const auto column = [&](double period) {
        const double lo = std::log10(settings.m_dSpecPeriodLogMin), hi = std::log10(settings.m_dSpecPeriodLogMax);
        return plot.left + static_cast<int>((std::log10(period) - lo) / (hi - lo) * (plot.right - plot.left));
    };
    const wavepage_test::CurveTrace trace = wavepage_test::TraceCurve(picture, plot, settings.m_clrSpecCurve);
    EXPECT_NEAR(trace.firstColumn, column(0.05), 3);
    EXPECT_NEAR(trace.lastColumn, column(5.0), 3);
    // Allows small gaps in the trace: a curve from column 100 to 199 spans 100 columns and needs
    // 90 of them coloured.
    EXPECT_GE(trace.columns, (trace.lastColumn - trace.firstColumn + 1) * 9 / 10);
    EXPECT_NEAR(trace.topRow, spectrum.YToPixel(500.0), 2);
    // Drawn descending, stored as entered.
    EXPECT_DOUBLE_EQ(Periods().front(), 0.05);
}
