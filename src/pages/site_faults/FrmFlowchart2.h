#pragma once
// The clickable flowchart: the boxes are switched on and off by clicks and the path is confirmed with
// "作業手順の確定". While it is shown and not confirmed, leaving it asks first.
#include "document/ClickFlow.h"
#include "shell/FormPage.h"

class CExpButton;

class CFrmFlowchart2 : public CFormPage {
    Q_OBJECT
public:
    explicit CFrmFlowchart2(CKestruneDoc& doc, QWidget* parent = nullptr);

    bool IsFlowInProgress() const override { return m_bInProgress; }
    const torva::ClickFlow& Flow() const { return m_flow; }
    CExpButton* ConfirmButton() const { return m_pConfirm; }

public slots:
    // A click on a box of the chart (the boxes that do not react ignore it).
    void OnClickBox(torva::FlowBox box);
    void OnBnClickedConfirm();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    torva::ClickFlow m_flow;
    CExpButton* m_pConfirm = nullptr;
    bool m_bInProgress = false;
};
