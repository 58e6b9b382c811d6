#pragma once
// The two commands of the 設定 menu. Each first asks before it discards the results a change of the
// setting would make stale, then runs its settings dialog and stores the values on OK only. The
// results are discarded as soon as the question is answered Yes, also when the dialog is then
// cancelled.
class CKestruneApp;
class CKestruneDoc;
class QWidget;

namespace torva {

// 断層APIパラメータ設定: with retrieved faults, asks (and, when a fault segment is the reference
// spectrum, asks again) before the faults (and the reference) are cleared; then the J-SHIS
// parameter dialog. The fault-data page's parameters button runs it too.
void RunSettingFaultApi(QWidget* parent, CKestruneDoc& doc);

// 波形調整設定: with an adjusted waveform, asks before every adjustment result is cleared; then the
// dialog of the iteration limit and the convergence criterion.
void RunSettingWaveAdjust(QWidget* parent, CKestruneDoc& doc);

// The two dialogs alone: run modally on the document's values, stored back on OK.
void RunFaultExplorationDialog(QWidget* parent, CKestruneDoc& doc);
void RunAdjustSettingDialog(QWidget* parent, CKestruneDoc& doc);

// Puts the two commands behind the application's 設定 menu, run on its main window and document.
void ConnectSettingsCommands(CKestruneApp& app);

}  // namespace torva
