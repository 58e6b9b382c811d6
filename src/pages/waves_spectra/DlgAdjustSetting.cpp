/*
 * Edits an iteration limit and a convergence criterion held in two members, which the caller sets
 * before exec and reads after it. exec loads the fields from the members, and the check that runs
 * when a field loses the focus writes its value back. OK runs the outstanding checks itself and
 * ends the dialog only if none refuses. Since the checks store at once, the members can hold
 * edited values after Cancel too; only the result of exec tells whether to use them.
 */
#include "pages/waves_spectra/DlgAdjustSetting.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "document/Types.h"
#include "shell/DialogKeys.h"
#include "shell/DialogUnits.h"
#include "shell/ExpEdit.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::ToQString;

namespace {

QLabel* AddLabel(QWidget* parent, const char16_t* text, const QRect& rect)
{
    auto* label = new QLabel(ToQString(text), parent);
    label->setGeometry(rect);
    return label;
}

// The empty-field refusal shared by both fields.
bool RefuseField(CExpEdit* edit, bool& refused)
{
    // The flag carries the refusal to OnOK, because the signal connections drop the return value
    // of the checks.
    refused = true;
    torva::MessageBox(QStringLiteral("入力エラーです。"), torva::MessageIcon::Warning);
    edit->setText(edit->GetSavedText());
    edit->m_bChanged = false;
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

}  // namespace

CDlgAdjustSetting::CDlgAdjustSetting(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("振幅調整の設定"));
    setFixedSize(DluRect(0, 0, 170, 78).size());
    AddLabel(this, u"繰り返し回数", DluRect(10, 12, 60, 10));
    m_editIterations = new CExpEdit(this);
    m_editIterations->setGeometry(DluRect(74, 10, 60, 14));
    torva::SetControlId(m_editIterations, IDC_ITERATION);
    AddLabel(this, u"回", DluRect(138, 12, 20, 10));
    AddLabel(this, u"収束判定", DluRect(10, 32, 60, 10));
    m_editConvergence = new CExpEdit(this);
    m_editConvergence->setGeometry(DluRect(74, 30, 60, 14));
    torva::SetControlId(m_editConvergence, IDC_CONVERGENCE);
    AddLabel(this, u"%", DluRect(138, 32, 20, 10));
    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnOk->setGeometry(DluRect(56, 54, 50, 16));
    m_btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_btnCancel->setGeometry(DluRect(112, 54, 50, 16));
    torva::SetControlId(m_btnCancel, torva::kIdCancel);
    // Push buttons in a QDialog are auto-default from the start, so Enter in a field would press
    // one of them; keyPressEvent is to decide that instead.
    m_btnOk->setAutoDefault(false);
    m_btnCancel->setAutoDefault(false);

    connect(m_editIterations, &CExpEdit::KillFocus, this, [this] { OnEnKillfocusIterationCount(); });
    connect(m_editConvergence, &CExpEdit::KillFocus, this, [this] { OnEnKillfocusConvergence(); });
    connect(m_btnOk, &QPushButton::clicked, this, &CDlgAdjustSetting::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CDlgAdjustSetting::OnCancel);
}

void CDlgAdjustSetting::OnInitDialog()
{
    // Left set from an earlier run, this would make both checks return without storing anything.
    m_bClosing = false;
    m_editIterations->m_nMode = CExpEdit::ModeInteger;
    m_editIterations->m_dMin = 1.0;
    m_editIterations->m_dMax = 10000.0;
    m_editIterations->m_nMaxBytes = 5;
    m_editIterations->m_dNoValue = kNoInteger;
    m_editIterations->setText(m_nIterations == kNoInteger ? QString() : QString::number(m_nIterations));
    m_editIterations->m_bChanged = false;

    m_editConvergence->m_nMode = CExpEdit::ModeDecimal;
    m_editConvergence->m_dMin = 0.0;
    m_editConvergence->m_dMax = 99.99;
    m_editConvergence->m_nMaxBytes = 5;
    m_editConvergence->m_nDecimals = 2;
    m_editConvergence->m_dNoValue = kNoValue;
    // A fraction of 0.05 appears as 5, and the check divides by 100 on the way back.
    m_editConvergence->SetValue(m_dConvergence * 100.0);
    m_editConvergence->m_bChanged = false;
    m_editIterations->setFocus(Qt::OtherFocusReason);
}

int CDlgAdjustSetting::exec()
{
    // Filling the fields here rather than in the constructor lets the caller set the members after
    // construction.
    OnInitDialog();
    return QDialog::exec();
}

bool CDlgAdjustSetting::OnEnKillfocusIterationCount()
{
    if (m_bClosing)
        return true;  // a check that was still pending when the dialog ended
    if (m_editIterations->text().isEmpty())
        return RefuseField(m_editIterations, m_bRefused);
    m_nIterations = static_cast<int>(m_editIterations->GetValue());
    return true;
}

bool CDlgAdjustSetting::OnEnKillfocusConvergence()
{
    if (m_bClosing)
        return true;
    // A criterion of 0 could never be met: refused like an empty field.
    if (m_editConvergence->text().isEmpty() || !(m_editConvergence->GetValue() > 0.0))
        return RefuseField(m_editConvergence, m_bRefused);
    m_dConvergence = m_editConvergence->GetValue() / 100.0;
    return true;
}

void CDlgAdjustSetting::OnOK()
{
    // A typed value whose field has not been checked yet is checked now, and so is an empty field;
    // a refused value keeps the dialog open.
    for (CExpEdit* edit : {m_editIterations, m_editConvergence}) {
        // An unedited field that holds text is passed over; an empty one goes on even if nobody
        // touched it.
        if (!edit->m_bChanged && !edit->text().isEmpty())
            continue;
        // Cleared for each field, as a refusal from an earlier focus change would otherwise still
        // count.
        m_bRefused = false;
        edit->m_bChanged = true;
        if (!edit->OnEnKillfocus(m_btnOk) || m_bRefused)
            return;
    }
    m_bClosing = true;
    done(QDialog::Accepted);
}

void CDlgAdjustSetting::OnCancel()
{
    // Set before done, because closing can take the focus from a field, and its check would then
    // warn about an entry that is being thrown away.
    m_bClosing = true;
    done(QDialog::Rejected);
}

void CDlgAdjustSetting::keyPressEvent(QKeyEvent* event)
{
    if (!torva::HandleSettingsDialogKey(this, event, m_btnOk, [this] { OnOK(); }))
        QDialog::keyPressEvent(event);
}
