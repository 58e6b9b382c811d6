// The adjustment step and the result page inside the running application: a project opened through
// the file command, the pages reached through the application's page switch with their guards, the
// fit behind the progress dialog, the result files, and the settings command of the menu.
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "AdjustPathTestSupport.h"
#include "SpectrumPageTestSupport.h"
#include "pages/PageTable.h"
#include "pages/geodata/DlgFaultExploration.h"
#include "pages/SettingsCommands.h"
#include "pages/waves_spectra/DlgAdjustSetting.h"
#include "pages/waves_spectra/FrmAdjustSeismicWave.h"
#include "pages/waves_spectra/FrmVisualization.h"
#include "shell/ExpEdit.h"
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
        torva::ConnectSettingsCommands(*app);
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

    // 波形調整設定 from the menu: the question, then the dialog; cancelled it keeps the results, OK
    // with a changed setting clears them.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK with 250 iterations" : "cancelled");
        ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("振幅調整をしていますがよろしいですか？"), MessageIcon::Warning);
        QTimer::singleShot(50, [ok] {
            auto* dlg = qobject_cast<CDlgAdjustSetting*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            if (!ok) {
                dlg->OnCancel();
                return;
            }
            dlg->m_editIterations->setText(QStringLiteral("250"));
            dlg->m_editIterations->m_bChanged = true;
            dlg->OnOK();
        });
        app->OnSettingWaveAdjust();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(app->Document().IsWaveAdjusted(kElCentro), !ok);
        EXPECT_TRUE(app->Document().m_listWaves.IsAdopted(kElCentro));
        EXPECT_EQ(app->Document().m_nMaxIterations, ok ? 250 : 100);
        ui.Reset();
    }
}

// The 設定 menu of the running program: each command asks nothing on a fresh project and opens
// its dialog over the main window; what the dialog stores lands in the program's document.
TEST_F(MainWindowAdjust, TheSettingsMenuOpensEachDialogOverTheMainWindow)
{
    StartWithPages();
    QWidget* faultParent = nullptr;
    QTimer::singleShot(50, [&] {
        if (auto* dlg = qobject_cast<CDlgFaultExploration*>(QApplication::activeModalWidget())) {
            faultParent = dlg->parentWidget();
            dlg->m_radioPeriod[1]->click();
            dlg->m_btnOk->click();
        }
    });
    Frame().Action(CMainFrame::ID_SETTING_FAULT_API)->trigger();
    EXPECT_EQ(faultParent, &Frame());
    EXPECT_EQ(app->Document().m_nJshisPeriod, 1);

    QWidget* adjustParent = nullptr;
    QTimer::singleShot(50, [&] {
        if (auto* dlg = qobject_cast<CDlgAdjustSetting*>(QApplication::activeModalWidget())) {
            adjustParent = dlg->parentWidget();
            dlg->m_editIterations->setText(QStringLiteral("250"));
            dlg->m_editIterations->m_bChanged = true;
            dlg->m_btnOk->click();
        }
    });
    Frame().Action(CMainFrame::ID_SETTING_WAVE_ADJUST)->trigger();
    EXPECT_EQ(adjustParent, &Frame());
    EXPECT_EQ(app->Document().m_nMaxIterations, 250);
    EXPECT_TRUE(ui.Messages().empty());
}
