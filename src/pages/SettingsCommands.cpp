#include "pages/SettingsCommands.h"

#include "core/SeedAdjustment.h"
#include "document/KestruneDoc.h"
#include "document/ReferenceGuard.h"
#include "geodata/SettingsQuestions.h"
#include "pages/geodata/DlgFaultExploration.h"
#include "pages/waves_spectra/DiscardedAdjustments.h"
#include "pages/waves_spectra/DlgAdjustSetting.h"
#include "shell/KestruneApp.h"
#include "shell/MainFrame.h"
#include "shell/PageHost.h"
#include "shell/UiServices.h"

namespace torva {

namespace {

void ClearFaultsAndRefresh(CKestruneDoc& doc)
{
    doc.ClearFaults();
    if (IPageHost* host = PageHost())
        host->ResetFaultPages();
}

}  // namespace

void RunFaultExplorationDialog(QWidget* parent, CKestruneDoc& doc)
{
    CDlgFaultExploration dlg(parent);
    dlg.SetValuesFrom(doc);
    if (dlg.exec() == QDialog::Accepted)
        dlg.StoreValuesTo(doc);
}

void RunAdjustSettingDialog(QWidget* parent, CKestruneDoc& doc)
{
    CDlgAdjustSetting dlg(parent);
    dlg.m_nIterations = doc.m_nMaxIterations;
    dlg.m_dConvergence = doc.m_dConvergenceLimit;
    if (dlg.exec() != QDialog::Accepted)
        return;
    doc.Edit([&] {
        doc.m_nMaxIterations = dlg.m_nIterations;
        doc.m_dConvergenceLimit = dlg.m_dConvergence;
    });
}

void RunSettingFaultApi(QWidget* parent, CKestruneDoc& doc)
{
    if (doc.GetFaultCount() > 0) {
        if (!AskWarningYesNo(FaultApiQuestion(doc)))
            return;
        const ReferenceConsent consent = AskReferenceChange(doc, AnyFaultSegmentIsReference(doc), AskWarningYesNo);
        if (consent == ReferenceConsent::Refused)
            return;
        ClearFaultsAndRefresh(doc);
        ApplyReferenceConsent(doc, consent);
    }
    RunFaultExplorationDialog(parent, doc);
}

void RunSettingWaveAdjust(QWidget* parent, CKestruneDoc& doc)
{
    if (HasAdjustedSeed(doc)) {
        if (!AskWarningYesNo(u"振幅調整をしていますがよろしいですか？\n\n振幅調整の設定を変更した場合、振幅調整が再度必要になります。"))
            return;
        doc.ResetAllAdjustments();
        if (IPageHost* host = PageHost())
            ShowDiscardedAdjustments(*host);
    }
    RunAdjustSettingDialog(parent, doc);
}

void ConnectSettingsCommands(CKestruneApp& app)
{
    app.SetSettingsCommands([&app] { RunSettingFaultApi(app.MainFrame(), app.Document()); },
                            [&app] { RunSettingWaveAdjust(app.MainFrame(), app.Document()); });
}

}  // namespace torva
