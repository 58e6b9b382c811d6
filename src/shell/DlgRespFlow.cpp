/*
 * Supplies the three step buttons of this path and maps each step to its page.
 */
#include "shell/DlgRespFlow.h"

#include "shell/PageIds.h"

namespace {

// Rows stand in step order, since OnStep receives the row's index: the first is Seed, then Target,
// then Visualization. The static table is built once, on the first call.
const std::vector<CFlowPanel::StepButton>& Buttons()
{
    static const std::vector<CFlowPanel::StepButton> buttons = {
        {1066, u"原種波形設定", 8, 10, 90, 24},
        {1067, u"調整用スペクトル設定", 8, 44, 90, 24},
        {1054, u"可視化", 8, 78, 90, 24},
    };
    return buttons;
}

}  // namespace

CDlgRespFlow::CDlgRespFlow(QWidget* parent) : CFlowPanel(Buttons(), 106, 361, parent)
{
    Mark(Seed);  // the first step's page is the one shown when the path is chosen
}

void CDlgRespFlow::OnStep(int index)
{
    using namespace torva;
    switch (index) {
    case Seed: SwitchThenMark(index, PageId::RespOrigSeismicWave); break;
    case Target: SwitchThenMark(index, PageId::RespAdjustSpectrum); break;
    case Visualization: SwitchThenMark(index, PageId::RespVisualization); break;
    default: break;
    }
}
