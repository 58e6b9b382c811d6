/*
 * Shows the seed waveform beside its version fitted to the target spectrum, and writes either of
 * them with its spectra to result files. UpdateForm drives the page: it copies seed and target
 * into members, checks them, runs the fit unless the seed is already marked as adjusted, and
 * returns false when the page cannot be shown. The fitted wave and the spectra are kept in the
 * document, where BuildCurves and the output methods fetch them by the seed's name. The name, the
 * time step and the seed samples come from the members, so these methods rely on a successful
 * UpdateForm.
 */
#include "pages/waves_spectra/FrmRespVisualization.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "core/FourierSpectrum.h"
#include "core/ResponseFit.h"
#include "document/BlankSamples.h"
#include "document/KestruneDoc.h"
#include "document/ResultFiles.h"
#include "document/TargetSpectrumCsv.h"
#include "document/WaveEdits.h"
#include "pages/waves_spectra/GraphKindControls.h"
#include "pages/waves_spectra/GridCommands.h"
#include "pages/waves_spectra/LongComputations.h"
#include "shell/CsvFileDialogs.h"
#include "shell/CurveData.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/GraphSettingsDialog.h"
#include "shell/PageIds.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::ToQString;

namespace {

// Indexed by the graph kind, in the same order as the three radio buttons.
const char16_t* const kKindCaptions[3] = {u"グラフ (時間－加速度)", u"グラフ (周期－加速度応答スペクトル)",
                                          u"グラフ (フーリエスペクトル)"};
constexpr char16_t kFitFailed[] = u"地震波形調整の計算に失敗しました。";
constexpr int kPlaceholderTag = 59655;

void Warn(const char16_t* text)
{
    torva::MessageBox(ToQString(text), torva::MessageIcon::Warning);
}

// Makes a one-cell grid without headers that serves as a colour swatch: its back colour shows the
// curve's colour and a click on it opens the choice.
CSpread7* MakeLegend(QWidget* parent, const QRect& rect)
{
    auto* grid = new CSpread7(parent);
    grid->setGeometry(rect);
    grid->SetMaxCols(1);
    grid->SetMaxRows(1);
    // The frame takes its width on both sides: a rectangle 80 wide with a frame of 1 leaves 78 for
    // the column.
    grid->SetColWidth(1, rect.width() - 2 * grid->frameWidth());
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Row and column choose the cell that the lock then applies to.
    grid->SetRow(1);
    grid->SetCol(1);
    grid->SetLock(true);
    return grid;
}

}  // namespace

CFrmRespVisualization::CFrmRespVisualization(CKestruneDoc& doc, QWidget* parent)
    : CFrmRespVisualization(doc, torva::PageId::RespVisualization, parent)
{
}

// Does the whole construction; the page id is a parameter so that the same controls can serve
// under another id.
CFrmRespVisualization::CFrmRespVisualization(CKestruneDoc& doc, int pageId, QWidget* parent)
    : CFormPage(doc, pageId, parent)
{
    resize(kPageWidth, kPageHeight);
    m_chkShowOrig = new QCheckBox(QStringLiteral("原種波形"), this);
    m_chkShowOrig->setGeometry(DluRect(8, 10, 60, 12));
    m_chkShowOrig->setChecked(true);
    m_gridOrigLegend = MakeLegend(this, DluRect(70, 9, 40, 13));
    m_chkShowAdjust = new QCheckBox(QStringLiteral("調整後波形"), this);
    m_chkShowAdjust->setGeometry(DluRect(8, 28, 60, 12));
    m_chkShowAdjust->setChecked(true);
    m_gridAdjustLegend = MakeLegend(this, DluRect(70, 27, 40, 13));
    m_btnOutputOrig = new QPushButton(QStringLiteral("原種波形の出力"), this);
    m_btnOutputOrig->setGeometry(DluRect(8, 56, 102, 16));
    m_btnOutputAdjust = new QPushButton(QStringLiteral("調整後波形の出力"), this);
    m_btnOutputAdjust->setGeometry(DluRect(8, 78, 102, 16));

    const torva::GraphKindControls graph =
        torva::CreateGraphKindControls(this, 124, 10, 32, [this](int k) { OnBnClickedGraphKind(k); });
    // The copied pointers keep the index passed to the callback, so m_radioKind[k] is the button
    // of kind k.
    for (int k = 0; k < 3; ++k)
        m_radioKind[k] = graph.radioKind[k];
    m_labelCaption = graph.caption;
    m_btnCopy = graph.copy;
    m_btnSettings = graph.settings;
    m_graphArea = graph.area;

    // clicked follows a user's click and not setChecked, so the setChecked calls in UpdateForm do
    // not write to the document.
    connect(m_chkShowOrig, &QCheckBox::clicked, this, &CFrmRespVisualization::OnBnClickedShowOrigWave);
    connect(m_chkShowAdjust, &QCheckBox::clicked, this, &CFrmRespVisualization::OnBnClickedShowAdjustWave);
    connect(m_gridOrigLegend, &CSpread7::CellClicked, this, &CFrmRespVisualization::OnClickOrigColor);
    connect(m_gridAdjustLegend, &CSpread7::CellClicked, this, &CFrmRespVisualization::OnClickAdjustColor);
    connect(m_btnOutputOrig, &QPushButton::clicked, this, &CFrmRespVisualization::OnBnClickedOutputOrigWave);
    connect(m_btnOutputAdjust, &QPushButton::clicked, this, &CFrmRespVisualization::OnBnClickedOutputAdjustWave);
    connect(m_btnCopy, &QPushButton::clicked, this, &CFrmRespVisualization::OnBnClickedCopyGraph);
    connect(m_btnSettings, &QPushButton::clicked, this, &CFrmRespVisualization::OnBnClickedGraphSettings);
}

void CFrmRespVisualization::InitForm()
{
    m_panel.m_pOwner = this;
    m_panel.InitCopyButton(m_btnCopy);
    m_panel.InitSettingsButton(m_btnSettings);
    // The panel gets the buttons in kind order, the order used by kKindCaptions and m_nGraphKind
    // too.
    for (int k = 0; k < 3; ++k) m_panel.m_pGraphKindRadio[k] = m_radioKind[k];
    m_panel.m_pGraphCaption = m_labelCaption;
    m_panel.m_pGraphWnd = m_graphArea;
}

bool CFrmRespVisualization::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    // Emptied first, so an early return leaves no target of an earlier run in the members.
    m_strOrigName.clear();
    m_dTimeStep = 0.0;
    m_vecOrigSamples.clear();
    m_strSpectrumName.clear();
    m_vecSpectrumPeriods.clear();
    m_vecSpectrumValues.clear();

    m_strOrigName = doc.GetWaveName(0);
    m_dTimeStep = doc.m_listWaves.GetTimeStep(m_strOrigName);
    m_vecOrigSamples = doc.GetWaveSamples(m_strOrigName);
    // A time step of 0.0 counts as not set; the fit and the Fourier spectrum both work with this
    // value.
    if (m_dTimeStep == 0.0 || m_vecOrigSamples.empty()) {
        Warn(u"原種波形が設定されていません。");
        return false;
    }
    m_strSpectrumName = doc.GetRespSpectrumName();
    const std::vector<double> periods = doc.GetRespSpectrumPeriods(m_strSpectrumName);
    const std::vector<double> values = doc.GetRespSpectrumValues(m_strSpectrumName);
    if (doc.m_listRespSpectrum.GetCount() == 0 || m_strSpectrumName.empty() || periods.empty() || values.empty()) {
        Warn(u"調整用スペクトルのデータがありません。");
        return false;
    }
    // The fitted copy descends; the document keeps the target's own order.
    torva::TargetCopies(periods, values, m_vecSpectrumPeriods, m_vecSpectrumValues);
    // Evaluated from left to right: an adjusted seed skips both the order check and the fit, and a
    // target out of order is reported without starting the fit. The check gets the document's
    // periods, not the sorted copies, so the row it names is the row in the target grid.
    if (!doc.IsWaveAdjusted(m_strOrigName) && !(TargetInOrder(periods) && FitSeed())) return false;
    // A seed adjusted before (an opened project) may lack its own spectrum; a long one is computed
    // behind the progress dialog (after a cancel the graph shows it without its spectrum).
    torva::EnsureWaveSpectrumShown(this, doc, m_strOrigName);
    // The document's flag counts as on for 1 alone; any other value shows the box unchecked.
    m_bShowOrig = doc.m_bShowSeed == 1 ? 1 : 0;
    m_bShowAdjust = doc.m_bShowAdjusted == 1 ? 1 : 0;
    m_chkShowOrig->setChecked(m_bShowOrig == 1);
    m_chkShowAdjust->setChecked(m_bShowAdjust == 1);
    // Comes after the fit, because the adjusted wave it asks for may have been stored just now.
    ShowAdjustedAvailability();
    ShowLegendColors();
    m_panel.Refresh();
    return true;
}

bool CFrmRespVisualization::TargetInOrder(const std::vector<double>& periods)
{
    const std::optional<std::size_t> bad = torva::FirstTargetPeriodOutOfOrder(periods);
    if (!bad)
        return true;
    // The index counts from 0 and the message from 1, so index 2 is named as row 3.
    torva::MessageBox(QStringLiteral("調整用スペクトルの%1行目の周期が昇順・降順のどちらにも並んでいません。"
                                     "周期は昇順か降順に、同じ値を重ねずに並べて下さい。")
                          .arg(*bad + 1),
                      torva::MessageIcon::Warning);
    return false;
}

// Fits the seed to the target with the members UpdateForm has filled, and stores the result under
// the seed's name. Returns false with the document unchanged when the fit cannot start, is
// cancelled or does not converge.
bool CFrmRespVisualization::FitSeed()
{
    CKestruneDoc& doc = GetDocument();
    torva::FitRequest request;
    request.seed = m_vecOrigSamples;
    request.timeStep = m_dTimeStep;
    request.targetPeriods = m_vecSpectrumPeriods;
    request.targetValues = m_vecSpectrumValues;
    request.iterations = doc.m_nMaxIterations;
    request.limit = doc.m_dConvergenceLimit;
    // The seed's own spectrum is asked for only when none is stored; the two blocks below store it
    // under the same condition.
    request.seedSpectrumNeeded = !doc.m_listWaves.IsSpectrumComputed(m_strOrigName);
    // What cannot converge fails at once, without a worker.
    if (!torva::CanFit(request)) {
        Warn(kFitFailed);
        return false;
    }
    torva::FitOutcome fitted;
    const torva::FitEnd end = torva::RunFitWithProgress(this, request, fitted);
    // A cancelled fit leaves the document as it was, without a message; the page is not shown.
    if (end == torva::FitEnd::Cancelled)
        return false;
    // A cancel has returned already, so whatever is left besides convergence is reported as a
    // failure.
    if (end != torva::FitEnd::Converged) {
        Warn(kFitFailed);
        return false;
    }
    // Back on the user-interface thread: the result goes into the document.
    doc.SetAdjustedWave(m_strOrigName, fitted.adjusted);
    doc.SetAdjustedSpectrumPeriods(m_strOrigName, fitted.adjustedPeriods);
    doc.SetAdjustedSpectrumValues(m_strOrigName, fitted.adjustedValues);
    if (request.seedSpectrumNeeded) {
        doc.SetWaveSpectrumPeriods(m_strOrigName, fitted.seedPeriods);
        doc.SetWaveSpectrumValues(m_strOrigName, fitted.seedValues);
    }
    // The marks are set after the data they vouch for: UpdateForm skips the fit for a seed marked
    // as adjusted, so the fitted wave and its spectrum have to be in place by then.
    doc.Edit([&] {
        doc.m_listWaves.SetAdjusted(m_strOrigName, true);
        if (request.seedSpectrumNeeded)
            doc.m_listWaves.SetSpectrumComputed(m_strOrigName, true);
    });
    return true;
}

// The swatches take the same two document colours that BuildCurves gives to the curves.
void CFrmRespVisualization::ShowLegendColors()
{
    SpreadSetCellBackColor(*m_gridOrigLegend, 1, 1, GetDocument().m_clrSeed);
    SpreadSetCellBackColor(*m_gridAdjustLegend, 1, 1, GetDocument().m_clrAdjusted);
}

// ---- graph ----

std::vector<CurveData> CFrmRespVisualization::BuildCurves() const
{
    const CKestruneDoc& doc = GetDocument();
    std::vector<CurveData> curves;
    // Both curves carry the seed's name as legend and its time step; tag 0 is the seed and tag 1
    // the adjusted wave. The lists come by value so that x and y can be moved into the curve.
    const auto curve = [&](int tag, COLORREF colour, std::vector<double> samples, std::vector<double> x,
                           std::vector<double> y) {
        CurveData c;
        c.m_nTag = tag;
        c.m_strLegend = ToQString(m_strOrigName);
        c.m_nPenWidth = 0;
        c.m_crColor = colour;
        c.m_dTimeStep = m_dTimeStep;
        // Blank samples are drawn as 0, while the stored samples keep their blanks.
        c.m_samples = torva::BlankSamplesAsZero(samples);
        c.m_x = std::move(x);
        c.m_y = std::move(y);
        curves.push_back(std::move(c));
    };
    if (doc.m_bShowSeed == 1)
        curve(0, doc.m_clrSeed, m_vecOrigSamples, doc.GetWaveSpectrumPeriods(m_strOrigName),
              doc.GetWaveSpectrumValues(m_strOrigName));
    if (doc.m_bShowAdjusted == 1)
        curve(1, doc.m_clrAdjusted, doc.GetAdjustedWave(m_strOrigName), doc.GetAdjustedSpectrumPeriods(m_strOrigName),
              doc.GetAdjustedSpectrumValues(m_strOrigName));
    // With both curves switched off, one placeholder point at 0.0 / 1000.0 goes to the panel, so
    // the drawing code gets at least one curve.
    if (curves.empty()) {
        CurveData c;
        c.m_nTag = kPlaceholderTag;
        c.m_nPenWidth = 1;
        c.m_crColor = 0;
        c.m_dTimeStep = 0.01;
        c.m_samples = {0.0};
        c.m_x = {0.0};
        c.m_y = {1000.0};
        curves.push_back(std::move(c));
    }
    return curves;
}

void CFrmRespVisualization::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    // Loaded at each paint, so a change of the settings has to reach the document to last.
    m_panel.m_settings = GetDocument().m_recAdjustSettings.m_graphSettings;
    m_panel.DrawSeries(m_nGraphKind, dc, BuildCurves());
}

// The kind indexes the buttons and the captions, so it must be 0, 1 or 2.
void CFrmRespVisualization::OnBnClickedGraphKind(int kind)
{
    m_nGraphKind = kind;
    // Needed when the kind is set by a call rather than by a click on the button.
    if (!m_radioKind[kind]->isChecked()) m_radioKind[kind]->setChecked(true);
    m_labelCaption->setText(ToQString(kKindCaptions[kind]));
    m_panel.Refresh();
}

void CFrmRespVisualization::OnBnClickedCopyGraph()
{
    m_panel.CopyToClipboard();
}

void CFrmRespVisualization::OnBnClickedGraphSettings()
{
    CDlgGraphEditVisual dlg(this);
    // The result graphs have no colour reset of their own.
    dlg.m_notify = {[this](const GraphSettings& s) { OnGraphSettingsApply(s); }, [this] { OnGraphSettingsReset(); },
                    [] {}};
    // The dialog works on the panel's copy of the settings; the callbacks above carry its changes
    // into the document.
    dlg.m_pSettings = &m_panel.m_settings;
    dlg.DoModal();
}

void CFrmRespVisualization::OnGraphSettingsApply(const GraphSettings& settings)
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_recAdjustSettings.m_graphSettings = settings; });
    m_panel.Refresh();
}

void CFrmRespVisualization::OnGraphSettingsReset()
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_recAdjustSettings.SetDefaultGraphSettings(); });
    // Updates the copy the open dialog points at, without waiting for the next paint.
    m_panel.m_settings = GetDocument().m_recAdjustSettings.m_graphSettings;
    m_panel.Refresh();
}

void CFrmRespVisualization::OnBnClickedShowOrigWave()
{
    m_bShowOrig = m_chkShowOrig->isChecked() ? 1 : 0;
    CKestruneDoc& doc = GetDocument();
    // BuildCurves reads the document's flag and not the member, so the flag has to be stored
    // before the refresh.
    doc.Edit([&] { doc.m_bShowSeed = m_bShowOrig; });
    m_panel.Refresh();
}

void CFrmRespVisualization::OnBnClickedShowAdjustWave()
{
    m_bShowAdjust = m_chkShowAdjust->isChecked() ? 1 : 0;
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_bShowAdjusted = m_bShowAdjust; });
    m_panel.Refresh();
}

void CFrmRespVisualization::OnClickOrigColor(int column, int row)
{
    if (column != 1 || row != 1)
        return;
    CKestruneDoc& doc = GetDocument();
    // The callback stores the colour in the document, where the next paint and ShowLegendColors
    // find it.
    m_panel.ChooseCellColor(*m_gridOrigLegend, 1, 1, [&](COLORREF colour) { doc.Edit([&] { doc.m_clrSeed = colour; }); });
}

void CFrmRespVisualization::OnClickAdjustColor(int column, int row)
{
    if (column != 1 || row != 1)
        return;
    CKestruneDoc& doc = GetDocument();
    m_panel.ChooseCellColor(*m_gridAdjustLegend, 1, 1, [&](COLORREF colour) { doc.Edit([&] { doc.m_clrAdjusted = colour; }); });
}

// ---- output ----

bool CFrmRespVisualization::HasAdjustedWave() const
{
    // Goes by the stored samples, not by the adjusted mark that UpdateForm asks for.
    return !GetDocument().GetAdjustedWave(m_strOrigName).empty();
}

// Without an adjusted wave its check box and output button are disabled; the box keeps its tick
// and the document its flag.
void CFrmRespVisualization::ShowAdjustedAvailability()
{
    const bool available = HasAdjustedWave();
    m_chkShowAdjust->setEnabled(available);
    m_btnOutputAdjust->setEnabled(available);
}

// Brings the controls and the graph up to date but does not fit again; a fit is started from
// UpdateForm.
void CFrmRespVisualization::OnAdjustmentsDiscarded()
{
    ShowAdjustedAvailability();
    m_panel.Refresh();
}

bool CFrmRespVisualization::PromptResultPath(const std::u16string& name, std::u16string& base,
                                             std::u16string& extension)
{
    // An empty text means the name is accepted. The name is checked before the file dialog opens,
    // so the user is not asked for a path that could not be used.
    const std::u16string refusal = torva::ResultNameRefusal(name);
    if (!refusal.empty()) {
        Warn(refusal.c_str());
        return false;
    }
    return PromptResultFilesPath(base, extension, this);
}

bool CFrmRespVisualization::ConfirmAdjustedWave()
{
    if (HasAdjustedWave())
        return true;
    Warn(u"調整後波形がありません。振幅調整を行ってから出力してください。");
    return false;
}

// Collects one waveform with its response spectrum, adds the Fourier spectrum computed here, and
// writes the set. The samples passed in must belong to m_dTimeStep, which both waveforms share.
void CFrmRespVisualization::WriteOutput(const std::u16string& base, const std::u16string& extension,
                                        const std::u16string& name, const std::vector<double>& samples,
                                        const std::vector<double>& spectrumPeriods,
                                        const std::vector<double>& spectrumValues)
{
    torva::ResultSeries series;
    series.name = name;
    series.timeStep = m_dTimeStep;
    series.samples = samples;
    series.spectrumPeriods = spectrumPeriods;
    series.spectrumValues = spectrumValues;
    // The transform works on a copy with blanks as 0; series.samples keeps them as they are
    // stored.
    CalcFourierSpectrum(torva::BlankSamplesAsZero(samples), series.fourierPeriods, series.fourierAmplitudes,
                        m_dTimeStep);
    const torva::ResultFilesOutcome outcome = torva::WriteResultFiles(base, extension, series);
    // One message covers the whole set of files, built from the outcome of the write.
    if (!outcome.AllWritten())
        torva::MessageBox(ToQString(torva::ResultFilesWarning(outcome)), torva::MessageIcon::Warning);
}

void CFrmRespVisualization::OnBnClickedOutputOrigWave()
{
    std::u16string base, extension;
    if (!PromptResultPath(m_strOrigName, base, extension))
        return;
    // A seed whose spectrum is not stored yet gets it now, a long one behind the progress dialog;
    // a cancel there writes nothing.
    CKestruneDoc& doc = GetDocument();
    if (!torva::EnsureWaveSpectrumShown(this, doc, m_strOrigName))
        return;
    // The spectrum is fetched after the call above, which may only then have stored it.
    WriteOutput(base, extension, m_strOrigName, m_vecOrigSamples, doc.GetWaveSpectrumPeriods(m_strOrigName),
                doc.GetWaveSpectrumValues(m_strOrigName));
}

void CFrmRespVisualization::OnBnClickedOutputAdjustWave()
{
    // Asked before the name and the path, so no file dialog opens when there is nothing to write.
    if (!ConfirmAdjustedWave())
        return;
    std::u16string base, extension;
    if (!PromptResultPath(m_strOrigName, base, extension))
        return;
    const CKestruneDoc& doc = GetDocument();
    WriteOutput(base, extension, m_strOrigName, doc.GetAdjustedWave(m_strOrigName),
                doc.GetAdjustedSpectrumPeriods(m_strOrigName), doc.GetAdjustedSpectrumValues(m_strOrigName));
}

QMenu* CFrmRespVisualization::CreateContextMenu(QPoint screen)
{
    // Outside the graph there is no menu, and contextMenuEvent then returns without showing one.
    if (!m_panel.HitTestGraph(screen)) return nullptr;
    return torva::CreateGraphCopyMenu(this, [this] { OnBnClickedCopyGraph(); });
}

void CFrmRespVisualization::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu(event->globalPos());
    if (!menu) return;
    // exec waits until the menu is closed, so it can be deleted right after.
    menu->exec(event->globalPos());
    delete menu;
}
