/*
 * Lets the user choose one plane zone from a check-box grid or a map picture and keeps both in
 * step with m_nZoneIndex. The "1" in grid column 1 drives the display: ColorZoneRows and
 * ShowZoneArea read that mark, not the index, so they have to run after it has changed. A grid
 * click moves the mark and derives the index from it; a map click sets the index and derives the
 * mark. exec runs OnInitDialog before the modal loop, and that is also where the outlines for the
 * map's hit test are read.
 */
#include "pages/geodata/DlgSelectRectangularPlane.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "document/ProgramInfo.h"
#include "document/TextConversion.h"
#include "geodata/PlaneZones.h"
#include "pages/geodata/DlgHelpFieldRect.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::DluX;
using torva::DluY;

namespace {

constexpr int kRows = torva::kPlaneZoneCount;
// COLORREF holds the bytes as 0xBBGGRR, so 0xFFFFDB is red 0xDB, green 0xFF, blue 0xFF, a pale
// cyan, and 0x8000FF below is a pink, not a violet.
constexpr COLORREF kHeaderColour = 0xFFFFDB;
constexpr COLORREF kCellColour = 0xCFFFFF;
constexpr COLORREF kCheckedText = 0x8000FF;
constexpr int kZoneMapPicture = 409;
constexpr int kHelpFace = 378, kHelpFacePressed = 377;

}  // namespace

CDlgSelectRectangularPlane::CDlgSelectRectangularPlane(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("平面直角座標系番号の選択"));

    auto* origin = new QLabel(QStringLiteral("座標系原点の経緯度"), this);
    origin->setAlignment(Qt::AlignCenter);
    origin->setGeometry(DluRect(75, 7, 160, 10));

    m_btnHelp = new CExpButton(this);
    m_btnHelp->setGeometry(DluRect(7, 3, 16, 14));
    torva::SetControlId(m_btnHelp, IDC_HELP);
    connect(m_btnHelp, &QPushButton::clicked, this, &CDlgSelectRectangularPlane::OnBnClickedHelp);

    m_grid = new CSpread7(this);
    m_grid->setGeometry(DluRect(7, 18, 236, 250));
    torva::SetControlId(m_grid, IDC_ZONE_GRID);
    SetUpGrid();
    connect(m_grid, &CSpread7::CellClicked, this, &CDlgSelectRectangularPlane::OnZoneGridClicked);

    auto* areaCaption = new QLabel(QStringLiteral("適用区域"), this);
    areaCaption->setGeometry(DluRect(7, 270, 236, 10));
    m_lblArea = new QLabel(this);
    // Six lines: the longest area texts (zones I, XI, XIII) take that many.
    m_lblArea->setGeometry(DluRect(7, 280, 236, 64));
    m_lblArea->setWordWrap(true);
    m_lblArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblArea->setFrameShape(QFrame::StyledPanel);
    torva::SetControlId(m_lblArea, IDC_ZONE_AREA);

    m_picMap = new QLabel(this);
    m_picMap->setGeometry(DluX(250), DluY(7), kMapSide, kMapSide);
    m_picMap->setPixmap(torva::LoadPicture(kZoneMapPicture));
    m_picMap->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's mouse events in
    // eventFilter.
    m_picMap->installEventFilter(this);
    torva::SetControlId(m_picMap, IDC_ZONE_MAP);

    const int buttonsTop = DluY(7) + kMapSide + DluY(7);
    const int right = m_picMap->geometry().right() + 1;
    m_btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_btnCancel->setGeometry(right - DluX(50), buttonsTop, DluX(50), DluY(14));
    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnOk->setGeometry(right - DluX(50) * 2 - DluX(4), buttonsTop, DluX(50), DluY(14));
    for (QPushButton* b : {m_btnOk, m_btnCancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would click
        // the focused one. With this off, the key goes on to keyPressEvent, which swallows it.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    torva::SetControlId(m_btnCancel, torva::kIdCancel);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The taller of the two columns sets the height. setFixedSize resizes at once, so height() in
    // the loop below already gives the final value.
    setFixedSize(right + DluX(7), std::max(buttonsTop + DluY(14), m_lblArea->geometry().bottom() + 1) + DluY(7));
    // The buttons stand level with the bottom of the area text.
    for (QPushButton* b : {m_btnOk, m_btnCancel})
        b->move(b->x(), height() - DluY(7) - b->height());
}

void CDlgSelectRectangularPlane::SetUpGrid()
{
    CSpread7& g = *m_grid;
    g.SetMaxCols(4);
    g.SetMaxRows(kRows);
    g.SetCellText(1, CSpread7::kHeader, QString());
    g.SetCellText(2, CSpread7::kHeader, QStringLiteral("系番号"));
    g.SetCellText(3, CSpread7::kHeader, QStringLiteral("経度(東経)"));
    g.SetCellText(4, CSpread7::kHeader, QStringLiteral("緯度(北緯)"));
    g.SetColWidth(CSpread7::kHeader, 0);
    g.SetColWidth(1, 30);
    g.SetColWidth(2, 70);
    g.SetColWidth(3, 120);
    g.SetColWidth(4, 120);
    // The block arguments run first column, last column, first row, last row: {1, 1, 1, kRows} is
    // the whole check column.
    g.SetColumnsCellType({1, 1, 1, kRows}, CSpread7::TypeCheckBox);
    g.SetColumnsHAlign({1, 1, 1, kRows}, CSpread7::AlignCenter);
    g.SetColumnsLock({1, 4, 1, kRows});  // the check moves only through the click handler
    g.SetColumnsHAlign({2, 2, 1, kRows}, CSpread7::AlignCenter);
    g.SetColumnsHAlign({3, 4, 1, kRows}, CSpread7::AlignRight);  // the origins' longitudes and latitudes
    for (int r = 1; r <= kRows; ++r) {
        const torva::PlaneZoneInfo& z = torva::PlaneZones()[static_cast<std::size_t>(r - 1)];
        // The check state is the cell text "0" or "1"; the methods below compare with exactly
        // these strings.
        g.SetCellText(1, r, QStringLiteral("0"));
        g.SetCellText(2, r, torva::ToQString(z.roman));
        g.SetCellText(3, r, torva::ToQString(z.lonText));
        g.SetCellText(4, r, torva::ToQString(z.latText));
    }
}

void CDlgSelectRectangularPlane::OnInitDialog()
{
    CSpread7& g = *m_grid;
    g.SetShadowColor(kHeaderColour);
    g.SetColumnsBackColor({2, 4, 1, kRows}, kCellColour);

    torva::SetPictureFaces(*m_btnHelp, kHelpFace, kHelpFacePressed);

    // A newly built grid holds "0" in each row, so -1 needs no marking.
    if (m_nZoneIndex != -1)
        CheckSelectedZone();
    ColorZoneRows();
    ShowZoneArea();

    // The folder and the relative path are joined without a separator, so the folder text has to
    // end with one.
    const QString file = m_strOutlineFile.isEmpty()
                             ? torva::ToQString(GetExeDirectoryLong()) + QStringLiteral("SystemData/keiarea.csv")
                             : m_strOutlineFile;
    m_outlines = torva::ReadZoneOutlines(torva::ToFsPath(torva::ToU16(file)));
}

int CDlgSelectRectangularPlane::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

// Rewrites the whole check column, which removes an earlier mark as well. Rows count from 1 and
// the index from 0: index 8 marks row 9.
void CDlgSelectRectangularPlane::CheckSelectedZone()
{
    for (int r = 1; r <= kRows; ++r)
        m_grid->SetCellText(1, r, r - 1 == m_nZoneIndex ? QStringLiteral("1") : QStringLiteral("0"));
}

void CDlgSelectRectangularPlane::ColorZoneRows()
{
    CSpread7& g = *m_grid;
    g.SetReDraw(false);
    // Column 1 is left out because it holds the check box; a colour of 0 is black.
    for (int r = 1; r <= kRows; ++r)
        g.SetColumnsForeColor({2, 4, r, r}, g.CellText(1, r) == QStringLiteral("1") ? kCheckedText : 0);
    g.SetReDraw(true);
}

void CDlgSelectRectangularPlane::ShowZoneArea()
{
    for (int r = 1; r <= kRows; ++r) {
        if (m_grid->CellText(1, r) == QStringLiteral("1")) {
            // PlaneZone takes the number counted from 1, unlike the PlaneZones() table in
            // SetUpGrid, which is indexed with r - 1.
            m_lblArea->setText(torva::ToQString(torva::PlaneZone(r).areaText));
            return;
        }
    }
    m_lblArea->clear();
}

// Stops at the first mark it finds, which is enough as long as at most one row is checked. Code
// that sets a mark has to keep to that.
void CDlgSelectRectangularPlane::UncheckZones()
{
    for (int r = 1; r <= kRows; ++r) {
        if (m_grid->CellText(1, r) == QStringLiteral("1")) {
            m_grid->SetCellText(1, r, QStringLiteral("0"));
            return;
        }
    }
}

void CDlgSelectRectangularPlane::ReadSelectedZone()
{
    // Reset first, so that a grid without a mark yields -1 and not the previous index.
    m_nZoneIndex = -1;
    for (int r = 1; r <= kRows; ++r) {
        if (m_grid->CellText(1, r) == QStringLiteral("1")) {
            m_nZoneIndex = r - 1;
            return;
        }
    }
}

void CDlgSelectRectangularPlane::OnZoneGridClicked(int /*col*/, int row)
{
    // A click on the header or on the row already checked changes nothing, so a choice can be
    // moved but not cleared here. The column is ignored: a click anywhere in a row selects it.
    if (row < 1 || row > kRows || m_grid->CellText(1, row) == QStringLiteral("1"))
        return;
    // The old mark has to go before the new one is set: UncheckZones clears the first "1" from the
    // top, which could otherwise be the new one.
    UncheckZones();
    m_grid->SetCellText(1, row, QStringLiteral("1"));
    ColorZoneRows();
    ShowZoneArea();
    ReadSelectedZone();
}

void CDlgSelectRectangularPlane::OnStnClickedZoneMap(const QPoint& pictureXY)
{
    const int zone = torva::HitTestZone(m_outlines, {static_cast<double>(pictureXY.x()),
                                                     static_cast<double>(pictureXY.y()), 0});
    // A click outside the zones keeps the current choice.
    if (zone < 0)
        return;
    m_nZoneIndex = zone;
    CheckSelectedZone();
    ColorZoneRows();
    ShowZoneArea();
}

void CDlgSelectRectangularPlane::OnBnClickedHelp()
{
    CDlgHelpFieldRect help(this);
    help.exec();
}

void CDlgSelectRectangularPlane::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();  // only "OK" and "キャンセル" close the dialog
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool CDlgSelectRectangularPlane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picMap && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt delivers the release to the label where the press began, even if the cursor has left
        // it; the rect test lets the user cancel a click by dragging off the map.
        if (mouse->button() == Qt::LeftButton && m_picMap->rect().contains(mouse->position().toPoint())) {
            OnStnClickedZoneMap(mouse->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
