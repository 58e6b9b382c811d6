/*
 * Shows one waveform as a grid and a graph and takes its edits through the same steps. A typed
 * sample, a row command, a paste or a new time step is put to ConfirmEdit before it is written
 * inside doc.Edit; AfterWaveEdited clears the spectrum-computed flag, and UpdateShownSpectrum
 * computes the spectrum again if that graph is showing. Painting reads from the document and
 * computes no response spectrum, so that spectrum has to be ready before the panel is refreshed.
 * m_panel.m_bBusy keeps the page's own work on the grid from being taken for typing.
 */
#include "pages/waves_spectra/WavePage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "document/BlankSamples.h"
#include "document/KestruneDoc.h"
#include "document/WaveEdits.h"
#include "pages/waves_spectra/GraphKindControls.h"
#include "pages/waves_spectra/GridCommands.h"
#include "pages/waves_spectra/LongComputations.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"
#include "shell/GraphSettingsDialog.h"
#include "shell/Spread7.h"
#include "shell/ShellText.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::ToQString;
using torva::ToU16;

namespace {

// Indexed directly by the graph kind, so the order has to match m_radioKind and a kind has to lie
// in 0 to 2.
const char16_t* const kKindCaptions[3] = {u"グラフ (時間－加速度)", u"グラフ (周期－加速度応答スペクトル)",
                                          u"グラフ (フーリエスペクトル)"};

// The grids' colours as the page is laid out: header cells, and the cells the page writes.
constexpr COLORREF kHeaderColor = 0xFFFFDB;
constexpr COLORREF kTimeColumnColor = 0xCFFFFF;

// A range value for the grid: a missing sample shows as an empty cell.
double RangeCell(double value)
{
    return std::isnan(value) ? kNoValue : value;
}

}  // namespace

CWavePage::CWavePage(CKestruneDoc& doc, int pageId, QWidget* parent) : CFormPage(doc, pageId, parent)
{
    resize(kPageWidth, kPageHeight);
    auto* stepLabel = new QLabel(QStringLiteral("時間間隔　=　"), this);
    stepLabel->setGeometry(DluRect(8, 30, 50, 10));
    m_editTimeStep = new CExpEdit(this);
    m_editTimeStep->setGeometry(DluRect(60, 28, 60, 13));
    auto* secLabel = new QLabel(QStringLiteral("(sec)"), this);
    secLabel->setGeometry(DluRect(124, 30, 24, 10));

    m_gridData = new CSpread7(this);
    m_gridData->setGeometry(DluRect(8, 48, 172, 302));  // room for the longest waveform's numbers
    m_gridRange = new CSpread7(this);
    m_gridRange->setGeometry(DluRect(8, 356, 172, 42));

    const torva::GraphKindControls graph =
        torva::CreateGraphKindControls(this, 182, 29, 50, [this](int k) { OnBnClickedGraphKind(k); });
    for (int k = 0; k < 3; ++k)
        m_radioKind[k] = graph.radioKind[k];
    m_labelCaption = graph.caption;
    m_btnCopy = graph.copy;
    m_btnSettings = graph.settings;
    m_graphArea = graph.area;

    // Only created here: this base gives the button neither a place nor a click handler.
    m_btnReadCsv = new QPushButton(QStringLiteral("波形データ読込"), this);

    connect(m_btnCopy, &QPushButton::clicked, this, &CWavePage::OnBnClickedCopyGraph);
    connect(m_btnSettings, &QPushButton::clicked, this, &CWavePage::OnBnClickedGraphSettings);
    // A time step is taken when the field loses the focus, not while it is being typed. Enter on
    // the last data row, connected next, runs the append command with its question.
    connect(m_editTimeStep, &CExpEdit::KillFocus, this, &CWavePage::OnEnKillfocusTimeStep);
    connect(m_gridData, &CSpread7::EnterOnLastRow, this, &CWavePage::OnValueAppend);
    m_gridData->installEventFilter(this);
    SetupGrids();
}

void CWavePage::SetupGrids()
{
    m_gridData->SetMaxCols(2);
    m_gridData->SetMaxRows(0);
    SpreadSetCellText(*m_gridData, 1, CSpread7::kHeader, QStringLiteral("時間(sec)"));
    SpreadSetCellText(*m_gridData, 2, CSpread7::kHeader, QStringLiteral("加速度(gal)"));
    m_gridData->SetColWidth(1, torva::DluX(60));
    m_gridData->SetColWidth(2, torva::DluX(66));
    // The time column follows from the time step and is never typed.
    m_gridData->SetColumnsLock({1, 1});
    m_gridData->SetColumnsBackColor({1, 1}, kTimeColumnColor);
    // The samples are numbers: a text that is none is refused when it is committed.
    m_gridData->SetColumnsCellType({2, 2}, CSpread7::TypeNumber);
    m_gridData->SetColumnsHAlign({2, 2}, CSpread7::AlignLeft);
    m_gridData->SetShadowColor(kHeaderColor);
    // Samples are typed row by row: Enter goes to the next row, past the last one to a new row.
    m_gridData->SetEnterMovesDown(true);

    m_gridRange->SetMaxCols(2);
    m_gridRange->SetMaxRows(2);
    SpreadSetCellText(*m_gridRange, 1, CSpread7::kHeader, QStringLiteral("最大"));
    SpreadSetCellText(*m_gridRange, 2, CSpread7::kHeader, QStringLiteral("最小"));
    // kHeader in the column position addresses the row captions at the left; in the row position,
    // as above, it addresses the column captions.
    SpreadSetCellText(*m_gridRange, CSpread7::kHeader, 1, QStringLiteral("加速度(gal)"));
    SpreadSetCellText(*m_gridRange, CSpread7::kHeader, 2, QStringLiteral("時間(sec)"));
    m_gridRange->SetColWidth(1, torva::DluX(54));
    m_gridRange->SetColWidth(2, torva::DluX(54));
    // All four cells are locked, since they show what UpdateAxisRange reads from the stored
    // samples.
    m_gridRange->SetColumnsLock({1, 2, 1, 2});
    m_gridRange->SetColumnsBackColor({1, 2, 1, 2}, kTimeColumnColor);
    m_gridRange->SetShadowColor(kHeaderColor);
}

void CWavePage::InitForm()
{
    m_panel.m_pOwner = this;
    m_panel.InitCopyButton(m_btnCopy);
    m_panel.InitSettingsButton(m_btnSettings);
    m_panel.m_pGraphWnd = m_graphArea;
    m_panel.m_pTimeStepEdit = m_editTimeStep;
    m_panel.m_pDataGrid = m_gridData;
    m_panel.m_pRangeGrid = m_gridRange;
    for (int k = 0; k < 3; ++k) m_panel.m_pGraphKindRadio[k] = m_radioKind[k];
    m_panel.m_pGraphCaption = m_labelCaption;
    // A typed sample reaches the page through the panel, which has taken it as typed.
    m_panel.m_onSampleTyped = [this](int row, double sample) { StoreTypedSample(row, sample); };
    // A block pasted inside an open cell editor is the page's guarded paste, stored like the others.
    m_panel.m_onGridPasteRequest = [this] { OnValuePaste(); };
    m_editTimeStep->m_nMode = CExpEdit::ModeDecimal;
    // The length fits the limits below: the largest value with five decimals, 99.99999, has eight
    // characters. Change the three together.
    m_editTimeStep->m_nMaxBytes = 8;
    m_editTimeStep->m_dMin = 0.0;
    m_editTimeStep->m_dMax = 99.99999;
    m_editTimeStep->m_nDecimals = 5;
    m_editTimeStep->m_dNoValue = kNoValue;
}

// ---- showing and storing ----

void CWavePage::ShowWave(const std::u16string& name)
{
    // The time step, grid and ranges come from name, but the spectrum comes from EditedWaveName(),
    // so name has to be the edited waveform by now. The graph is not refreshed here; that is left
    // to the caller.
    CKestruneDoc& doc = GetDocument();
    m_editTimeStep->SetValue(doc.m_listWaves.GetTimeStep(name));
    m_panel.SetGridValues(doc.GetWaveSamples(name));
    UpdateAxisRange(name);
    UpdateShownSpectrum();
}

void CWavePage::UpdateAxisRange(const std::u16string& name)
{
    double maximum = 0.0, timeOfMaximum = 0.0, minimum = 0.0, timeOfMinimum = 0.0;
    GetDocument().m_listWaves.GetMaxSample(name, maximum, timeOfMaximum);
    GetDocument().m_listWaves.GetMinSample(name, minimum, timeOfMinimum);
    // A value and its time go blank together: when the maximum is NaN, its time cell gets kNoValue
    // too, whatever GetMaxSample left in timeOfMaximum.
    m_panel.ShowRanges(RangeCell(maximum), std::isnan(maximum) ? kNoValue : timeOfMaximum, RangeCell(minimum),
                       std::isnan(minimum) ? kNoValue : timeOfMinimum);
}

// Replaces the samples without asking and without clearing the spectrum-computed flag. Callers do
// both first, because UpdateShownSpectrum computes only while that flag is clear.
void CWavePage::StoreWaveData(const std::u16string& name, const std::vector<double>& samples)
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_listWaves.SetSamples(name, samples); });
    UpdateAxisRange(name);
    UpdateShownSpectrum();
    m_panel.Refresh();
}

// Clears the flag and calls OnWaveChanged, but neither recomputes nor redraws; callers go on to
// UpdateShownSpectrum and Refresh, directly or through StoreWaveData. OnWaveChanged runs outside
// this Edit, so an override that changes the document needs its own.
void CWavePage::AfterWaveEdited(const std::u16string& name)
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_listWaves.SetSpectrumComputed(name, false); });
    OnWaveChanged(name);
}

// With another graph kind showing, the flag simply stays clear, and the work is done when kind 1
// is chosen or the page is shown again. After a cancel paintEvent draws what the document then
// holds.
void CWavePage::UpdateShownSpectrum()
{
    // A long record is computed behind the progress dialog.
    if (m_nGraphKind == 1 && HasWave()) torva::EnsureWaveSpectrumShown(this, GetDocument(), EditedWaveName());
}

void CWavePage::RestoreTimeStep()
{
    // The saved text is put back before the focus returns, because gaining the focus makes the
    // field save its text anew.
    m_editTimeStep->setText(m_editTimeStep->GetSavedText());
    m_editTimeStep->setFocus();
}

// ---- edits ----

void CWavePage::OnEnKillfocusTimeStep()
{
    if (!HasWave()) return;
    const std::u16string name = EditedWaveName();
    CKestruneDoc& doc = GetDocument();
    // Leaving the field as the page wrote it is no edit: nothing is asked or cleared.
    if (m_editTimeStep->text() == torva::FixedText(doc.m_listWaves.GetTimeStep(name), m_editTimeStep->m_nDecimals))
        return;
    const double timeStep = m_editTimeStep->GetValue();
    // The refusal of an unusable value comes before the page's questions. Either one leaves the
    // stored time step untouched and restores the field.
    if (!torva::CheckThenConfirm(torva::TimeStepRefusal(timeStep), [this] { return ConfirmEdit(); })) {
        RestoreTimeStep();
        return;
    }
    doc.Edit([&] { doc.m_listWaves.SetTimeStep(name, timeStep); });
    // The time column and the times of the maximum and minimum depend on the step, so both are
    // filled again once the new step is stored.
    m_panel.FillTimeColumn();
    UpdateAxisRange(name);
    AfterWaveEdited(name);
    UpdateShownSpectrum();
    m_panel.Refresh();
}

void CWavePage::OnGridChange(int column, int row)
{
    // Changes made while the panel is busy are not typing, and the time column holds no samples.
    // Rows count from 1; row 0 and below are not data.
    if (m_panel.m_bBusy || column != 2 || row < 1 || !HasWave()) return;
    StoreTypedSample(row, m_panel.TakeTypedSample(row));
}

void CWavePage::StoreTypedSample(int row, double sample)
{
    if (row < 1 || !HasWave()) return;
    const std::u16string name = EditedWaveName();
    CKestruneDoc& doc = GetDocument();
    const CWaveRecord* record = doc.m_listWaves.GetRecordAt(doc.m_listWaves.IndexOf(name));
    const std::size_t index = static_cast<std::size_t>(row - 1);
    // Grid row 3 is sample 2. A row without a stored sample counts as blank: with 10 samples, row
    // 11 gives index 10, which fails the size test and yields kBlankCell.
    const double before = record && index < record->m_vecSamples.size() ? record->m_vecSamples[index] : kBlankCell;
    // The grid has refused a text that is no number before this: the value typed is taken, so
    // this is where the questions come. The same value again is no edit.
    if (sample == before) return;
    if (!ConfirmEdit()) {
        // The grid already shows the typed value, so a declined edit has to write the old one
        // back.
        m_panel.ShowSample(row, before);
        return;
    }
    doc.Edit([&] { doc.m_listWaves.SetSample(name, row - 1, sample); });
    UpdateAxisRange(name);
    AfterWaveEdited(name);
    UpdateShownSpectrum();
    m_panel.Refresh();
}

// The operation gets an empty vector and has to fill it with the whole series, since StoreWaveData
// replaces the record's samples with it. AfterWaveEdited comes first so that the spectrum update
// in StoreWaveData finds the flag clear; OnWaveChanged therefore runs here before the new samples
// are stored, but after that for a typed sample.
template <class Operation> void CWavePage::RunRowCommand(Operation operation)
{
    if (!HasWave() || !ConfirmEdit()) return;
    const std::u16string name = EditedWaveName();
    std::vector<double> samples;
    operation(samples);
    AfterWaveEdited(name);
    StoreWaveData(name, samples);
}

void CWavePage::OnValueInsert()
{
    RunRowCommand([this](std::vector<double>& s) { m_panel.InsertRows(s); });
}

void CWavePage::OnValueAppend()
{
    RunRowCommand([this](std::vector<double>& s) { m_panel.AppendRow(s); });
}

void CWavePage::OnValueDelete()
{
    RunRowCommand([this](std::vector<double>& s) { m_panel.DeleteRows(s); });
}

// The cut runs inside the operation, so a declined question leaves grid and clipboard alone. While
// m_bBusy is set OnGridChange returns at once; otherwise cells emptied by Cut could be taken for
// typed samples and asked about again.
void CWavePage::OnValueCut()
{
    RunRowCommand([this](std::vector<double>& s) {
        m_panel.m_bBusy = true;
        m_gridData->Cut();
        m_panel.DeleteRows(s);
        m_panel.m_bBusy = false;
    });
}

void CWavePage::OnValueCopy()
{
    m_panel.m_bBusy = true;
    m_gridData->Copy();
    m_panel.m_bBusy = false;
}

// Does not use RunRowCommand, because the clipboard block has to be judged before ConfirmEdit
// asks. The plan made here is the one PasteRows carries out, so what was checked is what gets
// written.
void CWavePage::OnValuePaste()
{
    if (!HasWave() || m_panel.m_bBusy) return;
    const CWaveEditPanel::PastePlan plan = m_panel.PlanPaste();
    // Nothing to paste is no edit; a block that will be refused is refused before the questions.
    if (plan.fitting == 0 && plan.refusal.isEmpty()) return;
    if (!torva::CheckThenConfirm(ToU16(plan.refusal), [this] { return ConfirmEdit(); })) return;
    const std::u16string name = EditedWaveName();
    std::vector<double> samples;
    m_panel.PasteRows(samples, plan);
    AfterWaveEdited(name);
    StoreWaveData(name, samples);
}

// An open cell editor holds the focus itself as a child of the grid, which is why descendants
// count too.
bool CWavePage::DataGridHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == m_gridData || m_gridData->isAncestorOf(focus));
}

void CWavePage::OnEditCut()
{
    if (DataGridHasFocus()) OnValueCut();
}

void CWavePage::OnEditCopy()
{
    if (DataGridHasFocus()) OnValueCopy();
}

void CWavePage::OnEditPaste()
{
    if (DataGridHasFocus()) OnValuePaste();
}

// ---- graph ----

void CWavePage::OnBnClickedGraphKind(int kind)
{
    m_nGraphKind = kind;
    // Brings the radio button in line when the kind is set from code; after a click it is already
    // checked.
    if (m_radioKind[kind] && !m_radioKind[kind]->isChecked()) m_radioKind[kind]->setChecked(true);
    m_labelCaption->setText(ToQString(kKindCaptions[kind]));
    // The spectrum has to be stored before the refresh, as paintEvent does not compute it.
    UpdateShownSpectrum();
    m_panel.Refresh();
}

void CWavePage::OnBnClickedCopyGraph()
{
    m_panel.CopyToClipboard();
}

void CWavePage::OnBnClickedGraphSettings()
{
    CDlgGraphEdit dlg(this);
    dlg.m_notify = {[this](const GraphSettings& s) { OnGraphSettingsApply(s); }, [this] { OnGraphSettingsReset(); },
                    [this] { OnGraphColorReset(); }};
    // The dialog works on the panel's settings object itself. The two reset handlers below
    // therefore read the reset values back into it, so that the dialog and the graph see the same
    // ones.
    dlg.m_pSettings = &m_panel.m_settings;
    dlg.DoModal();
}

void CWavePage::OnGraphSettingsApply(const GraphSettings& settings)
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_listWaves.SetGraphSettings(EditedWaveName(), settings); });
    m_panel.Refresh();
}

void CWavePage::OnGraphSettingsReset()
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_listWaves.ResetGraphSettings(EditedWaveName()); });
    m_panel.m_settings = GetDocument().GetWaveGraphSettings(EditedWaveName());
    m_panel.Refresh();
}

void CWavePage::OnGraphColorReset()
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_listWaves.ResetGraphColors(EditedWaveName()); });
    m_panel.m_settings = GetDocument().GetWaveGraphSettings(EditedWaveName());
    m_panel.Refresh();
}

void CWavePage::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const CKestruneDoc& doc = GetDocument();
    const std::u16string name = HasWave() ? EditedWaveName() : std::u16string();
    const double timeStep = doc.GetWaveTimeStep(name);
    // Without a waveform name is empty, and the background alone is painted. The same holds when
    // the page declines to paint or the time step is unusable, so the drawing below can count on a
    // usable step.
    if (!HasWave() || !CanPaintWave() || !torva::IsUsableTimeStep(timeStep)) {
        m_panel.FillBackground(dc, EmptyGraphColor());
        return;
    }
    // Taken from the document at each paint, so a change made only in the panel's settings is lost
    // at the next one unless it was stored.
    m_panel.m_settings = doc.GetWaveGraphSettings(name);
    if (m_nGraphKind == 1) {
        // Painting only reads: the spectrum was computed when the samples changed.
        std::vector<double> periods = doc.GetWaveSpectrumPeriods(name);
        std::vector<double> values = doc.GetWaveSpectrumValues(name);
        // Without a stored spectrum, as after a cancelled computation, a single point of 1000 at
        // period 0 is drawn in its place.
        if (periods.empty() || values.empty()) {
            periods = {0.0};
            values = {1000.0};
        }
        m_panel.m_drawSpectrum.m_periods = std::move(periods);
        m_panel.m_drawSpectrum.m_values = std::move(values);
        m_panel.DrawSpectrum(dc);
    } else {
        // Kinds 0 and 2 both start from the samples. Blanks become zero only in the panel's
        // drawing data; the document keeps them blank.
        m_panel.m_samples = torva::BlankSamplesAsZero(doc.GetWaveSamples(name));
        m_panel.m_dTimeStep = timeStep;
        m_panel.DrawWave(m_nGraphKind, dc);
    }
}

// ---- menus and keys ----

torva::GridCommands CWavePage::Commands()
{
    // The commands are matched by position: insert, append, delete, cut, copy, paste. Menu and
    // keys share them, so both pass the same questions.
    return {[this] { OnValueInsert(); }, [this] { OnValueAppend(); }, [this] { OnValueDelete(); },
            [this] { OnValueCut(); },    [this] { OnValueCopy(); },   [this] { OnValuePaste(); }};
}

QMenu* CWavePage::CreateContextMenu(QPoint screen)
{
    // A point over the grid ends here even without a waveform: it gives no menu and is not tested
    // against the graph.
    if (m_panel.HitTestGrid(screen)) return HasWave() ? torva::CreateValueMenu(this, Commands()) : nullptr;
    if (m_panel.HitTestGraph(screen)) return torva::CreateGraphCopyMenu(this, [this] { OnBnClickedCopyGraph(); });
    return nullptr;
}

void CWavePage::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu(event->globalPos());
    if (!menu) return;
    menu->exec(event->globalPos());
    delete menu;
}

// Qt passes a key on to the page when the focused child has not accepted it, so an Enter used by
// the data grid does not move the focus.
void CWavePage::keyPressEvent(QKeyEvent* event)
{
    // Enter outside the data grid moves the focus on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    CFormPage::keyPressEvent(event);
}

// The event type is tested before the cast, as only a KeyPress is a QKeyEvent here. When
// RunGridKey has handled the key, true keeps the grid from acting on it a second time.
bool CWavePage::eventFilter(QObject* watched, QEvent* event)
{
    // Every way of changing the grid through the keyboard goes through the page's guarded commands.
    if (watched == m_gridData && event->type() == QEvent::KeyPress &&
        torva::RunGridKey(*static_cast<QKeyEvent*>(event), Commands()))
        return true;
    return CFormPage::eventFilter(watched, event);
}

void CWavePage::showEvent(QShowEvent* event)
{
    // The flag may have been cleared while the page was hidden, and painting would not make up for
    // it.
    UpdateShownSpectrum();
    CFormPage::showEvent(event);
}
