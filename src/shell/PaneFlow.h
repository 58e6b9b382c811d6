#pragma once
// The work-flow pane "作業フロー" docked at the main window's left: it holds the step panels of both
// work paths, one shown at a time, and carries out the enabling rules of the main path's steps.
#include <QDockWidget>

class CDlgMakeSeismicWaveFlow;
class CDlgRespFlow;

class CPaneFlow : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 156;  // pixels, title bar and frame included

    explicit CPaneFlow(QWidget* parent = nullptr);

    CDlgMakeSeismicWaveFlow* MainFlow() const { return m_pMainFlow; }
    CDlgRespFlow* RespFlow() const { return m_pRespFlow; }
    // Shows the panel of the work path (main: true) and hides the other.
    void ShowFlow(bool mainPath);

    void DisableStepButtons();  // steps 2 to 9
    void EnableStepButtons();   // steps 2, 5, 6, 7, 8, 9
    void DisableNearSiteStep();
    void EnableNearSiteStep();
    void DisableFaultStep();
    void EnableFaultStep();
    void ResetStepHighlight();  // the first step of either path marked

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetStepEnabled(int index, bool enabled);

    CDlgMakeSeismicWaveFlow* m_pMainFlow = nullptr;
    CDlgRespFlow* m_pRespFlow = nullptr;
};
