#pragma once
// The two commands of the 設定 menu. Each first asks whether the results a change of the setting
// would make stale may be discarded, then runs its settings dialog. The results are discarded, and
// the values stored, only when OK changes a value: a cancelled dialog, or OK with the values as they
// were, keeps everything.
#include <functional>

class CKestruneApp;
class CKestruneDoc;
class QWidget;

namespace torva {

// 断層APIパラメータ設定: with retrieved faults, asks (and, when a fault segment is the reference
// spectrum, asks again); No ends it. Then the J-SHIS parameter dialog; a change of the parameters
// clears the faults (and the reference). The fault-data page's parameters button runs it too.
void RunSettingFaultApi(QWidget* parent, CKestruneDoc& doc);

// 波形調整設定: with an adjusted waveform, asks first; No ends it. Then the dialog of the iteration
// limit and the convergence criterion; a change of either clears every adjustment result.
void RunSettingWaveAdjust(QWidget* parent, CKestruneDoc& doc);

// The two dialogs alone: run modally on the document's values. On OK with a value changed,
// `beforeStore` runs (when set) and the values are stored (document marked modified); true then.
bool RunFaultExplorationDialog(QWidget* parent, CKestruneDoc& doc, const std::function<void()>& beforeStore = {});
bool RunAdjustSettingDialog(QWidget* parent, CKestruneDoc& doc, const std::function<void()>& beforeStore = {});

// Puts the two commands behind the application's 設定 menu, run on its main window and document.
void ConnectSettingsCommands(CKestruneApp& app);

}  // namespace torva
