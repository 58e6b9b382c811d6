/*
 * Lets the user build the work path by clicking chart boxes: a left-button release is matched to a
 * box and handed to m_flow, whose outcome leads to a question, a message or a repaint. m_flow
 * holds the answers while the page is shown, and the document receives them once the confirm
 * button finds the flow valid. m_bInProgress covers the time from showing the page until it is
 * confirmed or hidden.
 */
#include "pages/site_faults/FrmFlowchart2.h"

#include <QMouseEvent>
#include <QPainter>

#include "document/KestruneDoc.h"
#include "pages/site_faults/FlowchartChart.h"
#include "shell/ExpButton.h"
#include "shell/PageHost.h"
#include "shell/PageIds.h"
#include "shell/UiServices.h"

using torva::ClickFlow;
using torva::MessageAnswer;
using torva::MessageButtons;
using torva::MessageIcon;

CFrmFlowchart2::CFrmFlowchart2(CKestruneDoc& doc, QWidget* parent) : CFormPage(doc, torva::PageId::Flowchart2, parent)
{
    m_pConfirm = new CExpButton(QStringLiteral("作業手順の確定"), this);
    m_pConfirm->setGeometry(torva::flowchart::ConfirmButtonRect());
    connect(m_pConfirm, &QPushButton::clicked, this, &CFrmFlowchart2::OnBnClickedConfirm);
}

void CFrmFlowchart2::showEvent(QShowEvent* event)
{
    CFormPage::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window returns; a reset
    // then would lose the clicks made so far.
    if (event->spontaneous())
        return;
    m_flow.Reset(GetDocument());
    m_bInProgress = true;
    update();
}

void CFrmFlowchart2::hideEvent(QHideEvent* event)
{
    CFormPage::hideEvent(event);
    if (!event->spontaneous())
        m_bInProgress = false;
}

void CFrmFlowchart2::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        if (const auto box = torva::flowchart::BoxAt(event->position().toPoint()))
            OnClickBox(*box);
    CFormPage::mouseReleaseEvent(event);
}

void CFrmFlowchart2::OnClickBox(torva::FlowBox box)
{
    switch (m_flow.Click(box)) {
    case ClickFlow::ClickResult::AskDropSecondYes:
        if (torva::MessageBox(QStringLiteral("2つ目のYESのパスが消去されますがよろしいですか？"), MessageIcon::None,
                              MessageButtons::YesNo) == MessageAnswer::Yes)
            m_flow.DropSecondYes();
        break;
    case ClickFlow::ClickResult::AnswerEarlierFirst:
        torva::MessageBox(QStringLiteral("前の質問に答えてからクリックして下さい。"));
        break;
    case ClickFlow::ClickResult::NotClickable: return;
    case ClickFlow::ClickResult::Changed: break;
    }
    update();
}

void CFrmFlowchart2::OnBnClickedConfirm()
{
    if (!m_flow.IsValid()) {
        torva::MessageBox(QStringLiteral("位相特性のフローチャートが不正です。"));
        return;
    }
    CKestruneDoc& doc = GetDocument();
    // The path goes into the document first, because the step flags passed to the host below are
    // read from there. m_bInProgress is cleared before SwitchFormView, since leaving a flow still
    // in progress asks first.
    m_flow.Confirm(doc);
    m_bInProgress = false;
    if (torva::IPageHost* host = torva::PageHost()) {
        host->EnableStepButtons();
        host->EnableFaultStep(doc.m_bUseAttenuation);
        host->EnableNearSiteStep(doc.m_bUseNearSite);
        host->SwitchFormView(torva::PageId::FlowCheck);  // shows the confirmed path now
    }
}

void CFrmFlowchart2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    torva::flowchart::PaintChart(painter, m_flow.BoxStates(), true);
}
