/*
 * Edits a set of J-SHIS parameters that the dialog inherits as its own members. The caller loads
 * them with SetValuesFrom, runs exec, and copies them back with StoreValuesTo if it accepts the
 * result; the dialog never writes to the document by itself. The first exec fills the controls
 * from the members, and from then on each handler writes the user's choice back at once. The radio
 * groups pass through separate index members with UpdateData. OK closes only when the number field
 * and every choice pass their checks.
 */
#include "pages/geodata/DlgFaultExploration.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "document/KestruneDoc.h"
#include "document/Types.h"
#include "geodata/JshisQuery.h"
#include "shell/DialogKeys.h"
#include "shell/ExpEdit.h"
#include "shell/UiServices.h"

using torva::ToQString;
using torva::ToU16;

namespace {

// Entries of the damage-site combo, newest first; the activity-model combo adds 2021 and 2020 in front.
const char16_t* const kDamageEntries[] = {
    u"2019年版", u"2018年版", u"2017年版", u"2016年版", u"2014年版", u"2013年版(モデル1)", u"2013年版(モデル2)",
    u"2013年版(モデル3)", u"2012年版(モデル1)", u"2012年版(モデル2)", u"2011年版", u"2010年版", u"2009年版",
    u"2008年版",
};

// The index becomes the button's id in its group and is also the parameter's value: 震度6弱 has index
// 2, so choosing it makes m_nThreshold 2. Reordering the buttons must not change these indexes.
QRadioButton* Radio(const char16_t* text, int id, QButtonGroup* group, int index, QLayout* layout)
{
    auto* b = new QRadioButton(QString::fromUtf16(text));
    torva::SetControlId(b, id);
    group->addButton(b, index);
    layout->addWidget(b);
    return b;
}

QPushButton* Button(const char16_t* text, int id)
{
    auto* b = new QPushButton(QString::fromUtf16(text));
    torva::SetControlId(b, id);
    // Enter is handled by the dialog itself.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

// Builds and connects the controls only. They get their values in OnInitDialog, because
// SetValuesFrom can run only after construction.
CDlgFaultExploration::CDlgFaultExploration(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("断層APIパラメータ設定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* root = new QVBoxLayout(this);

    auto* threshold = new QGroupBox(QStringLiteral("超過確率しきい震度"));
    auto* thresholdRow = new QHBoxLayout(threshold);
    m_groupThreshold = new QButtonGroup(this);
    m_radioThreshold[0] = Radio(u"震度5弱", IDC_THRESHOLD_5L, m_groupThreshold, 0, thresholdRow);
    m_radioThreshold[1] = Radio(u"震度5強", IDC_THRESHOLD_5U, m_groupThreshold, 1, thresholdRow);
    m_radioThreshold[2] = Radio(u"震度6弱", IDC_THRESHOLD_6L, m_groupThreshold, 2, thresholdRow);
    m_radioThreshold[3] = Radio(u"震度6強", IDC_THRESHOLD_6U, m_groupThreshold, 3, thresholdRow);
    root->addWidget(threshold);

    auto* paramRow = new QHBoxLayout;
    paramRow->addWidget(new QLabel(QStringLiteral("評価パラメータ(カタストロフ重視度)")));
    m_editParam = new CExpEdit;
    torva::SetControlId(m_editParam, IDC_PARAM);
    paramRow->addWidget(m_editParam);
    paramRow->addWidget(new QLabel(QStringLiteral("(-1.0≦評価パラメータ≦1.0)")));
    root->addLayout(paramRow);

    auto* scenario = new QGroupBox(QStringLiteral("想定地震コード"));
    auto* scenarioRow = new QHBoxLayout(scenario);
    m_groupScenario = new QButtonGroup(this);
    m_radioScenario[0] = Radio(u"条件付超過確率", IDC_SCENARIO_C, m_groupScenario, 0, scenarioRow);
    m_radioScenario[1] = Radio(u"震源断層を特定した地震動予測地図", IDC_SCENARIO_S, m_groupScenario, 1, scenarioRow);
    root->addWidget(scenario);

    auto* versions = new QGridLayout;
    versions->addWidget(new QLabel(QStringLiteral("地図バージョン (被害地検索)")), 0, 0);
    m_comboDamage = new QComboBox;
    torva::SetControlId(m_comboDamage, IDC_DAMAGE_VERSION);
    versions->addWidget(m_comboDamage, 0, 1);
    versions->addWidget(new QLabel(QStringLiteral("地図バージョン (地震活動モデル)")), 1, 0);
    m_comboModel = new QComboBox;
    torva::SetControlId(m_comboModel, IDC_MODEL_VERSION);
    versions->addWidget(m_comboModel, 1, 1);
    root->addLayout(versions);

    auto* caseBox = new QGroupBox(QStringLiteral("確率ケース"));
    auto* caseRow = new QHBoxLayout(caseBox);
    m_groupCase = new QButtonGroup(this);
    m_radioCase[0] = Radio(u"平均ケース", IDC_CASE_AVR, m_groupCase, 0, caseRow);
    m_radioCase[1] = Radio(u"最大ケース", IDC_CASE_MAX, m_groupCase, 1, caseRow);
    auto* periodBox = new QGroupBox(QStringLiteral("発生確率評価期間"));
    auto* periodRow = new QHBoxLayout(periodBox);
    m_groupPeriod = new QButtonGroup(this);
    m_radioPeriod[0] = Radio(u"30年", IDC_PERIOD_30, m_groupPeriod, 0, periodRow);
    m_radioPeriod[1] = Radio(u"50年", IDC_PERIOD_50, m_groupPeriod, 1, periodRow);
    auto* lower = new QHBoxLayout;
    lower->addWidget(caseBox);
    lower->addWidget(periodBox);
    root->addLayout(lower);

    auto* buttons = new QHBoxLayout;
    m_btnDefaults = Button(u"初期値に戻す", IDC_DEFAULTS);
    m_btnOk = Button(u"OK", 1);
    m_btnCancel = Button(u"キャンセル", torva::kIdCancel);
    buttons->addWidget(m_btnDefaults);
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    root->addLayout(buttons);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // idClicked reports clicks, not setChecked calls, so UpdateData can set the buttons without
    // starting these handlers.
    connect(m_groupThreshold, &QButtonGroup::idClicked, this, [this](int) { OnThresholdClicked(); });
    connect(m_groupScenario, &QButtonGroup::idClicked, this, [this](int id) { OnScenarioClicked(id); });
    connect(m_groupCase, &QButtonGroup::idClicked, this, [this](int id) { OnCaseClicked(id); });
    connect(m_groupPeriod, &QButtonGroup::idClicked, this, [this](int id) { OnPeriodClicked(id); });
    connect(m_editParam, &CExpEdit::KillFocus, this, &CDlgFaultExploration::OnKillfocusParam);
    // Only the user's choices count as a change of selection.
    connect(m_comboDamage, &QComboBox::activated, this, [this](int) { OnSelchangeDamageVersion(); });
    connect(m_comboModel, &QComboBox::activated, this, [this](int) { OnSelchangeModelVersion(); });
    connect(m_btnDefaults, &QPushButton::clicked, this, &CDlgFaultExploration::OnDefaults);
    connect(m_btnOk, &QPushButton::clicked, this, &CDlgFaultExploration::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CDlgFaultExploration::OnCancel);
}

// Has to run before the first exec: the controls are filled once, and later changes of the members
// would not show.
void CDlgFaultExploration::SetValuesFrom(const CKestruneDoc& doc) { LoadJshisParameters(doc); }

void CDlgFaultExploration::StoreValuesTo(CKestruneDoc& doc) const { StoreJshisParameters(doc); }

// Both ends belong to the range.
bool CDlgFaultExploration::InRange(int value, int first, int last) { return value >= first && value <= last; }

// Without a match the selection stays as it was. Several entries can share a beginning: the text
// 2013年版 would select 2013年版(モデル1), the first of three.
void CDlgFaultExploration::SelectString(QComboBox* combo, const QString& text)
{
    // The first entry that begins with the text; an empty text therefore selects the first entry.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void CDlgFaultExploration::OnInitDialog()
{
    m_bInitialised = true;
    m_editParam->m_nMode = CExpEdit::ModeDecimal;
    m_editParam->m_dMin = -1.0;
    m_editParam->m_dMax = 1.0;
    m_editParam->m_nDecimals = 7;
    m_editParam->m_nMaxBytes = 10;
    m_editParam->m_dNoValue = kNoValue;
    m_editParam->SetValue(m_dParam);
    // Cleared because the value came from code. OnOK takes m_bChanged as the sign of an entry
    // still to be checked.
    m_editParam->m_bChanged = false;
    // A value from a project file outside the field's range (or no number) is shown as it is and
    // stays pending: OK checks it and keeps the dialog open until it is corrected.
    if (m_editParam->CheckValue() != CExpEdit::CheckOk || (m_dParam != kNoValue && !std::isfinite(m_dParam))) {
        m_editParam->m_strSaved = m_editParam->text();
        m_editParam->m_bChanged = true;
    }

    // QComboBox selects the first entry by itself when an empty list gets one, so both selections
    // are removed again after filling.
    m_comboDamage->clear();
    m_comboModel->clear();
    m_comboModel->addItem(QStringLiteral("2021年版"));
    m_comboModel->addItem(QStringLiteral("2020年版"));
    for (const char16_t* entry : kDamageEntries) {
        m_comboDamage->addItem(QString::fromUtf16(entry));
        m_comboModel->addItem(QString::fromUtf16(entry));
    }
    // A freshly filled list has no selection; a label that no entry begins with leaves it so.
    m_comboDamage->setCurrentIndex(-1);
    m_comboModel->setCurrentIndex(-1);
    // A version outside its list shows no entry (an empty label would select the first one).
    if (InRange(m_nDamageVersion, 0, kMaxDamageVersion))
        SelectString(m_comboDamage, ToQString(GetMapVersionLabel(m_nDamageVersion)));
    if (InRange(m_nModelVersion, 0, kMaxModelVersion))
        SelectString(m_comboModel, ToQString(GetMapVersionLabel(m_nModelVersion)));

    // The group indexes are copied from the parameters first, since UpdateData(false) reads only
    // them.
    m_nRadioThreshold = m_nThreshold;
    m_nRadioScenario = m_nScenario;
    m_nRadioCase = m_nCase;
    m_nRadioPeriod = m_nPeriod;
    UpdateData(false);
}

int CDlgFaultExploration::exec()
{
    // A previous run left this flag set; without the reset OnKillfocusParam would ignore the field
    // in the new run.
    m_bClosing = false;
    // Only the first run fills the controls. Running the dialog again shows them as they were
    // left.
    if (!m_bInitialised)
        OnInitDialog();
    return QDialog::exec();
}

// Copies between the checked buttons and the four index members: true reads the controls, false
// sets them. The parameters themselves are not touched.
void CDlgFaultExploration::UpdateData(bool fromControls)
{
    struct Binding {
        QButtonGroup* group;
        int* index;
    };
    const Binding bindings[] = {{m_groupThreshold, &m_nRadioThreshold},
                                {m_groupScenario, &m_nRadioScenario},
                                {m_groupCase, &m_nRadioCase},
                                {m_groupPeriod, &m_nRadioPeriod}};
    for (const Binding& b : bindings) {
        if (fromControls) {
            *b.index = b.group->checkedId();  // -1 when none is checked
            continue;
        }
        // Returns null for an id that the group does not have, such as a scenario of 2 from a
        // project file when only 0 and 1 exist.
        QAbstractButton* button = b.group->button(*b.index);
        if (button) {
            button->setChecked(true);
        } else {
            // An index outside the group leaves every button unchecked.
            b.group->setExclusive(false);
            // An exclusive group does not let its checked button be unchecked, so the loop works
            // only while exclusivity is off.
            for (QAbstractButton* other : b.group->buttons())
                other->setChecked(false);
            b.group->setExclusive(true);
        }
    }
}

void CDlgFaultExploration::OnThresholdClicked()
{
    // Reads all four groups, but only the threshold is passed on; the other groups' handlers take
    // the clicked id directly.
    UpdateData(true);
    m_nThreshold = m_nRadioThreshold;
}

void CDlgFaultExploration::OnKillfocusParam()
{
    if (m_bClosing)
        return;  // a check that was still pending when the dialog ended
    // OnOK reads this flag to learn whether the field was refused, so every check starts with it
    // cleared.
    m_bParamRefused = false;
    if (m_editParam->text().isEmpty()) {
        m_bParamRefused = true;
        torva::MessageBox(QStringLiteral("入力エラーです。"), torva::MessageIcon::Warning);
        // An empty field is not accepted: the saved text comes back, and the focus returns to the
        // field after the message.
        m_editParam->setText(m_editParam->GetSavedText());
        m_editParam->m_bChanged = false;
        m_editParam->setFocus(Qt::OtherFocusReason);
    }
    // Evaluated after the text was restored, so a refused empty entry gives the saved value.
    // kNoValue results only if the saved text is empty as well.
    m_dParam = m_editParam->text().isEmpty() ? kNoValue : m_editParam->GetValue();
}

void CDlgFaultExploration::OnScenarioClicked(int code) { m_nScenario = code; }

void CDlgFaultExploration::OnSelchangeDamageVersion()
{
    // The version is found by its text, not its row, because the two lists are shifted: 2019年版 is
    // row 0 here and row 2 in the activity-model list.
    m_nDamageVersion = GetMapVersionIndex(ToU16(m_comboDamage->currentText()));
}

void CDlgFaultExploration::OnSelchangeModelVersion()
{
    m_nModelVersion = GetMapVersionIndex(ToU16(m_comboModel->currentText()));
}

void CDlgFaultExploration::OnCaseClicked(int value) { m_nCase = value; }

void CDlgFaultExploration::OnPeriodClicked(int value) { m_nPeriod = value; }

void CDlgFaultExploration::OnDefaults()
{
    UpdateData(true);
    // Assigns through the base class, which replaces the parameters alone and leaves the widgets
    // and dialog flags as they are.
    static_cast<torva::JshisParameters&>(*this) = torva::JshisParameters();
    m_nRadioThreshold = m_nThreshold;
    m_nRadioScenario = m_nScenario;
    m_nRadioCase = m_nCase;
    m_nRadioPeriod = m_nPeriod;
    UpdateData(false);
    m_editParam->SetValue(m_dParam);
    // Drops a pending check, so a wrong entry typed before the reset no longer holds up OK.
    m_editParam->m_bChanged = false;
    // A selection made by code does not emit `activated`, so the version handlers do not run and
    // the default indexes stay as assigned.
    SelectString(m_comboDamage, ToQString(GetMapVersionLabel(m_nDamageVersion)));
    SelectString(m_comboModel, ToQString(GetMapVersionLabel(m_nModelVersion)));
}

bool CDlgFaultExploration::CheckChoices()
{
    // `last` is the highest allowed index, so 3 stands for four choices. The order of the rows
    // decides which message comes first.
    const struct {
        int value, last;
        const char16_t* name;
    } choices[] = {
        {m_nThreshold, 3, u"超過確率しきい震度"},
        {m_nScenario, 1, u"想定地震コード"},
        {m_nDamageVersion, kMaxDamageVersion, u"地図バージョン(被害地検索)"},
        {m_nModelVersion, kMaxModelVersion, u"地図バージョン(地震活動モデル)"},
        {m_nCase, 1, u"確率ケース"},
        {m_nPeriod, 1, u"発生確率評価期間"},
    };
    for (const auto& c : choices) {
        // Catches values from the project that no control could show. A scenario of 2 fails
        // against 0 to 1 and asks for 想定地震コード; the return means one message per press of OK.
        if (!InRange(c.value, 0, c.last)) {
            torva::MessageBox(QStringLiteral("%1を選択してください。").arg(QString::fromUtf16(c.name)),
                              torva::MessageIcon::Warning);
            return false;
        }
    }
    return true;
}

void CDlgFaultExploration::OnOK()
{
    // A typed value whose field has not been checked yet is checked now (so is a value from the
    // project that is out of range); a refused value keeps the dialog open.
    if (m_editParam->m_bChanged) {
        // Cleared first, so a refusal from an earlier loss of focus does not count against this
        // attempt.
        m_bParamRefused = false;
        if (!m_editParam->OnEnKillfocus(m_btnOk) || m_bParamRefused)
            return;
    }
    if (!CheckChoices())
        return;
    UpdateData(true);
    // Set before the dialog closes, because closing can take the focus from the field, and
    // OnKillfocusParam would otherwise still check it and show a message.
    m_bClosing = true;
    done(QDialog::Accepted);
}

// The members keep what the user changed; they are dropped only because the caller does not store
// them after a rejected run.
void CDlgFaultExploration::OnCancel()
{
    m_bClosing = true;
    done(QDialog::Rejected);
}

void CDlgFaultExploration::keyPressEvent(QKeyEvent* event)
{
    // The helper gets the OK button and OnOK, so accepting by key passes the same checks as a
    // click. Keys it does not handle go on to QDialog.
    if (!torva::HandleSettingsDialogKey(this, event, m_btnOk, [this] { OnOK(); }))
        QDialog::keyPressEvent(event);
}
