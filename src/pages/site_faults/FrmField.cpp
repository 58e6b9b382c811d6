/*
 * Runs the site page: grids for business data, site, position, plane zone and comments beside a
 * map centred on the site. Change handlers write grid edits to the document, and UpdateForm fills
 * the grids from it. A position can be typed, pasted or dragged on the map; these paths ask
 * through ConfirmFaultClear, since fault data was taken for one position. A drag runs from
 * OnLButtonDown over OnMouseMove to FinishSiteDrag and keeps its position in m_work until the end.
 * Mouse handlers take page coordinates and convert them to the frame's.
 */
#include "pages/site_faults/FrmField.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

#include "document/KestruneDoc.h"
#include "geodata/PlaneZoneName.h"
#include "geodata/PlaneZones.h"
#include "pages/geodata/DlgSelectRectangularPlane.h"
#include "shell/AppSettings.h"
#include "shell/ExpButton.h"
#include "shell/GridClipboardGuard.h"
#include "shell/GridColumnFit.h"
#include "shell/PageHost.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

using torva::SixPosition;

namespace {

// The row order is repeated in SetUpGrids, UpdateForm and OnGridChangeBusiness; a new row has to
// be added in all three.
constexpr int kBusinessRows = 6;
constexpr int kCommentRows = CKestruneDoc::kCommentLineCount;
constexpr int kHelpFace = 378, kHelpFacePressed = 377, kBackToSiteFace = 436;
const QString kEmpty;

// The map frame: its paint is the page's map.
class CMapFrame : public QFrame {
public:
    explicit CMapFrame(CFrmField* page) : QFrame(page), m_page(page)
    {
        setFrameShape(QFrame::Box);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_page->PaintMap(p);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // OnMouseWheel expects page coordinates, while the event's are the frame's.
        m_page->OnMouseWheel(event->angleDelta().y(), mapTo(m_page, event->position().toPoint()));
        // An event left unaccepted would go on to the page's own wheelEvent and zoom a second
        // time.
        event->accept();
    }

private:
    CFrmField* m_page;
};

// The grid belongs to `parent`. It has no scroll bars, so its geometry must leave room for all its
// rows.
CSpread7* MakeGrid(QWidget* parent, int id, int rows, int cols, const QRect& geometry)
{
    auto* g = new CSpread7(parent);
    torva::SetControlId(g, id);
    g->SetMaxCols(cols);
    g->SetMaxRows(rows);
    g->setGeometry(geometry);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

void SetTexts(CSpread7& grid, const std::vector<std::u16string>& texts)
{
    // Text i goes to row i + 1. Texts past the last row are dropped, and rows without a text keep
    // what they show.
    for (std::size_t i = 0; i < texts.size() && static_cast<int>(i) < grid.GetMaxRows(); ++i)
        SpreadSetCellText(grid, 1, static_cast<int>(i) + 1, torva::ToQString(texts[i]));
}

std::u16string CellU16(CSpread7& grid, int col, int row) { return torva::ToU16(SpreadGetCellText(grid, col, row)); }

}  // namespace

CFrmField::CFrmField(CKestruneDoc& doc, QWidget* parent, std::unique_ptr<CMapTileView> map)
    : CFormPage(doc, torva::PageId::Field, parent), m_map(map ? std::move(map) : std::make_unique<CMapTileView>())
{
    // SelectPlaneZone runs its dialog through this function; true means that the choice was
    // accepted.
    m_runZoneDialog = [](CDlgSelectRectangularPlane& dialog) { return dialog.exec() == QDialog::Accepted; };
    // The controls must exist before SetUpGrids fills them and before the map is given its frame
    // to repaint.
    CreateControls();
    SetUpGrids();
    m_map->SetRepaintTarget(m_frameMap);
}

CFrmField::~CFrmField() = default;

void CFrmField::CreateControls()
{
    auto* business = new QGroupBox(QStringLiteral("業務情報"), this);
    torva::SetControlId(business, IDC_GROUP_BUSINESS);
    business->setGeometry(10, 6, 450, 168);
    // 20 pixels a row and 4 for the border, here 124, is a first height; SetUpGrids replaces it
    // with one that fits the font.
    m_gridBusiness = MakeGrid(business, IDC_GRID_BUSINESS, kBusinessRows, 1, QRect(10, 22, 430, 6 * 20 + 4));

    auto* site = new QGroupBox(QStringLiteral("現場情報"), this);
    torva::SetControlId(site, IDC_GROUP_SITE);
    site->setGeometry(10, 180, 450, 232);
    m_gridSite = MakeGrid(site, IDC_GRID_SITE, 2, 1, QRect(10, 22, 430, 2 * 20 + 4));
    // The position grid's caption "現場位置( °)" stands in its corner.
    m_gridPosition = MakeGrid(site, IDC_GRID_POSITION, 2, 3, QRect(10, 80, 430, 3 * 20 + 4));
    auto* zoneCaption = new QLabel(QStringLiteral("平面直角座標系番号"), site);
    zoneCaption->setGeometry(10, 164, 150, 24);
    m_gridZone = MakeGrid(site, IDC_GRID_ZONE, 1, 1, QRect(160, 164, 200, 24));
    m_btnPlaneZone = new CExpButton(site);
    torva::SetControlId(m_btnPlaneZone, IDC_PLANE_ZONE);
    m_btnPlaneZone->setGeometry(370, 164, 24, 24);
    m_btnPlaneZone->setToolTip(QStringLiteral("平面直角座標系番号の選択"));
    connect(m_btnPlaneZone, &QPushButton::clicked, this, &CFrmField::OnBnClickedPlaneZone);

    m_gridComment = MakeGrid(this, IDC_GRID_COMMENT, kCommentRows, 1, QRect(10, 420, 450, kCommentRows * 20 + 4));

    m_frameMap = new CMapFrame(this);
    torva::SetControlId(m_frameMap, IDC_MAP_FRAME);
    m_frameMap->setGeometry(475, 12, 515, 620);
    m_btnBackToSite = new CExpButton(this);
    torva::SetControlId(m_btnBackToSite, IDC_BACK_TO_SITE);
    // Left edge at 475 + 515 - 30 = 960, which leaves 6 pixels to the map's right edge at 990.
    // Created after the frame, the button is stacked above it.
    m_btnBackToSite->setGeometry(475 + 515 - 30, 18, 24, 24);
    m_btnBackToSite->setToolTip(QStringLiteral("現場位置に戻る"));
    m_btnBackToSite->hide();
    connect(m_btnBackToSite, &QPushButton::clicked, this, &CFrmField::OnBnClickedBackToSite);
    m_btnMapKind = new QPushButton(QStringLiteral("地図種類選択"), this);
    torva::SetControlId(m_btnMapKind, IDC_MAP_KIND);
    m_btnMapKind->setGeometry(475, 640, 100, 24);
    m_btnMapKind->hide();

    m_lblCredit = new QLabel(this);
    torva::SetControlId(m_lblCredit, IDC_MAP_CREDIT);
    m_lblCredit->setGeometry(475, 638, 515, 40);
    m_lblCredit->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblCredit->setText(QStringLiteral("この地図は国土地理院発行の地理院タイル『標準地図』を使用しています。\n地理院タイル利用規約 ") +
                         torva::SettingTileTerms());
}

void CFrmField::SetUpGrids()
{
    const QString businessRows[kBusinessRows] = {QStringLiteral("タイトル"), QStringLiteral("サブタイトル"),
                                                 QStringLiteral("日付"),     QStringLiteral("会社名"),
                                                 QStringLiteral("電話番号"), QStringLiteral("FAX番号")};
    for (int r = 1; r <= kBusinessRows; ++r)
        m_gridBusiness->SetCellText(CSpread7::kHeader, r, businessRows[r - 1]);
    m_gridSite->SetCellText(CSpread7::kHeader, 1, QStringLiteral("現場名"));
    m_gridSite->SetCellText(CSpread7::kHeader, 2, QStringLiteral("住所"));
    m_gridComment->SetCellText(CSpread7::kHeader, 1, QStringLiteral("コメント"));
    // Blank headings, so that the caption of row 1 stands for the whole comment block.
    for (int r = 2; r <= kCommentRows; ++r)
        m_gridComment->SetCellText(CSpread7::kHeader, r, kEmpty);
    for (CSpread7* g : {m_gridBusiness, m_gridSite, m_gridComment}) {
        g->horizontalHeader()->hide();
        g->SetColWidth(CSpread7::kHeader, 90);
        // The text column takes what the heading and the border leave: 430 - 90 - 4 = 336 for the
        // business grid.
        g->SetColWidth(1, g->width() - 90 - 4);
    }

    CSpread7& pos = *m_gridPosition;
    pos.SetCellText(CSpread7::kHeader, CSpread7::kHeader, QStringLiteral("現場位置( °)"));
    pos.SetCellText(1, CSpread7::kHeader, QStringLiteral("度"));
    pos.SetCellText(2, CSpread7::kHeader, QStringLiteral("分"));
    pos.SetCellText(3, CSpread7::kHeader, QStringLiteral("秒"));
    pos.SetCellText(CSpread7::kHeader, 1, QStringLiteral("北緯"));
    pos.SetCellText(CSpread7::kHeader, 2, QStringLiteral("東経"));
    pos.SetColWidth(CSpread7::kHeader, 90);
    for (int c = 1; c <= 3; ++c) {
        pos.SetColWidth(c, 110);
        // A block is first column, last column, first row, last row; {c, c, 1, 2} is column c of
        // both latitude and longitude.
        pos.SetColumnsCellType({c, c, 1, 2}, CSpread7::TypeNumber);
        pos.SetColumnsNumberDecPlaces({c, c, 1, 2}, c == 3 ? torva::kPositionSecondsDecimals : 0);
        pos.SetColumnsHAlign({c, c, 1, 2}, CSpread7::AlignRight);
    }
    // A value outside its cell's range is refused with the grid's range message.
    pos.SetColumnsNumberLimits({1, 1, 1, 1}, 0.0, torva::kMaxLatitudeDegrees);
    pos.SetColumnsNumberLimits({1, 1, 2, 2}, 0.0, torva::kMaxLongitudeDegrees);
    pos.SetColumnsNumberLimits({2, 2, 1, 2}, 0.0, torva::kMaxPositionMinutes);
    pos.SetColumnsNumberLimits({3, 3, 1, 2}, 0.0, torva::kMaxPositionSeconds);
    // Without scroll bars, each grid is as high as all its rows at the interface font.
    for (CSpread7* g : {m_gridBusiness, m_gridSite, m_gridComment, m_gridPosition})
        g->setFixedHeight(torva::HeightForRows(*g));

    CSpread7& zone = *m_gridZone;
    zone.horizontalHeader()->hide();
    zone.verticalHeader()->hide();
    zone.SetColWidth(1, 196);
    // SetCellType and SetTypeComboBoxList name no cell themselves, so the cell is chosen first.
    zone.SetCol(1);
    zone.SetRow(1);
    zone.SetCellType(CSpread7::TypeComboBox);
    QStringList names;
    // List entry i is the text of zone index i, the same index that the zone dialog uses.
    for (int i = 0; i < torva::kPlaneZoneCount; ++i)
        names << torva::ToQString(torva::PlaneZoneText(i));
    zone.SetTypeComboBoxList(names);

    // Connected after the cells are set up, so that filling in captions and types cannot run the
    // handlers, which write to the document.
    connect(m_gridBusiness, &CSpread7::CellChanged, this, [this] { OnGridChangeBusiness(); });
    connect(m_gridSite, &CSpread7::CellChanged, this, [this] { OnGridChangeSite(); });
    connect(m_gridPosition, &CSpread7::CellChanged, this, [this] { OnGridChangePosition(); });
    connect(m_gridZone, &CSpread7::CellChanged, this, [this] { OnGridChangeZone(); });
    connect(m_gridComment, &CSpread7::CellChanged, this, [this] { OnGridChangeComment(); });
    for (CSpread7* g : {m_gridBusiness, m_gridSite, m_gridPosition, m_gridComment})
        connect(g, &CSpread7::EditModeChanged, this, [this] { OnGridEditMode(); });
    // The zone grid has its own handler because the question about the faults must come when its
    // editing starts.
    connect(m_gridZone, &CSpread7::EditModeChanged, this,
            [this](int, int, short mode, bool) { OnGridEditModeZone(mode); });
    // The position and zone grids take the clipboard keys through the page's rules.
    m_gridPosition->installEventFilter(this);
    m_gridZone->installEventFilter(this);
}

void CFrmField::InitForm()
{
    torva::SetPictureFaces(*m_btnPlaneZone, kHelpFace, kHelpFacePressed);
    torva::SetPictureFaces(*m_btnBackToSite, kBackToSiteFace, kBackToSiteFace);
}

void CFrmField::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    // The texts stand in row order, title in row 1 to fax number in row 6, as OnGridChangeBusiness
    // reads them back.
    SetTexts(*m_gridBusiness, {doc.GetBusinessTitle(), doc.GetSubTitle(), doc.GetDate(), doc.GetCompanyName(),
                               doc.GetPhoneNumber(), doc.GetFaxNumber()});
    SetTexts(*m_gridSite, {doc.GetSiteName(), doc.GetSiteAddress()});
    FillPositionGrid(torva::SitePosition(doc));
    SpreadSetCellText(*m_gridZone, 1, 1, torva::ToQString(doc.GetPlaneZone()));
    SetTexts(*m_gridComment, doc.GetComments());
    // The map takes its centre from the document, not from the grid, so it does not depend on the
    // rounding of the seconds cells.
    CenterMapOnSite();
    TakeMapLimitsFromDocument();
    m_frameMap->update();
}

QString CFrmField::GetFaultClearWarning()
{
    return QStringLiteral("現在の現場位置で断層データを取得していますがよろしいですか？\n\n"
                          "現場位置を変更する場合、断層データをクリアするため，\n") +
           QStringLiteral("・断層データの取得\n") + QStringLiteral("・基準スペクトル設定\n") +
           QStringLiteral("・原種波形の選択\n") + QStringLiteral("・振幅調整\n") +
           QStringLiteral("が再度必要となります。");
}

// Tells whether the position or zone may change. True means that there were no faults or that the
// user agreed and they are already cleared; on false nothing has changed, and the caller must put
// back whatever its grid or map shows.
bool CFrmField::ConfirmFaultClear()
{
    CKestruneDoc& doc = GetDocument();
    if (doc.GetFaultCount() == 0)
        return true;
    // Any answer other than Yes counts as a refusal.
    if (torva::MessageBox(GetFaultClearWarning(), torva::MessageIcon::Warning, torva::MessageButtons::YesNo) !=
        torva::MessageAnswer::Yes)
        return false;
    // The document is cleared before the fault pages are reset, so that they do not start again
    // from the old faults. Without a page host the document alone is cleared.
    doc.ClearFaultData();
    if (torva::IPageHost* host = torva::PageHost())
        host->ResetFaultPages();
    return true;
}

void CFrmField::FillPositionGrid(const SixPosition& p)
{
    for (int i = 0; i < 6; ++i) {
        // Indices 0 to 2 are degrees, minutes and seconds of latitude in row 1, 3 to 5 those of
        // longitude in row 2. Index 5 gives column 5 % 3 + 1 = 3 and row 5 / 3 + 1 = 2, the
        // seconds of longitude.
        const int col = i % 3 + 1, row = i / 3 + 1;
        SpreadSetDouble(*m_gridPosition, col, row, col == 3 ? torva::kPositionSecondsDecimals : 0, kEmpty,
                        p[static_cast<std::size_t>(i)]);
    }
}

// The inverse of FillPositionGrid, with the same index arithmetic; the two must change together.
SixPosition CFrmField::ReadPositionGrid()
{
    SixPosition p{};
    for (int i = 0; i < 6; ++i)
        p[static_cast<std::size_t>(i)] = SpreadGetDouble(*m_gridPosition, i % 3 + 1, i / 3 + 1);
    return p;
}

// Drops any centre the map was dragged to and shows the stored site again.
void CFrmField::CenterMapOnSite()
{
    m_map->m_dLat = torva::SiteLatitude(GetDocument());
    m_map->m_dLon = torva::SiteLongitude(GetDocument());
    m_frameMap->update();
}

// The document decides zoom and scale. They are taken afresh before painting, wheel steps and
// drags, so a value left in the map by a refused step does not last.
void CFrmField::TakeMapLimitsFromDocument()
{
    m_map->m_nZoom = torva::SiteMapZoom(GetDocument().m_nMapZoom);
    m_map->m_dScale = torva::SiteMapScale(GetDocument().m_dMapScale);
}

void CFrmField::OnGridChangeBusiness()
{
    CKestruneDoc& doc = GetDocument();
    // One change stores all six cells in a single edit, so the handler need not know which cell it
    // was.
    doc.Edit([&] {
        doc.m_strBusinessTitle = CellU16(*m_gridBusiness, 1, 1);
        doc.m_strBusinessSubTitle = CellU16(*m_gridBusiness, 1, 2);
        doc.m_strBusinessDate = CellU16(*m_gridBusiness, 1, 3);
        doc.m_strCompanyName = CellU16(*m_gridBusiness, 1, 4);
        doc.m_strPhoneNumber = CellU16(*m_gridBusiness, 1, 5);
        doc.m_strFaxNumber = CellU16(*m_gridBusiness, 1, 6);
    });
}

void CFrmField::OnGridChangeSite()
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] {
        doc.m_strSiteName = CellU16(*m_gridSite, 1, 1);
        doc.m_strSiteAddress = CellU16(*m_gridSite, 1, 2);
    });
}

void CFrmField::OnGridChangePosition()
{
    if (m_bPastingPosition)
        return;  // the paste stores the cells once it is done
    // The cell already holds the new value when the question is asked, so a refusal has to refill
    // the grid from the document.
    if (ConfirmFaultClear())
        torva::StoreSitePosition(GetDocument(), ReadPositionGrid());
    else
        FillPositionGrid(torva::SitePosition(GetDocument()));
    CenterMapOnSite();
}

// Asks nothing about the faults: OnGridEditModeZone did so when the editing began.
void CFrmField::OnGridChangeZone() { GetDocument().SetPlaneZone(CellU16(*m_gridZone, 1, 1)); }

void CFrmField::OnGridChangeComment()
{
    CKestruneDoc& doc = GetDocument();
    doc.Edit([&] {
        // Gives the list its full length first, so that the loop can index it whatever number of
        // lines it had.
        doc.m_vecComments.assign(kCommentRows, std::u16string());
        for (int r = 1; r <= kCommentRows; ++r)
            doc.m_vecComments[static_cast<std::size_t>(r - 1)] = CellU16(*m_gridComment, 1, r);
    });
}

// The mode is not looked at: opening a cell for editing marks the document as modified even if its
// value stays the same.
void CFrmField::OnGridEditMode() { GetDocument().SetModifiedFlag(true); }

void CFrmField::OnGridEditModeZone(short mode)
{
    // Mode 1 is the start of editing. Other modes are dropped, including one that
    // SetEditMode(false) below may report.
    if (mode != 1)
        return;
    if (!ConfirmFaultClear()) {
        m_gridZone->SetEditMode(false);
        return;
    }
    GetDocument().SetModifiedFlag(true);
}

void CFrmField::OnBnClickedPlaneZone()
{
    // Asked before the dialog opens: after a Yes the faults are cleared whatever the dialog then
    // returns.
    if (ConfirmFaultClear())
        SelectPlaneZone();
}

void CFrmField::SelectPlaneZone()
{
    CKestruneDoc& doc = GetDocument();
    const int number = torva::ZoneNumberFromName(doc.GetPlaneZone());
    CDlgSelectRectangularPlane dialog(this);
    // Zone numbers count from 1 and dialog indices from 0: number 9 selects index 8. A name
    // without a number gives -1, no selection.
    dialog.m_nZoneIndex = number > 0 ? number - 1 : -1;
    if (!m_runZoneDialog(dialog))
        return;
    const std::u16string text = torva::PlaneZoneText(dialog.m_nZoneIndex);
    // An index that has no zone text falls back to the first zone, so the document does not get an
    // empty zone.
    doc.SetPlaneZone(text.empty() ? torva::PlaneZoneText(0) : text);
    SpreadSetCellText(*m_gridZone, 1, 1, torva::ToQString(doc.GetPlaneZone()));
}

void CFrmField::OnBnClickedBackToSite() { CenterMapOnSite(); }

void CFrmField::PaintMap(QPainter& painter)
{
    torva::IPageHost* host = torva::PageHost();
    // Without a page host the map counts as online.
    m_map->m_bOnline = host ? host->IsOnline() : true;
    TakeMapLimitsFromDocument();
    // The centre is not reloaded here, so during a drag the map is painted at the dragged position
    // and not at the stored one.
    m_map->Draw(painter, m_frameMap->rect(), false);
}

// The frame stands at (475, 12) on the page, so page point (500, 50) is (25, 38) in the frame.
QPoint CFrmField::ToFrame(const QPoint& pagePos) const { return m_frameMap->mapFrom(this, pagePos); }

bool CFrmField::InMapFrame(const QPoint& pagePos) const { return m_frameMap->rect().contains(ToFrame(pagePos)); }

void CFrmField::OnMouseWheel(int delta, const QPoint& pagePos)
{
    if (!InMapFrame(pagePos))
        return;
    TakeMapLimitsFromDocument();
    // Gives the map the frame's present size before it computes with it.
    m_map->m_rcLast = m_frameMap->rect();
    // About the frame's centre, that is about the site.
    m_map->OnMouseWheel(delta, m_frameMap->width() / 2, m_frameMap->height() / 2);
    if (!torva::StoreSiteMapWheelStep(GetDocument(), m_map->m_nZoom, m_map->m_dScale))
        return;  // the document keeps its zoom; the next paint shows the map as before
    m_frameMap->update();
}

void CFrmField::OnLButtonDown(const QPoint& pagePos)
{
    if (!InMapFrame(pagePos))
        return;
    m_frameMap->setFocus();
    // With the grab, moves and the release still reach the page when the pointer leaves the frame.
    grabMouse();
    m_bSiteDrag = true;
    // Starts from the stored position, so a click without a move stores the same position again.
    m_work = torva::SitePosition(GetDocument());
    // The map must be back on the site before BeginDrag, because the drag moves the centre from
    // where it is.
    CenterMapOnSite();
    TakeMapLimitsFromDocument();
    m_map->m_rcLast = m_frameMap->rect();
    const QPoint at = ToFrame(pagePos);
    m_map->BeginDrag(at.x(), at.y());
    // A release at this same point then needs no further drag step.
    m_lastDragAt = at;
}

void CFrmField::OnMouseMove(const QPoint& pagePos, bool leftButtonDown)
{
    if (!m_map->m_bDragging)
        return;
    if (!leftButtonDown) {
        // The button went up where the page did not see it: the site stays where the drag put it.
        FinishSiteDrag(m_lastDragAt);
        return;
    }
    const QPoint at = ToFrame(pagePos);
    // The question waits for the first move, so a mere click on the map does not raise it. After a
    // Yes the faults are gone and later moves go straight to DragSiteTo.
    if (GetDocument().GetFaultCount() > 0) {
        releaseMouse();  // the question needs the mouse
        if (!ConfirmFaultClear()) {
            m_map->EndDrag(at.x(), at.y());
            // With the flag off, the button release that may still follow is ignored by
            // OnLButtonUp.
            m_bSiteDrag = false;
            CenterMapOnSite();  // the map goes back to the site the document keeps
            return;
        }
        DragSiteTo(at);
        // Asks for the present button state, because leftButtonDown was read before the message
        // box opened.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            // The button was let go to answer: the drag ends here, and the next click belongs to
            // whatever it lands on.
            FinishSiteDrag(at);
            return;
        }
        // Takes back the grab given up for the question, as the drag goes on.
        grabMouse();
        return;
    }
    DragSiteTo(at);
}

void CFrmField::DragSiteTo(const QPoint& frameAt)
{
    // Moves the map and gets its new centre, which is split into degrees, minutes and seconds for
    // the grid and kept in m_work for FinishSiteDrag.
    const torva::LonLat centre = m_map->Drag(frameAt.x(), frameAt.y());
    m_lastDragAt = frameAt;
    m_work = torva::SplitPosition(centre.lat, centre.lon);
    FillPositionGrid(m_work);
    m_frameMap->update();
}

void CFrmField::FinishSiteDrag(const QPoint& frameAt)
{
    releaseMouse();
    // The release can come at a point that no move reported: last move at (120, 100), release at
    // (121, 100) drags one more pixel.
    if (frameAt != m_lastDragAt)
        DragSiteTo(frameAt);  // the map follows the last point: the grid and the document do too
    m_map->EndDrag(frameAt.x(), frameAt.y());
    m_bSiteDrag = false;
    // Stored after the last drag step, since DragSiteTo may have just changed m_work.
    torva::StoreSitePosition(GetDocument(), m_work);
    m_frameMap->update();
}

void CFrmField::OnLButtonUp(const QPoint& pagePos)
{
    // Comes before the test, so a grab cannot outlast the button even when no site drag is on.
    releaseMouse();
    if (!m_bSiteDrag)
        return;
    FinishSiteDrag(ToFrame(pagePos));
}

void CFrmField::wheelEvent(QWheelEvent* event)
{
    // Wheel turns on the bare map end in CMapFrame. Those that arrive here come from elsewhere on
    // the page, and OnMouseWheel drops them unless the point lies in the frame.
    OnMouseWheel(event->angleDelta().y(), event->position().toPoint());
    QWidget::wheelEvent(event);
}

void CFrmField::mousePressEvent(QMouseEvent* event)
{
    // Presses on the map arrive here because CMapFrame does not handle them and Qt passes them to
    // the parent, in the parent's coordinates.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CFrmField::mouseMoveEvent(QMouseEvent* event)
{
    // For a move event button() gives no button; the held ones are in buttons().
    OnMouseMove(event->position().toPoint(), event->buttons() & Qt::LeftButton);
}

void CFrmField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

void CFrmField::showEvent(QShowEvent* event)
{
    CFormPage::showEvent(event);
    // Starts with the focus on the map, so that keys typed right after the page opens do not
    // change a cell.
    m_frameMap->setFocus();
}

CSpread7* CFrmField::FocusedGrid() const
{
    // The page's focus child (also while the window is not the active one).
    const QWidget* focus = window()->focusWidget();
    for (CSpread7* g : {m_gridBusiness, m_gridSite, m_gridPosition, m_gridZone, m_gridComment})
        if (focus && (focus == g || g->isAncestorOf(focus)))
            return g;
    return nullptr;
}

int CFrmField::ContextMenuId(const QPoint& pagePos) const
{
    // childAt returns the innermost widget, often the grid's viewport, so the grids are tested as
    // ancestors too.
    const QWidget* under = childAt(pagePos);
    for (CSpread7* g : {m_gridBusiness, m_gridSite, m_gridComment})
        if (under && (under == g || g->isAncestorOf(under)))
            return IDR_MENU_EDIT;
    if (under && (under == m_gridPosition || m_gridPosition->isAncestorOf(under)))
        return IDR_MENU_POSITION;
    if (under && (under == m_gridZone || m_gridZone->isAncestorOf(under)))
        return IDR_MENU_ZONE;
    return 0;
}

std::unique_ptr<QMenu> CFrmField::MakeContextMenu(int menuId)
{
    if (menuId == 0)
        return nullptr;
    // Text grids get cut, copy and paste, the position grid copy and paste, the zone grid copy
    // alone. The caller owns the menu; deleting it also takes it off the page that is its parent.
    auto menu = std::make_unique<QMenu>(QStringLiteral("値編集"), this);
    if (menuId == IDR_MENU_EDIT)
        menu->addAction(QStringLiteral("切り取り\tCtrl+X"), this, &CFrmField::OnEditCut);
    menu->addAction(QStringLiteral("コピー\tCtrl+C"), this, &CFrmField::OnEditCopy);
    if (menuId != IDR_MENU_ZONE)
        menu->addAction(QStringLiteral("貼り付け\tCtrl+V"), this, &CFrmField::OnEditPaste);
    return menu;
}

void CFrmField::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint pos = event->pos();
    std::unique_ptr<QMenu> menu = MakeContextMenu(ContextMenuId(pos));
    if (!menu)
        return;
    // The menu's actions work on the focused grid, so the focus goes to the grid under the pointer
    // first; otherwise a paste would land in the grid used before.
    if (QWidget* under = childAt(pos)) {
        for (CSpread7* g : {m_gridBusiness, m_gridSite, m_gridPosition, m_gridZone, m_gridComment})
            if (under == g || g->isAncestorOf(under))
                g->setFocus(Qt::PopupFocusReason);
    }
    // exec returns after the menu has closed, so `menu` lives long enough.
    menu->exec(event->globalPos());
}

void CFrmField::OnEditCut()
{
    CSpread7* g = FocusedGrid();
    // The position and zone grids refuse the cut with a message; without a focused grid nothing
    // happens.
    if (g == m_gridBusiness || g == m_gridSite || g == m_gridComment)
        g->Cut();
    else if (g)
        torva::TellClipboardRefused(torva::ClipboardEdit::Cut);
}

void CFrmField::OnEditCopy()
{
    // With no grid focused, the comment grid is copied.
    CSpread7* g = FocusedGrid();
    (g ? g : m_gridComment)->Copy();
}

void CFrmField::OnEditPaste()
{
    CSpread7* g = FocusedGrid();
    if (g == m_gridBusiness || g == m_gridSite || g == m_gridComment)
        g->Paste();
    else if (g == m_gridPosition)
        PastePosition();
    else if (g)
        torva::TellClipboardRefused(torva::ClipboardEdit::Paste);
}

void CFrmField::PastePosition()
{
    if (!m_gridPosition->CanPasteClipboard()) {
        m_gridPosition->Paste();  // refuses it and says why; the faults are not asked about
        return;
    }
    // Asked before the paste, so a refusal leaves the cells untouched and nothing has to be put
    // back.
    if (!ConfirmFaultClear())
        return;
    // While this is set OnGridChangePosition returns at once. Otherwise a change signalled in
    // mid-paste would store a position made of new and old cells, such as a new latitude with the
    // old longitude.
    m_bPastingPosition = true;
    m_gridPosition->Paste();
    m_bPastingPosition = false;
    torva::StoreSitePosition(GetDocument(), ReadPositionGrid());
    CenterMapOnSite();
}

bool CFrmField::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_gridPosition || watched == m_gridZone) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the grid's own clipboard handling. Copy is not caught
        // here and goes on to the grid.
        if (key->matches(QKeySequence::Paste)) {
            if (watched == m_gridPosition)
                PastePosition();
            else
                torva::TellClipboardRefused(torva::ClipboardEdit::Paste);  // the zone is chosen, not pasted
            return true;
        }
        if (key->matches(QKeySequence::Cut)) {
            torva::TellClipboardRefused(torva::ClipboardEdit::Cut);  // neither grid is cut
            return true;
        }
    }
    return CFormPage::eventFilter(watched, event);
}
