/*
 * Leads the user through the work path questions, one modal dialog per timer tick, and paints the
 * chart behind them. Showing the page resets the answers and starts the timer; each tick fetches
 * the next question from the flow, runs its dialog and applies the answer to the document. The
 * timer is started again until the flow reports the path as confirmed, the user cancels or a
 * dialog cannot be made. The dialog's last frame is kept, so the next question opens where the
 * user left the previous one.
 */
#include "pages/site_faults/FrmFlowchart1.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include "document/KestruneDoc.h"
#include "pages/site_faults/FlowchartChart.h"
#include "pages/site_faults/PropertyQa.h"
#include "shell/PageHost.h"
#include "shell/PageIds.h"
#include "shell/UiServices.h"

using torva::QaFlow;

namespace {
// The pause between two questions lets the event loop repaint the chart before the next dialog
// opens.
constexpr int kTickMs = 100;
}

CFrmFlowchart1::CFrmFlowchart1(CKestruneDoc& doc, QWidget* parent) : CFormPage(doc, torva::PageId::Flowchart1, parent)
{
    // A modal dialog runs its own event loop, in which a repeating timer would fire again and
    // stack a second question on the first.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CFrmFlowchart1::OnTimer);
    m_runner = [this](QaFlow::Question q, const QPoint& position) { return RunDialog(q, position); };
}

// Puts the left edge at a third of the width and centres a box as high as that third. For 1920 x
// 1080 this gives x = 640 and y = (1080 - 640) / 2 = 220.
QPoint CFrmFlowchart1::FirstDialogPosition(const QSize& screen)
{
    const int w = screen.width(), h = screen.height();
    return {w / 3, (3 * (h / 3) - w / 3) / 2};
}

void CFrmFlowchart1::ResetAnswers() { m_flow.Reset(GetDocument()); }

void CFrmFlowchart1::showEvent(QShowEvent* event)
{
    CFormPage::showEvent(event);
    if (event->spontaneous())
        return;  // the main window restored: the questions go on
    ResetAnswers();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint first = FirstDialogPosition(screen ? screen->geometry().size() : QSize(1024, 768));
    const QWidget* frame = window();
    // OnTimer passes on just the top left corner; the bottom right is a provisional value until a
    // dialog returns its real frame.
    m_rcDialog = QRect(first, QPoint(frame->x() + 810, frame->y() + 670));
    m_timer.start();
}

void CFrmFlowchart1::hideEvent(QHideEvent* event)
{
    CFormPage::hideEvent(event);
    // Minimising the main window is a spontaneous hide and leaves the timer alone, matching the
    // early return in showEvent.
    if (!event->spontaneous())
        m_timer.stop();
}

CFrmFlowchart1::DialogResult CFrmFlowchart1::RunDialog(QaFlow::Question question, const QPoint& position)
{
    const std::unique_ptr<CPropertyQa> dialog = CreateQaDialog(question, this);
    DialogResult result;
    if (!dialog) {
        result.kind = DialogResult::Kind::Failed;
        return result;
    }
    dialog->m_nPosX = position.x();
    dialog->m_nPosY = position.y();
    // The result starts as Cancelled, so it can be returned unchanged here.
    if (dialog->exec() == QDialog::Rejected)
        return result;  // cancelled through the close box
    result.kind = DialogResult::Kind::Answered;
    // Back is tested first, since m_bAnswer has no meaning for the flow when the user goes back.
    result.answer = dialog->m_bBack ? QaFlow::Answer::Back : dialog->m_bAnswer ? QaFlow::Answer::Yes : QaFlow::Answer::No;
    result.window = dialog->m_rcWindow;
    return result;
}

void CFrmFlowchart1::OnTimer()
{
    m_timer.stop();
    const std::optional<QaFlow::Question> question = m_flow.NextQuestion();
    if (!question)
        return;
    const DialogResult result = m_runner(*question, m_rcDialog.topLeft());
    if (result.kind == DialogResult::Kind::Failed) {
        torva::MessageBox(CPropertyQa::FailureText(*question));
        torva::Ui().ExitProgram(1);
        return;
    }
    if (result.kind == DialogResult::Kind::Cancelled) {
        if (torva::IPageHost* host = torva::PageHost())
            host->SwitchFormView(torva::PageId::FlowCheck);  // back to the choice: the path is not confirmed
        return;
    }
    // A runner that reports no frame leaves the last position in force.
    if (result.window.isValid())
        m_rcDialog = result.window;
    if (m_flow.Apply(GetDocument(), *question, result.answer) == QaFlow::Outcome::Confirmed) {
        FinishPath();
        return;
    }
    update();
    // The page may have been hidden while the dialog was open; starting the timer then would ask
    // questions over another page.
    if (isVisible())
        m_timer.start();
}

// The two flags are read from the document after Apply has confirmed the path, and the steps are
// enabled before the page is left.
void CFrmFlowchart1::FinishPath()
{
    update();
    torva::IPageHost* host = torva::PageHost();
    if (!host)
        return;
    const CKestruneDoc& doc = GetDocument();
    host->EnableStepButtons();
    host->EnableFaultStep(doc.m_bUseAttenuation);
    host->EnableNearSiteStep(doc.m_bUseNearSite);
    host->SwitchFormView(torva::PageId::FlowCheck);  // shows the confirmed path now
}

void CFrmFlowchart1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    torva::flowchart::PaintChart(painter, m_flow.BoxStates(), false);
}
