// The response-spectrum path as a user walks it through the main window: a new response project
// from the top screen, the seed from a waveform CSV file, the target from a target spectrum file,
// the step buttons of the flow pane, the fit behind its progress dialog and the three result files.
#include <QDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "WavePageTestSupport.h"
#include "document/WaveCsv.h"
#include "pages/PageTable.h"
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"
#include "pages/waves_spectra/FrmRespOrigSeismicWave.h"
#include "pages/waves_spectra/FrmRespVisualization.h"
#include "support/AppTestSupport.h"
#include "shell/Spread7.h"
#include "support/CoreTestData.h"

using torva::MessageAnswer;
using torva::MessageIcon;
namespace PageId = torva::PageId;

namespace {

class MainWindowResponsePath : public shelltest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetSetting(torva::kKeyWorkerPauseMs, 0);
        topScreenAnswer = TopScreenResult::ResponsePath;
        KestruneAppOptions options = Options();
        options.pageFactory = torva::CreatePage;  // the program's own pages
        app = std::make_unique<CKestruneApp>(std::move(options));
        ASSERT_FALSE(app->InitInstance().has_value());
    }
    CDlgRespFlow& Flow() { return *Pane().RespFlow(); }
    template <class Page> Page* Shown() { return dynamic_cast<Page*>(app->ActivePage()); }
    std::u16string SeedName() { return app->Document().GetWaveName(0); }
};

std::string TargetFile()
{
    std::ostringstream out;
    out << *torva::Utf16ToCp932(u"設計用スペクトル") << "\r\n";
    const double periods[] = {0.05, 0.1, 0.15, 0.3, 0.64, 1.0, 2.0, 3.0, 5.0};
    const double values[] = {250, 330, 420, 500, 500, 330, 170, 110, 60};
    for (int i = 0; i < 9; ++i) out << periods[i] << "," << values[i] << "\r\n";
    return out.str();
}

std::size_t LineCount(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

}  // namespace

TEST_F(MainWindowResponsePath, SeedTargetFitAndFilesThroughTheStepButtons)
{
    // A new response project shows its seed page with the default seed, whose record marks the
    // document modified.
    auto* seed = Shown<CFrmRespOrigSeismicWave>();
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(SeedName(), u"地震波形");
    EXPECT_TRUE(app->Document().IsModified());

    const std::vector<double> record = coretest::LoadElCentroGal();
    ASSERT_FALSE(record.empty());
    std::vector<double> times(record.size());
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * 0.02;
    const QString seedPath = dir.filePath(QStringLiteral("elcentro.csv"));
    ASSERT_TRUE(WriteWaveCsv(torva::ToU16(seedPath), u"ElCentro NS", 0.02, times, record));
    ui.ExpectOpenFile(seedPath);
    seed->m_btnReadCsv->click();
    EXPECT_EQ(SeedName(), u"ElCentro NS");

    // The default target fails at once and the seed page stays.
    Flow().Button(CDlgRespFlow::Target)->click();
    auto* target = Shown<CFrmRespAdjustSpectrum>();
    ASSERT_NE(target, nullptr);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"地震波形調整の計算に失敗しました。"), MessageIcon::Warning);
    Flow().Button(CDlgRespFlow::Visualization)->click();
    EXPECT_EQ(app->ActivePage(), target);
    EXPECT_TRUE(ui.AllConsumed());

    ui.ExpectOpenFile(wavepage_test::WriteFile(dir, QStringLiteral("target.csv"), TargetFile()));
    target->m_btnReadCsv->click();
    Flow().Button(CDlgRespFlow::Visualization)->click();
    auto* result = Shown<CFrmRespVisualization>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(app->Document().IsWaveAdjusted(SeedName()));
    EXPECT_EQ(Flow().SelectedStep(), CDlgRespFlow::Visualization);
    wavepage_test::SavePicture(Frame(), QStringLiteral("main_window_resp_visualization.png"));

    // A second visit keeps the result.
    app->Document().m_listWaves.SetAdjustedSamples(SeedName(), {42.0});
    Flow().Button(CDlgRespFlow::Target)->click();
    Flow().Button(CDlgRespFlow::Visualization)->click();
    EXPECT_EQ(app->Document().GetAdjustedWave(SeedName()), std::vector<double>{42.0});
    // A number of the target changed: fitted again.
    Flow().Button(CDlgRespFlow::Target)->click();
    target->m_grid->SetCellText(2, 1, QStringLiteral("260"));
    target->OnGridChange(2, 1);
    Flow().Button(CDlgRespFlow::Visualization)->click();
    ASSERT_EQ(app->ActivePage(), result);
    EXPECT_EQ(app->Document().GetAdjustedWave(SeedName()).size(), 2048u);

    const QString chosen = dir.filePath(QStringLiteral("result.csv"));
    ui.ExpectSaveFile(chosen);
    result->m_btnOutputAdjust->click();
    EXPECT_EQ(LineCount(chosen), 2049u);
    EXPECT_EQ(LineCount(dir.filePath(QStringLiteral("result_AccSpec.csv"))), 1025u);
    EXPECT_EQ(LineCount(dir.filePath(QStringLiteral("result_FFT.csv"))), 1025u);
    EXPECT_TRUE(ui.AllConsumed());
}
