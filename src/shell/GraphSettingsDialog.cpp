/*
 * Lets the user edit axis ranges, pitches, logarithmic axes and curve colours, with the graphs
 * following each accepted change. The dialogs write straight into *m_pSettings and then call
 * m_notify.apply; Cancel hands the copy taken at the start to the same callback. CDlgGraphEditBase
 * holds the checks and the reload cycle, while the derived dialogs build their grids and supply
 * SetupGrids and LockRangeCells. In a range grid row 1 is the horizontal axis and row 2 the value
 * axis, with minimum, maximum and pitch in columns 1 to 3. m_pSettings must be set before DoModal.
 */
#include "shell/GraphSettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

namespace {

constexpr int kColourHintPicture = 414;

// Sizes the grids to their captions and cells, every column at least as wide as `widestCell`, the
// row captions of all of them equally wide and wide enough for `widestCorner` above them, so that
// nothing is cut off, no scroll bar is needed and the columns of grids stacked on each other line up.
void FitGridsToContents(std::initializer_list<CSpread7*> grids, const QString& widestCell,
                        const QString& widestCorner = QString())
{
    // The widest row caption of all grids must be known before the second loop sets the widths, or
    // stacked grids would not line up.
    int rowCaptions = 0;
    for (CSpread7* grid : grids) {
        rowCaptions = std::max(rowCaptions, grid->verticalHeader()->sizeHint().width());
        if (!widestCorner.isEmpty())
            rowCaptions = std::max(rowCaptions, grid->fontMetrics().horizontalAdvance(widestCorner) + 12);
    }
    for (CSpread7* grid : grids) {
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->verticalHeader()->setFixedWidth(rowCaptions);
        // An empty `widestCell` sets no minimum, so the columns then follow their present width
        // and their caption alone.
        const int widest = widestCell.isEmpty() ? 0 : QFontMetrics(grid->font()).horizontalAdvance(widestCell) + 10;
        int width = 2 * grid->frameWidth() + rowCaptions;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            // The present column width takes part in the maximum, so a width set earlier, as in
            // MakeColorGrid, is never reduced here.
            const int fit = std::max({grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c), widest});
            grid->setColumnWidth(c, fit);
            width += fit;
        }
        int height = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height();
        for (int r = 0; r < grid->model()->rowCount(); ++r) height += grid->rowHeight(r);
        // The size is fixed once and the scroll bars are off, so a caption set later must not be
        // wider than what was measured here. That is why callers pass the widest texts in advance.
        grid->setFixedSize(width, height);
    }
}

// The small picture that says a click on a colour cell chooses the colour, beside the colour grid
// (one per colour column), in the first row of the colour group's second column.
void AddColourHints(QGridLayout& layout, int count)
{
    auto* row = new QHBoxLayout;
    for (int i = 0; i < count; ++i) {
        // The picture becomes a child of the widget the layout belongs to, so the layout must
        // already be installed on its group box when this is called.
        auto* hint = new torva::PictureControl(layout.parentWidget(), kColourHintPicture);
        hint->setFixedSize(27, 22);
        row->addWidget(hint);
    }
    row->addStretch();
    layout.addLayout(row, 0, 1, Qt::AlignTop);
}

// The widest number a range cell shows: six digits, a sign and four decimals.
const QString kWidestRangeCell = QStringLiteral("-100000.0000");
// The longest graph name the range grids show above their row captions.
const QString kWidestRangeCorner = QString::fromUtf16(u"周期-加速度応答スペクトル(対数)");

constexpr COLORREF kHeaderColor = 0xFFFFDB;
constexpr COLORREF kRangeLockColor = 0xCFCFCF;
constexpr COLORREF kColorGridLockColor = 0xCFFFFF;

constexpr double kMinAxisPitch = 1.0;       // time, acceleration, spectrum values, Fourier amplitudes
constexpr double kMinPeriodPitch = 0.01;    // linear period axes

// Range cells are written with 4 decimals; the missing value shows as an empty cell.
void SetNumber(CSpread7& grid, int column, int row, double value)
{
    SpreadSetDouble(grid, column, row, 4, QString(), value);
}

COLORREF GetBackColor(CSpread7& grid, int column, int row)
{
    // Reading a colour moves the grid's active cell to the cell that is read.
    grid.SetRow(row);
    grid.SetCol(column);
    return grid.GetBackColor();
}

// Makes the cell a number cell with the given decimals and bounds.
void MakeNumberCell(CSpread7& grid, int column, int row, int decimals, double minimum, double maximum)
{
    // The type calls below act on the active cell, so row and column must be selected first.
    grid.SetRow(row);
    grid.SetCol(column);
    grid.SetCellType(CSpread7::TypeNumber);
    grid.SetTypeHAlign(CSpread7::AlignRight);
    grid.SetTypeNumberShowSep(2);
    grid.SetTypeNumberDecPlaces(decimals);
    grid.SetTypeNumberMin(minimum);
    grid.SetTypeNumberMax(maximum);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CDlgGraphEditBase

CDlgGraphEditBase::CDlgGraphEditBase(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("描画設定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The check box and the OK and Cancel buttons are created here but placed by the derived
    // constructors, which own the layout.
    m_chkAuto = new QCheckBox(QStringLiteral("各グラフの自動調整を有効にする"), this);
    // clicked() is emitted for the user's clicks but not for setChecked(), so SetupGrids can set
    // the box from the settings without starting another reload.
    connect(m_chkAuto, &QCheckBox::clicked, this, [this] { OnBnClickedAutoAdjust(); });
    m_btnOk = MakeButton(QStringLiteral("OK"));
    m_btnOk->setDefault(true);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    m_btnCancel = MakeButton(QStringLiteral("キャンセル"));
    torva::SetControlId(m_btnCancel, torva::kIdCancel);
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// The grids are filled here and not in the constructor, because SetupGrids and LockRangeCells are
// virtual and need the derived dialog complete and m_pSettings set.
int CDlgGraphEditBase::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgGraphEditBase::OnInitDialog()
{
    // The copy is taken before any edit can reach *m_pSettings; it is what OnCancel gives back.
    m_savedSettings = *m_pSettings;
    SetupGrids();
    // Locking comes after SetupGrids, because it reads the automatic check box that SetupGrids
    // sets from the settings.
    LockRangeCells();
}

// The callback may be empty; edits then still land in *m_pSettings, but nobody is told.
void CDlgGraphEditBase::Notify()
{
    if (m_notify.apply) m_notify.apply(*m_pSettings);
}

// Used after changes that affect more than one cell, such as a switch of axis, which alters
// captions, cell types and limits together. The grids are rewritten and locked before the graphs
// are told, so dialog and settings agree by then.
void CDlgGraphEditBase::ReloadAndNotify()
{
    SetupGrids();
    LockRangeCells();
    Notify();
}

// Hands the saved copy to the callback and does not write *m_pSettings itself, so putting the old
// values back is up to the callback. The base class's reject is named explicitly, since the
// overridden one calls this method and would recurse without end.
void CDlgGraphEditBase::OnCancel()
{
    if (m_notify.apply) m_notify.apply(m_savedSettings);
    QDialog::reject();
}

// QDialog calls reject when the window is closed by its title bar, so that way out also gives the
// saved settings back.
void CDlgGraphEditBase::reject()
{
    OnCancel();
}

void CDlgGraphEditBase::OnBnClickedAutoAdjust()
{
    // The flag is stored before the reload, which sets the check box and the locks from it.
    m_pSettings->m_bAutoScale = m_chkAuto->isChecked() ? 1 : 0;
    ReloadAndNotify();
}

void CDlgGraphEditBase::OnBnClickedResetRange()
{
    // The callback runs first, because the reload shows whatever *m_pSettings holds afterwards.
    if (m_notify.resetRange) m_notify.resetRange();
    ReloadAndNotify();
}

void CDlgGraphEditBase::OnBnClickedResetColor()
{
    if (m_notify.resetColor) m_notify.resetColor();
    ReloadAndNotify();
}

// Escape never closes the dialog; Enter moves to the next control, except on the OK button (which
// takes it itself) and in a grid cell being edited (whose editor takes it).
void CDlgGraphEditBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Accepting the event here keeps it from QDialog's own handler, which would reject the
        // dialog on Escape.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QApplication::focusWidget() == m_btnOk) {
            accept();
        } else {
            // Moving the focus on lets the user step through the dialog with Enter without closing
            // it.
            focusNextChild();
        }
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Both rows and the three columns are addressed by fixed numbers in the setup and change methods,
// so their order here must not change. The corner above the row captions is filled later with the
// graph's name.
CSpread7* CDlgGraphEditBase::MakeRangeGrid(const QString& xCaption, const QString& yCaption)
{
    auto* grid = new CSpread7(this);
    grid->SetMaxCols(3);
    grid->SetMaxRows(2);
    grid->SetCellText(1, CSpread7::kHeader, QStringLiteral("最小値"));
    grid->SetCellText(2, CSpread7::kHeader, QStringLiteral("最大値"));
    grid->SetCellText(3, CSpread7::kHeader, QStringLiteral("ピッチ"));
    grid->SetCellText(CSpread7::kHeader, 1, xCaption);
    grid->SetCellText(CSpread7::kHeader, 2, yCaption);
    grid->SetShadowColor(kHeaderColor);
    grid->SetLockBackColor(kRangeLockColor);
    return grid;
}

CSpread7* CDlgGraphEditBase::MakeColorGrid(const QStringList& columns, int rows)
{
    auto* grid = new CSpread7(this);
    grid->SetMaxCols(static_cast<int>(columns.size()));
    grid->SetMaxRows(rows);
    // The list counts from 0 and the grid's columns from 1.
    for (int c = 0; c < columns.size(); ++c) grid->SetCellText(c + 1, CSpread7::kHeader, columns[c]);
    grid->SetShadowColor(kHeaderColor);
    grid->SetLockBackColor(kColorGridLockColor);
    // The four numbers are first and last column, then first and last row: here the whole name
    // column. The colour columns start at 2, as the click handlers expect.
    grid->SetColumnsLock({1, 1, 1, rows}, true);
    // The graph names change with the axes; the first column takes the longest of them.
    grid->SetColWidth(1, QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("周波数-加速度応答スペクトル(対数)")) + 12);
    grid->SetColWidth(2, 110);
    if (columns.size() > 2) grid->SetColWidth(3, 110);
    return grid;
}

QPushButton* CDlgGraphEditBase::MakeButton(const QString& text)
{
    auto* button = new QPushButton(text, this);
    // A push button in a dialog is otherwise an automatic default and would take Enter as a click
    // while focused. Switched off, Enter on a reset button reaches keyPressEvent and moves the
    // focus instead.
    button->setAutoDefault(false);
    return button;
}

// Swaps limits entered the wrong way round, in the variables and in the cells: 500 and 100 become
// 100 and 500. Limits already in order leave the cells untouched.
void CDlgGraphEditBase::SortRangeCells(CSpread7& grid, int row, double& minimum, double& maximum)
{
    if (std::min(minimum, maximum) != minimum) {
        std::swap(minimum, maximum);
        SetNumber(grid, 1, row, minimum);
        SetNumber(grid, 2, row, maximum);
    }
}

// Fills empty limit cells from the stored values and refuses a range of zero width. With 0 to 10
// stored, an emptied minimum beside a maximum of 5 gives 0 to 5 and true; a minimum of 10 beside a
// maximum of 10 puts 0 and 10 back in the cells and returns false. The limits may still be in the
// wrong order afterwards.
bool CDlgGraphEditBase::TakeRangeLimits(CSpread7& grid, int row, double& minimum, double& maximum, double storedMin,
                                        double storedMax)
{
    if (minimum == kNoValue) {
        minimum = storedMin;
        SetNumber(grid, 1, row, minimum);
    }
    if (maximum == kNoValue) {
        maximum = storedMax;
        SetNumber(grid, 2, row, maximum);
    }
    if (minimum != maximum) return true;
    minimum = storedMin;
    maximum = storedMax;
    SetNumber(grid, 1, row, minimum);
    SetNumber(grid, 2, row, maximum);
    return false;
}

void CDlgGraphEditBase::SetupTimeGrid(CSpread7& grid)
{
    const GraphSettings& s = *m_pSettings;
    SetNumber(grid, 1, 1, s.m_dTimeMin);
    SetNumber(grid, 2, 1, s.m_dTimeMax);
    SetNumber(grid, 3, 1, s.m_dTimePitch);
    SetNumber(grid, 1, 2, s.m_dAccMin);
    SetNumber(grid, 2, 2, s.m_dAccMax);
    SetNumber(grid, 3, 2, s.m_dAccPitch);
}

void CDlgGraphEditBase::OnTimeGridChanged(CSpread7& grid, int column, int row)
{
    // Rows and columns of 0 or less are not data cells, and a change there is ignored.
    if (column <= 0 || row <= 0) return;
    if (row != 1 && row != 2) return;
    GraphSettings& s = *m_pSettings;
    // The row picks which three settings are passed by reference, so TakeRangeRow writes the
    // accepted values directly into the settings.
    if (TakeRangeRow(grid, row, row == 1 ? s.m_dTimeMin : s.m_dAccMin, row == 1 ? s.m_dTimeMax : s.m_dAccMax,
                     row == 1 ? s.m_dTimePitch : s.m_dAccPitch, kMinAxisPitch))
        Notify();
}

// Reads the row back and stores it as a whole, or returns false and leaves the settings as they
// are. With 0, 10 and pitch 2 stored and a least pitch of 1, typing 0 as the pitch stores 1 and
// shows 1 in the cell. True tells the caller to notify.
bool CDlgGraphEditBase::TakeRangeRow(CSpread7& grid, int row, double& storedMin, double& storedMax,
                                     double& storedPitch, double leastPitch)
{
    double minimum = SpreadGetDoubleOr(grid, 1, row, kNoValue);
    double maximum = SpreadGetDoubleOr(grid, 2, row, kNoValue);
    double pitch = SpreadGetDoubleOr(grid, 3, row, kNoValue);
    // Empty cells must be replaced before the comparison and the sorting below, or the no-value
    // marker would be treated as a limit.
    if (!TakeRangeLimits(grid, row, minimum, maximum, storedMin, storedMax)) return false;
    // A change event that leaves the row equal to the stored values ends here, so the graphs are
    // not redrawn for it.
    if (minimum == storedMin && maximum == storedMax && pitch == storedPitch) return false;
    SortRangeCells(grid, row, minimum, maximum);
    if (pitch < leastPitch) {
        pitch = leastPitch;
        SetNumber(grid, 3, row, pitch);
    }
    storedMin = minimum;
    storedMax = maximum;
    storedPitch = pitch;
    return true;
}

// The name follows the logarithmic flag, so callers must ask again after the flag changes.
// SetupGrids does so on each reload, for the corner of the range grid and for the colour grid.
QString CDlgGraphEditBase::PeriodGraphName(PeriodGraph graph) const
{
    if (graph == PeriodGraph::Spectrum) {
        return m_pSettings->m_bSpecLogAxis ? QStringLiteral("周期-加速度応答スペクトル(対数)") : QStringLiteral("周期-加速度応答スペクトル");
    }
    return m_pSettings->m_bFourierLogAxis ? QStringLiteral("フーリエスペクトル(対数)") : QStringLiteral("フーリエスペクトル");
}

// Refills a period grid for the axis kind in force. The cells of row 1 get their type anew each
// time, because they hold exponents on a logarithmic axis and seconds on a linear one.
void CDlgGraphEditBase::SetupPeriodGrid(CSpread7& grid, PeriodGraph graph)
{
    const GraphSettings& s = *m_pSettings;
    const bool spectrum = graph == PeriodGraph::Spectrum;
    const bool logAxis = (spectrum ? s.m_bSpecLogAxis : s.m_bFourierLogAxis) != 0;
    grid.SetCellText(CSpread7::kHeader, CSpread7::kHeader, PeriodGraphName(graph));
    if (logAxis) {
        grid.SetCellText(CSpread7::kHeader, 1, QStringLiteral("周期T (sec) (×10^n)"));
        MakeNumberCell(grid, 1, 1, 0, -10.0, 10.0);
        MakeNumberCell(grid, 2, 1, 0, -10.0, 10.0);
        // The settings hold the period itself and the cell its power of ten: 0.01 shows as -2 and
        // 10 as 1. The stored limits must be above 0 for the logarithm to exist.
        SetNumber(grid, 1, 1, std::log10(spectrum ? s.m_dSpecPeriodLogMin : s.m_dFourierPeriodLogMin));
        SetNumber(grid, 2, 1, std::log10(spectrum ? s.m_dSpecPeriodLogMax : s.m_dFourierPeriodLogMax));
        // A logarithmic axis has no pitch to enter, so its cell becomes a locked text cell that
        // says so.
        grid.SetRow(1);
        grid.SetCol(3);
        grid.SetCellType(CSpread7::TypeText);
        grid.SetTypeHAlign(CSpread7::AlignCenter);
        grid.SetCellText(3, 1, QStringLiteral("対数"));
        grid.SetColumnsLock({3, 3, 1, 1}, true);
    } else {
        grid.SetCellText(CSpread7::kHeader, 1, QStringLiteral("周期T (sec)"));
        MakeNumberCell(grid, 1, 1, 2, 0.0, 10000.0);
        MakeNumberCell(grid, 2, 1, 2, 0.0, 10000.0);
        // Turns the pitch cell back from text to a number, which is needed when the axis was
        // logarithmic before.
        MakeNumberCell(grid, 3, 1, 1, 0.1, 10.0);
        SetNumber(grid, 1, 1, spectrum ? s.m_dSpecPeriodMin : s.m_dFourierPeriodMin);
        SetNumber(grid, 2, 1, spectrum ? s.m_dSpecPeriodMax : s.m_dFourierPeriodMax);
        SetNumber(grid, 3, 1, spectrum ? s.m_dSpecPeriodPitch : s.m_dFourierPeriodPitch);
        // Undoes the lock of the logarithmic branch; without this the pitch would stay locked
        // after switching back.
        grid.SetColumnsLock({3, 3, 1, 1}, false);
    }
    // For the spectrum the value limits get their cell type here; the Fourier grid gets its own in
    // the constructor of CDlgGraphEdit.
    if (spectrum) {
        MakeNumberCell(grid, 1, 2, 2, 0.0, 10000.0);
        MakeNumberCell(grid, 2, 2, 2, 0.0, 10000.0);
    }
    SetNumber(grid, 1, 2, spectrum ? s.m_dSpecAccMin : s.m_dFourierAmpMin);
    SetNumber(grid, 2, 2, spectrum ? s.m_dSpecAccMax : s.m_dFourierAmpMax);
    SetNumber(grid, 3, 2, spectrum ? s.m_dSpecAccPitch : s.m_dFourierAmpPitch);
}

void CDlgGraphEditBase::OnPeriodGridChanged(CSpread7& grid, PeriodGraph graph, bool logAxis, int column, int row)
{
    if (column <= 0 || row <= 0) return;
    GraphSettings& s = *m_pSettings;
    const bool spectrum = graph == PeriodGraph::Spectrum;
    // Row 2 does not come this way even when the period axis is logarithmic: the values have a
    // linear range with a pitch on both kinds of axis.
    if (row == 1 && logAxis) {
        double minimum = SpreadGetDoubleOr(grid, 1, row, kNoValue);
        double maximum = SpreadGetDoubleOr(grid, 2, row, kNoValue);
        double& storedMin = spectrum ? s.m_dSpecPeriodLogMin : s.m_dFourierPeriodLogMin;
        double& storedMax = spectrum ? s.m_dSpecPeriodLogMax : s.m_dFourierPeriodLogMax;
        // The cells hold exponents, so the stored periods are converted before they serve as
        // replacements or for comparison.
        if (!TakeRangeLimits(grid, row, minimum, maximum, std::log10(storedMin), std::log10(storedMax))) return;
        if (minimum == std::log10(storedMin) && maximum == std::log10(storedMax)) return;
        SortRangeCells(grid, row, minimum, maximum);
        // Back from exponent to period: -2 and 1 store 0.01 and 10. The result of the power is
        // above 0, as the logarithm in SetupPeriodGrid needs.
        storedMin = std::pow(10.0, minimum);
        storedMax = std::pow(10.0, maximum);
    } else if (row == 1 || row == 2) {
        // Row 1 holds the periods, row 2 the values; each with its pitch.
        const bool periods = row == 1;
        // The three references name the settings behind this row, chosen by graph and by row, so
        // one call serves four different ranges.
        double& storedMin = periods ? (spectrum ? s.m_dSpecPeriodMin : s.m_dFourierPeriodMin)
                                    : (spectrum ? s.m_dSpecAccMin : s.m_dFourierAmpMin);
        double& storedMax = periods ? (spectrum ? s.m_dSpecPeriodMax : s.m_dFourierPeriodMax)
                                    : (spectrum ? s.m_dSpecAccMax : s.m_dFourierAmpMax);
        double& storedPitch = periods ? (spectrum ? s.m_dSpecPeriodPitch : s.m_dFourierPeriodPitch)
                                      : (spectrum ? s.m_dSpecAccPitch : s.m_dFourierAmpPitch);
        if (!TakeRangeRow(grid, row, storedMin, storedMax, storedPitch, periods ? kMinPeriodPitch : kMinAxisPitch))
            return;
    }
    // Reached after an accepted change; refused or unchanged rows have returned before this point.
    Notify();
}

// ---------------------------------------------------------------------------------------------
// CDlgGraphEdit and CDlgGraphEditVisual

CDlgGraphEdit::CDlgGraphEdit(QWidget* parent) : CDlgGraphEdit(parent, false) {}

CDlgGraphEdit::CDlgGraphEdit(QWidget* parent, bool visualColours) : CDlgGraphEditBase(parent)
{
    m_gridTime = MakeRangeGrid(QStringLiteral("時間 (sec)"), QStringLiteral("加速度 (gal)"));
    // SetupPeriodGrid later replaces the caption of row 1 with a shorter one, so a row measured
    // with this text stays wide enough.
    m_gridSpectrum = MakeRangeGrid(QStringLiteral("固有周期T (sec) (×10^n)"), QStringLiteral("加速度応答スペクトルS (gal)"));
    m_gridSpectrum->SetCellText(3, 1, QStringLiteral("対数"));
    m_gridFourier = MakeRangeGrid(QStringLiteral("周期T (sec) (×10^n)"), QStringLiteral("フーリエスペクトル (gal･sec)"));
    m_gridFourier->SetCellText(3, 1, QStringLiteral("対数"));
    // Cells whose type the reload leaves alone: the time grid and the step and Fourier value cells.
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) MakeNumberCell(*m_gridTime, c, r, 4, -100000.0, 100000.0);
    }
    MakeNumberCell(*m_gridSpectrum, 3, 2, 4, 0.0, 100000.0);
    // The Fourier limits take 2 decimals and the pitch 4.
    for (int c = 1; c <= 3; ++c) MakeNumberCell(*m_gridFourier, c, 2, c == 3 ? 4 : 2, 0.0, 100000.0);

    m_chkLogSpectrum = new QCheckBox(QStringLiteral("対数グラフにする"), this);
    m_chkLogFourier = new QCheckBox(QStringLiteral("対数グラフにする"), this);
    m_btnResetRange = MakeButton(QStringLiteral("初期範囲に戻す"));
    m_btnResetColor = MakeButton(QStringLiteral("色のリセット"));
    // The visual variant has two colour columns per graph instead of one; the rows are the same
    // three graphs.
    const QStringList colourColumns = visualColours
        ? QStringList{QStringLiteral("グラフ"), QStringLiteral("原種波形の色"), QStringLiteral("調整後波形の色")}
        : QStringList{QStringLiteral("グラフ"), QStringLiteral("色")};
    m_gridColor = MakeColorGrid(colourColumns, 3);
    m_gridColor->SetCellText(1, 1, QStringLiteral("時間-加速度"));
    m_gridColor->SetCellText(1, 2, QStringLiteral("周波数-加速度応答スペクトル(対数)"));
    m_gridColor->SetCellText(1, 3, QStringLiteral("フーリエスペクトル"));

    // Fitted in one call so that the three range grids share one caption width. The captions must
    // be in place by now, since the sizes are fixed from them.
    FitGridsToContents({m_gridTime, m_gridSpectrum, m_gridFourier}, kWidestRangeCell, kWidestRangeCorner);
    FitGridsToContents({m_gridColor}, QString());

    auto* rangeGroup = new QGroupBox(QStringLiteral("グラフ表示範囲"), this);
    auto* rangeLayout = new QGridLayout(rangeGroup);
    rangeLayout->addWidget(m_gridTime, 0, 0);
    rangeLayout->addWidget(m_gridSpectrum, 1, 0);
    rangeLayout->addWidget(m_chkLogSpectrum, 1, 1, Qt::AlignTop);
    rangeLayout->addWidget(m_gridFourier, 2, 0);
    rangeLayout->addWidget(m_chkLogFourier, 2, 1, Qt::AlignTop);
    rangeLayout->addWidget(m_btnResetRange, 3, 1);

    m_groupColor = new QGroupBox(QStringLiteral("色の設定"), this);
    auto* colourLayout = new QGridLayout(m_groupColor);
    // The colour grid spans both layout rows, so the hint pictures can sit beside its top and the
    // reset button beside its bottom.
    colourLayout->addWidget(m_gridColor, 0, 0, 2, 1);
    // One hint for each colour column of the grid.
    AddColourHints(*colourLayout, visualColours ? 2 : 1);
    colourLayout->addWidget(m_btnResetColor, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    colourLayout->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chkAuto);
    layout->addWidget(rangeGroup);
    layout->addWidget(m_groupColor);
    layout->addLayout(buttons);

    connect(m_chkLogSpectrum, &QCheckBox::clicked, this, [this] { OnBnClickedLogGraph2(); });
    connect(m_chkLogFourier, &QCheckBox::clicked, this, [this] { OnBnClickedLogGraph3(); });
    connect(m_btnResetRange, &QPushButton::clicked, this, [this] { OnBnClickedResetRange(); });
    connect(m_btnResetColor, &QPushButton::clicked, this, [this] { OnBnClickedResetColor(); });
    // CellChanged and CellClicked are received as column first, then row, the order the handlers
    // take.
    connect(m_gridTime, &CSpread7::CellChanged, this, [this](int c, int r) { OnRangeGrid1Changed(c, r); });
    connect(m_gridSpectrum, &CSpread7::CellChanged, this, [this](int c, int r) { OnRangeGrid2Changed(c, r); });
    connect(m_gridFourier, &CSpread7::CellChanged, this, [this](int c, int r) { OnRangeGrid3Changed(c, r); });
    connect(m_gridColor, &CSpread7::CellClicked, this, [this](int c, int r) { OnColorGridClicked(c, r); });
}

void CDlgGraphEdit::OnInitDialog()
{
    // SetupGrids writes neither of these two texts, so once set here they survive the reloads.
    m_gridTime->SetCellText(CSpread7::kHeader, CSpread7::kHeader, QStringLiteral("グラフ(時間-平均応答加速度)"));
    m_gridColor->SetCellText(1, 1, QStringLiteral("時間-平均応答加速度"));
    CDlgGraphEditBase::OnInitDialog();
}

void CDlgGraphEdit::SetupGrids()
{
    const GraphSettings& s = *m_pSettings;
    // The check boxes are set first: LockRangeCells and the range handlers read them, not the
    // flags, to tell which mode is in force.
    m_chkAuto->setChecked(s.m_bAutoScale != 0);
    m_chkLogSpectrum->setChecked(s.m_bSpecLogAxis != 0);
    m_chkLogFourier->setChecked(s.m_bFourierLogAxis != 0);
    SetupTimeGrid(*m_gridTime);
    SetupPeriodGrid(*m_gridSpectrum, PeriodGraph::Spectrum);
    m_gridColor->SetCellText(1, 2, PeriodGraphName(PeriodGraph::Spectrum));
    SetupPeriodGrid(*m_gridFourier, PeriodGraph::Fourier);
    m_gridColor->SetCellText(1, 3, PeriodGraphName(PeriodGraph::Fourier));
    // Virtual, so that the visual variant can fill its two colour columns from other settings.
    SetupColorGrid();
}

void CDlgGraphEdit::SetupColorGrid()
{
    const GraphSettings& s = *m_pSettings;
    SpreadSetCellBackColor(*m_gridColor, 2, 1, s.m_clrTimeCurve);
    SpreadSetCellBackColor(*m_gridColor, 2, 2, s.m_clrSpecCurve);
    SpreadSetCellBackColor(*m_gridColor, 2, 3, s.m_clrFourierCurve);
}

// Automatic scaling locks the minimum and maximum of both rows of the time grid, but only those of
// the value row in the two period grids. Period limits stay open to editing, and pitches are not
// touched here.
void CDlgGraphEdit::LockRangeCells()
{
    const bool locked = m_chkAuto->isChecked();
    m_gridTime->SetColumnsLock({1, 2, 1, 2}, locked);
    m_gridSpectrum->SetColumnsLock({1, 2, 2, 2}, locked);
    m_gridFourier->SetColumnsLock({1, 2, 2, 2}, locked);
}

void CDlgGraphEdit::OnBnClickedLogGraph2()
{
    // Stored before the reload, which picks captions, cell types and limits by this flag.
    m_pSettings->m_bSpecLogAxis = m_chkLogSpectrum->isChecked() ? 1 : 0;
    ReloadAndNotify();
}

void CDlgGraphEdit::OnBnClickedLogGraph3()
{
    m_pSettings->m_bFourierLogAxis = m_chkLogFourier->isChecked() ? 1 : 0;
    ReloadAndNotify();
}

void CDlgGraphEdit::OnRangeGrid1Changed(int column, int row)
{
    OnTimeGridChanged(*m_gridTime, column, row);
}

void CDlgGraphEdit::OnRangeGrid2Changed(int column, int row)
{
    // The state of the check box decides whether row 1 is read as exponents or as seconds.
    OnPeriodGridChanged(*m_gridSpectrum, PeriodGraph::Spectrum, m_chkLogSpectrum->isChecked(), column, row);
}

void CDlgGraphEdit::OnRangeGrid3Changed(int column, int row)
{
    OnPeriodGridChanged(*m_gridFourier, PeriodGraph::Fourier, m_chkLogFourier->isChecked(), column, row);
}

void CDlgGraphEdit::OnColorGridClicked(int column, int row)
{
    // Column 1 holds the graph names; clicks there do not open the colour dialog.
    if (column != 2 || row < 1 || row > 3) return;
    COLORREF colour = GetBackColor(*m_gridColor, column, row);
    // `colour` goes in as the present colour and comes back as the chosen one; on cancel nothing
    // is stored and nobody is notified.
    if (!torva::Ui().ChooseColor(nullptr, colour)) return;
    GraphSettings& s = *m_pSettings;
    (row == 1 ? s.m_clrTimeCurve : row == 2 ? s.m_clrSpecCurve : s.m_clrFourierCurve) = colour;
    // The cell itself is not written here: the reload paints it from the settings.
    ReloadAndNotify();
}

CDlgGraphEditVisual::CDlgGraphEditVisual(QWidget* parent) : CDlgGraphEdit(parent, true)
{
    // Hiding keeps the group and its grid in existence, so SetupColorGrid can still write the
    // cells on each reload.
    m_groupColor->hide();
}

void CDlgGraphEditVisual::SetupColorGrid()
{
    const GraphSettings& s = *m_pSettings;
    for (int r = 1; r <= 3; ++r) {
        // Column 2 takes elements 0 to 2 and column 3 elements 3 to 5, one per row: row 2 shows
        // elements 1 and 4. m_clrExtra therefore needs at least six elements.
        SpreadSetCellBackColor(*m_gridColor, 2, r, s.m_clrExtra[static_cast<std::size_t>(r - 1)]);
        SpreadSetCellBackColor(*m_gridColor, 3, r, s.m_clrExtra[static_cast<std::size_t>(r + 2)]);
    }
}

void CDlgGraphEditVisual::OnColorGridClicked(int column, int row)
{
    if (column < 2 || column > 3 || row < 1 || row > 3) return;
    COLORREF colour = GetBackColor(*m_gridColor, column, row);
    if (!torva::Ui().ChooseColor(nullptr, colour)) return;
    // The inverse of the layout in SetupColorGrid: column 3, row 2 gives (3 - 2) * 3 + 2 - 1 = 4.
    // The two must be changed together.
    m_pSettings->m_clrExtra[static_cast<std::size_t>((column - 2) * 3 + row - 1)] = colour;
    ReloadAndNotify();
}

// ---------------------------------------------------------------------------------------------
// CDlgGraphEditAccSpec and CDlgGraphEditBaseSpec

CDlgGraphEditAccSpec::CDlgGraphEditAccSpec(QWidget* parent) : CDlgGraphEditAccSpec(parent, true) {}

// Builds the dialog for the response spectrum alone. Without colours the colour grid and its reset
// button are not created, so code that uses m_gridColor has to test it first.
CDlgGraphEditAccSpec::CDlgGraphEditAccSpec(QWidget* parent, bool withColours) : CDlgGraphEditBase(parent)
{
    m_gridRange = MakeRangeGrid(QStringLiteral("固有周期T (sec) (×10^n)"), QStringLiteral("加速度応答スペクトルS (gal)"));
    m_gridRange->SetCellText(3, 1, QStringLiteral("対数"));
    MakeNumberCell(*m_gridRange, 3, 2, 4, 0.0, 100000.0);
    m_chkLog = new QCheckBox(QStringLiteral("対数グラフにする"), this);
    m_btnResetRange = MakeButton(QStringLiteral("初期範囲に戻す"));
    FitGridsToContents({m_gridRange}, kWidestRangeCell, kWidestRangeCorner);

    auto* rangeGroup = new QGroupBox(QStringLiteral("グラフ表示範囲"), this);
    auto* rangeLayout = new QGridLayout(rangeGroup);
    rangeLayout->addWidget(m_gridRange, 0, 0);
    rangeLayout->addWidget(m_chkLog, 0, 1, Qt::AlignTop);
    rangeLayout->addWidget(m_btnResetRange, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chkAuto);
    layout->addWidget(rangeGroup);
    // Added between the range group and the button row, which is why the buttons are laid out
    // after this block.
    if (withColours) {
        m_gridColor = MakeColorGrid({QStringLiteral("グラフ"), QStringLiteral("色")}, 1);
        FitGridsToContents({m_gridColor}, QString());
        m_btnResetColor = MakeButton(QStringLiteral("色のリセット"));
        auto* colourGroup = new QGroupBox(QStringLiteral("色の設定"), this);
        auto* colourLayout = new QGridLayout(colourGroup);
        colourLayout->addWidget(m_gridColor, 0, 0, 2, 1);
        AddColourHints(*colourLayout, 1);
        colourLayout->addWidget(m_btnResetColor, 1, 1, Qt::AlignRight | Qt::AlignBottom);
        colourLayout->setColumnStretch(1, 1);
        layout->addWidget(colourGroup);
        connect(m_btnResetColor, &QPushButton::clicked, this, [this] { OnBnClickedResetColor(); });
        connect(m_gridColor, &CSpread7::CellClicked, this, [this](int c, int r) { OnColorGridClicked(c, r); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);

    connect(m_chkLog, &QCheckBox::clicked, this, [this] { OnBnClickedLogGraph(); });
    connect(m_btnResetRange, &QPushButton::clicked, this, [this] { OnBnClickedResetRange(); });
    connect(m_gridRange, &CSpread7::CellChanged, this, [this](int c, int r) { OnRangeGridChanged(c, r); });
}

void CDlgGraphEditAccSpec::SetupGrids()
{
    const GraphSettings& s = *m_pSettings;
    m_chkAuto->setChecked(s.m_bAutoScale != 0);
    m_chkLog->setChecked(s.m_bSpecLogAxis != 0);
    SetupPeriodGrid(*m_gridRange, PeriodGraph::Spectrum);
    // Null in the variant without colours, which has no name or colour cell to refresh.
    if (m_gridColor) {
        m_gridColor->SetCellText(1, 1, PeriodGraphName(PeriodGraph::Spectrum));
        SpreadSetCellBackColor(*m_gridColor, 2, 1, s.m_clrSpecCurve);
    }
}

void CDlgGraphEditAccSpec::LockRangeCells()
{
    // As in CDlgGraphEdit, automatic scaling locks the value limits and leaves the period limits
    // and the pitch alone.
    m_gridRange->SetColumnsLock({1, 2, 2, 2}, m_chkAuto->isChecked());
}

void CDlgGraphEditAccSpec::OnBnClickedLogGraph()
{
    m_pSettings->m_bSpecLogAxis = m_chkLog->isChecked() ? 1 : 0;
    ReloadAndNotify();
}

void CDlgGraphEditAccSpec::OnRangeGridChanged(int column, int row)
{
    // The logarithmic mode comes from the check box, which SetupGrids keeps in step with the
    // setting.
    OnPeriodGridChanged(*m_gridRange, PeriodGraph::Spectrum, m_chkLog->isChecked(), column, row);
}

void CDlgGraphEditAccSpec::OnColorGridClicked(int column, int row)
{
    // The grid has a single graph, so one cell takes a click: column 2, row 1.
    if (!m_gridColor || column != 2 || row != 1) return;
    COLORREF colour = GetBackColor(*m_gridColor, column, row);
    if (!torva::Ui().ChooseColor(nullptr, colour)) return;
    m_pSettings->m_clrSpecCurve = colour;
    ReloadAndNotify();
}

// The same range controls without the colour group.
CDlgGraphEditBaseSpec::CDlgGraphEditBaseSpec(QWidget* parent) : CDlgGraphEditAccSpec(parent, false) {}
