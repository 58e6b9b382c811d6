/*
 * Keeps a grid of waveform samples (column 1 time, column 2 value) in step with m_gridSamples, a
 * list holding the full doubles while the cells show six decimals. SetGridValues writes both;
 * GetGridValues reads the cells back through RowValue, which prefers the kept double while the
 * cell's text still matches it. Inserting, deleting and pasting rows therefore change grid and
 * list together, then reread the samples and refill the times. Meanwhile m_bBusy holds back the
 * typed-sample notification. A paste is first planned without touching the grid, then refused as a
 * whole or carried out.
 */
#include "shell/WaveEditPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "document/WaveSampleLimit.h"
#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"
#include "shell/GridColumnFit.h"
#include "shell/ShellText.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

namespace {

// COLORREF has red in the low byte: 0xCFFFFF is red 255, green 255, blue 207, a pale yellow, and
// 0xFFFFDB a pale cyan.
constexpr COLORREF kHeaderColor = 0xFFFFDB;
constexpr COLORREF kTimeColumnColor = 0xCFFFFF;
constexpr COLORREF kSampleColumnColor = 0xFFFFFF;
constexpr COLORREF kDisabledColor = 0xA0A0A0;

void SetEnabled(QWidget* widget, bool enable)
{
    if (widget) widget->setEnabled(enable);
}

}  // namespace

CWaveEditPanel::CWaveEditPanel() = default;

// The handlers capture this panel but are tied to the grid's lifetime, so a grid that outlives the
// panel would call into a destroyed object without these disconnects.
CWaveEditPanel::~CWaveEditPanel()
{
    QObject::disconnect(m_gridWatch);
    QObject::disconnect(m_pasteWatch);
}

// Cheap to call repeatedly: it does nothing while the grid is the one already watched. A changed
// grid pointer first drops the old connections, so one edit is never handled twice.
void CWaveEditPanel::WatchDataGrid()
{
    if (m_pWatchedGrid == m_pDataGrid) return;
    QObject::disconnect(m_gridWatch);
    QObject::disconnect(m_pasteWatch);
    m_pWatchedGrid = m_pDataGrid;
    if (!m_pDataGrid) return;
    m_gridWatch = QObject::connect(m_pDataGrid, &CSpread7::CellChanged, m_pDataGrid, [this](int column, int row) {
        if (column != 2) return;
        // The sample is recorded even while the panel is busy; only the notification to the owner
        // is held back.
        const double sample = TakeTypedSample(row);
        if (m_onSampleTyped && !m_bBusy) m_onSampleTyped(row, sample);
    });
    m_pasteWatch = QObject::connect(m_pDataGrid, &CSpread7::PasteRequested, m_pDataGrid, [this] {
        // An owner that sets the request handler takes over the whole paste; otherwise the panel
        // pastes by itself and reports the resulting samples.
        if (m_onGridPasteRequest) {
            m_onGridPasteRequest();
            return;
        }
        std::vector<double> samples;
        PasteRows(samples);
        if (m_onGridPaste) m_onGridPaste(samples);
    });
}

// RowValue compares cell texts with this result, so cells of column 2 must be written in exactly
// this format or the kept decimals are lost.
QString CWaveEditPanel::SampleText(double sample)
{
    return sample == kBlankCell ? QString() : torva::FixedText(sample, 6);
}

// Returns the kept double while the cell still shows its rounded text, else the number in the
// text. Example: a kept 1.23456789 shows as 1.234568 and comes back in full; once the cell reads
// 1.5, the result is 1.5. A NaN in the list marks a row whose double is not known, so its text
// decides.
double CWaveEditPanel::RowValue(int row) const
{
    const QString text = m_pDataGrid->CellText(2, row);
    const std::size_t i = static_cast<std::size_t>(row - 1);
    if (i < m_gridSamples.size() && !std::isnan(m_gridSamples[i]) && text == SampleText(m_gridSamples[i])) {
        return m_gridSamples[i];
    }
    return text.isEmpty() ? kBlankCell : torva::LeadingDouble(text);
}

// Records an edit of column 2 with full precision, then rewrites the cell in the six-decimal form
// that RowValue expects. An empty cell becomes kBlankCell; a text that ReadNumberText refuses
// falls back to LeadingDouble.
double CWaveEditPanel::TakeTypedSample(int row)
{
    if (!m_pDataGrid || row < 1 || row > m_pDataGrid->GetMaxRows()) return kBlankCell;
    const std::size_t i = static_cast<std::size_t>(row - 1);
    const QString text = m_pDataGrid->CellText(2, row);
    double value = kBlankCell;
    if (!text.isEmpty() && !torva::ReadNumberText(text, value)) value = torva::LeadingDouble(text);
    // Rows not recorded yet are filled with NaN rather than a number, so that RowValue goes on
    // reading them from their cells.
    if (m_gridSamples.size() < static_cast<std::size_t>(m_pDataGrid->GetMaxRows()))
        m_gridSamples.resize(static_cast<std::size_t>(m_pDataGrid->GetMaxRows()), std::nan(""));
    m_gridSamples[i] = value;
    m_pDataGrid->SetCellText(2, row, SampleText(value));
    return value;
}

// Any nonzero value enables. The flag is stored for the caller first, and controls that are not
// set are skipped, so a partly equipped panel works too.
void CWaveEditPanel::EnableControls(int enable, int* outFlag)
{
    if (outFlag) *outFlag = enable;
    const bool on = enable != 0;
    SetEnabled(m_pWaveCombo, on);
    SetEnabled(m_pDeleteButton, on);
    SetEnabled(m_pTimeStepEdit, on);
    for (QRadioButton* radio : m_pGraphKindRadio) SetEnabled(radio, on);
    SetEnabled(m_pCopyButton, on);
    SetEnabled(m_pSettingsButton, on);
    SetEnabled(m_pDataGrid, on);
    SetEnabled(m_pRangeGrid, on);
    if (m_pDataGrid) {
        m_pDataGrid->SetShadowColor(on ? kHeaderColor : kDisabledColor);
        m_pDataGrid->SetColumnsBackColor({1, 1}, on ? kTimeColumnColor : kDisabledColor);
        m_pDataGrid->SetColumnsBackColor({2, 2}, on ? kSampleColumnColor : kDisabledColor);
    }
    if (m_pRangeGrid) {
        m_pRangeGrid->SetShadowColor(on ? kHeaderColor : kDisabledColor);
        m_pRangeGrid->SetColumnsBackColor({1, 2, 1, 2}, on ? kTimeColumnColor : kDisabledColor);
    }
}

// Brings the panel into its state without a waveform: controls disabled, no rows and no kept
// samples. The list must be emptied with the grid, or old doubles could be matched against the
// rows of the next waveform.
void CWaveEditPanel::ClearGrid(int* outFlag)
{
    EnableControls(0, outFlag);
    if (m_pDataGrid) {
        m_pDataGrid->DeleteRows(1, m_pDataGrid->GetMaxRows() + 1);
        m_pDataGrid->SetMaxRows(0);
    }
    m_gridSamples.clear();
    ClearRangeCells();
    // No waveform, no time step: the greyed field shows none rather than the last one shown.
    if (m_pTimeStepEdit) m_pTimeStepEdit->setText(QString());
}

// Needs a grid that already has a row for each kept sample. The previous redraw state is put back
// rather than switched on, so a caller that suspended drawing stays in control.
void CWaveEditPanel::WriteSampleColumn()
{
    const bool redraw = m_pDataGrid->GetReDraw();
    m_pDataGrid->SetReDraw(false);
    for (std::size_t i = 0; i < m_gridSamples.size(); ++i) {
        m_pDataGrid->SetCellText(2, static_cast<int>(i + 1), SampleText(m_gridSamples[i]));
    }
    m_pDataGrid->SetReDraw(redraw);
}

// The order matters: the list is replaced before FillTimeColumn runs, because the column fitting
// there measures the new samples, and the row count is set before cells are written.
void CWaveEditPanel::SetGridValues(std::vector<double> samples)
{
    if (!m_pDataGrid) return;
    WatchDataGrid();
    m_gridSamples = std::move(samples);
    m_pDataGrid->SetMaxRows(static_cast<int>(m_gridSamples.size()));
    FillTimeColumn();
    WriteSampleColumn();
}

// Gives one value per row, kBlankCell for an empty cell. The result also replaces the kept list,
// which is how edits and row changes become the new reference for RowValue.
std::vector<double> CWaveEditPanel::GetGridValues()
{
    std::vector<double> values;
    if (!m_pDataGrid) return values;
    WatchDataGrid();
    const int rows = m_pDataGrid->GetMaxRows();
    values.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int r = 1; r <= rows; ++r) values.push_back(RowValue(r));
    m_gridSamples = values;
    return values;
}

// Row 1 is time zero: with a step of 0.01, row 3 shows 0.02000. Without a time step field the step
// is 0 and so are the times.
void CWaveEditPanel::FillTimeColumn()
{
    if (!m_pDataGrid) return;
    const double step = m_pTimeStepEdit ? m_pTimeStepEdit->GetValue() : 0.0;
    const int rows = m_pDataGrid->GetMaxRows();
    const bool redraw = m_pDataGrid->GetReDraw();
    m_pDataGrid->SetReDraw(false);
    for (int r = 1; r <= rows; ++r) m_pDataGrid->SetCellText(1, r, torva::FixedText((r - 1) * step, 5));
    // Comes after the loop because the width of the time column is measured from the text in its
    // last row.
    FitDataGridColumns();
    m_pDataGrid->SetReDraw(redraw);
}

void CWaveEditPanel::FitDataGridColumns()
{
    CSpread7& grid = *m_pDataGrid;
    // Room for the row numbers of the longest waveform, so that the columns keep their places
    // however many rows the grid holds.
    const int rowNumbers = torva::RowCaptionWidthFor(grid, {QString::number(torva::kMaxWaveSamples)});
    grid.SetColWidth(CSpread7::kHeader, rowNumbers);
    const int rows = grid.GetMaxRows();
    // Times grow with the row for a positive step, so the last one stands for the whole column.
    const QString lastTime = rows > 0 ? grid.CellText(1, rows) : QString();
    QStringList extremes;  // the longest sample texts are those of the largest and the smallest sample
    double lo = 0.0, hi = 0.0;
    for (double v : m_gridSamples) {
        // An infinite sample would otherwise become an extreme and hide the finite ones.
        if (!std::isfinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    extremes << SampleText(lo) << SampleText(hi);
    const int time = torva::ColumnWidthFor(grid, grid.CellText(1, CSpread7::kHeader), {lastTime});
    const int sample = torva::ColumnWidthFor(grid, grid.CellText(2, CSpread7::kHeader), extremes);
    const int room = torva::ColumnRoom(grid, true);
    // What is left beyond the two texts goes to the sample column, which the engineer types into.
    grid.SetColWidth(1, time);
    // With a room of 200 and a time column of 70 the sample column gets 130, or more if its own
    // texts need it.
    grid.SetColWidth(2, std::max(sample, room - time));
    torva::AlignColumnsRight(grid, 1, 2);
}

// Puts as many blank rows above the selection as it has rows. Example: with 10 rows and rows 3 to
// 4 selected, n is 2, the grid grows to 12 and two blanks enter the list at index 2. A selection
// that starts outside the data rows inserts nothing, but the samples are still reread.
void CWaveEditPanel::InsertRows(std::vector<double>& samples)
{
    if (!m_pDataGrid) return;
    m_bBusy = true;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    SpreadGetSelectedBlock(*m_pDataGrid, c1, r1, c2, r2);
    const int rows = m_pDataGrid->GetMaxRows();
    if (r1 >= 1 && r1 <= rows) {
        r2 = std::min(r2, rows);
        const int n = r2 - r1 + 1;
        // Grow first, so that a grid of fixed size keeps its last rows; trim what a growing one added.
        m_pDataGrid->SetMaxRows(rows + n);
        m_pDataGrid->InsertRows(r1, n);
        m_pDataGrid->SetMaxRows(rows + n);
        // Brought to the old row count first, so that the insert position lies inside the list and
        // the doubles below move along with their cells.
        m_gridSamples.resize(static_cast<std::size_t>(rows), kBlankCell);
        m_gridSamples.insert(m_gridSamples.begin() + (r1 - 1), static_cast<std::size_t>(n), kBlankCell);
    }
    samples = GetGridValues();
    FillTimeColumn();
    m_bBusy = false;
}

// The new row is blank in grid and list, and its sample cell becomes the current one, ready for
// typing.
void CWaveEditPanel::AppendRow(std::vector<double>& samples)
{
    if (!m_pDataGrid) return;
    m_bBusy = true;
    const int rows = m_pDataGrid->GetMaxRows() + 1;
    m_pDataGrid->SetMaxRows(rows);
    m_gridSamples.resize(static_cast<std::size_t>(rows - 1), kBlankCell);
    m_gridSamples.push_back(kBlankCell);
    samples = GetGridValues();
    FillTimeColumn();
    m_pDataGrid->SetActiveCell(2, rows);
    m_bBusy = false;
}

// Removes the selected rows from grid and list together; for rows 3 to 4 the list loses indexes 2
// and 3, the end of the erased range being exclusive.
void CWaveEditPanel::DeleteRows(std::vector<double>& samples)
{
    if (!m_pDataGrid) return;
    m_bBusy = true;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    SpreadGetSelectedBlock(*m_pDataGrid, c1, r1, c2, r2);
    const int rows = m_pDataGrid->GetMaxRows();
    if (r1 >= 1 && r1 <= rows) {
        r2 = std::min(r2, rows);
        m_pDataGrid->DeleteRows(r1, r2 - r1 + 1);
        m_gridSamples.resize(static_cast<std::size_t>(rows), kBlankCell);
        m_gridSamples.erase(m_gridSamples.begin() + (r1 - 1), m_gridSamples.begin() + r2);
    }
    m_pDataGrid->SetMaxRows(m_pDataGrid->GetDataRowCnt());
    // Deleting everything leaves one row with the sample 0.0, so the caller does not receive an
    // empty waveform from a panel that has a grid.
    if (m_pDataGrid->GetMaxRows() == 0) {
        // The grid keeps one row.
        samples.assign(1, 0.0);
        SetGridValues(samples);
        m_pDataGrid->SetActiveCell(2, 1);
    } else {
        samples = GetGridValues();
        FillTimeColumn();
    }
    m_bBusy = false;
}

// Picks the sample column out of pasted text. Text without tabs is taken as samples wherever the
// paste starts. With tabs, the cells are laid out from startColumn: for lines of two cells,
// starting at column 1 reads the second cell and leaves out none, starting at column 2 reads the
// first and leaves out one column. Any other start column gives an empty block.
SampleBlock ReadSampleBlock(const QString& text, int startColumn)
{
    SampleBlock block;
    // The pair comes first in the pattern so that it counts as one line end, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // A final line end would otherwise add a blank sample; only one such line is dropped, so blank
    // lines before it still count.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    if (startColumn < 1 || startColumn > 2) return block;
    const bool oneColumn = std::none_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u'\t'); });
    const qsizetype sampleCell = oneColumn ? 0 : 2 - startColumn;
    if (!oneColumn) {
        // Placed from the start column, the block has room for the columns up to the sample column.
        qsizetype widest = 0;
        for (const QString& line : lines) widest = std::max(widest, line.count(u'\t') + 1);
        block.columnsLeftOut = static_cast<int>(std::max<qsizetype>(0, widest - (sampleCell + 1)));
    }
    block.samples.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'\t');
        // A line too short to reach the sample column yields no value and leaves its row alone,
        // whereas a cell that is present but empty yields kBlankCell and clears the row.
        if (sampleCell >= cells.size()) {
            block.samples.emplace_back(std::nullopt);
            continue;
        }
        const QString cell = torva::NormalizeNumberText(cells[sampleCell]);
        double value = kBlankCell;
        if (!cell.isEmpty() && !torva::ReadNormalizedNumberText(cell, value)) {
            // Counted from 1, because PlanPaste takes 0 as "no bad line". The samples read so far
            // stay in the block.
            block.badLine = static_cast<int>(i + 1);
            return block;
        }
        block.samples.emplace_back(value);
    }
    return block;
}

// Works out where a paste goes, how many lines fit and how many rows result, and changes nothing.
// A nonempty refusal means that no line is to be pasted; newRows then equals the present row
// count.
CWaveEditPanel::PastePlan CWaveEditPanel::PlanPaste() const
{
    PastePlan plan;
    if (!m_pDataGrid) return plan;
    const QPoint start = PasteStart();
    plan.firstRow = start.y();
    plan.block = ReadSampleBlock(QApplication::clipboard()->text(), start.x());
    const int rows = m_pDataGrid->GetMaxRows();
    plan.newRows = rows;
    if (plan.block.badLine) {
        plan.refusal = QStringLiteral("%1 行目の加速度が数値ではありません。\n貼り付けを中止しました。")
                           .arg(plan.firstRow + plan.block.badLine - 1);
        return plan;
    }
    const int lines = static_cast<int>(plan.block.samples.size());
    // Limits the growth, not the block: lines that overwrite existing rows do not count against
    // kMaxPasteRows. With 100 rows and a start at row 99, five lines need three new rows, giving
    // 103.
    const int fitting = std::clamp(rows + kMaxPasteRows - plan.firstRow + 1, 0, lines);
    const int newRows = std::max(rows, plan.firstRow + fitting - 1);
    if (!torva::IsWaveSampleCountAllowed(static_cast<std::size_t>(newRows))) {
        plan.refusal = torva::ToQString(torva::WaveSampleLimitReason()) + QStringLiteral("。\n貼り付けを中止しました。");
        return plan;
    }
    plan.fitting = fitting;
    plan.newRows = newRows;
    return plan;
}

void CWaveEditPanel::PasteRows(std::vector<double>& samples)
{
    PasteRows(samples, PlanPaste());
}

// The plan must have been made for the grid as it is now, since its rows are used unchecked. The
// samples are handed back in all cases, so after a refusal they hold the unchanged column.
void CWaveEditPanel::PasteRows(std::vector<double>& samples, const PastePlan& plan)
{
    if (!m_pDataGrid) return;
    m_bBusy = true;
    m_gridSamples.resize(static_cast<std::size_t>(m_pDataGrid->GetMaxRows()), kBlankCell);
    if (!plan.refusal.isEmpty()) torva::MessageBox(plan.refusal, torva::MessageIcon::Warning);
    else if (plan.fitting > 0) PasteSamples(plan);
    samples = GetGridValues();
    FillTimeColumn();
    m_bBusy = false;
}

// Shows a value set from outside the grid without reporting it as typed, and keeps its full
// double. Rows outside the grid are ignored.
void CWaveEditPanel::ShowSample(int row, double sample)
{
    if (!m_pDataGrid || row < 1 || row > m_pDataGrid->GetMaxRows()) return;
    m_bBusy = true;
    if (m_gridSamples.size() < static_cast<std::size_t>(row)) m_gridSamples.resize(static_cast<std::size_t>(row), kBlankCell);
    m_gridSamples[static_cast<std::size_t>(row - 1)] = sample;
    m_pDataGrid->SetCellText(2, row, SampleText(sample));
    m_bBusy = false;
}

// The point carries the column in x and the row in y, both counted from 1. The grid must be set.
QPoint CWaveEditPanel::PasteStart() const
{
    // Where the grid's paste puts a block: at the top left of a selected block, else at the
    // current cell.
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    m_pDataGrid->GetSelection(0, c1, r1, c2, r2);
    if (c1 >= 1 && r1 >= 1) return {c1, r1};
    if (m_pDataGrid->ActiveCol() >= 1) return {m_pDataGrid->ActiveCol(), m_pDataGrid->ActiveRow()};
    return {1, 1};
}

void CWaveEditPanel::PasteSamples(const PastePlan& plan)
{
    const int firstRow = plan.firstRow, fitting = plan.fitting;
    const int lines = static_cast<int>(plan.block.samples.size());
    // The rows must exist before the loop reads the cells of short lines and before the text is
    // pasted.
    m_pDataGrid->SetMaxRows(plan.newRows);
    m_gridSamples.resize(static_cast<std::size_t>(plan.newRows), kBlankCell);
    // The sample cells as one column: a line that does not reach the column keeps its cell's text.
    QString column;
    for (int i = 0; i < fitting; ++i) {
        const int row = firstRow + i;
        const std::optional<double>& sample = plan.block.samples[static_cast<std::size_t>(i)];
        column += sample ? SampleText(*sample) : m_pDataGrid->CellText(2, row);
        column += u'\n';
    }
    m_pDataGrid->PasteText(column, 2, firstRow);
    // The grid shows six decimals; the samples keep the pasted doubles.
    for (int i = 0; i < fitting; ++i) {
        const std::optional<double>& sample = plan.block.samples[static_cast<std::size_t>(i)];
        if (sample) m_gridSamples[static_cast<std::size_t>(firstRow + i - 1)] = *sample;
    }
    QStringList leftOut;
    // Unlike a refusal, this is told after the fact: the lines that fit are already in the grid.
    if (fitting < lines)
        leftOut << QStringLiteral("一度の貼り付けで増やせる行は %1 行までです。\n"
                                  "%2 行を貼り付け、残りの %3 行は貼り付けませんでした。")
                       .arg(kMaxPasteRows)
                       .arg(fitting)
                       .arg(lines - fitting);
    if (plan.block.columnsLeftOut > 0) leftOut << torva::PasteLeftOutText(0, plan.block.columnsLeftOut);
    if (!leftOut.isEmpty()) torva::MessageBox(leftOut.join(u'\n'), torva::MessageIcon::Warning);
}

// Column 1 holds the maximum and column 2 the minimum, each with its time in row 2. The no-value
// number shows as an empty cell.
void CWaveEditPanel::ShowRanges(double maximum, double timeOfMaximum, double minimum, double timeOfMinimum)
{
    if (!m_pRangeGrid) return;
    SpreadSetDouble(*m_pRangeGrid, 1, 1, 5, QString(), maximum);
    SpreadSetDouble(*m_pRangeGrid, 1, 2, 5, QString(), timeOfMaximum);
    SpreadSetDouble(*m_pRangeGrid, 2, 1, 5, QString(), minimum);
    SpreadSetDouble(*m_pRangeGrid, 2, 2, 5, QString(), timeOfMinimum);
    FitRangeGridColumns();
}

void CWaveEditPanel::FitRangeGridColumns()
{
    CSpread7& grid = *m_pRangeGrid;
    grid.SetColWidth(CSpread7::kHeader, torva::RowCaptionWidthFor(grid, {grid.CellText(CSpread7::kHeader, 1),
                                                                          grid.CellText(CSpread7::kHeader, 2)}));
    const int room = torva::ColumnRoom(grid, false);
    for (int column = 1; column <= 2; ++column) {
        const int need = torva::ColumnWidthFor(grid, grid.CellText(column, CSpread7::kHeader),
                                               {grid.CellText(column, 1), grid.CellText(column, 2)});
        // Each column gets half of the room, or more when its caption or values need it. The grid
        // must be set.
        grid.SetColWidth(column, std::max(need, room / 2));
    }
    torva::AlignColumnsRight(grid, 1, 2);
}

void CWaveEditPanel::ClearRangeCells()
{
    if (!m_pRangeGrid) return;
    for (int c = 1; c <= 2; ++c) {
        for (int r = 1; r <= 2; ++r) SpreadSetCellText(*m_pRangeGrid, c, r, QString());
    }
}

// Refuses an empty field and a text that LeadingInt reads as kNoInteger, then puts back the saved
// text and the focus. Without the field there is nothing to check, and the result is true.
bool CWaveEditPanel::CheckTimeStep()
{
    if (!m_pTimeStepEdit) return true;
    const QString text = m_pTimeStepEdit->text();
    const int value = text.isEmpty() ? kNoInteger : torva::LeadingInt(text);
    if (value != kNoInteger) return true;
    torva::MessageBox(QStringLiteral("時間間隔の入力エラーです。"), torva::MessageIcon::Warning);
    m_pTimeStepEdit->setText(m_pTimeStepEdit->GetSavedText());
    m_pTimeStepEdit->setFocus();
    return false;
}

// Takes a point in global screen coordinates and tests the whole widget rectangle, headers
// included. A disabled grid is never hit.
bool CWaveEditPanel::HitTestGrid(QPoint screen) const
{
    if (!m_pDataGrid || !m_pDataGrid->isEnabled()) return false;
    return QRect(m_pDataGrid->mapToGlobal(QPoint(0, 0)), m_pDataGrid->size()).contains(screen);
}

// The dialog is created on first use and kept. The proposed name is numbered by count, so three
// taken names and the prefix "W" propose "W4"; that name may itself be taken, and the dialog gets
// the list of existing names as well.
int CWaveEditPanel::AskNewWaveName(const std::vector<QString>& takenNames, const QString& prefix)
{
    if (!m_dlgAddWave) m_dlgAddWave = std::make_unique<CDlgSeismicWaveAdd>(m_pOwner);
    m_dlgAddWave->m_strWaveName = prefix + QString::number(static_cast<qulonglong>(takenNames.size()) + 1);
    m_dlgAddWave->m_vecExistingNames = takenNames;
    return m_dlgAddWave->DoModal();
}

// ---------------------------------------------------------------------------------------------

torva::MessageAnswer ConfirmDeleteWave(const std::u16string& name)
{
    // The answer is returned as it is, so the caller must compare it with Yes; without a display
    // it is No.
    return torva::MessageBox(torva::ToQString(u"「" + name + u"」を削除しますがよろしいですか？"),
                             torva::MessageIcon::None, torva::MessageButtons::YesNo);
}
