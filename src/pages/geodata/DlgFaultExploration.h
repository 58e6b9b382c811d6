#pragma once
// The modal dialog "断層APIパラメータ設定": the seven J-SHIS parameters of the project.
//
// The caller sets the working values (SetValuesFrom), runs the dialog and, on OK only, writes them
// back (StoreValuesTo). The dialog itself never touches the document.
#include <QDialog>

#include <array>

#include "geodata/JshisQuery.h"

class CExpEdit;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

class CDlgFaultExploration : public QDialog, public torva::JshisParameters {
    Q_OBJECT
public:
    // Control ids.
    enum {
        IDC_THRESHOLD_5L = 1179, IDC_THRESHOLD_5U = 1180, IDC_THRESHOLD_6L = 1181, IDC_THRESHOLD_6U = 1088,
        IDC_PARAM = 1182, IDC_DAMAGE_VERSION = 1183, IDC_MODEL_VERSION = 1184,
        IDC_SCENARIO_C = 1089, IDC_SCENARIO_S = 1090, IDC_CASE_AVR = 1093, IDC_CASE_MAX = 1094,
        IDC_PERIOD_30 = 1091, IDC_PERIOD_50 = 1092, IDC_DEFAULTS = 1458,
    };

    explicit CDlgFaultExploration(QWidget* parent = nullptr);

    // The seven working values m_nThreshold ... m_nPeriod are torva::JshisParameters'.
    // The radio indexes bound to the four groups.
    int m_nRadioThreshold = 2;
    int m_nRadioScenario = 0;
    int m_nRadioCase = 0;
    int m_nRadioPeriod = 0;

    // Working values from the document's parameters.
    void SetValuesFrom(const CKestruneDoc& doc);
    // The working values into the document, marking it modified.
    void StoreValuesTo(CKestruneDoc& doc) const;

    // Fills the controls from the working values (run by exec before the dialog is shown).
    void OnInitDialog();
    int exec() override;

    // Handlers, public so that the behaviour can be driven directly.
    void OnThresholdClicked();
    void OnKillfocusParam();
    void OnScenarioClicked(int code);
    void OnSelchangeDamageVersion();
    void OnSelchangeModelVersion();
    void OnCaseClicked(int value);
    void OnPeriodClicked(int value);
    void OnDefaults();
    void OnOK();
    void OnCancel();

    // Radio indexes from the buttons (toControls false) or the buttons from the indexes.
    void UpdateData(bool fromControls = true);

    std::array<QRadioButton*, 4> m_radioThreshold{};
    std::array<QRadioButton*, 2> m_radioScenario{};
    std::array<QRadioButton*, 2> m_radioCase{};
    std::array<QRadioButton*, 2> m_radioPeriod{};
    CExpEdit* m_editParam = nullptr;
    QComboBox* m_comboDamage = nullptr;
    QComboBox* m_comboModel = nullptr;
    QPushButton* m_btnDefaults = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void SelectString(QComboBox* combo, const QString& text);
    static bool InRange(int value, int first, int last);
    // The six choices lie within their lists; otherwise the first one that does not is named in a
    // warning (false).
    bool CheckChoices();
    // The last indexes of the two version lists (damage-site search, activity model).
    static constexpr int kMaxDamageVersion = 13;
    static constexpr int kMaxModelVersion = 15;

    QButtonGroup* m_groupThreshold = nullptr;
    QButtonGroup* m_groupScenario = nullptr;
    QButtonGroup* m_groupCase = nullptr;
    QButtonGroup* m_groupPeriod = nullptr;
    bool m_bInitialised = false;
    bool m_bParamRefused = false;  // the last check of the parameter field refused it
    bool m_bClosing = false;       // OK or Cancel ended the dialog
};
