/*
 * Runs a modal box that ends by polling. DoModal starts a timer; each tick looks at the worker's
 * report, and the first tick that finds the done state set stops the timer and leaves the modal
 * loop. A cancel click takes no part in that: it raises the flag and the box waits on. The derived
 * dialogs differ from the base in caption and text alone.
 */
#include "shell/ProgressDialogs.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>

#include <algorithm>

#include "core/Cancellation.h"
#include "shell/DialogKeys.h"
#include "shell/DialogUnits.h"
#include "shell/UiServices.h"

CDlgNowCalc::CDlgNowCalc(QWidget* parent)
    : CDlgNowCalc(parent, QStringLiteral("計算中"), QStringLiteral("振幅調整の計算中です。"))
{
}

CDlgNowCalc::CDlgNowCalc(QWidget* parent, const QString& caption, const QString& text)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(caption);
    setModal(true);
    m_label = new QLabel(text, this);
    m_label->setAlignment(Qt::AlignCenter);
    // 137 x 36 dialog units, wider only when the font needs it for the text.
    const int margin = torva::DluX(7);
    // The label's wish counts with a margin on both sides, so a long text widens the box instead
    // of being cut.
    const int width = std::max(torva::DluX(137), m_label->sizeHint().width() + 2 * margin);
    setFixedSize(width, torva::DluY(36));
    m_label->setGeometry(margin, torva::DluY(7), width - 2 * margin, torva::DluY(22));
    torva::IgnoreEnterAndEscape(this);
}

int CDlgNowCalc::DoModal()
{
    // The timer must run before exec blocks, because its tick is what ends the loop.
    OnInitDialog();
    exec();
    return 0;
}

QString CDlgNowCalc::Text() const { return m_label->text(); }

void CDlgNowCalc::OfferCancel(torva::CancelFlag* flag)
{
    m_cancel = flag;
    // A second call exchanges the flag and keeps the existing button, so no second one is laid
    // over it.
    if (m_btnCancel)
        return;
    // The dialog grows by a row of 20 dialog units for the button, centred under the text.
    const int buttonWidth = torva::DluX(50);
    const int buttonHeight = torva::DluY(14);
    // In dialog units the label ends at 7 + 22 = 29, the button runs from 32 to 46, and the box
    // becomes 52 high.
    const int top = torva::DluY(36) - torva::DluY(4);
    m_btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Enter must not press it: the dialog has no default button.
    m_btnCancel->setAutoDefault(false);
    m_btnCancel->setDefault(false);
    m_btnCancel->setGeometry((width() - buttonWidth) / 2, top, buttonWidth, buttonHeight);
    setFixedSize(width(), torva::DluY(36) + torva::DluY(16));
    connect(m_btnCancel, &QPushButton::clicked, this, &CDlgNowCalc::OnCancelClicked);
}

void CDlgNowCalc::OnCancelClicked()
{
    if (m_cancel)
        m_cancel->Request();
    m_btnCancel->setEnabled(false);
}

void CDlgNowCalc::OnInitDialog()
{
    // The check on the id keeps a repeated call from starting a second timer.
    if (m_timerId == 0)
        m_timerId = startTimer(m_nTimer);
}

void CDlgNowCalc::OnWorkFinished(long lParam)
{
    if (lParam == 1)
        m_bDone = true;
}

void CDlgNowCalc::OnTimer()
{
    if (m_report && m_report->IsDone())
        m_bDone = true;
    if (!m_bDone)
        return;
    killTimer(m_timerId);
    // The cleared id lets a later DoModal start a timer again.
    m_timerId = 0;
    done(0);
}

void CDlgNowCalc::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        OnTimer();
    else
        QDialog::timerEvent(event);
}

// The system close cannot end a computation.
void CDlgNowCalc::closeEvent(QCloseEvent* event) { event->ignore(); }

CDlgNowCalcAccSpec::CDlgNowCalcAccSpec(QWidget* parent)
    : CDlgNowCalc(parent, QStringLiteral("計算中"), QStringLiteral("加速度応答スペクトルの計算中です。"))
{
}

CDlgNowGetFault::CDlgNowGetFault(QWidget* parent)
    : CDlgNowCalc(parent, QStringLiteral("断層データの取得中"),
                  QStringLiteral("J-SHISから断層データの取得中です。"))
{
}
