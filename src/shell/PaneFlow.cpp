/*
 * Lays the step panels of the two work paths over each other in a dock that cannot be moved,
 * floated or closed, and switches which one is seen. Both panels start hidden, so the pane stays
 * empty until ShowFlow has run. The enabling methods all end in SetStepEnabled, which looks the
 * button up on the main path's panel; they leave the other panel's buttons as they are.
 */
#include "shell/PaneFlow.h"

#include <QContextMenuEvent>

#include "shell/DlgMakeSeismicWaveFlow.h"
#include "shell/DlgRespFlow.h"
#include "shell/ExpButton.h"

namespace {

// Holds both panels over its whole area.
class PanelHolder : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // There is no layout: direct child widgets get the holder's full rectangle by hand, hidden
    // ones too, so a panel shown later already has the right size.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        for (QObject* child : children())
            if (auto* panel = qobject_cast<QWidget*>(child))
                panel->setGeometry(rect());
    }
};

}  // namespace

CPaneFlow::CPaneFlow(QWidget* parent) : QDockWidget(QStringLiteral("作業フロー"), parent)
{
    setObjectName(QStringLiteral("PaneFlow"));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea);
    setFixedWidth(kWidth);
    auto* holder = new PanelHolder(this);
    m_pMainFlow = new CDlgMakeSeismicWaveFlow(holder);
    m_pRespFlow = new CDlgRespFlow(holder);
    m_pMainFlow->hide();
    m_pRespFlow->hide();
    setWidget(holder);
}

void CPaneFlow::ShowFlow(bool mainPath)
{
    m_pMainFlow->setVisible(mainPath);
    m_pRespFlow->setVisible(!mainPath);
}

void CPaneFlow::SetStepEnabled(int index, bool enabled)
{
    // An index for which the panel gives no button is passed over.
    if (CExpButton* button = m_pMainFlow->Button(index))
        button->setEnabled(enabled);
}

void CPaneFlow::DisableStepButtons()
{
    // Runs over the enum values from Waves to Print, so their numeric order matters here.
    for (int i = CDlgMakeSeismicWaveFlow::Waves; i <= CDlgMakeSeismicWaveFlow::Print; ++i)
        SetStepEnabled(i, false);
}

void CPaneFlow::EnableStepButtons()
{
    using S = CDlgMakeSeismicWaveFlow;
    // NearSite and Fault are left out, as they have their own enabling methods.
    for (int i : {S::Waves, S::LowerSpectrum, S::BaseSpectrum, S::Adjust, S::Visualization, S::Print})
        SetStepEnabled(i, true);
}

void CPaneFlow::DisableNearSiteStep() { SetStepEnabled(CDlgMakeSeismicWaveFlow::NearSite, false); }
void CPaneFlow::EnableNearSiteStep() { SetStepEnabled(CDlgMakeSeismicWaveFlow::NearSite, true); }
void CPaneFlow::DisableFaultStep() { SetStepEnabled(CDlgMakeSeismicWaveFlow::Fault, false); }
void CPaneFlow::EnableFaultStep() { SetStepEnabled(CDlgMakeSeismicWaveFlow::Fault, true); }
void CPaneFlow::ResetStepHighlight()
{
    m_pMainFlow->Mark(CDlgMakeSeismicWaveFlow::Field);
    m_pRespFlow->Mark(CDlgRespFlow::Seed);
}

// Accepting the event keeps it from travelling on to the parent window.
void CPaneFlow::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
