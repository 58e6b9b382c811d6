/*
 * Shows the confirmed work path and lets the user give it up. After a Yes the path and its
 * dependent data are cleared in the document, the pages that display such data reload, and the
 * host returns to the choice of the way with the step buttons disabled. The chart states are
 * derived from the document at each paint, so the page holds no copy that could go stale.
 */
#include "pages/site_faults/FrmFlowchart3.h"

#include <QPainter>

#include "document/KestruneDoc.h"
#include "document/WorkPath.h"
#include "pages/site_faults/FlowchartChart.h"
#include "shell/ExpButton.h"
#include "shell/PageHost.h"
#include "shell/PageIds.h"
#include "shell/UiServices.h"

CFrmFlowchart3::CFrmFlowchart3(CKestruneDoc& doc, QWidget* parent) : CFormPage(doc, torva::PageId::Flowchart3, parent)
{
    m_pChange = new CExpButton(QStringLiteral("作業手順の変更"), this);
    m_pChange->setGeometry(torva::flowchart::ConfirmButtonRect());
    connect(m_pChange, &QPushButton::clicked, this, &CFrmFlowchart3::OnBnClickedChangeWorkPath);
}

void CFrmFlowchart3::OnBnClickedChangeWorkPath()
{
    if (torva::MessageBox(torva::ToQString(kChangeQuestion), torva::MessageIcon::None, torva::MessageButtons::YesNo) !=
        torva::MessageAnswer::Yes)
        return;
    // The document is cleared first, because the pages refreshed next read their contents from it.
    torva::ChangeWorkPath(GetDocument());
    RefreshModePages();
    if (torva::IPageHost* host = torva::PageHost()) {
        host->SwitchFormView(torva::PageId::FlowCheck);  // the path is open again: the choice of the way
        host->DisableStepButtons();
    }
}

// The pages of the document's work mode reload what the change cleared.
void CFrmFlowchart3::RefreshModePages()
{
    torva::IPageHost* host = torva::PageHost();
    if (!host)
        return;
    // The host may have no page for an id; such a page is skipped.
    const auto refresh = [host](int id) {
        if (CFormPage* page = host->Page(id))
            page->RefreshFromDocument();
    };
    // Design mode reloads several pages and resets the fault pages, while the other mode has a
    // single wave page to reload.
    if (GetDocument().m_bDesignMode) {
        refresh(torva::PageId::Field);
        refresh(torva::PageId::OrigSeismicWave);
        host->ResetFaultPages();
        refresh(torva::PageId::LowerSpectrum);
    } else {
        refresh(torva::PageId::RespOrigSeismicWave);
    }
}

void CFrmFlowchart3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    torva::flowchart::PaintChart(painter, torva::ConfirmedPathStates(GetDocument()), false);
}
