#pragma once
// The step panel of the main path: ten step buttons (the last, "印刷", is never shown).
#include "shell/FlowPanel.h"

class QGroupBox;

class CDlgMakeSeismicWaveFlow : public CFlowPanel {
    Q_OBJECT
public:
    enum Step { Field, FlowCheck, Waves, NearSite, Fault, LowerSpectrum, BaseSpectrum, Adjust, Visualization, Print };
    explicit CDlgMakeSeismicWaveFlow(QWidget* parent = nullptr);

protected:
    void OnStep(int index) override;

private:
    QGroupBox* m_pSpectrumGroup = nullptr;
};
