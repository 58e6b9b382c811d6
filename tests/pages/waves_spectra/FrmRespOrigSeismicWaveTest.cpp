// The seed waveform page of the response-spectrum path, headless through the scripted services.
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "WavePageTestSupport.h"
#include "document/WaveSampleLimit.h"
#include "support/GridTextFit.h"
#include "document/KestruneDoc.h"
#include "pages/waves_spectra/FrmRespOrigSeismicWave.h"
#include "shell/ExpEdit.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"

using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// Checks the seed waveform page of the response path against record 0 of the document's wave list.
// A test may fill the document first; Open() then builds the page, which adds a seed record when
// the list is empty. Adjust() plants samples and a fitting result, and two tables of edits show
// which ones discard that result and which leave it. Handlers are called directly, with dialogs
// and messages scripted beforehand. The closing tests look at the drawn spectrum and at the grid
// with the longest waveform.
class RespOrigPage : public ::testing::Test {
public:
    // The members are public because the edit lambdas reach them through a RespOrigPage reference,
    // and C++ denies a derived test class protected access through its base type.
    torva::ScriptedUiServices ui;
    CKestruneDoc doc;
    std::unique_ptr<CFrmRespOrigSeismicWave> page;

    // Kept out of SetUp so that a test can put records into the document first. On a repeated call
    // the new page is built before the old one is destroyed.
    void Open()
    {
        page = std::make_unique<CFrmRespOrigSeismicWave>(doc);
        page->InitForm();
        page->UpdateForm();
    }
    // Gives record 0 samples and an adjustment result.
    void Adjust()
    {
        const std::u16string name = doc.GetWaveName(0);
        doc.m_listWaves.SetSamples(name, {1.0, 2.0, 3.0});
        // Loads the three samples into the grid before the fitting result is planted, so the row
        // commands have rows 1 to 3 to work on and the result is not yet there to be touched.
        page->ShowWave(name);
        // Samples, values and both flags are filled, so a test can tell whether an edit dropped
        // the whole result or just a part. Four adjusted samples against three originals also keep
        // the two lists distinct.
        doc.m_listWaves.SetAdjustedSamples(name, {4.0, 5.0, 6.0, 7.0});
        doc.m_listWaves.SetAdjustedValues(name, {8.0});
        doc.m_listWaves.SetAdjusted(name, true);
        doc.m_listWaves.SetSpectrumComputed(name, true);
    }
    // A new page over a fresh seed with its adjustment result, row 2's sample the current cell.
    void OpenAdjusted()
    {
        // Empties the list so that Open() makes a new seed; a name or sample left by the previous
        // edit would otherwise carry over.
        doc.m_listWaves.Clear();
        Open();
        Adjust();
        // Column 2 is the sample and row 2 the middle one of three. Insert, delete, cut and paste
        // all start from this cell.
        page->m_gridData->SetActiveCell(2, 2);
    }
};

}  // namespace

TEST_F(RespOrigPage, NewProjectShowsItsSeedAndIsModifiedByIt)
{
    Open();
    EXPECT_TRUE(doc.IsModified());  // the appended seed record marks the document
    EXPECT_EQ(page->m_editWaveName->text(), QStringLiteral(u"地震波形"));
    // The time step shows five decimals and the samples six, so the expected texts differ in
    // length.
    EXPECT_EQ(page->m_editTimeStep->text(), QStringLiteral("0.01000"));
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 1);
    EXPECT_EQ(page->m_gridData->CellText(2, 1), QStringLiteral("0.000000"));
}

// Which edits discard the fitting result and which keep it.
TEST_F(RespOrigPage, EditsThatDiscardTheAdjustment)
{
    QTemporaryDir dir;
    const QString csv =
        wavepage_test::WriteFile(dir, QStringLiteral("s.csv"), wavepage_test::WaveCsv(u"seed", 0.02, {1.0, 2.0}));
    struct Case {
        const char* what;
        bool clears;
        // Takes the fixture as an argument and goes through t.page, since OpenAdjusted() replaces
        // the page before each edit.
        std::function<void(RespOrigPage&)> edit;
    };
    const Case cases[] = {
        {"time step", true, [](RespOrigPage& t) {
             t.page->m_editTimeStep->setText(QStringLiteral("0.02000"));
             t.page->OnEnKillfocusTimeStep();
         }},
        {"cell", true, [](RespOrigPage& t) {
             // Writing the cell text alone does not tell the page; OnGridChange, given column and
             // row, carries the value to the document.
             t.page->m_gridData->SetCellText(2, 2, QStringLiteral("9"));
             t.page->OnGridChange(2, 2);
         }},
        {"insert", true, [](RespOrigPage& t) { t.page->OnValueInsert(); }},
        {"append", true, [](RespOrigPage& t) { t.page->OnValueAppend(); }},
        {"delete", true, [](RespOrigPage& t) { t.page->OnValueDelete(); }},
        {"cut", true, [](RespOrigPage& t) { t.page->OnValueCut(); }},
        {"paste", true, [](RespOrigPage& t) {
             // One number for the current cell: the 2.0 in row 2 is replaced, and that is enough
             // to discard the result.
             QApplication::clipboard()->setText(QStringLiteral("5\r\n"));
             t.page->OnValuePaste();
         }},
        {"csv", true, [csv](RespOrigPage& t) {
             // The path is captured by value and queued as the answer to the file dialog that the
             // next call opens.
             t.ui.ExpectOpenFile(csv);
             t.page->OnBnClickedReadWaveCsv();
         }},
        {"rename", false, [](RespOrigPage& t) {
             t.page->m_editWaveName->setText(QStringLiteral(u"新しい名前"));
             t.page->OnEnKillfocusWaveName();
         }},
        {"copy", false, [](RespOrigPage& t) { t.page->OnValueCopy(); }},
        {"graph kind", false, [](RespOrigPage& t) { t.page->OnBnClickedGraphKind(2); }},
        {"graph settings", false, [](RespOrigPage& t) { t.page->OnGraphSettingsReset(); }},
        {"cancelled csv", false, [](RespOrigPage& t) {
             // An empty path stands for a cancelled dialog, after which nothing may be read or
             // discarded.
             t.ui.ExpectOpenFile(QString());
             t.page->OnBnClickedReadWaveCsv();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAdjusted();
        c.edit(*this);
        // Read after the edit, because the rename and the CSV change the name of record 0; the
        // earlier name would no longer find it.
        const std::u16string name = doc.GetWaveName(0);
        EXPECT_EQ(doc.m_listWaves.IsAdjusted(name), !c.clears);
        EXPECT_EQ(doc.m_listWaves.GetAdjustedSamples(name).empty(), c.clears);
        EXPECT_EQ(doc.m_listWaves.GetAdjustedValues(name).empty(), c.clears);
        // The spectrum flag is checked just for the discarding edits; for the others this table
        // makes no demand on it.
        if (c.clears) {
            EXPECT_FALSE(doc.m_listWaves.IsSpectrumComputed(name));
        }
        EXPECT_TRUE(ui.AllConsumed());
        // None of these edits may raise a message, the cancelled dialog included.
        EXPECT_TRUE(ui.Messages().empty());
    }
}

// Edits that will be refused, and edits that change nothing, keep the fitting result: the refusal
// alone is shown and the document is what it was.
TEST_F(RespOrigPage, RefusedEditsKeepTheAdjustment)
{
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char16_t* refusal;  // nullptr: no message
    };
    const Case cases[] = {
        {"time step 0",
         [this] {
             // Zero is refused as a time step, and the stored step must stay as it was along with
             // the fit.
             page->m_editTimeStep->setText(QStringLiteral("0.00000"));
             page->OnEnKillfocusTimeStep();
         },
         u"時間間隔の入力エラーです。"},
        {"time step left as it is", [this] { page->OnEnKillfocusTimeStep(); }, nullptr},
        {"paste with a line that is no number",
         [this] {
             // Pasting starts at row 2, so the 5 would go to row 2 and the x to row 3. The message
             // therefore names row 3, although x is the second line of the text.
             QApplication::clipboard()->setText(QStringLiteral("5\r\nx\r\n"));
             page->OnValuePaste();
         },
         u"3 行目の加速度が数値ではありません。"},
        {"empty clipboard pasted",
         [this] {
             // Nothing to paste means no change and no message, so the fit has to survive.
             QApplication::clipboard()->setText(QString());
             page->OnValuePaste();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAdjusted();
        // Copies the ProjectState part of the document once the page is open and the fit planted,
        // so that whatever the setup changed is already in the reference.
        const torva::ProjectState before = doc;
        // Clears the messages of earlier cases; without it, the count of 1 or 0 below would
        // include them.
        ui.Reset();
        if (c.refusal) ui.ExpectMessage(MessageAnswer::Ok, QString::fromStdU16String(c.refusal), MessageIcon::Warning);
        c.edit();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(ui.Messages().size(), c.refusal ? 1u : 0u);
        // The cast selects the comparison of the ProjectState part, which catches a changed
        // sample, step or name as well as a lost fit.
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
    }
}

TEST_F(RespOrigPage, CsvReplacesRecordZeroNameIncluded)
{
    // Record 0 exists before Open(), so the page takes this one up and adds no seed. It differs
    // from the file in name, step and sample count.
    doc.m_listWaves.Add(u"old");
    doc.m_listWaves.SetTimeStep(u"old", 0.01);
    doc.m_listWaves.SetSamples(u"old", {1.0, 2.0, 3.0, 4.0});
    Open();
    QTemporaryDir dir;
    const QString csv =
        wavepage_test::WriteFile(dir, QStringLiteral("s.csv"), wavepage_test::WaveCsv(u"波形B", 0.005, {7.0, 8.0}));
    ui.ExpectOpenFile(csv);
    page->OnBnClickedReadWaveCsv();
    // The file overwrites record 0 in place; a count of 2 would mean it was added beside the old
    // one.
    EXPECT_EQ(doc.m_listWaves.GetCount(), 1);
    EXPECT_EQ(doc.GetWaveName(0), u"波形B");
    EXPECT_EQ(doc.GetWaveSamples(u"波形B"), (std::vector<double>{7.0, 8.0}));
    EXPECT_DOUBLE_EQ(doc.GetWaveTimeStep(u"波形B"), 0.005);
    EXPECT_EQ(page->m_editWaveName->text(), QStringLiteral(u"波形B"));
    EXPECT_EQ(page->m_gridData->GetMaxRows(), 2);
}

TEST_F(RespOrigPage, EditsGoToRecordZeroWhateverTheNameFieldHolds)
{
    Open();
    // The typed name is not committed, since the focus handler is not called. The sample must
    // still reach the record under its stored name, not be looked up by the field's text.
    page->m_editWaveName->setText(QStringLiteral(u"まだ確定していない名前"));
    page->m_gridData->SetCellText(2, 1, QStringLiteral("3.5"));
    page->OnGridChange(2, 1);
    EXPECT_EQ(doc.GetWaveSamples(u"地震波形"), (std::vector<double>{3.5}));
}

TEST_F(RespOrigPage, EmptyNameIsRefused)
{
    Open();
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"地震波形名の入力エラーです。"), MessageIcon::Warning);
    // Supplies the name to fall back to; after the refusal, both the field and the record must
    // hold it.
    page->m_editWaveName->m_strSaved = QStringLiteral(u"地震波形");
    page->m_editWaveName->setText(QString());
    page->OnEnKillfocusWaveName();
    EXPECT_EQ(page->m_editWaveName->text(), QStringLiteral(u"地震波形"));
    EXPECT_EQ(doc.GetWaveName(0), u"地震波形");
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(RespOrigPage, PictureWithElCentro)
{
    // The recorded waveform may be unavailable on a machine, in which case the test is skipped
    // instead of failing.
    if (!wavepage_test::AddElCentro(doc, u"ElCentro NS")) GTEST_SKIP() << "no test data";
    Open();
    // Switches the graph before the picture is taken, because the check below traces the spectrum
    // curve.
    page->OnBnClickedGraphKind(1);
    page->show();
    const QImage picture = page->grab().toImage();
    wavepage_test::SavePicture(*page, QStringLiteral("resp_orig_seismic_wave_spectrum.png"));
    wavepage_test::ExpectSpectrumCurve(picture, page->m_panel.m_drawSpectrum, page->m_panel.m_settings.m_clrSpecCurve,
                                       doc.GetWaveSpectrumValues(u"ElCentro NS"));
    page->hide();
}

// The longest waveform the program takes: the row numbers, times, samples and captions show whole,
// numbers align right, and the grid needs no horizontal scrolling.
TEST_F(RespOrigPage, LongestWaveformShowsEveryNumberWhole)
{
    const std::u16string name = u"long";
    doc.m_listWaves.Add(name);
    doc.m_listWaves.SetTimeStep(name, 0.01);
    // The equal samples are narrow. The two wide ones at index 7 and 9 land in rows 8 and 10,
    // which is why those rows are measured below.
    std::vector<double> samples(torva::kMaxWaveSamples, 0.5);
    samples[7] = -1234.4155;
    samples[9] = 987.654321;
    doc.m_listWaves.SetSamples(name, samples);
    Open();
    page->ShowWave(name);
    const CSpread7& grid = *page->m_gridData;
    const int last = static_cast<int>(torva::kMaxWaveSamples);
    ASSERT_EQ(grid.GetMaxRows(), last);
    // 10485.75 is 1048575 steps of 0.01 s, so the last row holds the longest time text the column
    // has to take.
    EXPECT_EQ(grid.CellText(1, last), QStringLiteral("10485.75000"));
    EXPECT_TRUE(gridfit::RowCaptionFits(grid, QString::number(last)));
    for (int c = 1; c <= 2; ++c) {
        EXPECT_TRUE(gridfit::CaptionFits(grid, c)) << c;
        for (int r : {1, 8, 10, last})
            EXPECT_TRUE(gridfit::CellFits(grid, c, r)) << c << " " << r;
        EXPECT_EQ(grid.model()->index(last - 1, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignRight)
            << c;
    }
    EXPECT_TRUE(gridfit::ColumnsFitWidth(grid, true));
    // The range grid under it shows the extremes whole.
    const CSpread7& ranges = *page->m_gridRange;
    // The smallest sample, -1234.4155, is shown here with five decimals, where the sample column
    // of the target page uses six.
    EXPECT_EQ(ranges.CellText(2, 1), QStringLiteral("-1234.41550"));
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 2; ++r) {
            EXPECT_TRUE(gridfit::CellFits(ranges, c, r)) << c << " " << r;
            EXPECT_EQ(ranges.model()->index(r - 1, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                          Qt::AlignHorizontal_Mask,
                      Qt::AlignRight);
        }
    // The caption of a row is read from the header column, so the check measures the text actually
    // shown there.
    EXPECT_TRUE(gridfit::RowCaptionFits(ranges, ranges.CellText(CSpread7::kHeader, 1)));
    EXPECT_TRUE(gridfit::ColumnsFitWidth(ranges, false));
}
