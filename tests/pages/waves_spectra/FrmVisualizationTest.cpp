// The main path's result page: its guard, what it enables by what exists, the graphs, the result
// files (the response spectrum computed from the samples written), the warning on files not
// written, and the copy command.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "AdjustPathTestSupport.h"
#include "SpectrumPageTestSupport.h"
#include "core/ResponseFit.h"
#include "core/SeedAdjustment.h"
#include "core/WaveSpectrum.h"
#include "document/BlankSamples.h"
#include "document/TextConversion.h"
#include "pages/PageTable.h"
#include "pages/SettingsCommands.h"
#include "pages/waves_spectra/DlgAdjustSetting.h"
#include "pages/waves_spectra/FrmVisualization.h"
#include "shell/ExpEdit.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/ProgressDialogs.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "support/FakePageHost.h"
#include "support/ProgressDialogCancel.h"

using adjust_test::kElCentro;
using adjust_test::kShort;
using torva::MessageAnswer;
using torva::MessageIcon;
namespace PageId = torva::PageId;

namespace {

// Drives one page object through a scripted user interface and a fake host, and checks what it
// leaves in the document, on its controls and on disk. The fixture builds the page on a filled
// project, Adopt brings the document into the wanted state, and Show activates the page so that it
// takes that state over. Dialog answers are queued in the script before the click or call that
// uses them up. Result files are read back as number pairs and compared with spectra calculated
// afresh from the same samples, so a stale stored spectrum shows up as a difference.
struct Pairs {
    std::string title;
    std::vector<double> x, y;
};

// The title line and the number pairs of a result file.
Pairs ReadPairs(const QString& path)
{
    Pairs out;
    // Binary keeps the carriage return of a CRLF line, which getline leaves at the end of the
    // title. A file that cannot be opened gives an empty title and no pairs, so callers notice it
    // by the sizes.
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::string line;
    std::getline(in, out.title);
    while (std::getline(in, line)) {
        const std::size_t comma = line.find(',');
        out.x.push_back(std::stod(line.substr(0, comma)));
        // stod stops at the trailing carriage return, so "0.5\r" reads as 0.5. A line that does
        // not begin with a number throws and fails the test.
        out.y.push_back(std::stod(line.substr(comma + 1)));
    }
    return out;
}

// Equal to the six significant digits the files carry.
void ExpectNear6(const std::vector<double>& written, const std::vector<double>& expected)
{
    // Equal sizes are needed before indexing both vectors. A fatal assertion here leaves only this
    // helper: the failure is recorded, but the calling test runs on.
    ASSERT_EQ(written.size(), expected.size());
    // Rounding to six digits moves a value by at most 5e-6 of its size, so 1e-5 leaves a factor of
    // two: an expected 250 may differ by 0.0025. The tiny constant keeps the tolerance above zero
    // where 0 is expected.
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_NEAR(written[i], expected[i], 1e-5 * std::abs(expected[i]) + 1e-300) << i;
}

// googletest builds a new fixture for each test, so document, page and folder start fresh and no
// test depends on what another one wrote.
class ResultPage : public ::testing::Test {
protected:
    torva::test::TempSettings settings;
    torva::ScriptedUiServices ui;
    torva::FakePageHost host;
    CKestruneDoc doc;
    QTemporaryDir dir;
    // Declared after the document and the host, so it is destroyed before them and the page never
    // outlives the document it was created on.
    std::unique_ptr<CFormPage> owned;
    // The same object as owned, cast to its concrete type to reach its controls and handlers; it
    // owns nothing.
    CFrmVisualization* page = nullptr;

    void SetUp() override
    {
        owned.reset(torva::CreatePage(PageId::Visualization, doc, nullptr));
        page = dynamic_cast<CFrmVisualization*>(owned.get());
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests may
        // use page without checking it.
        ASSERT_NE(page, nullptr);
        host.AddPage(page);
        // The controls are set up while the project is still empty. What a test sees on the page
        // therefore has to come from the later switch, not from InitForm.
        page->InitForm();
        ASSERT_TRUE(adjust_test::FillProject(doc));
    }
    // False when the host gets no page back, which is how a refused switch shows. This only
    // activates the page in the host; tests that need a window on screen call page->show()
    // themselves.
    bool Show() { return host.SwitchFormView(PageId::Visualization) != nullptr; }
    // Adopts the El Centro record and, when asked, fits it as the adjustment page does.
    void Adopt(bool fit)
    {
        // Adoption comes first because the fit request is built from the document as it stands
        // after it.
        torva::AdoptSeed(doc, kElCentro, adjust_test::kReference);
        if (fit) {
            const torva::FitRequest request =
                torva::SeedFitRequest(doc, kElCentro, adjust_test::kTargetPeriods, adjust_test::kTargetValues);
            // Leaves only Adopt on failure, not the test that called it.
            ASSERT_TRUE(torva::StoreSeedFit(doc, kElCentro, torva::RunFit(request)));
        }
        // Clears what the preparation itself marked, so a modified document afterwards is the work
        // of the page.
        doc.SetModifiedFlag(false);
    }
};

}  // namespace

TEST_F(ResultPage, WithoutAnAdoptedWaveformTheSwitchIsRefused)
{
    // Queued before the switch, since the warning comes up while Show is still running.
    ui.ExpectMessage(MessageAnswer::Ok,
                     QStringLiteral("「原種波形の振幅調整」にて採用する原種波形が選択されていません。"),
                     MessageIcon::Warning);
    EXPECT_FALSE(Show());
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(ResultPage, WhatIsEnabledFollowsTheAdjustmentResult)
{
    // The unfitted round has to come first: both rounds share one document, and the second adds a
    // stored fit to it.
    for (bool fitted : {false, true}) {
        SCOPED_TRACE(fitted ? "adjusted" : "adopted only");
        if (fitted) Adopt(true); else Adopt(false);
        // Starts from the opposite of the expected value, 1 without a fit and 0 with one, so the
        // check below passes only if the visit really rewrites the flag.
        doc.m_bShowAdjusted = fitted ? 0 : 1;
        ASSERT_TRUE(Show());
        EXPECT_EQ(page->m_chkShowAdjust->isEnabled(), fitted);
        EXPECT_EQ(page->m_chkShowAdjust->isChecked(), fitted);
        EXPECT_EQ(page->m_btnOutputAdjust->isEnabled(), fitted);
        EXPECT_EQ(doc.m_bShowAdjusted, fitted ? 1 : 0);
        EXPECT_TRUE(doc.IsModified());  // a visit rewrites the show-adjusted flag
        const std::vector<CurveData> curves = page->BuildCurves();
        ASSERT_EQ(curves.size(), fitted ? 2u : 1u);
        // The seed is the first curve in both rounds; the adjusted one follows it when there is a
        // fit.
        EXPECT_EQ(curves[0].m_crColor, doc.m_clrSeed);
    }
}

TEST_F(ResultPage, TheFirstAdoptedWaveformIsShownAndAnEditedSeedDrawsItsPresentSpectrum)
{
    Adopt(false);
    doc.m_listWaves.SetAdopted(kShort, true);  // two adopted (not made by the adjustment page)
    // Plants a spectrum that cannot come from the samples, one value of 99 at period 1, and marks
    // it as not computed. If the page drew what is stored, the comparison with the fresh
    // calculation would fail.
    doc.m_listWaves.SetSpectrumPeriods(kElCentro, {1.0});
    doc.m_listWaves.SetSpectrumValues(kElCentro, {99.0});
    doc.m_listWaves.SetSpectrumComputed(kElCentro, false);
    ASSERT_TRUE(Show());
    EXPECT_EQ(page->m_strOrigName, kElCentro);
    std::vector<double> periods, values;
    torva::CalcWaveSpectrum(doc.GetWaveSamples(kElCentro), coretest::kElCentroDt, periods, values);
    EXPECT_EQ(page->BuildCurves().front().m_y, values);
    // The page also stores what it calculated, so the spectrum counts as computed after the visit.
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(kElCentro));
}

TEST_F(ResultPage, BothChecksOffDrawThePlaceholder)
{
    Adopt(true);
    ASSERT_TRUE(Show());
    // A click toggles, so this relies on both boxes being checked after Show with a stored fit.
    page->m_chkShowOrig->click();
    page->m_chkShowAdjust->click();
    EXPECT_EQ(doc.m_bShowSeed, 0);
    EXPECT_EQ(doc.m_bShowAdjusted, 0);
    const std::vector<CurveData> curves = page->BuildCurves();
    // With nothing to draw the list still has one entry, told from a waveform by its tag, so code
    // that takes the first curve finds one.
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].m_nTag, 59655);
    EXPECT_EQ(curves[0].m_y, std::vector<double>{1000.0});
}

TEST_F(ResultPage, TheAdjustedFilesHoldThePaddedSamplesAndTheirOwnSpectra)
{
    Adopt(true);
    ASSERT_TRUE(Show());
    // A stored spectrum that differs from the samples' own must not reach the file.
    doc.SetAdjustedSpectrumValues(kElCentro, std::vector<double>(1024, 1.0));
    const QString chosen = dir.filePath(QStringLiteral("adjusted.csv"));
    ui.ExpectSaveFile(chosen);
    page->m_btnOutputAdjust->click();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_TRUE(ui.Messages().empty());

    // Read after the export and compared with the file, which shows that the stored spectrum was
    // changed but the samples were not.
    const std::vector<double> samples = doc.GetAdjustedWave(kElCentro);
    const Pairs time = ReadPairs(chosen);
    EXPECT_EQ(time.title, "ElCentro NS, 0.02, 1\r");  // CRLF lines
    // The adjusted waveform is written at its padded length of 2048 samples, and its spectrum
    // files have half as many lines, 1024.
    ASSERT_EQ(time.y.size(), 2048u);
    ExpectNear6(time.y, samples);
    EXPECT_DOUBLE_EQ(time.x[1], 0.02);

    std::vector<double> periods, values;
    torva::CalcWaveSpectrum(samples, coretest::kElCentroDt, periods, values);
    // The other two names come from the chosen one: the suffix goes before the extension, so
    // adjusted.csv gives adjusted_AccSpec.csv and adjusted_FFT.csv.
    const Pairs spectrum = ReadPairs(dir.filePath(QStringLiteral("adjusted_AccSpec.csv")));
    ExpectNear6(spectrum.x, periods);
    ExpectNear6(spectrum.y, values);
    EXPECT_EQ(ReadPairs(dir.filePath(QStringLiteral("adjusted_FFT.csv"))).y.size(), 1024u);
    // The title is in code page 932 in the file, so the text searched for is converted to the same
    // bytes first.
    EXPECT_NE(spectrum.title.find(*torva::Utf16ToCp932(u"ElCentro NS_加速度応答スペクトル")), std::string::npos);
}

TEST_F(ResultPage, TheSeedFilesHoldTheSeedAndACancelledDialogWritesNothing)
{
    // A seed of 3000 samples at 0.01 s: 3000 lines; its adjusted waveform 4096.
    std::vector<double> seed = reference_test::Record(200.0, 3000);
    // One blank among the samples, to show that it neither shortens the file nor spoils the
    // spectrum.
    seed[10] = torva::kBlankSample;
    doc.m_listWaves.SetTimeStep(kShort, 0.01);
    doc.m_listWaves.SetSamples(kShort, seed);
    torva::AdoptSeed(doc, kShort, adjust_test::kReference);
    // The outcome is made by hand instead of by a fit run, which fixes its length at 4096, the
    // next power of two above 3000, and makes the two exports easy to tell apart.
    torva::FitOutcome outcome;
    outcome.converged = true;
    outcome.adjusted.assign(4096, 1.0);
    ASSERT_TRUE(torva::StoreSeedFit(doc, kShort, outcome));
    ASSERT_TRUE(Show());

    // An empty path is how the script plays a cancelled save dialog.
    ui.ExpectSaveFile(QString());
    page->OnBnClickedOutputOrigWave();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QString chosen = dir.filePath(QStringLiteral("seed.csv"));
    ui.ExpectSaveFile(chosen);
    page->OnBnClickedOutputOrigWave();
    // The blank sample keeps its line: 3000, not 2999.
    EXPECT_EQ(ReadPairs(chosen).y.size(), 3000u);
    std::vector<double> periods, values;
    torva::CalcWaveSpectrum(seed, 0.01, periods, values);  // the blank sample counts as 0.0
    ExpectNear6(ReadPairs(dir.filePath(QStringLiteral("seed_AccSpec.csv"))).y, values);
    ui.ExpectSaveFile(dir.filePath(QStringLiteral("adj.csv")));
    page->OnBnClickedOutputAdjustWave();
    EXPECT_EQ(ReadPairs(dir.filePath(QStringLiteral("adj.csv"))).y.size(), 4096u);
}

TEST_F(ResultPage, FilesNotWrittenAreNamedInOneWarning)
{
    Adopt(true);
    ASSERT_TRUE(Show());
    // The folder "missing" is never created, so no file can be opened below it. None exists there
    // either, so no overwrite question comes first.
    const QString base = dir.filePath(QStringLiteral("missing/out"));
    ui.ExpectSaveFile(base + QStringLiteral(".csv"));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("結果ファイルを書き込めませんでした。"), MessageIcon::Warning);
    page->OnBnClickedOutputOrigWave();
    // One message for the whole set, not one for each file; the names are looked for inside its
    // text.
    ASSERT_EQ(ui.Messages().size(), 1u);
    const QString text = torva::ToQString(ui.Messages().front().text);
    EXPECT_TRUE(text.contains(QStringLiteral("out_AccSpec.csv")));
    EXPECT_TRUE(text.contains(QStringLiteral("out_FFT.csv")));
}

TEST_F(ResultPage, ANameNoResultFileCanCarryIsRefusedBeforeTheSaveDialog)
{
    const struct {
        // Commas separate the fields of the title line, as in "ElCentro NS, 0.02, 1", so a name
        // with a comma of its own would blur them. The second name has 250 characters against a
        // limit of 248.
        std::u16string name;
        const char* rule;
    } cases[] = {
        {u"El Centro, NS 1940", "結果ファイルの波形名にカンマと改行は使えません。"},
        {std::u16string(250, u'w'), "結果ファイルの波形名は248文字までです"},
    };
    // Waveforms are looked up by name, so the name now in force is carried along: the second case
    // renames the waveform from the first case's name.
    std::u16string current = kElCentro;
    for (const auto& c : cases) {
        ASSERT_TRUE(doc.m_listWaves.SetNameAt(doc.m_listWaves.IndexOf(current), c.name));
        current = c.name;
        torva::AdoptSeed(doc, current, adjust_test::kReference);
        // Shown again in each round so that the page takes over the renamed waveform.
        ASSERT_TRUE(Show());
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8(c.rule), MessageIcon::Warning);
        QTest::mouseClick(page->m_btnOutputOrig, Qt::LeftButton);
        EXPECT_TRUE(ui.AllConsumed()) << c.rule;
        // The refusal has to come before a place is asked for, so the script must have seen no
        // file dialog.
        EXPECT_TRUE(ui.FileDialogs().empty()) << c.rule;
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(ResultPage, TheOverwriteQuestionNamesEveryExistingFileAndNoAsksForAnotherName)
{
    Adopt(false);
    ASSERT_TRUE(Show());
    const QString chosen = dir.filePath(QStringLiteral("res.csv"));
    // Two of the three names exist. The question has to list just these two, in the order of the
    // set, and leave out res_AccSpec.csv.
    for (const char* name : {"res.csv", "res_FFT.csv"}) std::ofstream(dir.filePath(name).toStdString()) << "earlier";
    ui.ExpectSaveFile(chosen);
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("次のファイルは既にあります。\n") + chosen + QStringLiteral("\n") +
                                            dir.filePath(QStringLiteral("res_FFT.csv")) + QStringLiteral("\n置き換えますか？"),
                     MessageIcon::Warning);
    // Answering No leads back to the save dialog; the empty path then ends the export.
    ui.ExpectSaveFile(QString());
    QTest::mouseClick(page->m_btnOutputOrig, Qt::LeftButton);
    EXPECT_TRUE(ui.AllConsumed());
    ASSERT_EQ(ui.FileDialogs().size(), 2u);
    EXPECT_FALSE(ui.FileDialogs()[0].confirmOverwrite);  // the one question above replaces the dialog's own
    EXPECT_EQ(ui.FileDialogs()[1].directory, chosen);  // asked again on the name given
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("res_AccSpec.csv"))));
    // The old content is still there, so nothing was written before the question was answered.
    std::ifstream in(chosen.toStdString());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier");

    ui.ExpectSaveFile(chosen);
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("置き換えますか？"), MessageIcon::Warning);
    QTest::mouseClick(page->m_btnOutputOrig, Qt::LeftButton);
    EXPECT_TRUE(ui.AllConsumed());
    // The earlier text holds no number pair, so a full count of lines shows that the file was
    // replaced.
    EXPECT_EQ(ReadPairs(chosen).y.size(), doc.m_listWaves.GetSamples(kElCentro).size());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("res_AccSpec.csv"))));
}

TEST_F(ResultPage, BesideAFolderOfOneNameTheEarlierSetStaysWhole)
{
    Adopt(true);
    ASSERT_TRUE(Show());
    const QString earlierBytes[] = {QStringLiteral("earlier time history"), QStringLiteral("earlier Fourier")};
    const QString earlier[] = {dir.filePath(QStringLiteral("res.csv")), dir.filePath(QStringLiteral("res_FFT.csv"))};
    // Written and later read as binary, so the comparison is byte for byte.
    for (int k = 0; k < 2; ++k) std::ofstream(earlier[k].toStdString(), std::ios::binary) << earlierBytes[k].toStdString();
    // A folder occupies the name of the spectrum file, so that one member of the set cannot be
    // written although the other two could.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("res_AccSpec.csv")));
    ui.ExpectSaveFile(earlier[0]);
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("置き換えますか？"), MessageIcon::Warning);
    // Comes after the Yes: the user agreed to replace the two files, yet one blocked name keeps
    // the whole set from being written.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("どのファイルも書き込んでいません"), MessageIcon::Warning);
    QTest::mouseClick(page->m_btnOutputAdjust, Qt::LeftButton);
    EXPECT_TRUE(ui.AllConsumed());
    const QString warning = torva::ToQString(ui.Messages().back().text);
    EXPECT_TRUE(warning.contains(dir.filePath(QStringLiteral("res_AccSpec.csv")) +
                                 QStringLiteral("\n　同じ名前のフォルダがあります。")));
    for (int k = 0; k < 2; ++k) {
        std::ifstream in(earlier[k].toStdString(), std::ios::binary);
        EXPECT_EQ(QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {})), earlierBytes[k]);
    }
    // Hidden entries are listed too, so a temporary file left behind in the folder would also fail
    // this.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("res.csv"), QStringLiteral("res_AccSpec.csv"), QStringLiteral("res_FFT.csv")}));
}

TEST_F(ResultPage, GraphsPicturesAndTheCopyCommand)
{
    Adopt(true);
    ASSERT_TRUE(Show());
    const char* names[] = {"visualization_time.png", "visualization_spectrum.png", "visualization_fourier.png"};
    // The last kind chosen, 2, stays in force after the loop, and the caption check below relies
    // on that.
    for (int kind = 0; kind < 3; ++kind) {
        page->OnBnClickedGraphKind(kind);
        spectrum_page_test::SavePicture(*page, names[kind]);
    }
    EXPECT_EQ(page->m_labelCaption->text(), QStringLiteral("グラフ (フーリエスペクトル)"));
    QStringList boxes;
    for (const QGroupBox* box : page->findChildren<QGroupBox*>()) boxes << box->title();
    // Sorted so that the check does not depend on the order in which the children were created.
    boxes.sort();
    EXPECT_EQ(boxes, QStringList({QStringLiteral("グラフに表示する波形"), QStringLiteral("グラフ種類")}));
    int colourHints = 0;
    for (const torva::PictureControl* picture : page->findChildren<torva::PictureControl*>())
        colourHints += picture->Picture() == 414 ? 1 : 0;
    EXPECT_EQ(colourHints, 2);  // beside the seed and the adjusted colour
    page->show();
    // Emptied first, so an image found afterwards can only come from this copy command.
    QApplication::clipboard()->clear();
    page->OnEditCopy();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    page->hide();
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Watches this one widget; paint events of its children are not counted.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on to the widget. True would swallow it and the page would not be
        // painted.
        return false;
    }
};

}  // namespace

// 波形調整設定 → はい, then OK with a changed setting, discards the result while the page is shown: as
// soon as the dialog has closed, the adjusted curve has left the graph (the page is repainted), its
// check and output are disabled, and the output says that there is nothing instead of opening the
// save dialog. A cancelled dialog keeps the result on the page.
TEST_F(ResultPage, ADiscardedAdjustmentLeavesThePageAtOnce)
{
    Adopt(true);
    ASSERT_TRUE(Show());
    page->show();
    // Waits for the window to be on screen before the counter is installed, since paint events
    // come only to an exposed window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    ASSERT_TRUE(page->m_btnOutputAdjust->isEnabled());
    PaintCounter counter(page);

    // Cancel goes first because it keeps the result that the OK round then needs in order to
    // discard it.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK with 250 iterations" : "cancelled");
        ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("振幅調整をしていますがよろしいですか？"), MessageIcon::Warning);
        bool seen = false;
        int paintsInDialog = 0;
        QTimer timer;
        timer.setInterval(5);
        // RunSettingWaveAdjust does not return while its dialog is open, so the dialog is worked
        // from a timer that fires inside the dialog's own event loop.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<CDlgAdjustSetting*>(QApplication::activeModalWidget());
            // Ticks before the dialog is visible do nothing and the next one, 5 ms later, looks
            // again; ticks after the click are ignored.
            if (!dlg || !dlg->isVisible() || seen)
                return;
            // Set before the click, because the timer may fire again while the click is still
            // being handled.
            seen = true;
            // Taken just before the dialog closes, so that a higher count later proves a repaint
            // after it.
            paintsInDialog = counter.paints;
            dlg->m_editIterations->setText(QStringLiteral("250"));
            dlg->m_editIterations->m_bChanged = true;
            (ok ? dlg->m_btnOk : dlg->m_btnCancel)->click();
        });
        timer.start();
        torva::RunSettingWaveAdjust(page, doc);
        timer.stop();
        // Delivers the repaint that may still be queued; without this the paint count could be
        // read too early.
        QApplication::processEvents();
        // Shows that the dialog was really worked; otherwise the checks below would say nothing
        // about its buttons.
        ASSERT_TRUE(seen);
        EXPECT_TRUE(ui.AllConsumed());
        bool noAdjustedCurve = true;
        // The adjusted curve is recognised by tag 1, so its absence is checked whatever other
        // curves are drawn.
        for (const CurveData& c : page->BuildCurves())
            noAdjustedCurve = noAdjustedCurve && c.m_nTag != 1;
        EXPECT_EQ(page->m_btnOutputAdjust->isEnabled(), !ok);
        EXPECT_EQ(!page->m_chkShowAdjust->isEnabled() && !page->m_chkShowAdjust->isChecked(), ok);
        EXPECT_EQ(noAdjustedCurve, ok);
        if (ok) {
            EXPECT_GT(counter.paints, paintsInDialog);
            EXPECT_EQ(doc.m_bShowAdjusted, 0);
        }
        // Empties the script, so the second round starts with its own expectations only.
        ui.Reset();
    }

    // A click on the disabled button does nothing; the handler itself says that there is nothing.
    const std::size_t shownBefore = ui.Messages().size();
    QTest::mouseClick(page->m_btnOutputAdjust, Qt::LeftButton);
    EXPECT_EQ(ui.Messages().size(), shownBefore);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("調整後波形がありません。振幅調整を行ってから出力してください。"),
                     MessageIcon::Warning);
    // Called directly to get past the disabled button and reach the handler's own check.
    page->OnBnClickedOutputAdjustWave();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A long record: nothing is computed before the place of the files is chosen, the spectrum of the
// samples written is computed behind the spectrum progress dialog, and its キャンセル writes nothing.
TEST_F(ResultPage, ALongRecordIsComputedBehindTheProgressDialogAfterTheSaveDialog)
{
    const std::vector<double> seed = reference_test::Record(150.0, 20000);
    doc.m_listWaves.SetTimeStep(kShort, 0.01);
    doc.m_listWaves.SetSamples(kShort, seed);
    // Marked as not computed, so that the switch itself has to calculate the spectrum and the
    // progress dialog can be observed.
    doc.m_listWaves.SetSpectrumComputed(kShort, false);
    torva::AdoptSeed(doc, kShort, adjust_test::kReference);
    // The assertion sits in a lambda, so a failure ends the lambda and not the test.
    std::set<std::string> dialogs = adjust_test::ModalDialogsDuring([&] { ASSERT_TRUE(Show()); });
    EXPECT_TRUE(dialogs.count("CDlgNowCalcAccSpec"));  // the seed's own spectrum for the graph
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(kShort));

    ui.ExpectSaveFile(QString());
    dialogs = adjust_test::ModalDialogsDuring([&] { page->m_btnOutputOrig->click(); });
    // Cancelling the save dialog must end the export before the calculation starts, so no progress
    // dialog is seen.
    EXPECT_TRUE(dialogs.empty());

    const QString chosen = dir.filePath(QStringLiteral("long.csv"));
    ui.ExpectSaveFile(chosen);
    EXPECT_TRUE(torva::test::CancelTheProgressDialogDuring([&] { page->m_btnOutputOrig->click(); }));
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Cancelling is the user's choice and is not reported as files that could not be written.
    EXPECT_TRUE(ui.Messages().empty());

    // The same export again, now left to finish: the cancelled run must not keep a later one from
    // working.
    ui.ExpectSaveFile(chosen);
    dialogs = adjust_test::ModalDialogsDuring([&] { page->m_btnOutputOrig->click(); });
    EXPECT_TRUE(dialogs.count("CDlgNowCalcAccSpec"));
    std::vector<double> periods, values;
    torva::CalcWaveSpectrum(seed, 0.01, periods, values);
    const Pairs spectrum = ReadPairs(dir.filePath(QStringLiteral("long_AccSpec.csv")));
    // Half of the 20000 samples, the same ratio as 1024 lines for 2048 samples.
    ASSERT_EQ(spectrum.y.size(), 10000u);
    ExpectNear6(spectrum.y, values);
}
