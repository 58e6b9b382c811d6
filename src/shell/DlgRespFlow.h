#pragma once
// The step panel of the response-spectrum path: three step buttons.
#include "shell/FlowPanel.h"

class CDlgRespFlow : public CFlowPanel {
    Q_OBJECT
public:
    enum Step { Seed, Target, Visualization };
    explicit CDlgRespFlow(QWidget* parent = nullptr);

protected:
    void OnStep(int index) override;
};
