/*
 * Shows the fault segments of the document with their spectra, and lets the user choose the
 * attenuation equation, the segments drawn and used, the earthquake types and the curve colours.
 * The document holds the state: UpdateForm fills the grids from it, the handlers write their
 * changes back to it, and the curves are built from it again at each paint. A new equation or type
 * also runs RecomputeSpectra before the graph is refreshed. Changes that touch the segment in use
 * as the reference pass through GuardReferenceChange first, and a refusal restores the cell or
 * ends the edit. InitForm must run before UpdateForm, since it gives the grids their columns and
 * the graph its window.
 */
#include "pages/site_faults/FrmMakeSeismicWave2.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DamAttenuation.h"
#include "document/FaultParameterCells.h"
#include "document/KestruneDoc.h"
#include "document/ReferenceGuard.h"
#include "geodata/PlaneRect.h"
#include "geodata/PlaneZoneName.h"
#include "pages/site_faults/FrmMakeSeismicWave2Refer.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/GraphSettingsDialog.h"
#include "shell/GridClipboardGuard.h"
#include "shell/GridColumnFit.h"
#include "shell/PageHost.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"


using torva::DluRect;
using torva::SegmentRef;
using torva::ToQString;
using torva::ToU16;

namespace {

// Grid columns count from 1. The numbers run without a gap, because the captions, the widths and
// the loops over the columns rely on them.
constexpr int kColRank = 1, kColName = 2, kColType = 3, kColMagnitude = 4, kColIntensity = 5, kColShortest = 6,
              kColEquivalent = 7, kColColour = 8, kColShown = 9, kColUsed = 10;
// Must equal the last column number. The caption and width arrays have this size and are read at
// column minus one, so kColUsed (10) reads entry 9.
constexpr int kSegmentColumns = 10;
constexpr int kHelpNormal = 378, kHelpPressed = 377, kGridPicture = 414;

// The equation grid lists the two equations in this order.
std::u16string EquationOfRow(int row)
{
    // SetUpEquationGrid writes the names into the same rows, so both places must change together.
    // A row other than 1 or 2 gives an empty string.
    if (row == 1)
        return CKestruneDoc::kHorizontalEquation;
    return row == 2 ? CKestruneDoc::kVerticalEquation : std::u16string();
}

// The label gets the page as its Qt parent, which deletes it with the page; callers may therefore
// drop the returned pointer. MakeButton works the same way.
QLabel* MakeLabel(QWidget* parent, const char16_t* text, const QRect& rect)
{
    auto* label = new QLabel(ToQString(text), parent);
    label->setGeometry(rect);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char16_t* text, const QRect& rect)
{
    auto* button = new QPushButton(ToQString(text), parent);
    button->setGeometry(rect);
    return button;
}

// The plane rectangular coordinates of the origin in the document's zone; NaN when the conversion fails.
void PlaneCoordinates(const CKestruneDoc& doc, SegmentRef ref, double& northing, double& easting)
{
    // The origin is read in degrees first, then converted in the zone whose number comes from the
    // document's zone name. The same segment therefore gets other plane coordinates once the zone
    // is changed.
    double latitude = 0.0, longitude = 0.0;
    torva::SegmentOrigin(doc, ref, latitude, longitude);
    // The results come first in the argument list, northing before easting, followed by the zone
    // and the position in degrees.
    LatLonToPlaneRect(northing, easting, torva::ZoneNumberFromName(doc.m_strPlaneZone), latitude, longitude);
}

}  // namespace

// Only creates and places the controls. Columns, pictures and the graph's window are set in
// InitForm, and the data arrives with UpdateForm.
CFrmMakeSeismicWave2::CFrmMakeSeismicWave2(CKestruneDoc& doc, QWidget* parent)
    : CFormPage(doc, torva::PageId::MakeSeismicWave2, parent)
{
    CreateControls();
}

// Places the controls in dialog units on a page of fixed size and then connects their signals. The
// connections stand last because each needs its sender to exist already.
void CFrmMakeSeismicWave2::CreateControls()
{
    setFixedSize(kPageWidth, kPageHeight);
    MakeLabel(this, u"距離減衰式の選択", DluRect(7, 6, 70, 10));
    m_btnHelp = new CExpButton(this);
    m_btnHelp->setGeometry(DluRect(80, 3, 14, 14));
    m_gridEquation = new CSpread7(this);
    m_gridEquation->setGeometry(DluRect(7, 18, 180, 40));
    m_btnBack = MakeButton(this, u"断層データの再設定", DluRect(560, 4, 99, 16));

    m_btnShowAll = MakeButton(this, u"全表示", DluRect(330, 44, 50, 14));
    m_btnHideAll = MakeButton(this, u"全非表示", DluRect(382, 44, 50, 14));
    m_btnUseAll = MakeButton(this, u"全て利用する", DluRect(450, 44, 64, 14));
    m_btnUseNone = MakeButton(this, u"全て利用しない", DluRect(516, 44, 68, 14));
    auto* picture = new torva::PictureControl(this, kGridPicture);
    picture->setGeometry(DluRect(641, 44, 18, 14));
    m_gridSegments = new CSpread7(this);
    m_gridSegments->setGeometry(DluRect(7, 62, 652, 128));

    MakeLabel(this, u"断層パラメータ", DluRect(7, 198, 80, 10));
    m_gridParams = new CSpread7(this);
    m_gridParams->setGeometry(DluRect(7, 210, 252, 150));

    MakeLabel(this,
              u"グラフ（周期－加速度応答スペクトル）　　　実線 ： 最短距離　　点線 ： 等価震源距離",
              DluRect(265, 198, 350, 10));
    m_btnCopy = new CExpButton(this);
    m_btnCopy->setGeometry(DluRect(622, 194, 17, 14));
    m_btnSettings = new CExpButton(this);
    m_btnSettings->setGeometry(DluRect(642, 194, 17, 14));
    m_graphFrame = new QWidget(this);
    m_graphFrame->setGeometry(DluRect(265, 210, 394, 212));
    MakeLabel(this, u"（ダム距離減衰式により得られた加速度応答スペクトル）", DluRect(265, 425, 394, 10));

    for (CSpread7* grid : {m_gridEquation, m_gridSegments, m_gridParams})
        torva::RefuseClipboardEdits(grid);

    connect(m_btnHelp, &QPushButton::clicked, this, &CFrmMakeSeismicWave2::OnBnClickedHelp);
    connect(m_btnShowAll, &QPushButton::clicked, this, &CFrmMakeSeismicWave2::OnBnClickedShowAll);
    connect(m_btnHideAll, &QPushButton::clicked, this, &CFrmMakeSeismicWave2::OnBnClickedHideAll);
    connect(m_btnUseAll, &QPushButton::clicked, this, &CFrmMakeSeismicWave2::OnBnClickedUseAll);
    connect(m_btnUseNone, &QPushButton::clicked, this, &CFrmMakeSeismicWave2::OnBnClickedUseNone);
    connect(m_btnCopy, &QPushButton::clicked, this, &CFrmMakeSeismicWave2::OnBnClickedCopyGraph);
    connect(m_btnSettings, &QPushButton::clicked, this, &CFrmMakeSeismicWave2::OnBnClickedGraphSettings);
    connect(m_btnBack, &QPushButton::clicked, this, &CFrmMakeSeismicWave2::OnBnClickedResetFaultData);
    // CheckBoxClicked is answered only while m_bGridReady is set, which lets the page write check
    // marks itself without starting these handlers.
    connect(m_gridEquation, &CSpread7::CheckBoxClicked, this, &CFrmMakeSeismicWave2::OnGridCheckEquation);
    connect(m_gridSegments, &CSpread7::CheckBoxClicked, this, &CFrmMakeSeismicWave2::OnGridCheckSegment);
    connect(m_gridSegments, &CSpread7::CellChanged, this, &CFrmMakeSeismicWave2::OnGridChangeType);
    connect(m_gridSegments, &CSpread7::CellClicked, this, &CFrmMakeSeismicWave2::OnGridClick);
    // Editing a type cell is met twice: EditModeChanged can ask before a letter is picked, and
    // CellChanged checks again and stores the result.
    connect(m_gridSegments, &CSpread7::EditModeChanged, this, &CFrmMakeSeismicWave2::OnGridEditMode);
    connect(m_gridSegments, &CSpread7::LeaveCell, this, &CFrmMakeSeismicWave2::OnGridLeaveCell);
}

void CFrmMakeSeismicWave2::InitForm()
{
    // The graph helper works with the page's own buttons and frame, so these are handed over
    // before anything is drawn. paintEvent leaves at once while no graph window is set.
    m_graph.m_pOwner = this;
    m_graph.InitCopyButton(m_btnCopy);
    m_graph.InitSettingsButton(m_btnSettings);
    m_graph.m_pGraphWnd = m_graphFrame;
    m_btnHelp->m_bToggle = false;
    m_btnHelp->m_bmpNormal = torva::LoadPicture(kHelpNormal);
    m_btnHelp->m_bmpPressed = torva::LoadPicture(kHelpPressed);
    // Without its pictures the button shows its caption in the plain style.
    m_btnHelp->m_nStyle = m_btnHelp->m_bmpNormal.isNull() ? 0 : 7;
    m_btnHelp->setText(QStringLiteral("？"));
    m_btnHelp->update();
    SetUpEquationGrid();
    SetUpSegmentGrid();
    SetUpParameterGrid();
}

void CFrmMakeSeismicWave2::SetUpEquationGrid()
{
    CSpread7& grid = *m_gridEquation;
    grid.SetMaxCols(2);
    grid.SetCellText(1, CSpread7::kHeader, QStringLiteral("距離減衰式"));
    grid.SetCellText(2, CSpread7::kHeader, QStringLiteral("選択"));
    grid.verticalHeader()->hide();
    grid.SetColWidth(1, 200);
    grid.SetColWidth(2, 50);
    grid.SetColumnsLock({1, 1});
    grid.SetColumnsCellType({2, 2}, CSpread7::TypeCheckBox);
    // The rows must exist before the two equation names are written into them below.
    grid.SetMaxRows(2);
    SpreadSetCellText(grid, 1, 1, ToQString(CKestruneDoc::kHorizontalEquation));
    SpreadSetCellText(grid, 1, 2, ToQString(CKestruneDoc::kVerticalEquation));
    grid.setFixedHeight(torva::HeightForRows(grid));  // both equations in sight, no scroll bar
}

// Sets the ten columns of the segment list and leaves it without rows; UpdateForm adds one row for
// each segment.
void CFrmMakeSeismicWave2::SetUpSegmentGrid()
{
    CSpread7& grid = *m_gridSegments;
    grid.SetMaxCols(kSegmentColumns);
    const char16_t* captions[kSegmentColumns] = {u"順位",         u"断層名称",         u"地震タイプ",
                                                 u"マグニチュード(Mj)", u"計測震度予測値(-)", u"最短距離(km)",
                                                 u"等価震源距離(km)", u"色",               u"表示",
                                                 u"利用する"};
    // Starting widths. The loop further down replaces them for the columns of numbers, colour and
    // check boxes; the type keeps its 70, and the 230 of the name stays as its least width.
    const int widths[kSegmentColumns] = {40, 230, 70, 120, 110, 100, 110, 40, 45, 65};
    for (int c = 1; c <= kSegmentColumns; ++c) {
        grid.SetCellText(c, CSpread7::kHeader, ToQString(captions[c - 1]));
        grid.SetColWidth(c, widths[c - 1]);
    }
    grid.verticalHeader()->hide();
    // The columns of numbers and check boxes as wide as their captions (or a long number), the
    // drop-down its own width, and the fault name the rest of the grid.
    int others = widths[kColType - 1];
    for (int c : {kColRank, kColMagnitude, kColIntensity, kColShortest, kColEquivalent, kColColour, kColShown, kColUsed}) {
        // The rank needs room for whole numbers only. The other numeric columns are measured with
        // four decimals, the precision FillSegmentRow uses for the two distances.
        const QStringList sample{c == kColRank ? QStringLiteral("9999") : QStringLiteral("9999.9999")};
        // Colour and check box columns hold no text of their own, so their caption alone decides
        // the width.
        const bool number = c != kColColour && c != kColShown && c != kColUsed;
        const int width = torva::ColumnWidthFor(grid, grid.CellText(c, CSpread7::kHeader), number ? sample : QStringList{});
        grid.SetColWidth(c, width);
        others += grid.columnWidth(c - 1);  // the header's least section width may have won
    }
    // The name gets what the other columns leave, but at least 230. With room for 1000 and 700
    // taken by the others it becomes 300; with room for 800 only 100 would be left, so it stays
    // 230 and the grid is wider than its room.
    grid.SetColWidth(kColName, std::max(widths[kColName - 1], torva::ColumnRoom(grid, true) - others));
    // The type, shown and used columns are left out of the lock, since these are the ones the user
    // changes in place.
    for (int c : {kColRank, kColName, kColMagnitude, kColIntensity, kColShortest, kColEquivalent, kColColour})
        grid.SetColumnsLock({c, c});
    for (int c : {kColRank, kColMagnitude, kColIntensity, kColShortest, kColEquivalent})
        grid.SetColumnsHAlign({c, c}, CSpread7::AlignRight);
    // The drop-down offers the letters in the order of kEarthquakeTypeLetters. FillSegmentRow
    // selects by index through TypeIndexFromLetter, so both must keep the same order.
    QStringList letters;
    for (const char16_t* letter : torva::kEarthquakeTypeLetters)
        letters << ToQString(letter);
    grid.SetColumnsCellType({kColType, kColType}, CSpread7::TypeComboBox);
    grid.SetColumnsComboBoxList({kColType, kColType}, letters);
    for (int c : {kColShown, kColUsed})
        grid.SetColumnsCellType({c, c}, CSpread7::TypeCheckBox);
    grid.SetMaxRows(0);
}

// Builds a fixed form out of a grid: no headers, no scroll bars, every column locked. The labels
// are written once here; ShowFaultParameters later fills only the value cells.
void CFrmMakeSeismicWave2::SetUpParameterGrid()
{
    CSpread7& grid = *m_gridParams;
    grid.SetMaxCols(5);
    grid.SetMaxRows(12);
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int widths[5] = {132, 110, 40, 26, 68};
    for (int c = 1; c <= 5; ++c) {
        grid.SetColWidth(c, widths[c - 1]);
        grid.SetColumnsLock({c, c});
    }
    torva::FitColumnsToRoom(grid, 2, false);  // the label column gives way: no column cut at the right
    for (int c = 3; c <= 5; ++c)
        grid.SetColumnsHAlign({c, c}, CSpread7::AlignRight);
    struct Label { int column, row; const char16_t* text; };
    const Label labels[] = {
        {1, 1, u"震源特性"},      {2, 1, u"震源モデルパラメータ"}, {1, 2, u"断層原点(°)"},
        {2, 2, u"北緯"},          {2, 3, u"東経"},                 {1, 4, u"平面直角(km)"},
        {2, 4, u"X座標"},         {2, 5, u"Y座標"},                {1, 6, u"走向(°)"},
        {2, 6, u"N"},             {5, 6, u"E"},                    {1, 7, u"傾斜角(°)"},
        {1, 8, u"断層長さL(km)"}, {1, 9, u"断層幅W(km)"},          {1, 10, u"断層上端深さDs(km)"},
        {1, 11, u"中心の深さHc(km)"}, {1, 12, u"計算格子間隔(km)"},
    };
    // SetBackColor acts on the cell chosen by SetCol and SetRow, so both must be set for each
    // label before the colour.
    for (const Label& l : labels) {
        grid.SetCellText(l.column, l.row, ToQString(l.text));
        grid.SetCol(l.column);
        grid.SetRow(l.row);
        grid.SetBackColor(0xFFFFDB);
    }
    // Arguments are column, row, columns wide and rows high. The origin label covers rows 2 and 3,
    // beside latitude and longitude; the next one covers rows 4 and 5, beside X and Y.
    grid.AddCellSpan(1, 2, 1, 2);
    grid.AddCellSpan(1, 4, 1, 2);
    // The model name and the plane coordinates need the width of the value columns.
    grid.AddCellSpan(2, 1, 4, 1);
    grid.AddCellSpan(3, 4, 3, 1);
    grid.AddCellSpan(3, 5, 3, 1);
    grid.setFixedHeight(torva::HeightForRows(grid));  // the last parameter's row whole too
}

// Rebuilds everything shown from the document: the equation marks, the segment rows, then the
// spectra. The result is true in every case.
bool CFrmMakeSeismicWave2::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    // Held off while the marks are written, so that OnGridCheckEquation does not take them for
    // clicks. If the document names neither equation, both boxes end up clear.
    m_bGridReady = false;
    for (int row = 1; row <= 2; ++row)
        SpreadSetCheck(*m_gridEquation, 2, row,
                       EquationOfRow(row) == doc.m_strAttenuationEquation ? 1 : 0);
    m_bGridReady = true;

    const std::vector<SegmentRef> refs = torva::ListSegments(doc);
    const int count = static_cast<int>(refs.size());
    m_gridSegments->SetMaxRows(0);  // from no rows: nothing of an earlier list stays
    m_gridSegments->SetMaxRows(count);
    // Row r shows refs[r - 1], so row 1 is the first segment listed. The handlers turn a row back
    // into a segment with SegmentOfRow, so the rows must stay in the order of the list.
    for (int r = 1; r <= count; ++r)
        FillSegmentRow(refs[static_cast<std::size_t>(r - 1)], r);
    torva::FitRowsToWrappedColumn(*m_gridSegments, kColName);  // long names go on in further lines

    RecomputeSpectra();
    return true;
}

// Writes one row from the content prepared by RowContent. The check marks go through WriteCheck so
// that filling the list is not handled as a click.
void CFrmMakeSeismicWave2::FillSegmentRow(SegmentRef ref, int row)
{
    CSpread7& grid = *m_gridSegments;
    const torva::SegmentRowContent c = torva::RowContent(GetDocument(), ref, row);
    SpreadSetCellText(grid, kColRank, row, ToQString(c.rank));
    SpreadSetCellText(grid, kColName, row, ToQString(c.name));
    // The combo box selection applies to the current cell, so column and row are set first.
    grid.SetCol(kColType);
    grid.SetRow(row);
    grid.SetTypeComboBoxCurSel(TypeIndexFromLetter(c.type));
    SpreadSetCellText(grid, kColMagnitude, row, ToQString(c.magnitude));
    SpreadSetCellText(grid, kColIntensity, row, ToQString(c.intensity));
    SpreadSetDouble(grid, kColShortest, row, 4, QString(), c.shortest);
    SpreadSetDouble(grid, kColEquivalent, row, 4, QString(), c.equivalent);
    SpreadSetCellBackColor(grid, kColColour, row, c.colour);
    WriteCheck(grid, kColShown, row, c.shown);
    WriteCheck(grid, kColUsed, row, c.used);
}

// Sets a check mark on the page's behalf, with the click handlers switched off meanwhile. It
// leaves m_bGridReady set to true, so a caller cannot keep the handlers off across a call to this
// method.
void CFrmMakeSeismicWave2::WriteCheck(CSpread7& grid, int column, int row, bool on)
{
    m_bGridReady = false;
    SpreadSetCheck(grid, column, row, on ? 1 : 0);
    m_bGridReady = true;
}

// Empties the list and the parameter values only when the document has no fault left; otherwise
// both stay as they are. The labels of the parameter grid remain.
void CFrmMakeSeismicWave2::ClearFaultGrids()
{
    if (GetDocument().GetFaultCount() > 0)
        return;
    m_gridSegments->SetMaxRows(0);
    for (const torva::ParameterCell& cell : torva::ParameterValueCells())
        SpreadSetCellText(*m_gridParams, cell.column, cell.row, QString());
}

// The graph is refreshed only after a successful calculation. Callers store their change in the
// document first, because the calculation takes its input from there.
void CFrmMakeSeismicWave2::RecomputeSpectra()
{
    if (!CalcDamAttenuationSpectra(GetDocument()))
        return;  // the end of the program has been requested
    m_graph.Refresh();
}

bool CFrmMakeSeismicWave2::IsAnySegmentReferenced() const { return torva::IsAnySegmentReferenced(GetDocument()); }

// Makes the two check boxes act as one choice: the chosen row is ticked and the other cleared,
// then the name is stored and the spectra are recalculated. It asks nothing, so any question must
// come before the call.
void CFrmMakeSeismicWave2::SelectEquation(int row)
{
    if (row < 1 || row > 2)
        return;
    for (int r = 1; r <= 2; ++r)
        WriteCheck(*m_gridEquation, 2, r, r == row);
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_strAttenuationEquation = EquationOfRow(row); });
    RecomputeSpectra();
}

// By the time this runs, the click has already changed the box. Each case must therefore either
// accept the change or write the mark back.
void CFrmMakeSeismicWave2::OnGridCheckEquation(int column, int row, short)
{
    if (column != 2 || row < 1 || !m_bGridReady)
        return;
    CKestruneDoc& doc = GetDocument();
    switch (torva::DecideEquationClick(doc, EquationOfRow(row))) {
    case torva::EquationClick::Select:
        SelectEquation(row);
        break;
    // Clicking the equation already chosen would clear its mark and leave none, so the mark is set
    // again and nothing is recalculated.
    case torva::EquationClick::KeepCurrent:
        WriteCheck(*m_gridEquation, 2, row, true);
        break;
    case torva::EquationClick::AskFirst:
        if (!torva::GuardReferenceChange(doc, true, torva::AskWarningYesNo)) {
            // After a No only the new mark has to go. The mark of the previous equation is still
            // there, since SelectEquation is what clears it.
            WriteCheck(*m_gridEquation, 2, row, false);
            break;
        }
        SelectEquation(row);
        break;
    }
}

// Handles the shown and used boxes of one segment. Shown affects the drawing and refreshes the
// graph; used may need a question first and is stored without a refresh.
void CFrmMakeSeismicWave2::OnGridCheckSegment(int column, int row, short state)
{
    if (!m_bGridReady || row < 1)
        return;
    CKestruneDoc& doc = GetDocument();
    const std::optional<SegmentRef> ref = torva::SegmentOfRow(doc, row);
    if (!ref)
        return;
    // A state of 1 means ticked; any other value is taken as cleared.
    const bool checked = state == 1;
    if (column == kColShown) {
        torva::SetSegmentShown(doc, *ref, checked);
        m_graph.Refresh();
    } else if (column == kColUsed) {
        // The question comes before the document is touched, so a No needs only the check mark put
        // back. It is put back as ticked because the question concerns taking a mark away.
        if (!torva::GuardReferenceChange(doc, torva::UseUncheckNeedsAsking(doc, *ref, checked),
                                         torva::AskWarningYesNo)) {
            WriteCheck(*m_gridSegments, kColUsed, row, true);
            return;
        }
        torva::SetSegmentUsed(doc, *ref, checked);
    }
}

// Writes the mark and the document for each segment, and refreshes the graph once after the loop
// instead of once per row.
void CFrmMakeSeismicWave2::SetAllShown(bool show)
{
    CKestruneDoc& doc = GetDocument();
    const std::vector<SegmentRef> refs = torva::ListSegments(doc);
    for (int r = 1; r <= static_cast<int>(refs.size()); ++r) {
        WriteCheck(*m_gridSegments, kColShown, r, show);
        torva::SetSegmentShown(doc, refs[static_cast<std::size_t>(r - 1)], show);
    }
    m_graph.Refresh();
}

// Stores the use of every segment without asking. A caller that clears them all has to settle the
// question about the reference beforehand, as OnBnClickedUseNone does.
void CFrmMakeSeismicWave2::SetAllUsed(bool use)
{
    CKestruneDoc& doc = GetDocument();
    const std::vector<SegmentRef> refs = torva::ListSegments(doc);
    for (int r = 1; r <= static_cast<int>(refs.size()); ++r) {
        WriteCheck(*m_gridSegments, kColUsed, r, use);
        torva::SetSegmentUsed(doc, refs[static_cast<std::size_t>(r - 1)], use);
    }
}

void CFrmMakeSeismicWave2::OnBnClickedUseNone()
{
    CKestruneDoc& doc = GetDocument();
    // One question covers the whole list. After a No neither a check mark nor the document has
    // changed.
    if (!torva::GuardReferenceChange(doc, torva::UseNoneNeedsAsking(doc), torva::AskWarningYesNo))
        return;
    SetAllUsed(false);
}

// Asks as soon as a type cell goes into editing, before a letter can be picked. Only mode 1 in the
// type column counts; a No closes the editor again, with the letter unchanged.
void CFrmMakeSeismicWave2::OnGridEditMode(int column, int row, short mode, bool)
{
    if (column != kColType || mode != 1)
        return;
    CKestruneDoc& doc = GetDocument();
    const std::optional<SegmentRef> ref = torva::SegmentOfRow(doc, row);
    if (!ref || !torva::TypeChangeNeedsAsking(doc, *ref))
        return;
    if (!torva::GuardReferenceChange(doc, true, torva::AskWarningYesNo))
        m_gridSegments->SetEditMode(false);
}

// Returns the letters as they stand in the grid, row 1 at index 0. They may differ from the
// document until OnGridChangeType stores them.
std::vector<std::u16string> CFrmMakeSeismicWave2::GridTypes()
{
    std::vector<std::u16string> types;
    for (int r = 1; r <= m_gridSegments->GetMaxRows(); ++r)
        types.push_back(ToU16(SpreadGetCellText(*m_gridSegments, kColType, r)));
    return types;
}

// Ignores which cell changed and compares the whole type column with the document. All letters are
// then stored together and the spectra recalculated once.
void CFrmMakeSeismicWave2::OnGridChangeType(int, int)
{
    CKestruneDoc& doc = GetDocument();
    std::vector<std::u16string> types = GridTypes();
    // A letter that reached the reference's segment without the edit's question (the question
    // comes when editing begins) asks now; No puts the stored letter back.
    for (int row : torva::ChangedTypeRows(doc, types)) {
        const std::optional<SegmentRef> ref = torva::SegmentOfRow(doc, row);
        // Rows whose change needs no question, or was answered with Yes, keep the new letter in
        // the list.
        if (!ref || torva::GuardReferenceChange(doc, torva::TypeChangeNeedsAsking(doc, *ref), torva::AskWarningYesNo))
            continue;
        // The stored letter has to go back into both the list and the cell. For row 3 that is
        // types[2]; if only the cell were restored, StoreEarthquakeTypes would still save the
        // refused letter.
        const std::u16string stored = torva::RowContent(doc, *ref, row).type;
        types[static_cast<std::size_t>(row - 1)] = stored;
        SpreadSetCellText(*m_gridSegments, kColType, row, ToQString(stored));
    }
    torva::StoreEarthquakeTypes(doc, types);
    RecomputeSpectra();
}

// A click in the colour column leaves the parameters as they are and opens the colour choice;
// clicks in the other columns never get past the test below.
void CFrmMakeSeismicWave2::OnGridClick(int column, int row)
{
    ShowFaultParameters(column, row);
    if (column != kColColour)
        return;
    CKestruneDoc& doc = GetDocument();
    const std::optional<SegmentRef> ref = torva::SegmentOfRow(doc, row);
    if (!ref)
        return;
    // The callback holds references to local variables of this method, so it may be called only
    // until ChooseCellColor returns.
    m_graph.ChooseCellColor(*m_gridSegments, column, row,
                            [&](COLORREF colour) { torva::SetSegmentColour(doc, *ref, colour); });
}

void CFrmMakeSeismicWave2::OnGridLeaveCell(int, int, int newColumn, int newRow, bool*)
{
    // The cell being entered counts, not the one being left, so moving through the list with the
    // keys also updates the parameters.
    ShowFaultParameters(newColumn, newRow);
}

// Shows the parameters of the segment in the given row. The type, colour and the two check box
// columns are passed over, so working in them keeps the values on display.
void CFrmMakeSeismicWave2::ShowFaultParameters(int column, int row)
{
    if (column != kColRank && column != kColName && column != kColMagnitude && column != kColIntensity &&
        column != kColShortest && column != kColEquivalent)
        return;
    // All value cells are emptied before the row is looked up. A row without a segment therefore
    // shows no values instead of those of the segment before.
    for (const torva::ParameterCell& cell : torva::ParameterValueCells())
        SpreadSetCellText(*m_gridParams, cell.column, cell.row, QString());
    const CKestruneDoc& doc = GetDocument();
    const std::optional<SegmentRef> ref = torva::SegmentOfRow(doc, row);
    if (!ref)
        return;
    double northing = 0.0, easting = 0.0;
    // The plane coordinates are worked out here and passed on, while FaultParameterCells supplies
    // the position and text of each value.
    PlaneCoordinates(doc, *ref, northing, easting);
    for (const torva::ParameterCell& cell : torva::FaultParameterCells(doc, *ref, northing, easting))
        SpreadSetCellText(*m_gridParams, cell.column, cell.row, ToQString(cell.text));
}

void CFrmMakeSeismicWave2::OnBnClickedHelp()
{
    CFrmMakeSeismicWave2Refer dialog(this);
    dialog.exec();
}

void CFrmMakeSeismicWave2::OnBnClickedCopyGraph() { m_graph.CopyToClipboard(); }

// The dialog edits the graph's own copy of the settings through a pointer, and reports back
// through the two callbacks. The copy is taken from the document first, so the dialog opens with
// the stored values.
void CFrmMakeSeismicWave2::OnBnClickedGraphSettings()
{
    m_graph.m_settings = GetDocument().m_recAttenuationSettings.m_graphSettings;
    CDlgGraphEditBaseSpec dialog(this);
    dialog.m_notify.apply = [this](const GraphSettings& s) { OnGraphSettingsApply(s); };
    dialog.m_notify.resetRange = [this] { OnGraphSettingsReset(); };
    dialog.m_pSettings = &m_graph.m_settings;
    dialog.DoModal();
}

// Storing in the document is essential: paintEvent reloads the settings from there, so a change
// made only in the graph's copy would be gone at the next paint.
void CFrmMakeSeismicWave2::OnGraphSettingsApply(const GraphSettings& settings)
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_recAttenuationSettings.m_graphSettings = settings; });
    m_graph.m_settings = settings;
    m_graph.Refresh();
}

// The defaults are set in the document and then read back into the graph's copy, so that both hold
// the same values before the refresh.
void CFrmMakeSeismicWave2::OnGraphSettingsReset()
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] { doc.m_recAttenuationSettings.SetDefaultGraphSettings(); });
    m_graph.m_settings = doc.m_recAttenuationSettings.m_graphSettings;
    m_graph.Refresh();
}

// Goes back to the page where the faults are retrieved. Without a page host the click has no
// effect.
void CFrmMakeSeismicWave2::OnBnClickedResetFaultData()
{
    if (torva::IPageHost* host = torva::PageHost())
        host->SwitchFormView(torva::PageId::MakeSeismicWave1);
}

// Converts the curves into the graph's own type, one for one and in the same order. Nothing is
// kept between calls, so a changed colour or shown mark in the document takes effect at the next
// paint.
std::vector<CurveData> CFrmMakeSeismicWave2::GraphCurves() const
{
    std::vector<CurveData> curves;
    for (const torva::AttenuationCurve& a : torva::BuildAttenuationCurves(GetDocument())) {
        CurveData c;
        c.m_nTag = a.tag;
        c.m_strLegend = ToQString(a.legend);
        c.m_nPenWidth = a.penWidth;
        c.m_crColor = a.colour;
        c.m_nPenStyle = a.penStyle;
        c.m_x = a.periods;
        c.m_y = a.values;
        curves.push_back(std::move(c));
    }
    return curves;
}

// Draws with a painter on the page itself, using settings and curves fetched from the document
// each time.
void CFrmMakeSeismicWave2::paintEvent(QPaintEvent*)
{
    if (!m_graph.m_pGraphWnd)
        return;
    QPainter painter(this);
    m_graph.m_settings = GetDocument().m_recAttenuationSettings.m_graphSettings;
    m_graph.DrawSpectrumSeries(painter, GraphCurves());
}

// Finds the grid under a point in screen coordinates and remembers it for OnCopyGrid. Both marks
// are cleared first, so at most one is set and a point outside both grids leaves none.
CSpread7* CFrmMakeSeismicWave2::ContextMenuTarget(QPoint screen)
{
    m_bMenuOnSegments = m_bMenuOnParams = false;
    const auto contains = [screen](const QWidget* w) {
        // The grid's corner is moved to screen coordinates to match the point. A grid at (100,
        // 200) with size 50 by 20 takes x from 100 to 149 and y from 200 to 219.
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screen);
    };
    if (contains(m_gridSegments)) {
        m_bMenuOnSegments = true;
        return m_gridSegments;
    }
    if (contains(m_gridParams)) {
        m_bMenuOnParams = true;
        return m_gridParams;
    }
    return nullptr;
}

// The menu opens only over the segment or the parameter grid. ContextMenuTarget must run before
// it, because the copy action learns its grid from the marks set there.
void CFrmMakeSeismicWave2::contextMenuEvent(QContextMenuEvent* event)
{
    if (!ContextMenuTarget(event->globalPos()))
        return;
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("コピー")), &QAction::triggered, this, &CFrmMakeSeismicWave2::OnCopyGrid);
    menu.exec(event->globalPos());
}

// Copies from the grid of the last context menu position; with neither mark set it does nothing.
void CFrmMakeSeismicWave2::OnCopyGrid()
{
    if (m_bMenuOnSegments)
        m_gridSegments->Copy();
    else if (m_bMenuOnParams)
        m_gridParams->Copy();
}
