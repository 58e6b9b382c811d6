// The amplitude-adjustment page: the guard's order, one seed row per waveform, the adoption, the
// adjust column (reuse, refusals, a failing and a succeeding fit), display checks and the picture.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "AdjustPathTestSupport.h"
#include "SpectrumPageTestSupport.h"
#include "core/SpectralFitting.h"
#include "document/ProjectFile.h"
#include "pages/PageTable.h"
#include "pages/waves_spectra/FrmAdjustSeismicWave.h"
#include "shell/PageIds.h"
#include "shell/ProgressDialogs.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "support/FakePageHost.h"
#include "support/GridTextFit.h"
#include "support/ProgressDialogCancel.h"

using adjust_test::kElCentro;
using adjust_test::kShort;
using spectrum_page_test::ClickCheck;
using spectrum_page_test::IsChecked;
using torva::MessageAnswer;
using torva::MessageIcon;
using Page = CFrmAdjustSeismicWave;
namespace PageId = torva::PageId;

namespace {

// Expected when the page is asked for without any waveform; no progress dialog has appeared by
// then.
constexpr char16_t kNoWaves[] = u"原種波形が設定されていません。「波形登録」で波形を設定してください。";
// Expected when waveforms exist but no reference is marked. The page has already computed the
// spectra and filled the seed grid at this point, so this refusal, unlike the one above, leaves
// the document changed.
constexpr char16_t kNoReference[] =
    u"基準スペクトルが選択されていません。「基準スペクトル設定」で基準スペクトルを選択してください。";
// One text serves two kinds of failure: settings turned down before a progress dialog appears, and
// a fit that uses up its passes without converging.
constexpr char16_t kFitFailed[] = u"地震波形調整の計算に失敗しました。";

// Holds one project document and one page made by the page factory, registered with a fake host
// but not yet shown. A test fills `doc` first and then calls Show, or lets ShowProject do both,
// because the switch is where the page checks the project, computes the seeds' spectra and builds
// its rows. Adopting a seed comes next, and adjusting it last, since the adjust cell is locked
// until then. Results are read back from the grid as well as from `doc`.
class AdjustPage : public ::testing::Test {
protected:
    torva::test::TempSettings settings;  // the workers do not pause
    // The page is never handed this object, yet its messages and colour choices arrive here, and
    // so do those of pages a test builds itself. An expected answer has to be queued before the
    // click that needs it.
    torva::ScriptedUiServices ui;
    torva::FakePageHost host;
    // Declared before `owned`, because the page works on this document and members are destroyed
    // in reverse order, so the page goes first.
    CKestruneDoc doc;
    std::unique_ptr<CFormPage> owned;
    // The object held by `owned`, seen as its concrete type; this pointer owns nothing.
    Page* page = nullptr;

    // The factory returns a CFormPage, so the cast also proves that the page id leads to the right
    // class. The assertion stands before AddPage and InitForm, which would otherwise work with a
    // null pointer.
    void SetUp() override
    {
        owned.reset(torva::CreatePage(PageId::AdjustSeismicWave, doc, nullptr));
        page = dynamic_cast<Page*>(owned.get());
        ASSERT_NE(page, nullptr);
        host.AddPage(page);
        page->InitForm();
    }
    // A refused switch comes back from the host as a null pointer, which this turns into false.
    bool Show() { return host.SwitchFormView(PageId::AdjustSeismicWave) != nullptr; }
    CSpread7& Seeds() { return *page->m_grid; }
    // Turns a seed's place in the document's list into its grid row, which counts from 1: index 0
    // gives row 1. A name that is not in the list gives the list's size plus 1, a row beyond the
    // last seed, and no error.
    int Row(const std::u16string& name) const
    {
        const std::vector<std::u16string> names = doc.GetSeedWaveNames();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
    }
    // GetLock takes no cell and answers for the current one, so column and row are set first. The
    // current cell stays moved afterwards.
    bool Locked(int row)
    {
        Seeds().SetCol(Page::ColAdjust);
        Seeds().SetRow(row);
        return Seeds().GetLock();
    }
    // Works through the current cell as Locked does, and lets a test check that the lock can also
    // be seen.
    COLORREF AdjustBack(int row)
    {
        Seeds().SetCol(Page::ColAdjust);
        Seeds().SetRow(row);
        return Seeds().GetBackColor();
    }
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with a page
    // that is not shown.
    void ShowProject()
    {
        ASSERT_TRUE(adjust_test::FillProject(doc));
        ASSERT_TRUE(Show());
    }
    // Toggles the box as a click does, so a second call for the same seed first clears it.
    void Adopt(const std::u16string& name) { ClickCheck(Seeds(), Page::ColAdopted, Row(name)); }
};

}  // namespace

TEST_F(AdjustPage, NoWaveformRefusesWithTheFirstMessageAndNoWorker)
{
    ASSERT_TRUE(adjust_test::FillProject(doc));
    // The project was complete before this line, reference included, so the missing waveforms are
    // what the switch trips over.
    doc.ClearWaveList();
    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf16(kNoWaves), MessageIcon::Warning);
    // The dialogs are sampled by a 5 ms timer, which fires while a dialog runs the event loop. An
    // empty set therefore means that no progress dialog was met.
    const auto dialogs = adjust_test::ModalDialogsDuring([&] { EXPECT_FALSE(Show()); });
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AdjustPage, NoReferenceComputesTheSpectraAndFillsTheGridBeforeTheSecondMessage)
{
    ASSERT_TRUE(adjust_test::FillProject(doc));
    // Takes away the mark but leaves the name in m_strBaseSpectrumName, so the refusal has to go
    // by the mark.
    doc.m_listLowerSpectrum.ClearBaseSelected();
    ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf16(kNoReference), MessageIcon::Warning);
    const auto dialogs = adjust_test::ModalDialogsDuring([&] { EXPECT_FALSE(Show()); });
    EXPECT_TRUE(dialogs.count("CDlgNowCalcAccSpec"));
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(kElCentro));
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(kShort));
    // FillProject ended with the flag cleared. The computed spectra are new content of the
    // document, so it counts as changed even though the switch was refused.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Seeds().GetMaxRows(), 2);
    EXPECT_EQ(Seeds().CellText(Page::ColName, 1), QString::fromStdU16String(kElCentro));
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AdjustPage, ExactlyOneRowPerWaveformAndRowsBeyondThemAreIgnored)
{
    for (bool two : {false, true}) {
        SCOPED_TRACE(two ? "two waveforms" : "one waveform");
        CKestruneDoc fresh;
        ASSERT_TRUE(adjust_test::FillProject(fresh, two));
        // Declared after `fresh`, so the page is destroyed before the document it works on.
        Page other(fresh);
        torva::FakePageHost otherHost;
        otherHost.AddPage(&other);
        other.InitForm();
        ASSERT_NE(otherHost.SwitchFormView(PageId::AdjustSeismicWave), nullptr);
        const int n = two ? 2 : 1;
        EXPECT_EQ(other.m_grid->GetMaxRows(), n);
        EXPECT_EQ(other.SeedRowCount(), n);
        // Showing the page computed the spectra and set the flag; it is cleared so that the last
        // check sees the three calls below and nothing earlier.
        fresh.SetModifiedFlag(false);
        // The handlers get a row the grid does not have: row 2 with one waveform, row 3 with two.
        // The display call passes 0 because seeds start out shown, so a 1 would change nothing
        // even if the row were accepted.
        other.OnGridWaveCheck(Page::ColAdopted, n + 1, 1);
        other.OnGridWaveCheck(Page::ColAdjust, n + 1, 1);
        other.OnGridWaveCheck(Page::ColShown, n + 1, 0);
        EXPECT_FALSE(fresh.m_bSeedAdopted);
        EXPECT_FALSE(fresh.IsModified());
    }
}

// Adoption is exclusive and opens the adjust column: the adopted seed's adjust cell is unlocked,
// the other one stays locked. The steps go from no adoption to El Centro, to El Centro again, and
// then to the short record.
TEST_F(AdjustPage, AdoptionTable)
{
    ShowProject();
    const int a = Row(kElCentro), b = Row(kShort);
    EXPECT_TRUE(Locked(a));
    EXPECT_EQ(AdjustBack(a), Page::kLockedColor);
    doc.SetModifiedFlag(false);

    Adopt(kElCentro);
    EXPECT_TRUE(doc.m_bSeedAdopted);
    // The adoption also records the name of the reference it was made against.
    EXPECT_EQ(doc.m_strAdoptionBaseSpectrum, adjust_test::kReference);
    EXPECT_TRUE(doc.m_listWaves.IsAdopted(kElCentro));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(Locked(a));
    EXPECT_EQ(AdjustBack(a), Page::kUnlockedColor);
    EXPECT_TRUE(Locked(b));

    // A second click on the adopted row (which clears its box) keeps it adopted.
    Adopt(kElCentro);
    EXPECT_TRUE(IsChecked(Seeds(), Page::ColAdopted, a));
    EXPECT_TRUE(doc.m_listWaves.IsAdopted(kElCentro));

    // Adopting another row locks the first one's adjust cell without clearing its check or result.
    doc.m_listWaves.SetAdjustChecked(kElCentro, true);
    // Two samples are enough to stand for a stored result. They go straight into the list, so no
    // fit runs.
    doc.m_listWaves.SetAdjustedSamples(kElCentro, {1.0, 2.0});
    doc.m_listWaves.SetAdjusted(kElCentro, true);
    // Sets the cell itself to match the document; a click here would start the page's own handling
    // of the adjust column.
    SpreadSetCheck(Seeds(), Page::ColAdjust, a, 1);
    Adopt(kShort);
    EXPECT_FALSE(IsChecked(Seeds(), Page::ColAdopted, a));
    EXPECT_TRUE(IsChecked(Seeds(), Page::ColAdopted, b));
    EXPECT_TRUE(Locked(a));
    EXPECT_FALSE(Locked(b));
    EXPECT_TRUE(IsChecked(Seeds(), Page::ColAdjust, a));
    EXPECT_TRUE(doc.IsWaveAdjusted(kElCentro));
    EXPECT_FALSE(doc.m_listWaves.IsAdopted(kElCentro));
    EXPECT_TRUE(doc.m_listWaves.IsAdopted(kShort));
}

TEST_F(AdjustPage, AStoredResultIsShownWithoutAWorker)
{
    ShowProject();
    Adopt(kElCentro);
    // The periods run from long to short and the area still comes out positive: (100 + 300) / 2 ×
    // 1.0 = 200 and (300 + 200) / 2 × 0.5 = 125 make the 325.00 expected below. The peak is the
    // largest value, 300.
    const std::vector<double> periods{2.0, 1.0, 0.5}, values{100.0, 300.0, 200.0};
    doc.SetAdjustedWave(kElCentro, {1.0, -1.0});
    doc.SetAdjustedSpectrumPeriods(kElCentro, periods);
    doc.SetAdjustedSpectrumValues(kElCentro, values);
    // This mark makes the click below take the stored result; without it the same click would
    // start a fit.
    doc.SetWaveAdjusted(kElCentro, true);
    const int a = Row(kElCentro);
    const auto dialogs = adjust_test::ModalDialogsDuring([&] { ClickCheck(Seeds(), Page::ColAdjust, a); });
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(Seeds().CellText(Page::ColArea, a), QStringLiteral("325.00"));
    EXPECT_EQ(Seeds().CellText(Page::ColPeak, a), QStringLiteral("300.00"));
    EXPECT_TRUE(doc.m_listWaves.IsAdjustChecked(kElCentro));
    // A new fit would have replaced these two samples, so finding them again proves the reuse.
    EXPECT_EQ(doc.GetAdjustedWave(kElCentro), (std::vector<double>{1.0, -1.0}));

    // Clearing the check shows the seed's own figures and keeps the result.
    ClickCheck(Seeds(), Page::ColAdjust, a);
    EXPECT_FALSE(doc.m_listWaves.IsAdjustChecked(kElCentro));
    EXPECT_TRUE(doc.IsWaveAdjusted(kElCentro));
    EXPECT_EQ(Seeds().CellText(Page::ColPeak, a),
              QString::number(doc.GetWavePeak(kElCentro), 'f', 2));
}

TEST_F(AdjustPage, RefusalsPutTheColumnBackAndLeaveTheDocument)
{
    // `spoil` is a plain function pointer, so its lambdas cannot capture; they reach kElCentro
    // because it has namespace scope. `worker` tells whether the CDlgNowCalc dialog is expected to
    // appear.
    struct Case {
        const char* what;
        void (*spoil)(CKestruneDoc&);
        QString message;
        bool worker;
    };
    // The first two cases fail on the waveform, the next three on the settings before a dialog
    // appears, and the last one after a fit has run. NaN has its own case because comparisons such
    // as `limit <= 0` are false for it.
    const Case cases[] = {
        {"time step 0", [](CKestruneDoc& d) { d.m_listWaves.SetTimeStep(kElCentro, 0.0); },
         QStringLiteral("調整する「ElCentro NS」の波形データがありません。"), false},
        {"no samples", [](CKestruneDoc& d) { d.m_listWaves.SetSamples(kElCentro, {}); },
         QStringLiteral("調整する「ElCentro NS」の波形データがありません。"), false},
        {"2^31-1 iterations and an unreachable target",
         [](CKestruneDoc& d) {
             // 2147483647 passes towards a limit that is tiny but still above 0, which sets this
             // case apart from the limit of 0 below. The time check in the loop would catch a fit
             // that was really started with these values.
             d.m_nMaxIterations = std::numeric_limits<std::int32_t>::max();
             d.m_dConvergenceLimit = 1e-300;
         },
         QString::fromUtf16(kFitFailed), false},
        {"a limit of 0", [](CKestruneDoc& d) { d.m_dConvergenceLimit = 0.0; }, QString::fromUtf16(kFitFailed), false},
        {"a NaN limit", [](CKestruneDoc& d) { d.m_dConvergenceLimit = std::numeric_limits<double>::quiet_NaN(); },
         QString::fromUtf16(kFitFailed), false},
        {"one pass cannot converge", [](CKestruneDoc& d) { d.m_nMaxIterations = 1; d.m_dConvergenceLimit = 1e-6; },
         QString::fromUtf16(kFitFailed), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKestruneDoc fresh;
        ASSERT_TRUE(adjust_test::FillProject(fresh));
        Page other(fresh);
        torva::FakePageHost otherHost;
        otherHost.AddPage(&other);
        other.InitForm();
        ASSERT_NE(otherHost.SwitchFormView(PageId::AdjustSeismicWave), nullptr);
        ClickCheck(*other.m_grid, Page::ColAdopted, 1);
        // Spoiled after the page is shown and the seed adopted, so the refusal comes from the
        // click on the adjust box and not from the switch.
        c.spoil(fresh);
        fresh.SetModifiedFlag(false);
        ui.ExpectMessage(MessageAnswer::Ok, c.message, MessageIcon::Warning);
        const auto start = std::chrono::steady_clock::now();
        const auto dialogs = adjust_test::ModalDialogsDuring([&] { ClickCheck(*other.m_grid, Page::ColAdjust, 1); });
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The class name is compared whole, so CDlgNowCalcAccSpec, the dialog of the spectrum
        // calculation, would not count here.
        EXPECT_EQ(dialogs.count("CDlgNowCalc") == 1, c.worker);
        EXPECT_FALSE(IsChecked(*other.m_grid, Page::ColAdjust, 1));
        EXPECT_FALSE(fresh.IsWaveAdjusted(kElCentro));
        // This holds for the last case too: a fit that ran and did not converge leaves no partial
        // waveform behind.
        EXPECT_TRUE(fresh.GetAdjustedWave(kElCentro).empty());
        EXPECT_FALSE(fresh.m_listWaves.IsAdjustChecked(kElCentro));
        EXPECT_FALSE(fresh.IsModified());
        EXPECT_TRUE(ui.AllConsumed());
    }
}

TEST_F(AdjustPage, AnEmptyReferenceIsNamedInItsMessage)
{
    ShowProject();
    Adopt(kElCentro);
    // Empties the values the page holds after the switch has filled them; the click works with
    // these, while the name stays available for the message.
    page->m_reference.values.clear();
    ui.ExpectMessage(MessageAnswer::Ok,
                     QStringLiteral("基準スペクトルとして「設計用下限スペクトル」が選択されていますが，その波形データがありません。"),
                     MessageIcon::Warning);
    ClickCheck(Seeds(), Page::ColAdjust, Row(kElCentro));
    EXPECT_FALSE(IsChecked(Seeds(), Page::ColAdjust, Row(kElCentro)));
}

TEST_F(AdjustPage, AFitStoresThePaddedWaveformItsSpectrumAndTheFigures)
{
    ShowProject();
    Adopt(kElCentro);
    // Adoption has just set the flag, so it is cleared to let the check below speak for the fit
    // alone.
    doc.SetModifiedFlag(false);
    const int a = Row(kElCentro);
    const auto start = std::chrono::steady_clock::now();
    const auto dialogs = adjust_test::ModalDialogsDuring([&] { ClickCheck(Seeds(), Page::ColAdjust, a); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(dialogs.count("CDlgNowCalc"));
    ASSERT_TRUE(doc.IsWaveAdjusted(kElCentro));
    EXPECT_TRUE(doc.IsModified());
    const std::vector<double> adjusted = doc.GetAdjustedWave(kElCentro);
    // 1024 is too small for 1560 samples, so the next power of two is 2048. The adjusted waveform
    // is therefore longer than its seed, and code that pairs the two sample by sample must allow
    // for that.
    EXPECT_EQ(adjusted.size(), 2048u);  // 1560 samples padded to a power of two
    EXPECT_GT(adjusted.size(), doc.GetWaveSamples(kElCentro).size());
    // Half of the 2048 samples.
    EXPECT_EQ(doc.GetAdjustedSpectrumPeriods(kElCentro).size(), 1024u);
    EXPECT_TRUE(doc.m_listWaves.IsAdjustChecked(kElCentro));
    EXPECT_TRUE(IsChecked(Seeds(), Page::ColAdjust, a));
    // Worked out again from the stored spectrum, so the cell and the document are held to the same
    // data without fixing a number for the fit.
    const double area =
        CalcTrapezoidArea(doc.GetAdjustedSpectrumPeriods(kElCentro), doc.GetAdjustedSpectrumValues(kElCentro));
    EXPECT_EQ(Seeds().CellText(Page::ColArea, a), QString::number(area, 'f', 2));
    EXPECT_EQ(Seeds().CellText(Page::ColPeak, a), QString::number(doc.GetAdjustedPeak(kElCentro), 'f', 2));
    // The duration is recorded in the test report and has no limit here.
    RecordProperty("fit_seconds", std::to_string(seconds));

    // Shown on the graph in place of the seed's spectrum, beside the reference.
    const std::vector<CurveData> curves = page->BuildCurves();
    // The reference comes first, then one curve for each of the two seeds in row order.
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].m_crColor, Page::kReferenceColor);
    EXPECT_EQ(curves[0].m_nPenWidth, 2);
    EXPECT_EQ(curves[1].m_y, doc.GetAdjustedSpectrumValues(kElCentro));
    spectrum_page_test::SavePicture(*page, "adjust_seismic_wave.png");
    // What the picture shows: the captions of both grids and the names whole.
    for (const CSpread7* grid : {&Seeds(), page->m_gridBase})
        for (int c = 1; c <= grid->GetMaxCols(); ++c)
            EXPECT_TRUE(gridfit::CaptionFits(*grid, c)) << c;
    EXPECT_TRUE(gridfit::CellFits(*page->m_gridBase, Page::BaseColName, 1));
    for (int r = 1; r <= Seeds().GetMaxRows(); ++r)
        EXPECT_TRUE(gridfit::CellFits(Seeds(), Page::ColName, r)) << r;
}

TEST_F(AdjustPage, DisplayChecksAndShowAllReachTheDocument)
{
    ShowProject();
    ClickCheck(Seeds(), Page::ColShown, Row(kShort));
    EXPECT_FALSE(doc.m_listWaves.IsShownOnAdjust(kShort));
    ClickCheck(*page->m_gridBase, Page::BaseColShown, 1);
    EXPECT_FALSE(page->m_bShowReference);
    EXPECT_FALSE(doc.IsLowerSpectrumShownOnAdjust());
    // Three curves at the start, less the short record and the reference, leave El Centro's.
    EXPECT_EQ(page->BuildCurves().size(), 1u);
    page->OnBnClickedHideAll();
    EXPECT_TRUE(page->BuildCurves().empty());
    page->OnBnClickedShowAll();
    EXPECT_TRUE(doc.m_listWaves.IsShownOnAdjust(kShort));
    EXPECT_TRUE(doc.IsLowerSpectrumShownOnAdjust());
    EXPECT_TRUE(IsChecked(*page->m_gridBase, Page::BaseColShown, 1));
    EXPECT_EQ(page->BuildCurves().size(), 3u);

    // The colour to be returned is queued first, because the click on the colour cell asks for it
    // at once.
    ui.ExpectColor(0x123456);
    page->OnGridWaveClick(Page::ColColor, Row(kShort));
    EXPECT_EQ(doc.m_listWaves.GetAdjustColor(kShort), 0x123456u);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("振幅調整を行います。"), MessageIcon::Information);
    page->OnBnClickedHelp();
}

namespace {

// The project file's bytes of the document (its modified state is kept).
std::string ProjectBytes(CKestruneDoc& d, const QString& path)
{
    // The flag is read before saving and put back afterwards, so that taking a snapshot does not
    // disturb a later check of IsModified.
    const bool modified = d.IsModified();
    EXPECT_TRUE(torva::SaveProjectFile(d, path.toStdString()));
    d.SetModifiedFlag(modified);
    // Binary mode keeps line ends untranslated, so the comparison is byte for byte.
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A fit that would run for a long time is stopped with the progress dialog's キャンセル button (a
// real click): no message, the adjust check is put back, and the document is as it was before.
TEST_F(AdjustPage, ACancelledFitLeavesTheDocumentAsItWas)
{
    ShowProject();
    Adopt(kElCentro);
    // Unlike the refused settings in the table above, these let the fit start, which gives the
    // dialog time to appear and be cancelled.
    doc.m_nMaxIterations = 10000;
    doc.m_dConvergenceLimit = 1e-12;  // never reached: the fit would make all its passes
    doc.SetModifiedFlag(false);
    QTemporaryDir dir;
    // Taken after the adoption and the settings, so the two snapshots differ by nothing but the
    // cancelled click.
    const std::string before = ProjectBytes(doc, dir.filePath(QStringLiteral("before.torv")));

    ASSERT_TRUE(torva::test::CancelTheProgressDialogDuring(
        [&] { ClickCheck(Seeds(), Page::ColAdjust, Row(kElCentro)); }));
    // A failed fit reports itself with a message; a cancelled one must stay silent.
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(IsChecked(Seeds(), Page::ColAdjust, Row(kElCentro)));
    EXPECT_FALSE(doc.IsWaveAdjusted(kElCentro));
    EXPECT_FALSE(doc.IsModified());
    // The two files have different names, so this comparison relies on the format storing neither
    // its own path nor the time of saving.
    EXPECT_EQ(ProjectBytes(doc, dir.filePath(QStringLiteral("after.torv"))), before);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A reference spectrum whose name is longer than its column keeps the end of its name in sight,
// where the shipped lower-limit names tell 水平版 from 鉛直版; the number columns stand right.
TEST_F(AdjustPage, ALongReferenceNameKeepsItsEndInSight)
{
    ASSERT_TRUE(adjust_test::FillProject(doc));
    const std::u16string name =
        u"H20大規模地震に対するダム耐震性能照査指針（案）・同解説（水平版）（試験用・設計には使用不可）";
    doc.m_listLowerSpectrum.Clear();
    doc.m_listLowerSpectrum.AddSpectrum(name, adjust_test::kTargetPeriods, adjust_test::kTargetValues);
    doc.m_listLowerSpectrum.SetActive(name, true);
    // Takes no name and marks the spectrum that SetActive has just chosen, so it has to follow
    // that call.
    doc.m_listLowerSpectrum.SetActiveBaseSelected();
    doc.m_strBaseSpectrumName = name;
    ASSERT_TRUE(Show());
    const CSpread7& base = *page->m_gridBase;
    ASSERT_EQ(base.CellText(Page::BaseColName, 1), QString::fromStdU16String(name));
    // Grid columns count from 1 but columnWidth counts from 0, hence the minus 1. The margins come
    // off because text cannot use them.
    const int width = base.columnWidth(Page::BaseColName - 1) - gridfit::kMargins;
    // Shortens the name with the grid's own font and elide mode, which gives the text a user would
    // see in the cell.
    const QString shown = base.fontMetrics().elidedText(base.CellText(Page::BaseColName, 1), base.textElideMode(), width);
    EXPECT_TRUE(shown.contains(QStringLiteral(u"同解説（水平版）（試験用・設計には使用不可）"))) << shown.toStdString();
    EXPECT_TRUE(gridfit::ColumnsFitWidth(base, false));
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(gridfit::CaptionFits(base, c)) << c;
    EXPECT_TRUE(gridfit::RowsFitHeight(base));  // the one row whole, no scroll bar over it
    // The seed grid below keeps every column in sight, its captions whole.
    EXPECT_TRUE(gridfit::ColumnsFitWidth(Seeds(), true));
    for (int c = 1; c <= Seeds().GetMaxCols(); ++c)
        EXPECT_TRUE(gridfit::CaptionFits(Seeds(), c)) << c;
    // The alignment role also carries vertical flags, so the horizontal part is masked out before
    // comparing.
    for (int c : {Page::BaseColArea, Page::BaseColPeak})
        EXPECT_EQ(base.model()->index(0, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
    for (int c : {Page::ColNumber, Page::ColArea, Page::ColPeak})
        EXPECT_EQ(Seeds().model()->index(0, c - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
}
