/*
 * Keeps a period/value grid, record 0 of the document's target list and a drawn graph in step. A
 * committed cell goes to the document through OnGridChange as one row; a row command changes the
 * grid first, and RunRowCommand then reads the whole grid back, refills it and stores it. Both
 * routes and the CSV read discard the seed's fitting result, remake the drawn copies and refresh
 * the panel. m_bGridBusy holds off OnGridChange while a row command or the CSV read is changing
 * cells. paintEvent takes its numbers from the drawn copies and its settings from the document.
 */
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "document/BlankSamples.h"
#include "document/KestruneDoc.h"
#include "document/TargetSpectrumCsv.h"
#include "document/WaveEdits.h"
#include "pages/waves_spectra/GridCommands.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"
#include "shell/GraphSettingsDialog.h"
#include "shell/GridColumnFit.h"
#include "shell/PageIds.h"
#include "shell/ShellText.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::ToQString;
using torva::ToU16;

namespace {

constexpr char16_t kDefaultTargetName[] = u"基準スペクトル";
// Rows added below the data to give a paste room; they are taken off again afterwards.
constexpr int kMaxPasteRows = 100000;

// A blank value shows as an empty cell, which keeps it apart from 0.0, shown with six decimals.
QString CellText(double value)
{
    return torva::IsBlankSample(value) ? QString() : torva::FixedText(value, 6);
}

// The widest texts of a column of numbers: those of its least and its greatest number.
QStringList WidestTexts(const std::vector<double>& numbers)
{
    // The least number counts as well as the greatest because of its sign: -12.5 shows as
    // -12.500000 and is wider than 3.0 as 3.000000.
    QStringList texts;
    bool any = false;
    double least = 0.0, greatest = 0.0;
    for (const double x : numbers) {
        // A NaN would make the results of std::min and std::max depend on the order of the
        // numbers.
        if (!std::isfinite(x)) continue;
        // The first finite number replaces the starting 0.0, so 0.5 and 2.0 give a least of 0.5
        // and not 0.0.
        least = any ? std::min(least, x) : x;
        greatest = any ? std::max(greatest, x) : x;
        any = true;
    }
    if (any) texts << CellText(least) << CellText(greatest);
    return texts;
}

// The reverse of CellText: an empty cell gives the blank value, not 0.0. A text that is no number
// as a whole falls back to what LeadingDouble makes of it, so a caller gets some value for
// whatever the cell holds.
double CellValue(CSpread7& grid, int column, int row)
{
    const QString text = grid.CellText(column, row);
    double value = torva::kBlankSample;
    if (!text.isEmpty() && !torva::ReadNumberText(text, value)) value = torva::LeadingDouble(text);
    return value;
}

}  // namespace

CFrmRespAdjustSpectrum::CFrmRespAdjustSpectrum(CKestruneDoc& doc, QWidget* parent)
    : CFormPage(doc, torva::PageId::RespAdjustSpectrum, parent)
{
    resize(kPageWidth, kPageHeight);
    auto* nameLabel = new QLabel(QStringLiteral("スペクトル名"), this);
    nameLabel->setGeometry(DluRect(8, 10, 50, 10));
    m_editName = new CExpEdit(this);
    m_editName->setGeometry(DluRect(60, 8, 150, 13));
    m_btnReadCsv = new QPushButton(QStringLiteral("加速度応答スペクトル読込"), this);
    m_btnReadCsv->setGeometry(DluRect(216, 8, 100, 14));
    m_grid = new CSpread7(this);
    m_grid->setGeometry(DluRect(8, 30, 164, 382));
    m_labelCaption = new QLabel(QStringLiteral("グラフ（周期－加速度応答スペクトル）"), this);
    m_labelCaption->setGeometry(DluRect(182, 32, 220, 10));
    m_btnCopy = new CExpButton(this);
    m_btnCopy->setGeometry(DluRect(622, 28, 16, 15));
    m_btnSettings = new CExpButton(this);
    m_btnSettings->setGeometry(DluRect(642, 28, 16, 15));
    m_graphArea = new QWidget(this);
    m_graphArea->setGeometry(DluRect(182, 46, 476, 366));
    // The page itself paints the graph and offers its menu, so mouse events over this area must go
    // through to the page.
    m_graphArea->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_grid->SetMaxCols(2);
    m_grid->SetMaxRows(0);
    // FitColumns reads these two captions back from the header row to size the columns, so they
    // have to be set before the first fill.
    SpreadSetCellText(*m_grid, 1, CSpread7::kHeader, QStringLiteral("周期T(sec)"));
    SpreadSetCellText(*m_grid, 2, CSpread7::kHeader, QStringLiteral("スペクトル(gal)"));
    // Starting widths; FillGridRows replaces them through FitColumns.
    m_grid->SetColWidth(1, torva::DluX(62));
    m_grid->SetColWidth(2, torva::DluX(66));
    m_grid->SetShadowColor(0xFFFFDB);
    // Periods and values are numbers: a text that is none is refused when it is committed.
    m_grid->SetColumnsCellType({1, 2}, CSpread7::TypeNumber);
    torva::AlignColumnsRight(*m_grid, 1, 2);
    // Points are typed row by row: Enter goes to the next row.
    m_grid->SetEnterMovesDown(true);

    connect(m_btnReadCsv, &QPushButton::clicked, this, &CFrmRespAdjustSpectrum::OnBnClickedReadSpectrumCsv);
    connect(m_editName, &CExpEdit::KillFocus, this, &CFrmRespAdjustSpectrum::OnEnKillfocusSpectrumName);
    connect(m_grid, &CSpread7::CellChanged, this, &CFrmRespAdjustSpectrum::OnGridChange);
    connect(m_btnCopy, &QPushButton::clicked, this, &CFrmRespAdjustSpectrum::OnBnClickedCopyGraph);
    connect(m_btnSettings, &QPushButton::clicked, this, &CFrmRespAdjustSpectrum::OnBnClickedGraphSettings);
    // Lets eventFilter see the grid's key presses before the grid handles them.
    m_grid->installEventFilter(this);
    setTabOrder(m_editName, m_btnReadCsv);
    setTabOrder(m_btnReadCsv, m_grid);
}

// Gives the panel pointers to widgets that stay children of this page; the panel has to be wired
// before its buttons and graph area can be used.
void CFrmRespAdjustSpectrum::InitForm()
{
    m_panel.m_pOwner = this;
    m_panel.InitCopyButton(m_btnCopy);
    m_panel.InitSettingsButton(m_btnSettings);
    m_panel.m_pGraphWnd = m_graphArea;
}

bool CFrmRespAdjustSpectrum::PrepareForSwitch()
{
    UpdateForm();
    return true;
}

bool CFrmRespAdjustSpectrum::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    // An empty list gets a record with the single point 0.0 / 0.0, so the name lookups below find
    // one. The record is added first because the two setters address it by name.
    if (doc.m_listRespSpectrum.GetCount() == 0) {
        doc.Edit([&] { doc.m_listRespSpectrum.Add(kDefaultTargetName); });
        doc.SetRespSpectrumPeriods(kDefaultTargetName, {0.0});
        doc.SetRespSpectrumValues(kDefaultTargetName, {0.0});
    }
    const std::u16string name = doc.GetRespSpectrumName();
    m_editName->setText(ToQString(name));
    ClearGrid();
    FillGridRows(doc.GetRespSpectrumPeriods(name), doc.GetRespSpectrumValues(name));
    // The copies are made before the refresh, since paintEvent draws from them and not from the
    // lists just read.
    UpdateDrawnCopies();
    m_panel.Refresh();
    return true;
}

// ---- grid ----

void CFrmRespAdjustSpectrum::ClearGrid()
{
    m_grid->DeleteRows(1, m_grid->GetMaxRows());
    m_grid->SetMaxRows(0);
}

// Gives two lists of equal length, one entry for each grid row, blank cells included. Grid rows
// count from 1 and the lists from 0, so row 3 lands at index 2.
void CFrmRespAdjustSpectrum::ReadGridRows(std::vector<double>& periods, std::vector<double>& values)
{
    periods.clear();
    values.clear();
    for (int r = 1; r <= m_grid->GetMaxRows(); ++r) {
        periods.push_back(CellValue(*m_grid, 1, r));
        values.push_back(CellValue(*m_grid, 2, r));
    }
}

void CFrmRespAdjustSpectrum::FillGridRows(const std::vector<double>& periods, const std::vector<double>& values)
{
    // The former drawing state is put back at the end rather than switched on, so a caller that
    // had already turned drawing off keeps it off.
    const bool redraw = m_grid->GetReDraw();
    m_grid->SetReDraw(false);
    // The periods alone set the row count. With three periods and two values, row 3 shows its
    // period and an empty value cell; values beyond the last period are not shown.
    m_grid->SetMaxRows(static_cast<int>(periods.size()));
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const int row = static_cast<int>(i + 1);
        m_grid->SetCellText(1, row, CellText(periods[i]));
        m_grid->SetCellText(2, row, i < values.size() ? CellText(values[i]) : QString());
    }
    FitColumns(periods, values);
    m_grid->SetReDraw(redraw);
}

void CFrmRespAdjustSpectrum::FitColumns(const std::vector<double>& periods, const std::vector<double>& values)
{
    CSpread7& grid = *m_grid;
    // An empty grid is measured as if it had row 1.
    const QString lastRow = QString::number(std::max(1, grid.GetMaxRows()));
    grid.SetColWidth(CSpread7::kHeader, torva::RowCaptionWidthFor(grid, {lastRow}));
    const int period = torva::ColumnWidthFor(grid, grid.CellText(1, CSpread7::kHeader), WidestTexts(periods));
    const int value = torva::ColumnWidthFor(grid, grid.CellText(2, CSpread7::kHeader), WidestTexts(values));
    grid.SetColWidth(1, period);
    // With room for 300 and a period column of 120, the value column gets 180, or 200 if its own
    // texts need 200; the two columns may then exceed the room.
    grid.SetColWidth(2, std::max(value, torva::ColumnRoom(grid, true) - period));
}

// Replaces all points of the target inside one document edit. It leaves the seed's fitting result
// alone, so a caller that changes numbers has to call ResetSeed as well.
void CFrmRespAdjustSpectrum::StoreSpectrum(const std::vector<double>& periods, const std::vector<double>& values)
{
    CKestruneDoc& doc = GetDocument();
    const std::u16string name = doc.GetRespSpectrumName();
    doc.Edit([&] {
        doc.m_listRespSpectrum.SetSpectrumPeriods(name, periods);
        doc.m_listRespSpectrum.SetSpectrumValues(name, values);
    });
    UpdateDrawnCopies();
    m_panel.Refresh();
}

// The seed is record 0 of the waveform list; with no waveform there is no result to discard.
void CFrmRespAdjustSpectrum::ResetSeed()
{
    CKestruneDoc& doc = GetDocument();
    if (doc.m_listWaves.GetCount() > 0) doc.ClearWaveAdjustment(doc.GetWaveName(0));
}

// Has to run after a change of the target's numbers and before the repaint, or the graph goes on
// showing the former points. A rename needs no new copies, as they hold numbers only.
void CFrmRespAdjustSpectrum::UpdateDrawnCopies()
{
    const CKestruneDoc& doc = GetDocument();
    const std::u16string name = doc.GetRespSpectrumName();
    torva::TargetCopies(doc.GetRespSpectrumPeriods(name), doc.GetRespSpectrumValues(name), m_drawnPeriods,
                        m_drawnValues);
}

void CFrmRespAdjustSpectrum::OnGridChange(int column, int row)
{
    // While the flag is set the grid's content is provisional and the running command stores it as
    // a whole. A column or row below 1 is no data cell and has no point in the document.
    if (m_bGridBusy || column < 1 || row < 1) return;
    CKestruneDoc& doc = GetDocument();
    const std::u16string name = doc.GetRespSpectrumName();
    // Both cells of the row are read, whichever of them changed, so the period and the value at
    // index row - 1 are stored as a pair.
    const double period = CellValue(*m_grid, 1, row), value = CellValue(*m_grid, 2, row);
    doc.Edit([&] {
        doc.m_listRespSpectrum.SetSpectrumPeriod(name, row - 1, period);
        doc.m_listRespSpectrum.SetSpectrumValue(name, row - 1, value);
    });
    // The typed cell shows six decimals like every other.
    m_grid->SetCellText(column, row, CellText(column == 1 ? period : value));
    FitColumns(doc.GetRespSpectrumPeriods(name), doc.GetRespSpectrumValues(name));
    ResetSeed();
    UpdateDrawnCopies();
    m_panel.Refresh();
}

template <class Operation> bool CFrmRespAdjustSpectrum::RunRowCommand(Operation operation)
{
    // Without the flag, each cell the operation touches could come back through OnGridChange and
    // be written to a row that is about to move.
    m_bGridBusy = true;
    operation();
    std::vector<double> periods, values;
    // The points are taken from the cell texts, so one the grid shows as 0.123457 is stored as
    // 0.123457.
    ReadGridRows(periods, values);
    // Noted before the placeholder point is put in, as the lists are no longer empty after that.
    const bool emptied = periods.empty();
    if (emptied) {
        // The target never stays without a point.
        periods = {0.0};
        values = {0.0};
    }
    // The refill also brings pasted or typed texts into the common six-decimal form and fits the
    // columns again.
    FillGridRows(periods, values);
    StoreSpectrum(periods, values);
    ResetSeed();
    // Cleared outright rather than put back to its former state, which also ends the busy state
    // that OnValueCut begins.
    m_bGridBusy = false;
    return emptied;
}

// Puts as many empty rows above the selection as it covers. They are stored as points with blank
// period and value until they are typed in.
void CFrmRespAdjustSpectrum::OnValueInsert()
{
    RunRowCommand([this] {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        SpreadGetSelectedBlock(*m_grid, c1, r1, c2, r2);
        const int rows = m_grid->GetMaxRows();
        if (r1 >= 1 && r1 <= rows) {
            // The part of the selection below the last row is not counted: rows 3 to 5 selected in
            // a grid of four give min(5, 4) - 3 + 1 = 2 new rows.
            const int n = std::min(r2, rows) - r1 + 1;
            // The grid grows first so that the rows moved down have room at the end; the second
            // call holds the count at rows + n whatever the insertion did to it.
            m_grid->SetMaxRows(rows + n);
            m_grid->InsertRows(r1, n);
            m_grid->SetMaxRows(rows + n);
        }
    });
}

void CFrmRespAdjustSpectrum::OnValueAppend()
{
    RunRowCommand([this] { m_grid->SetMaxRows(m_grid->GetMaxRows() + 1); });
    // The cursor is set after the command because RunRowCommand has refilled the grid by then.
    m_grid->SetActiveCell(1, m_grid->GetMaxRows());
}

void CFrmRespAdjustSpectrum::OnValueDelete()
{
    const bool emptied = RunRowCommand([this] {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        SpreadGetSelectedBlock(*m_grid, c1, r1, c2, r2);
        const int rows = m_grid->GetMaxRows();
        if (r1 >= 1 && r1 <= rows) m_grid->DeleteRows(r1, std::min(r2, rows) - r1 + 1);
        // The row count follows the rows that still hold data. When it falls to 0, RunRowCommand
        // puts in the point 0.0 / 0.0 and the cursor goes to that row.
        m_grid->SetMaxRows(m_grid->GetDataRowCnt());
    });
    if (emptied) m_grid->SetActiveCell(1, m_grid->GetMaxRows());
}

void CFrmRespAdjustSpectrum::OnValueCut()
{
    // Set before the cells are emptied, so the cut is not stored cell by cell. The flag is cleared
    // by RunRowCommand inside OnValueDelete, so that call must follow on every path.
    m_bGridBusy = true;
    m_grid->Cut();
    OnValueDelete();
}

void CFrmRespAdjustSpectrum::OnValueCopy()
{
    m_bGridBusy = true;
    m_grid->Copy();
    m_bGridBusy = false;
}

void CFrmRespAdjustSpectrum::OnValuePaste()
{
    if (!m_grid->CanPasteClipboard(kMaxPasteRows)) {
        // Refused whole: the grid says why on the grown grid and changes nothing; the fitting
        // result stays.
        m_bGridBusy = true;
        const int rows = m_grid->GetMaxRows();
        // A grid of 10 rows has 100010 for the moment of the paste and goes back to 10.
        // RunRowCommand is not used here because it would store the grid and reset the seed.
        m_grid->SetMaxRows(rows + kMaxPasteRows);
        m_grid->Paste();
        m_grid->SetMaxRows(rows);
        m_bGridBusy = false;
        return;
    }
    RunRowCommand([this] {
        // The paste may reach past the last row, so the grid is grown before it and cut back to
        // its data rows after it, before RunRowCommand reads it.
        m_grid->SetMaxRows(m_grid->GetMaxRows() + kMaxPasteRows);
        m_grid->Paste();
        m_grid->SetMaxRows(m_grid->GetDataRowCnt());
    });
}

bool CFrmRespAdjustSpectrum::GridHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus on a widget inside the grid counts as focus on the grid. The three edit commands below
    // do nothing when the focus is elsewhere on the page.
    return focus && (focus == m_grid || m_grid->isAncestorOf(focus));
}

void CFrmRespAdjustSpectrum::OnEditCut()
{
    if (GridHasFocus()) OnValueCut();
}

void CFrmRespAdjustSpectrum::OnEditCopy()
{
    if (GridHasFocus()) OnValueCopy();
}

void CFrmRespAdjustSpectrum::OnEditPaste()
{
    if (GridHasFocus()) OnValuePaste();
}

// ---- name and file ----

void CFrmRespAdjustSpectrum::OnEnKillfocusSpectrumName()
{
    const QString text = m_editName->text();
    if (text.isEmpty()) {
        torva::MessageBox(QStringLiteral("地震波形名の入力エラーです。"), torva::MessageIcon::Warning);
        m_editName->setText(m_editName->GetSavedText());
        m_editName->setFocus();
        return;
    }
    // Only the name of record 0 changes; the numbers, the drawn copies and the fitting result
    // stay.
    if (GetDocument().m_listRespSpectrum.GetCount() > 0) GetDocument().SetRespSpectrumName(ToU16(text), 0);
}

void CFrmRespAdjustSpectrum::OnBnClickedReadSpectrumCsv()
{
    torva::FileDialogRequest request;
    request.parent = this;
    request.filter = QStringLiteral("CSVファイル (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    const QString path = torva::Ui().OpenFileName(request);
    if (path.isEmpty()) return;
    std::u16string name;
    std::vector<double> periods, values;
    // Nothing has been changed up to here, so a cancelled dialog or a failed read leaves the
    // document and the grid as they were.
    if (!torva::ReadTargetSpectrumCsvFile(ToU16(path), name, periods, values)) return;
    CKestruneDoc& doc = GetDocument();
    // The list needs a record before index 0 can be renamed. The rename in turn comes before the
    // numbers, because the setters find the record by its new name.
    if (doc.m_listRespSpectrum.GetCount() == 0) doc.Edit([&] { doc.m_listRespSpectrum.Add(name); });
    doc.SetRespSpectrumName(name, 0);
    doc.SetRespSpectrumPeriods(name, periods);
    doc.SetRespSpectrumValues(name, values);
    m_editName->setText(ToQString(name));
    // The grid is filled from numbers already in the document, so its changes must not be written
    // back.
    m_bGridBusy = true;
    ClearGrid();
    FillGridRows(periods, values);
    m_bGridBusy = false;
    ResetSeed();
    UpdateDrawnCopies();
    m_panel.Refresh();
}

// ---- graph ----

void CFrmRespAdjustSpectrum::OnBnClickedCopyGraph()
{
    m_panel.CopyToClipboard();
}

void CFrmRespAdjustSpectrum::OnBnClickedGraphSettings()
{
    CDlgGraphEditAccSpec dlg(this);
    // The document changes through these callbacks; the dialog itself is given the panel's own
    // settings to work on.
    dlg.m_notify = {[this](const GraphSettings& s) { OnGraphSettingsApply(s); }, [this] { OnGraphSettingsReset(); },
                    [this] { OnGraphColorReset(); }};
    dlg.m_pSettings = &m_panel.m_settings;
    dlg.DoModal();
}

// The settings go into the document and not just into the panel, because paintEvent loads the
// panel's settings from there each time.
void CFrmRespAdjustSpectrum::OnGraphSettingsApply(const GraphSettings& settings)
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_listRespSpectrum.SetGraphSettings(doc.GetRespSpectrumName(), settings); });
    m_panel.Refresh();
}

void CFrmRespAdjustSpectrum::OnGraphSettingsReset()
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_listRespSpectrum.ResetGraphSettings(doc.GetRespSpectrumName()); });
    // The dialog still points at the panel's settings, so they take the default values at once
    // instead of at the next paint.
    m_panel.m_settings = doc.GetRespSpectrumGraphSettings(doc.GetRespSpectrumName());
    m_panel.Refresh();
}

void CFrmRespAdjustSpectrum::OnGraphColorReset()
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_listRespSpectrum.ResetGraphColors(doc.GetRespSpectrumName()); });
    m_panel.m_settings = doc.GetRespSpectrumGraphSettings(doc.GetRespSpectrumName());
    m_panel.Refresh();
}

void CFrmRespAdjustSpectrum::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const CKestruneDoc& doc = GetDocument();
    // Painting only reads the copies made when the target changed; an empty target draws the
    // placeholder point.
    const bool empty = m_drawnPeriods.empty();
    m_panel.m_drawSpectrum.m_periods = empty ? std::vector<double>{0.0} : m_drawnPeriods;
    m_panel.m_drawSpectrum.m_values = empty ? std::vector<double>{1000.0} : m_drawnValues;
    m_panel.m_settings = doc.GetRespSpectrumGraphSettings(doc.GetRespSpectrumName());
    m_panel.DrawSpectrum(dc);
}

// ---- menus and keys ----

torva::GridCommands CFrmRespAdjustSpectrum::Commands()
{
    // The entries are matched by position: insert, append, delete, cut, copy, paste. The context
    // menu and the key handling share this one set.
    return {[this] { OnValueInsert(); }, [this] { OnValueAppend(); }, [this] { OnValueDelete(); },
            [this] { OnValueCut(); },    [this] { OnValueCopy(); },   [this] { OnValuePaste(); }};
}

QMenu* CFrmRespAdjustSpectrum::CreateContextMenu(QPoint screen)
{
    // The rectangle is in screen coordinates, like the point. A disabled grid offers no edit menu.
    if (m_grid->isEnabled() && QRect(m_grid->mapToGlobal(QPoint(0, 0)), m_grid->size()).contains(screen))
        return torva::CreateValueMenu(this, Commands());
    if (m_panel.HitTestGraph(screen)) return torva::CreateGraphCopyMenu(this, [this] { OnBnClickedCopyGraph(); });
    return nullptr;
}

void CFrmRespAdjustSpectrum::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu(event->globalPos());
    if (!menu) return;
    // exec returns when the menu has closed, so the chosen command has been started from it before
    // the menu is deleted.
    menu->exec(event->globalPos());
    delete menu;
}

void CFrmRespAdjustSpectrum::keyPressEvent(QKeyEvent* event)
{
    // Reached when the focused control leaves the Enter key to the page; the focus then moves on
    // as with Tab.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    CFormPage::keyPressEvent(event);
}

bool CFrmRespAdjustSpectrum::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, which is valid for key events only. Returning true
    // keeps a key that ran a command from reaching the grid as well.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        torva::RunGridKey(*static_cast<QKeyEvent*>(event), Commands()))
        return true;
    return CFormPage::eventFilter(watched, event);
}
