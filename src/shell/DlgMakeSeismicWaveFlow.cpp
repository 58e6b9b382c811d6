/*
 * Lays out the step buttons of the main path and turns a pressed step into a page change. The
 * table rows, the Step enum and the cases of OnStep belong together: a step's index is its row, so
 * a new step must be put at the same place in the enum and the table. The control ids don't follow
 * that order.
 */
#include "shell/DlgMakeSeismicWaveFlow.h"

#include <QGroupBox>

#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/PageIds.h"
#include "shell/UiServices.h"

namespace {

constexpr int kLeft = 8, kWidth = 90, kHeight = 24;

const std::vector<CFlowPanel::StepButton>& Buttons()
{
    static const std::vector<CFlowPanel::StepButton> buttons = {
        {1060, u"現場設定", kLeft, 10, kWidth, kHeight},
        {1061, u"作業手順の確認", kLeft, 44, kWidth, kHeight},
        {1055, u"波形登録", kLeft, 78, kWidth, kHeight},
        {1063, u"現場近隣地震波形", kLeft, 126, kWidth, kHeight},
        {1056, u"距離減衰式（断層）", kLeft, 160, kWidth, kHeight},
        {1057, u"下限スペクトル", kLeft, 194, kWidth, kHeight},
        {1058, u"基準スペクトル設定", kLeft, 236, kWidth, kHeight},
        {1059, u"原種波形の振幅調整", kLeft, 270, kWidth, kHeight},
        {1064, u"可視化", kLeft, 304, kWidth, kHeight},
        {1065, u"印刷", kLeft, 338, kWidth, kHeight},
    };
    return buttons;
}

}  // namespace

CDlgMakeSeismicWaveFlow::CDlgMakeSeismicWaveFlow(QWidget* parent) : CFlowPanel(Buttons(), 106, 421, parent)
{
    m_pSpectrumGroup = new QGroupBox(QStringLiteral("スペクトル設定"), this);
    // Spans units 110 to 224, which frames the three buttons at 126, 160 and 194 (ending at 218)
    // and stops short of the next one at 236.
    m_pSpectrumGroup->setGeometry(torva::DluRect(kLeft - 4, 110, kWidth + 8, 114));
    torva::SetControlId(m_pSpectrumGroup, 1388);
    // The box is created after the buttons and would otherwise lie over them and take their
    // clicks.
    m_pSpectrumGroup->lower();
    Button(Print)->hide();
    Mark(Field);
}

void CDlgMakeSeismicWaveFlow::OnStep(int index)
{
    using namespace torva;
    switch (index) {
    case Field: SwitchThenMark(index, PageId::Field); break;
    case FlowCheck: SwitchThenMark(index, PageId::FlowCheck); break;
    case Waves: SwitchThenMark(index, PageId::OrigSeismicWave); break;
    case NearSite: SwitchThenMark(index, PageId::DamsiteWave); break;
    case Fault: SwitchThenMark(index, PageId::MakeSeismicWave1); break;
    case LowerSpectrum: SwitchThenMark(index, PageId::LowerSpectrum); break;
    case BaseSpectrum: SwitchThenMark(index, PageId::BaseSpectrum); break;
    case Adjust: SwitchThenMark(index, PageId::AdjustSeismicWave); break;
    case Visualization: SwitchThenMark(index, PageId::Visualization); break;
    // This step has no page to switch to, so it is only marked.
    case Print: Mark(index); break;
    default: break;
    }
}
