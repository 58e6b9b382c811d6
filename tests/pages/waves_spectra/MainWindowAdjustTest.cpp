// The adjustment step and the result page inside the running application: a project opened through
// the file command, the pages reached through the application's page switch with their guards, the
// fit behind the progress dialog, the result files, and the settings command of the menu.
#include <QTimer>
#include <gtest/gtest.h>

#include "AdjustPathTestSupport.h"
#include "SpectrumPageTestSupport.h"
#include "pages/PageTable.h"
#include "pages/SettingsCommands.h"
#include "pages/waves_spectra/DlgAdjustSetting.h"
#include "pages/waves_spectra/FrmAdjustSeismicWave.h"
#include "pages/waves_spectra/FrmVisualization.h"
#include "support/AppTestSupport.h"

using adjust_test::kElCentro;
using torva::MessageAnswer;
using torva::MessageIcon;
namespace PageId = torva::PageId;

namespace {

class MainWindowAdjust : public shelltest::AppFixture {
protected:
    // Starts the program with every page of the page table, the settings commands wired.
    void StartWithPages()
    {
        KestruneAppOptions options = Options();
        options.pageFactory = torva::CreatePage;
        SetSetting(torva::kKeyWorkerPauseMs, 0);
        app = std::make_unique<CKestruneApp>(std::move(options));
        ASSERT_FALSE(app->InitInstance().has_value());
        app->SetSettingsCommands([this] { torva::RunSettingFaultApi(app->MainFrame(), app->Document()); },
                                 [this] { torva::RunSettingWaveAdjust(app->MainFrame(), app->Document()); });
    }
};

}  // namespace

TEST_F(MainWindowAdjust, OpenAdoptFitWriteAndChangeTheSettings)
{
    CKestruneDoc project;
    ASSERT_TRUE(adjust_test::FillProject(project));
    const QString path = dir.filePath(QStringLiteral("adjust.torv"));
    ASSERT_TRUE(torva::SaveProjectFile(project, torva::ToFsPath(torva::ToU16(path))));
    StartWithPages();
    ui.ExpectOpenFile(path);
    app->OnFileOpen();
    ASSERT_EQ(app->Document().GetSeedWaveNames().size(), 2u);
    EXPECT_TRUE(StepEnabled(8));
    EXPECT_TRUE(StepEnabled(9));

    // The result page refuses while nothing is adopted; the page shown stays.
    CFormPage* before = app->ActivePage();
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("採用する原種波形が選択されていません。"), MessageIcon::Warning);
    EXPECT_EQ(app->SwitchFormView(PageId::Visualization), nullptr);
    EXPECT_EQ(app->ActivePage(), before);

    app->SwitchFormView(PageId::AdjustSeismicWave);
    auto* adjust = dynamic_cast<CFrmAdjustSeismicWave*>(app->ActivePage());
    ASSERT_NE(adjust, nullptr);
    spectrum_page_test::ClickCheck(*adjust->m_grid, CFrmAdjustSeismicWave::ColAdopted, 1);
    spectrum_page_test::ClickCheck(*adjust->m_grid, CFrmAdjustSeismicWave::ColAdjust, 1);
    ASSERT_TRUE(app->Document().IsWaveAdjusted(kElCentro));

    app->SwitchFormView(PageId::Visualization);
    auto* result = dynamic_cast<CFrmVisualization*>(app->ActivePage());
    ASSERT_NE(result, nullptr);
    ui.ExpectSaveFile(dir.filePath(QStringLiteral("out.csv")));
    result->OnBnClickedOutputAdjustWave();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out_AccSpec.csv"))));

    // 波形調整設定 from the menu: the question, the results cleared, the dialog cancelled.
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("振幅調整をしていますがよろしいですか？"), MessageIcon::Warning);
    QTimer::singleShot(50, [] {
        if (auto* dlg = qobject_cast<CDlgAdjustSetting*>(QApplication::activeModalWidget()))
            dlg->OnCancel();
    });
    app->OnSettingWaveAdjust();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_FALSE(app->Document().IsWaveAdjusted(kElCentro));
    EXPECT_TRUE(app->Document().m_listWaves.IsAdopted(kElCentro));
    EXPECT_EQ(app->Document().m_nMaxIterations, 100);
}
