// The response-spectrum path from start to finish over its three pages: the seed from a waveform
// CSV file, the target from a target spectrum file, the fit on the worker, the result files.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>

#include "WavePageTestSupport.h"
#include "support/CoreTestData.h"
#include "document/KestruneDoc.h"
#include "document/TextConversion.h"
#include "document/WaveCsv.h"
#include "pages/PageTable.h"
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"
#include "pages/waves_spectra/FrmRespOrigSeismicWave.h"
#include "pages/waves_spectra/FrmRespVisualization.h"
#include "shell/ExpEdit.h"
#include "shell/PageIds.h"
#include "shell/ProgressDialogs.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "shell/Spread7.h"
#include "support/FakePageHost.h"
#include "support/ProgressDialogCancel.h"

using torva::MessageAnswer;
using torva::MessageIcon;
namespace PageId = torva::PageId;

namespace {

// ReadTarget writes this name into the first field of the target file's header, and the first test
// expects the document to hold it as the spectrum name, without the unit that follows the comma.
constexpr char16_t kTargetName[] = u"設計用スペクトル";

// A smooth design-like target, periods ascending as a user might type them.
std::string TargetCsv()
{
    std::ostringstream out;
    out << *torva::Utf16ToCp932(kTargetName) << ",gal\r\n";
    const double periods[] = {0.05, 0.1, 0.15, 0.3, 0.64, 1.0, 2.0, 3.0, 5.0};
    const double values[] = {250, 330, 420, 500, 500, 330, 170, 110, 60};
    // The stream's default format writes 0.64 as "0.64" and 5.0 as "5". The loop bound must stay
    // equal to the length of both arrays.
    for (int i = 0; i < 9; ++i) out << periods[i] << "," << values[i] << "\r\n";
    return out.str();
}

// The significant digits of a number text.
std::size_t SignificantDigits(const std::string& text)
{
    // The exponent is cut off first, then the digits are gathered without sign or point, and
    // leading zeros do not count: "0.0200" gives "00200" and so 3, "1.5e-005" gives "15" and so 2.
    // A text of zeros alone gives 0.
    std::string digits;
    for (char c : text.substr(0, text.find('e')))
        if (c >= '0' && c <= '9') digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? 0 : digits.size() - first;
}

// Splits a result file into lines without their ends and reports through allCrlf whether each line
// closes with CR LF. A file that is empty or cannot be opened gives no lines and false. A last
// piece without a line feed is not returned, but it turns the flag false.
std::vector<std::string> Lines(const QString& path, bool& allCrlf)
{
    // Binary mode is needed because text mode on Windows would turn CR LF into a bare line feed
    // and hide what the flag checks.
    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    allCrlf = !bytes.empty() && bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n";
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        // The test for end == start comes before the look at bytes[end - 1], so a file that begins
        // with a line feed does not read in front of the string.
        if (end == std::string::npos || end == start || bytes[end - 1] != '\r') allCrlf = false;
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - 1 - start));
        start = end + 1;
    }
    return lines;
}

// Members are destroyed in reverse order, so the pages go before the document, host and scripted
// dialogs declared above them. The three raw pointers only borrow from pages. Dialog answers are
// queued in ui before the call that opens the dialog.
class ResponsePath : public ::testing::Test {
protected:
    torva::test::TempSettings settings;  // the workers do not pause
    torva::ScriptedUiServices ui;
    torva::FakePageHost host;
    CKestruneDoc doc;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<CFormPage>> pages;
    CFrmRespOrigSeismicWave* seed = nullptr;
    CFrmRespAdjustSpectrum* target = nullptr;
    CFrmRespVisualization* result = nullptr;

    // A new response-path project: the three pages created, set up and refreshed as the
    // application does, the seed page shown.
    void SetUp() override
    {
        // The order of the ids fixes the indices used below. The casts are static and unchecked,
        // so a reordered list would give pointers of the wrong type without an error.
        for (int id : {PageId::RespOrigSeismicWave, PageId::RespAdjustSpectrum, PageId::RespVisualization}) {
            pages.emplace_back(torva::CreatePage(id, doc, nullptr));
            host.AddPage(pages.back().get());
        }
        seed = static_cast<CFrmRespOrigSeismicWave*>(pages[0].get());
        target = static_cast<CFrmRespAdjustSpectrum*>(pages[1].get());
        result = static_cast<CFrmRespVisualization*>(pages[2].get());
        for (auto& page : pages) page->InitForm();
        seed->RefreshFromDocument();
        host.current = seed;
    }
    // Goes through a real file, so the seed's name and time step in the document come from the
    // reader. A failed ASSERT leaves only this helper; the calling test runs on.
    void ReadSeed()
    {
        const std::vector<double> record = coretest::LoadElCentroGal();
        ASSERT_FALSE(record.empty());
        std::vector<double> times(record.size());
        for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * 0.02;
        const QString path = dir.filePath(QStringLiteral("elcentro.csv"));
        ASSERT_TRUE(WriteWaveCsv(torva::ToU16(path), u"ElCentro NS", 0.02, times, record));
        ui.ExpectOpenFile(path);
        seed->OnBnClickedReadWaveCsv();
    }
    void ReadTarget()
    {
        // The target page is made current before its button handler runs, because the later switch
        // to the result page is meant to start from there.
        ASSERT_NE(host.SwitchFormView(PageId::RespAdjustSpectrum), nullptr);
        ui.ExpectOpenFile(wavepage_test::WriteFile(dir, QStringLiteral("target.csv"), TargetCsv()));
        target->OnBnClickedReadSpectrumCsv();
    }
    // The switch itself runs the checks and the fit. A refusal, a failure or a cancel gives false,
    // and the second condition also demands that the host really ended on the result page.
    bool ShowResult() { return host.SwitchFormView(PageId::RespVisualization) != nullptr && host.current == result; }
    // Marks the stored result, so that a fit that replaces it shows.
    void MarkResult() { doc.m_listWaves.SetAdjustedSamples(u"ElCentro NS", {42.0}); }
    // A fit stores 2048 samples, so the single value 42.0 can only be the mark itself.
    bool MarkKept() const { return doc.GetAdjustedWave(u"ElCentro NS") == std::vector<double>{42.0}; }
};

}  // namespace

TEST_F(ResponsePath, SeedTargetFitAndTheThreeFiles)
{
    ReadSeed();
    ReadTarget();
    // The document keeps the target ascending as read; the fitted copy descends.
    EXPECT_EQ(doc.GetRespSpectrumName(), kTargetName);
    EXPECT_DOUBLE_EQ(doc.GetRespSpectrumPeriods(kTargetName).front(), 0.05);
    ASSERT_TRUE(ShowResult());
    EXPECT_TRUE(ui.Messages().empty());
    // The target file starts at 0.05 and ends at 5.0, so a first period of 5.0 shows that the
    // page's copy was reversed while the document's was not.
    EXPECT_DOUBLE_EQ(result->m_vecSpectrumPeriods.front(), 5.0);
    ASSERT_TRUE(doc.IsWaveAdjusted(u"ElCentro NS"));
    EXPECT_EQ(doc.GetAdjustedWave(u"ElCentro NS").size(), 2048u);
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(u"ElCentro NS"));
    wavepage_test::SavePicture(*result, QStringLiteral("resp_visualization_time.png"));
    result->OnBnClickedGraphKind(1);
    wavepage_test::SavePicture(*result, QStringLiteral("resp_visualization_spectrum.png"));
    result->OnBnClickedGraphKind(2);
    wavepage_test::SavePicture(*result, QStringLiteral("resp_visualization_fourier.png"));

    const QString chosen = dir.filePath(QStringLiteral("result.csv"));
    // One answer serves three files: the chosen name takes the waveform, and the other two get
    // _AccSpec and _FFT in front of the extension.
    ui.ExpectSaveFile(chosen);
    result->OnBnClickedOutputAdjustWave();
    EXPECT_TRUE(ui.Messages().empty());

    const std::string title = *torva::Utf16ToCp932(u"ElCentro NS");
    // Six significant digits at most; an exponent has its sign and at least three digits.
    const std::regex number(R"(-?\d+(\.\d+)?(e[+-]\d{3,})?)");
    // The field lines counts data rows without the header. The field descending asks for a first
    // column that falls strictly from row to row; the waveform's times rise, so it is false there.
    struct File {
        const char* name;
        std::string title;
        std::size_t lines;
        bool descending;
    };
    const File files[] = {
        {"result.csv", title, 2048, false},
        {"result_AccSpec.csv", title + *torva::Utf16ToCp932(u"_加速度応答スペクトル"), 1024, true},
        {"result_FFT.csv", title + *torva::Utf16ToCp932(u"_フーリエスペクトル"), 1024, true},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        bool crlf = false;
        const std::vector<std::string> lines = Lines(dir.filePath(QString::fromLatin1(f.name)), crlf);
        EXPECT_TRUE(crlf);
        // This must be an ASSERT, since the header check and the fixed index after the loop rely
        // on the lines being there.
        ASSERT_EQ(lines.size(), f.lines + 1);
        EXPECT_EQ(lines[0], f.title + ", 0.02, 1");
        double previous = 0.0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::size_t comma = lines[i].find(", ");
            ASSERT_NE(comma, std::string::npos) << lines[i];
            // The separator is a comma and a space, hence the 2: in "0.02, 1.5" the comma is at 4,
            // x is "0.02" and y starts at 6.
            const std::string x = lines[i].substr(0, comma), y = lines[i].substr(comma + 2);
            ASSERT_TRUE(std::regex_match(x, number)) << lines[i];
            ASSERT_TRUE(std::regex_match(y, number)) << lines[i];
            EXPECT_LE(SignificantDigits(x), 6u) << lines[i];
            EXPECT_LE(SignificantDigits(y), 6u) << lines[i];
            const double value = std::stod(x);
            // The first data row has no predecessor. The strict comparison also fails if rounding
            // to six digits makes two neighbouring abscissas equal.
            if (f.descending && i > 1) {
                EXPECT_LT(value, previous) << i;
            }
            previous = value;
        }
    }
    bool crlf = false;
    // Index 0 is the header and index 1 the sample at time 0, so index 2 is the sample one step of
    // 0.02 later.
    EXPECT_EQ(Lines(dir.filePath(QStringLiteral("result.csv")), crlf)[2].substr(0, 6), "0.02, ");
}

TEST_F(ResponsePath, TwoVisitsFitOnceANumberEditFitsAgainARenameDoesNot)
{
    ReadSeed();
    ReadTarget();
    ASSERT_TRUE(ShowResult());
    // The mark replaces the true result while the wave still counts as adjusted, so a repeated fit
    // becomes visible as a lost mark.
    MarkResult();
    ASSERT_NE(host.SwitchFormView(PageId::RespAdjustSpectrum), nullptr);
    ASSERT_TRUE(ShowResult());
    EXPECT_TRUE(MarkKept());

    // A rename of the target keeps the result.
    ASSERT_NE(host.SwitchFormView(PageId::RespAdjustSpectrum), nullptr);
    target->m_editName->setText(QStringLiteral(u"改名"));
    // Setting the text from code moves no focus, so the handler that takes over the name is called
    // by hand.
    target->OnEnKillfocusSpectrumName();
    ASSERT_TRUE(ShowResult());
    EXPECT_TRUE(MarkKept());

    // One number of the target changed: the next visit fits again.
    ASSERT_NE(host.SwitchFormView(PageId::RespAdjustSpectrum), nullptr);
    // No value in the target file is 520, so this is a real change of the numbers. The cell text
    // alone is not enough; OnGridChange carries it into the document.
    target->m_grid->SetCellText(2, 5, QStringLiteral("520"));
    target->OnGridChange(2, 5);
    // The edit itself drops the adjusted state, before the result page is visited again.
    EXPECT_FALSE(doc.IsWaveAdjusted(u"ElCentro NS"));
    ASSERT_TRUE(ShowResult());
    EXPECT_TRUE(doc.IsWaveAdjusted(u"ElCentro NS"));
    EXPECT_EQ(doc.GetAdjustedWave(u"ElCentro NS").size(), 2048u);

    // A change of the seed too.
    MarkResult();
    seed->m_gridData->SetCellText(2, 3, QStringLiteral("1.5"));
    seed->OnGridChange(2, 3);
    ASSERT_TRUE(ShowResult());
    EXPECT_FALSE(MarkKept());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ResponsePath, CancelledSaveWritesNothingAndAnUnwritableFolderWarns)
{
    ReadSeed();
    ReadTarget();
    ASSERT_TRUE(ShowResult());
    // The empty path plays the part of a cancelled save dialog. The pattern below leaves out
    // elcentro.csv and target.csv, which the two helpers put into the same folder.
    ui.ExpectSaveFile(QString());
    result->OnBnClickedOutputOrigWave();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("result*")}, QDir::Files).size(), 0);

    // The folders missing/folder are never created, so none of the three files can be opened for
    // writing.
    const QString unwritable = dir.filePath(QStringLiteral("missing/folder/out.csv"));
    ui.ExpectSaveFile(unwritable);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("結果ファイルを書き込めませんでした。"), MessageIcon::Warning);
    result->OnBnClickedOutputOrigWave();
    // The three failures are gathered in one message. The queued text does not hold the paths, so
    // they are looked for separately.
    ASSERT_EQ(ui.Messages().size(), 1u);
    const QString text = torva::ToQString(ui.Messages()[0].text);
    EXPECT_TRUE(text.contains(dir.filePath(QStringLiteral("missing/folder/out_AccSpec.csv"))));
    EXPECT_TRUE(text.contains(dir.filePath(QStringLiteral("missing/folder/out_FFT.csv"))));
    EXPECT_TRUE(ui.AllConsumed());

    // The seed's own files: its samples and its spectrum on its own grid.
    ui.ExpectSaveFile(dir.filePath(QStringLiteral("seed.csv")));
    result->OnBnClickedOutputOrigWave();
    bool crlf = false;
    const std::size_t n = coretest::LoadElCentroGal().size();
    EXPECT_EQ(Lines(dir.filePath(QStringLiteral("seed.csv")), crlf).size(), n + 1);
    // The response spectrum has one row for every two samples, plus the header. The fitted wave
    // follows the same rule: 2048 samples give 1024 rows.
    EXPECT_EQ(Lines(dir.filePath(QStringLiteral("seed_AccSpec.csv")), crlf).size(), n / 2 + 1);
    EXPECT_EQ(Lines(dir.filePath(QStringLiteral("seed_FFT.csv")), crlf).size(), 1025u);
}

TEST_F(ResponsePath, DefaultTargetFailsAtOnceAndStoresNothing)
{
    // Only the seed is read, so the target page shows the default spectrum, whose first cell is
    // zero.
    ReadSeed();
    ASSERT_NE(host.SwitchFormView(PageId::RespAdjustSpectrum), nullptr);
    EXPECT_EQ(doc.GetRespSpectrumName(), u"基準スペクトル");
    EXPECT_EQ(target->m_grid->CellText(1, 1), QStringLiteral("0.000000"));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"地震波形調整の計算に失敗しました。"), MessageIcon::Warning);
    EXPECT_FALSE(ShowResult());
    // A failed fit leaves the user on the page they came from, with neither the adjusted flag nor
    // samples stored.
    EXPECT_EQ(host.current, target);
    EXPECT_FALSE(doc.IsWaveAdjusted(u"ElCentro NS"));
    EXPECT_TRUE(doc.GetAdjustedWave(u"ElCentro NS").empty());
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(ResponsePath, UncheckedSettingsFromAProjectFailAtOnce)
{
    ReadSeed();
    ReadTarget();
    // The plus sign turns each lambda into a plain function pointer. Without it the four would
    // have different types and could not share one list.
    for (auto change : {+[](CKestruneDoc& d) { d.m_nMaxIterations = 0; },
                        +[](CKestruneDoc& d) { d.m_nMaxIterations = 2000000000; },
                        +[](CKestruneDoc& d) { d.m_dConvergenceLimit = -1.0; },
                        +[](CKestruneDoc& d) { d.m_listWaves.SetTimeStep(u"ElCentro NS", -0.02); }}) {
        // The good values are restored before each change, so each round has exactly one bad
        // setting. Otherwise the round with the negative limit would still carry the 2000000000
        // iterations of the round before.
        doc.m_nMaxIterations = 100;
        doc.m_dConvergenceLimit = 0.05;
        doc.m_listWaves.SetTimeStep(u"ElCentro NS", 0.02);
        change(doc);
        ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"地震波形調整の計算に失敗しました。"), MessageIcon::Warning);
        EXPECT_FALSE(ShowResult());
        EXPECT_TRUE(ui.AllConsumed());
    }
}

TEST_F(ResponsePath, MissingSeedOrTargetIsRefused)
{
    // Seed and target are both missing here, and the message about the seed comes first. Once one
    // sample is stored, the same call gets as far as the target check.
    doc.m_listWaves.SetSamples(u"地震波形", {});
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"原種波形が設定されていません。"), MessageIcon::Warning);
    EXPECT_FALSE(ShowResult());
    doc.m_listWaves.SetSamples(u"地震波形", {1.0});
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"調整用スペクトルのデータがありません。"), MessageIcon::Warning);
    EXPECT_FALSE(ShowResult());
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(ResponsePath, BothCurvesOffDrawOnlyThePlaceholder)
{
    ReadSeed();
    ReadTarget();
    ASSERT_TRUE(ShowResult());
    EXPECT_EQ(result->BuildCurves().size(), 2u);
    result->m_chkShowOrig->setChecked(false);
    // Changing a check box from code does not emit clicked, so each handler is called by hand to
    // pass the state on.
    result->OnBnClickedShowOrigWave();
    result->m_chkShowAdjust->setChecked(false);
    result->OnBnClickedShowAdjustWave();
    const std::vector<CurveData> curves = result->BuildCurves();
    // With both curves off the list is not empty: one curve with the single value 1000 remains in
    // it.
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].m_nTag, 59655);
    EXPECT_EQ(curves[0].m_y, std::vector<double>{1000.0});
    EXPECT_EQ(doc.m_bShowSeed, 0);
}

// For a look in a real window (tools: look.sh): with TORVA_LOOK_SECONDS set, the seed page and the
// fitted result page stay on screen that long.
TEST_F(ResponsePath, RealWindowWhenAsked)
{
    // The function gives 0 for a variable that is unset or not a number, so the test is skipped in
    // both cases.
    const int seconds = qEnvironmentVariableIntValue("TORVA_LOOK_SECONDS");
    if (seconds <= 0) GTEST_SKIP() << "TORVA_LOOK_SECONDS not set";
    ReadSeed();
    ReadTarget();
    ASSERT_TRUE(ShowResult());
    seed->move(0, 0);
    seed->show();
    result->move(560, 260);
    result->show();
    // The timer has to be set before exec, which blocks until quit is called.
    QTimer::singleShot(seconds * 1000, qApp, &QApplication::quit);
    QApplication::exec();
}

TEST_F(ResponsePath, PaintingOnlyReads)
{
    ReadSeed();
    ReadTarget();
    ASSERT_TRUE(ShowResult());
    // A seed whose stored spectrum was discarded is drawn without computing it while painting.
    doc.m_listWaves.SetSpectrumComputed(u"ElCentro NS", false);
    // Reading the files and fitting have changed the document, so the flag is cleared here; from
    // now on only painting could set it.
    doc.SetModifiedFlag(false);
    for (int kind : {0, 1, 2}) {
        // The kind is written straight into the member, not through the click handler, so that
        // nothing but the drawing code runs. The call to grab paints the widget into a pixmap
        // without a visible window.
        result->m_nGraphKind = kind;
        result->grab();
        target->grab();
        seed->m_nGraphKind = kind;
        seed->grab();
    }
    EXPECT_FALSE(doc.IsModified());
    // If a paint computed the missing spectrum and stored it, this flag would be true again.
    EXPECT_FALSE(doc.m_listWaves.IsSpectrumComputed(u"ElCentro NS"));
}

// The fit of the preparation stopped with キャンセル (a real click): no message, the page is not
// shown, nothing is stored; the next visit fits again.
TEST_F(ResponsePath, ACancelledFitShowsNothingAndStoresNothing)
{
    ReadSeed();
    ReadTarget();
    // Many iterations and an unreachable limit keep the fit running until the click arrives. The
    // count must also pass the settings check, which refuses 0 and 2000000000 with a message.
    doc.m_nMaxIterations = 10000;
    doc.m_dConvergenceLimit = 1e-12;  // never reached
    doc.SetModifiedFlag(false);
    const std::size_t shown = ui.Messages().size();
    // ShowResult does not return until the fit ends, so it runs inside the helper that presses the
    // button. Its own result is checked in the lambda, while the ASSERT looks at what the helper
    // returns.
    ASSERT_TRUE(torva::test::CancelTheProgressDialogDuring([&] { EXPECT_FALSE(ShowResult()); }));
    EXPECT_EQ(ui.Messages().size(), shown);
    EXPECT_NE(host.current, result);
    EXPECT_FALSE(doc.IsWaveAdjusted(u"ElCentro NS"));
    EXPECT_TRUE(doc.GetAdjustedWave(u"ElCentro NS").empty());
    EXPECT_FALSE(doc.IsModified());

    // With ordinary settings back, the next visit succeeds, which shows that the cancel left no
    // state behind that blocks a new fit.
    doc.m_nMaxIterations = 100;
    doc.m_dConvergenceLimit = 0.05;
    ASSERT_TRUE(ShowResult());
    EXPECT_TRUE(doc.IsWaveAdjusted(u"ElCentro NS"));
}
