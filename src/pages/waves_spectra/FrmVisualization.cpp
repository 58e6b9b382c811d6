#include "pages/waves_spectra/FrmVisualization.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

#include "document/KestruneDoc.h"
#include "pages/waves_spectra/LongComputations.h"
#include "shell/DialogUnits.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::DluX;
using torva::DluY;
using torva::ToQString;

namespace {

constexpr int kColourHintPicture = 414;

// A group box drawn behind the controls it frames.
void AddGroupBox(QWidget* page, const char16_t* title, const QRect& rect)
{
    auto* box = new QGroupBox(ToQString(title), page);
    box->setGeometry(rect);
    // The box is created after the controls it frames and would be stacked over them; lowering it
    // puts it behind them.
    box->lower();
}

}  // namespace

CFrmVisualization::CFrmVisualization(CKestruneDoc& doc, QWidget* parent)
    : CFrmRespVisualization(doc, torva::PageId::Visualization, parent)
{
    m_btnOutputOrig->setText(QStringLiteral("原種波形のCSV出力"));
    m_btnOutputAdjust->setText(QStringLiteral("調整後波形のCSV出力"));
    // This page frames the curve choice and the graph kinds, and shows beside each colour cell the
    // picture that says a click on it chooses the colour.
    // The boxes' titles need room above the controls: those inside move down a little.
    AddGroupBox(this, u"グラフに表示する波形", DluRect(3, 0, 116, 52));
    AddGroupBox(this, u"グラフ種類", DluRect(122, 0, 298, 30));
    constexpr int kDown = 4;
    QWidget* const moved[] = {m_chkShowOrig,  m_chkShowAdjust, m_btnOutputOrig, m_btnOutputAdjust,
                              m_radioKind[0], m_radioKind[1],  m_radioKind[2]};
    for (QWidget* w : moved)
        w->move(w->x(), w->y() + DluY(kDown));
    for (auto [legend, top] : {std::pair{m_gridOrigLegend, 9 + kDown}, std::pair{m_gridAdjustLegend, 27 + kDown}}) {
        legend->setGeometry(DluRect(62, top, 32, 13));
        legend->SetColWidth(1, legend->width() - 2 * legend->frameWidth());
        auto* hint = new torva::PictureControl(this, kColourHintPicture);
        hint->setGeometry(QRect(QPoint(DluX(96), DluY(top)), QSize(27, 22)));
    }
}

bool CFrmVisualization::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    m_dTimeStep = 0.0;
    m_vecOrigSamples.clear();
    m_vecAdjustedSamples.clear();
    const CWaveRecord* adopted = doc.m_listWaves.GetAdopted();
    if (!adopted) {
        torva::MessageBox(QStringLiteral("「原種波形の振幅調整」にて採用する原種波形が選択されていません。"),
                          torva::MessageIcon::Warning);
        return false;
    }
    m_strOrigName = adopted->m_strName;
    m_dTimeStep = adopted->m_dTimeStep;
    m_vecOrigSamples = adopted->m_vecSamples;
    m_vecAdjustedSamples = adopted->m_vecAdjustedSamples;
    // A seed edited since its spectrum was computed draws the spectrum of its present samples; a
    // long one is computed behind the progress dialog.
    torva::EnsureWaveSpectrumShown(this, doc, m_strOrigName);
    ShowAdjustedAvailability();
    m_bShowOrig = doc.m_bShowSeed == 1 ? 1 : 0;
    m_chkShowOrig->setChecked(m_bShowOrig == 1);
    ShowLegendColors();
    m_panel.Refresh();
    return true;
}

void CFrmVisualization::ShowAdjustedAvailability()
{
    // The page's copy follows the document: the settings command may have discarded the result.
    if (!HasAdjustedWave())
        m_vecAdjustedSamples.clear();
    const bool available = !m_vecAdjustedSamples.empty();
    m_bShowAdjust = available ? 1 : 0;
    m_chkShowAdjust->setChecked(available);
    m_chkShowAdjust->setEnabled(available);
    m_btnOutputAdjust->setEnabled(available);
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_bShowAdjusted = m_bShowAdjust; });
}

void CFrmVisualization::WriteSamples(const std::vector<double>& samples)
{
    // The place first: nothing is computed before the engineer has chosen where the files go.
    std::u16string base, extension;
    if (!PromptResultPath(m_strOrigName, base, extension))
        return;
    std::vector<double> periods;
    std::vector<double> values;
    if (!torva::CalcWaveSpectrumShown(this, samples, m_dTimeStep, periods, values))
        return;
    WriteOutput(base, extension, m_strOrigName, samples, periods, values);
}

void CFrmVisualization::OnBnClickedOutputOrigWave() { WriteSamples(m_vecOrigSamples); }

void CFrmVisualization::OnBnClickedOutputAdjustWave()
{
    if (!ConfirmAdjustedWave())
        return;
    WriteSamples(m_vecAdjustedSamples);
}
