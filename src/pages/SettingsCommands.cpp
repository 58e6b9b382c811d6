/*
 * Runs the two settings dialogs and discards dependent results at the right moment. Each command
 * asks its questions before the dialog opens, but does the discarding in the beforeStore callback,
 * which the dialog function calls only after OK with a changed value. Results are thus cleared
 * while the document still holds the old settings, and the new ones are stored afterwards.
 */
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

// The document is cleared first, so the pages are reset when the faults are already gone. Without
// a page host only the document changes.
void ClearFaultsAndRefresh(CKestruneDoc& doc)
{
    doc.ClearFaults();
    if (IPageHost* host = PageHost())
        host->ResetFaultPages();
}

// Compares field by field, the double exactly. A parameter added to JshisParameters must be added
// here too, or a change of it alone would be taken for no change and not stored.
bool SameJshisParameters(const JshisParameters& a, const JshisParameters& b)
{
    return a.m_nThreshold == b.m_nThreshold && a.m_dParam == b.m_dParam && a.m_nScenario == b.m_nScenario &&
           a.m_nDamageVersion == b.m_nDamageVersion && a.m_nModelVersion == b.m_nModelVersion &&
           a.m_nCase == b.m_nCase && a.m_nPeriod == b.m_nPeriod;
}

}  // namespace

bool RunFaultExplorationDialog(QWidget* parent, CKestruneDoc& doc, const std::function<void()>& beforeStore)
{
    CDlgFaultExploration dlg(parent);
    dlg.SetValuesFrom(doc);
    JshisParameters before;
    before.LoadJshisParameters(doc);
    // The dialog is itself a JshisParameters, so its edited values compare directly with the copy
    // loaded from the document before it opened.
    if (dlg.exec() != QDialog::Accepted || SameJshisParameters(dlg, before))
        return false;
    if (beforeStore)
        beforeStore();
    dlg.StoreValuesTo(doc);
    return true;
}

bool RunAdjustSettingDialog(QWidget* parent, CKestruneDoc& doc, const std::function<void()>& beforeStore)
{
    CDlgAdjustSetting dlg(parent);
    dlg.m_nIterations = doc.m_nMaxIterations;
    dlg.m_dConvergence = doc.m_dConvergenceLimit;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (dlg.m_nIterations == doc.m_nMaxIterations && dlg.m_dConvergence == doc.m_dConvergenceLimit)
        return false;
    if (beforeStore)
        beforeStore();
    doc.Edit([&] {
        doc.m_nMaxIterations = dlg.m_nIterations;
        doc.m_dConvergenceLimit = dlg.m_dConvergence;
    });
    return true;
}

void RunSettingFaultApi(QWidget* parent, CKestruneDoc& doc)
{
    // Untouched stays in place when there are no faults; the callback then returns before it uses
    // the consent.
    ReferenceConsent consent = ReferenceConsent::Untouched;
    const bool faults = doc.GetFaultCount() > 0;
    if (faults) {
        if (!AskWarningYesNo(FaultApiQuestion(doc)))
            return;
        consent = AskReferenceChange(doc, AnyFaultSegmentIsReference(doc), AskWarningYesNo);
        if (consent == ReferenceConsent::Refused)
            return;
    }
    // The faults go only when the parameters do change.
    RunFaultExplorationDialog(parent, doc, [&] {
        if (!faults)
            return;
        // The answer given before the dialog is applied only here, after the faults are cleared.
        // Cancelling the dialog leaves the reference as it was despite a Yes.
        ClearFaultsAndRefresh(doc);
        ApplyReferenceConsent(doc, consent);
    });
}

void RunSettingWaveAdjust(QWidget* parent, CKestruneDoc& doc)
{
    // Taken once before the dialog, so that the question and the clearing in the callback follow
    // the same state.
    const bool adjusted = HasAdjustedSeed(doc);
    if (adjusted &&
        !AskWarningYesNo(u"振幅調整をしていますがよろしいですか？\n\n振幅調整の設定を変更した場合、振幅調整が再度必要になります。"))
        return;
    // The adjustments go only when a setting does change.
    RunAdjustSettingDialog(parent, doc, [&] {
        if (!adjusted)
            return;
        doc.ResetAllAdjustments();
        if (IPageHost* host = PageHost())
            ShowDiscardedAdjustments(*host);
    });
}

void ConnectSettingsCommands(CKestruneApp& app)
{
    // The callbacks keep a reference to `app` and fetch its window and document at each call, so
    // they must not be run after `app` is gone.
    app.SetSettingsCommands([&app] { RunSettingFaultApi(app.MainFrame(), app.Document()); },
                            [&app] { RunSettingWaveAdjust(app.MainFrame(), app.Document()); });
}

}  // namespace torva
