/*
 * Fetches earthquake faults for the site, lists them in one of two grids and draws their outlines
 * on a map centred on the site. The document holds the faults, mode, range and zoom, and the
 * controls are filled from it. A fetch runs from the online check and the user's consent through a
 * worker to StoreFaultRetrieval, then into the grid of the current mode. An edited equivalent
 * distance passes a reference guard when its cell opens and a lower limit when it changes.
 * InitForm must run before the handlers that use m_pDoc.
 */
#include "pages/site_faults/FrmMakeSeismicWave1.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

#include "document/FaultEdits.h"
#include "document/KestruneDoc.h"
#include "document/ReferenceGuard.h"
#include "document/SitePosition.h"
#include "document/Types.h"
#include "geodata/FaultRetrieval.h"
#include "geodata/FaultRows.h"
#include "geodata/PlaneRect.h"
#include "geodata/PlaneZoneName.h"
#include "shell/AppSettings.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"
#include "shell/OnlineState.h"
#include "shell/GridColumnFit.h"
#include "shell/PageHost.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"
#include "shell/WorkerHandshake.h"

using torva::DluRect;

namespace {

// The equivalent distance, the one column SetUpFaultGrid leaves unlocked and the one OnGridChange
// accepts. Grid columns count from 1.
constexpr int kDistanceColumn = 5;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// Without a page host the page counts as offline, so the fetch button stays disabled.
bool HostIsOnline() { return torva::PageHost() && torva::PageHost()->IsOnline(); }

// The map frame: the page paints the map into it, and the wheel over it zooms.
class CFaultMapFrame : public QWidget {
public:
    CFaultMapFrame(CFrmMakeSeismicWave1* page, QWidget* parent) : QWidget(parent), m_page(page)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_page->PaintMap(p, rect());
        // The border comes after the map so that the map cannot cover it. With a one-pixel pen
        // drawRect reaches one pixel past the rectangle's size, hence the -1: a frame 300 wide
        // gets a rectangle 299 wide, whose right line falls on pixel 299.
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void wheelEvent(QWheelEvent* event) override
    {
        m_page->OnMapWheel(event->angleDelta().y());
        // Accepting keeps the wheel event from travelling on to the page behind the frame.
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        setFocus();
        QWidget::mousePressEvent(event);
    }

private:
    CFrmMakeSeismicWave1* m_page;
};

CExpButton* PictureButton(QWidget* parent, int normal, int pressed)
{
    auto* b = new CExpButton(parent);
    b->m_bToggle = false;
    torva::SetPictureFaces(*b, normal, pressed);
    return b;
}

void SetNumberColumn(CSpread7& grid, int column, double min, int decimals)
{
    grid.SetColumnsCellType({column, column}, CSpread7::TypeNumber);
    grid.SetColumnsNumberLimits({column, column}, min, 99999999.99);
    grid.SetColumnsNumberDecPlaces({column, column}, decimals);
    grid.SetColumnsHAlign({column, column}, CSpread7::AlignRight);
}

// The spans are cleared along with the rows, so that joined cells of the previous faults do not
// carry over to a fill whose faults have other segment counts.
void EmptyGrid(CSpread7& grid)
{
    grid.clearSpans();
    grid.SetMaxRows(0);
}

}  // namespace

// CreateControls comes first because the map needs m_mapFrame as its repaint target and
// FollowOnlineState needs the label and the button. The page is the context object of the
// connection, so Qt drops it when the page is destroyed. A change of the online state may be
// announced before InitForm; FollowOnlineState therefore uses no document, and PaintMap checks
// m_pDoc.
CFrmMakeSeismicWave1::CFrmMakeSeismicWave1(CKestruneDoc& doc, QWidget* parent, std::unique_ptr<CMapTileView> map)
    : CFormPage(doc, torva::PageId::MakeSeismicWave1, parent),
      m_map(map ? std::move(map) : std::make_unique<CMapTileView>())
{
    CreateControls();
    m_map->SetRepaintTarget(m_mapFrame);
    connect(&torva::OnlineStateAnnouncer(), &torva::OnlineState::Changed, this, [this] { FollowOnlineState(); });
}

CFrmMakeSeismicWave1::~CFrmMakeSeismicWave1() = default;

// Creates and connects the controls, placed in dialog units; positions inside the group box are
// relative to the box. Columns, captions and input limits follow in InitForm.
void CFrmMakeSeismicWave1::CreateControls()
{
    resize(kPageWidth, kPageHeight);
    m_mapFrame = new CFaultMapFrame(this, this);
    m_mapFrame->setGeometry(DluRect(7, 7, 300, 232));
    m_lblAttribution = new QLabel(
        QStringLiteral("この地図は国土地理院発行の地理院タイル『標準地図』を使用しています。\n地理院タイル利用規約 ") +
            torva::SettingTileTerms(),
        this);
    m_lblAttribution->setGeometry(DluRect(7, 240, 300, 24));
    m_lblAttribution->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblAttribution->setWordWrap(true);

    m_gridSite = new CSpread7(this);
    m_gridSite->setGeometry(DluRect(315, 7, 180, 40));
    m_gridPlane = new CSpread7(this);
    m_gridPlane->setGeometry(DluRect(502, 7, 120, 40));

    auto* group = new QGroupBox(QStringLiteral("断層データの取得方法"), this);
    group->setGeometry(DluRect(315, 54, 345, 74));
    m_radioRanking = new QRadioButton(QStringLiteral("現場位置に影響の大きい断層を取得"), group);
    m_radioRanking->setGeometry(DluRect(8, 12, 160, 12));
    m_btnHelpRanking = PictureButton(group, 378, 377);
    m_btnHelpRanking->setText(QStringLiteral("?"));
    m_btnHelpRanking->setGeometry(DluRect(170, 11, 14, 14));
    m_radioRange = new QRadioButton(QStringLiteral("探索範囲内の断層を取得"), group);
    m_radioRange->setGeometry(DluRect(8, 28, 120, 12));
    auto* rangeText = new QLabel(QStringLiteral("探索範囲"), group);
    rangeText->setGeometry(DluRect(130, 29, 36, 10));
    m_editRange = new CExpEdit(group);
    m_editRange->setGeometry(DluRect(168, 27, 50, 13));
    auto* km = new QLabel(QStringLiteral("km"), group);
    km->setGeometry(DluRect(221, 29, 20, 10));
    m_btnFetch = new QPushButton(QStringLiteral("断層データを取得"), group);
    m_btnFetch->setGeometry(DluRect(8, 48, 90, 16));
    m_btnApiSettings = PictureButton(group, 385, 384);
    m_btnApiSettings->setToolTip(QStringLiteral("J-SHIS APIのパラメータ"));
    m_btnApiSettings->setGeometry(DluRect(102, 47, 18, 18));
    m_lblOffline = new QLabel(QStringLiteral("オフラインではデータを取得できません。"), group);
    m_lblOffline->setGeometry(DluRect(126, 51, 180, 10));
    m_lblOffline->setStyleSheet(QStringLiteral("color: #c00000"));
    auto* hidden = new QPushButton(group);  // kept hidden, no handler
    hidden->hide();

    m_gridRanking = new CSpread7(this);
    m_gridRanking->setGeometry(DluRect(7, 266, 653, 150));
    // Takes the same place as the ranking grid, and SetModeGrids shows one of the two. Code that
    // finds a grid by position must therefore check its visibility too, as contextMenuEvent does.
    m_gridRange = new CSpread7(this);
    m_gridRange->setGeometry(DluRect(7, 266, 653, 150));
    m_gridRange->hide();

    m_btnNext = new QPushButton(QStringLiteral("距離減衰の計算"), this);
    m_btnNext->setGeometry(DluRect(560, 421, 84, 16));
    m_btnHelpAttenuation = PictureButton(this, 378, 377);
    m_btnHelpAttenuation->setText(QStringLiteral("?"));
    m_btnHelpAttenuation->setGeometry(DluRect(646, 422, 14, 14));

    connect(m_btnNext, &QPushButton::clicked, this, [this] { OnBnClickedCalcAttenuation(); });
    connect(m_btnApiSettings, &QPushButton::clicked, this, [this] { OnBnClickedFaultApiSettings(); });
    connect(m_btnHelpRanking, &QPushButton::clicked, this, [this] { OnBnClickedHelpRanking(); });
    connect(m_btnHelpAttenuation, &QPushButton::clicked, this, [this] { OnBnClickedHelpAttenuation(); });
    // The clicked signal reports a click but not a setChecked call, so UpdateForm can set the
    // radio buttons without running the mode handlers.
    connect(m_radioRanking, &QRadioButton::clicked, this, [this] { OnBnClickedRankingMode(); });
    connect(m_radioRange, &QRadioButton::clicked, this, [this] { OnBnClickedRangeMode(); });
    connect(m_btnFetch, &QPushButton::clicked, this, [this] { OnBnClickedGetFaultData(); });
    connect(m_editRange, &CExpEdit::KillFocus, this, [this] { OnEnKillfocusSearchRange(); });
    for (auto [grid, mode] : {std::pair{m_gridRanking, 0}, std::pair{m_gridRange, 1}}) {
        // Plain copies, since a lambda cannot capture structured bindings before C++20. The number
        // goes to CheckFaultCellEdit, which compares it with m_nMode and ignores a grid of the
        // other mode.
        CSpread7* g = grid;
        const int m = mode;
        connect(g, &CSpread7::CellChanged, this, [this, g](int c, int r) { OnGridChange(*g, c, r); });
        connect(g, &CSpread7::EditModeChanged, this,
                [this, g, m](int c, int r, short editMode, bool) {
                    // The guard runs when the cell opens, not when the value is stored, so a
                    // refusal comes before anything is typed.
                    if (editMode == 1)
                        CheckFaultCellEdit(*g, c, r, m);
                });
        g->installEventFilter(this);
    }
    // With NoContextMenu Qt leaves the request to the parent widget, so a right click on a grid
    // arrives in the page's contextMenuEvent.
    for (CSpread7* g : {m_gridSite, m_gridPlane, m_gridRanking, m_gridRange})
        g->setContextMenuPolicy(Qt::NoContextMenu);
}

// Sets up columns, captions and limits; the values come with UpdateForm. m_pDoc is set first, as
// UpdateForm and the handlers dereference it. The order of the sizing steps matters: the row
// header gets its final width before ColumnRoom measures what is left for the value columns.
void CFrmMakeSeismicWave1::InitForm()
{
    m_pDoc = &GetDocument();

    m_gridSite->SetMaxCols(3);
    m_gridSite->SetMaxRows(2);
    m_gridSite->SetCellText(CSpread7::kHeader, CSpread7::kHeader, QStringLiteral("現場位置(°)"));
    const char* siteColumns[] = {"度", "分", "秒"};
    for (int c = 1; c <= 3; ++c)
        m_gridSite->SetCellText(c, CSpread7::kHeader, QString::fromUtf8(siteColumns[c - 1]));
    m_gridSite->SetCellText(CSpread7::kHeader, 1, QStringLiteral("北緯"));
    m_gridSite->SetCellText(CSpread7::kHeader, 2, QStringLiteral("東経"));
    m_gridPlane->SetMaxCols(1);
    m_gridPlane->SetMaxRows(2);
    m_gridPlane->SetCellText(CSpread7::kHeader, CSpread7::kHeader, QStringLiteral("平面直角(km)"));
    m_gridPlane->SetCellText(1, CSpread7::kHeader, QStringLiteral("値"));
    m_gridPlane->SetCellText(CSpread7::kHeader, 1, QStringLiteral("X座標"));
    m_gridPlane->SetCellText(CSpread7::kHeader, 2, QStringLiteral("Y座標"));
    for (CSpread7* g : {m_gridSite, m_gridPlane}) {
        for (int c = 1; c <= g->GetMaxCols(); ++c)
            g->SetColumnsLock({c, c});
        torva::AlignColumnsRight(*g, 1, g->GetMaxCols());
    }
    // The captions "現場位置(°)" and "平面直角(km)" stand above the row captions; the value columns
    // share what is left of the grid's width.
    for (CSpread7* g : {m_gridSite, m_gridPlane}) {
        const int caption = g->fontMetrics().horizontalAdvance(g->CellText(CSpread7::kHeader, CSpread7::kHeader)) + 12;
        g->verticalHeader()->setFixedWidth(std::max(g->verticalHeader()->sizeHint().width(), caption));
    }
    // Both grids as high as their caption row and two rows: every row in sight, no scroll bar.
    for (CSpread7* g : {m_gridSite, m_gridPlane})
        g->setFixedHeight(torva::HeightForRows(*g));
    // Degrees and minutes get 27 percent each, and the seconds, shown with four decimals, get the
    // rest. Subtracting also absorbs the rounding: a room of 201 gives 54, 54 and 93, which uses
    // it up exactly.
    const int siteValues = torva::ColumnRoom(*m_gridSite, false);
    m_gridSite->SetColWidth(1, siteValues * 27 / 100);
    m_gridSite->SetColWidth(2, siteValues * 27 / 100);
    m_gridSite->SetColWidth(3, siteValues - 2 * (siteValues * 27 / 100));
    m_gridPlane->SetColWidth(1, torva::ColumnRoom(*m_gridPlane, false));
    SetUpFaultGrid(*m_gridRanking, true);
    SetUpFaultGrid(*m_gridRange, false);

    // The range runs from 0 to 3000 km with three decimals; eight bytes just hold the longest
    // entry, 3000.000.
    m_editRange->m_nMode = CExpEdit::ModeDecimal;
    m_editRange->m_nMaxBytes = 8;
    m_editRange->m_dMin = 0.0;
    m_editRange->m_dMax = 3000.0;
    m_editRange->m_nDecimals = 3;
    m_editRange->m_dNoValue = kNoValue;
}

// Gives both fault grids the same first five columns and, depending on the ranking flag, their own
// last four: probabilities of exceeding seismic intensities, or activity dates and occurrence
// probabilities. The fault name in column 2 gets its width last, since it takes what the other
// eight columns leave.
void CFrmMakeSeismicWave1::SetUpFaultGrid(CSpread7& grid, bool ranking)
{
    // Long captions stand on two lines, so that the nine columns fit the page without scrolling.
    const char* common[] = {"順位", "断層名称", "マグニチュード\n(Mj)", "最短距離\n(km)", "等価震源距離\n(km)"};
    const char* rankingTail[] = {"震度5弱\n超過確率(%)", "震度5強\n超過確率(%)", "震度6弱\n超過確率(%)",
                                 "震度6強\n超過確率(%)"};
    const char* rangeTail[] = {"平均活動間隔\n(年)", "最新活動時期\n(年)", "30年発生確率\n(%)", "50年発生確率\n(%)"};
    grid.SetMaxCols(9);
    grid.verticalHeader()->hide();  // one caption row; the rank stands in column 1
    for (int c = 1; c <= 9; ++c) {
        // Columns 1 to 5 read common[0] to common[4]; column 6 starts the mode's own list at index
        // 0 and column 9 ends it at index 3.
        const char* caption = c <= 5 ? common[c - 1] : (ranking ? rankingTail : rangeTail)[c - 6];
        grid.SetCellText(c, CSpread7::kHeader, QString::fromUtf8(caption));
        grid.SetColumnsLock({c, c}, c != kDistanceColumn);
    }
    SetNumberColumn(grid, 4, 0.0, 4);
    // The page itself refuses a distance below 0.01 with its message, so the cell takes it first.
    SetNumberColumn(grid, kDistanceColumn, 0.0, 4);
    // Numbers align right; each number column is as wide as its caption or a long number, and the
    // fault name takes the rest of the grid's width.
    torva::AlignColumnsRight(grid, 1, 1);
    torva::AlignColumnsRight(grid, 3, 9);
    int numbers = 0;
    for (int c = 1; c <= 9; ++c) {
        if (c == 2)
            continue;
        const QString longNumber = c == 1 ? QStringLiteral("9999") : QStringLiteral("9999.9999");
        const int width = torva::ColumnWidthFor(grid, grid.CellText(c, CSpread7::kHeader), {longNumber});
        grid.SetColWidth(c, width);
        // columnWidth comes from Qt and counts columns from 0, unlike the grid's own calls: column
        // 9 is read as 8.
        numbers += grid.columnWidth(c - 1);  // the header's least section width may have won
    }
    grid.SetColWidth(2, torva::ColumnRoom(grid, true) - numbers);
    grid.SetMaxRows(0);
}

// Puts the document's current site, mode and range into the controls and never holds up the
// switch. The fault rows are left as they are; RefreshFaultGrids and RunGetFaultData fill those.
bool CFrmMakeSeismicWave1::PrepareForSwitch()
{
    UpdateForm();
    return true;
}

// Copies the document into the controls. The site in decimal degrees is kept in m_dSiteLat and
// m_dSiteLon, becomes the centre of the map and is projected into the zone for the plane grid, so
// all three agree.
void CFrmMakeSeismicWave1::UpdateForm()
{
    CKestruneDoc& doc = *m_pDoc;
    SpreadSetDouble(*m_gridSite, 1, 1, 0, QString(), doc.m_dLatDeg);
    SpreadSetDouble(*m_gridSite, 2, 1, 0, QString(), doc.m_dLatMin);
    SpreadSetDouble(*m_gridSite, 3, 1, 4, QString(), doc.m_dLatSec);
    SpreadSetDouble(*m_gridSite, 1, 2, 0, QString(), doc.m_dLonDeg);
    SpreadSetDouble(*m_gridSite, 2, 2, 0, QString(), doc.m_dLonMin);
    SpreadSetDouble(*m_gridSite, 3, 2, 4, QString(), doc.m_dLonSec);

    m_dSiteLat = torva::SiteLatitude(doc);
    m_dSiteLon = torva::SiteLongitude(doc);
    m_map->m_dLat = m_dSiteLat;
    m_map->m_dLon = m_dSiteLon;
    TakeMapLimitsFromDocument();
    m_mapFrame->update();

    double x = 0.0, y = 0.0;
    // When the projection reports failure both cells are emptied, so that the coordinates of an
    // earlier site or zone do not stay in view.
    if (LatLonToPlaneRect(x, y, torva::ZoneNumberFromName(doc.m_strPlaneZone), m_dSiteLat, m_dSiteLon)) {
        // A site on the zone's origin line comes out a hair below zero; it shows as 0.0000, not -0.0000.
        auto km = [](double metres) { return std::abs(metres) < 0.05 ? 0.0 : metres / 1000.0; };
        // km turns 1234.5 m into 1.2345. A value of -0.04 m would be -0.00004 km and print as
        // -0.0000, so it becomes 0; the limit of 0.05 m is half of the last decimal shown.
        SpreadSetDouble(*m_gridPlane, 1, 1, 4, QString(), km(y));  // "X座標": the easting
        SpreadSetDouble(*m_gridPlane, 1, 2, 4, QString(), km(x));  // "Y座標": the northing
    } else {
        SpreadSetCellText(*m_gridPlane, 1, 1, QString());
        SpreadSetCellText(*m_gridPlane, 1, 2, QString());
    }

    // The stored mode goes through the radio button and back, which reduces whatever number the
    // document holds to one of the two mode constants before it is written again.
    m_nMode = doc.m_nFaultMode;
    m_radioRanking->setChecked(torva::IsRankingMode(m_nMode));
    m_radioRange->setChecked(!torva::IsRankingMode(m_nMode));
    m_nMode = m_radioRanking->isChecked() ? torva::kFaultModeRanking : torva::kFaultModeRange;
    doc.Edit([&] { doc.m_nFaultMode = m_nMode; });
    SetModeGrids();

    m_editRange->SetValue(doc.m_dSearchRange);
    FollowOnlineState();
}

// The repaint matters as much as the button: PaintMap hands the online state to the map, which
// would otherwise keep the state of its last paint.
void CFrmMakeSeismicWave1::FollowOnlineState()
{
    const bool online = HostIsOnline();
    m_lblOffline->setVisible(!online);
    m_btnFetch->setEnabled(online);
    m_mapFrame->update();
}

// Zoom and scale belong to the document, so the map takes them again before a paint or a wheel
// step. A value set on the map alone would be lost at the next paint.
void CFrmMakeSeismicWave1::TakeMapLimitsFromDocument()
{
    m_map->m_nZoom = torva::SiteMapZoom(m_pDoc->m_nMapZoom);
    m_map->m_dScale = torva::SiteMapScale(m_pDoc->m_dMapScale);
}

void CFrmMakeSeismicWave1::SetModeGrids()
{
    m_gridRanking->setVisible(torva::IsRankingMode(m_nMode));
    m_gridRange->setVisible(!torva::IsRankingMode(m_nMode));
}

CSpread7* CFrmMakeSeismicWave1::ModeGrid() const { return torva::IsRankingMode(m_nMode) ? m_gridRanking : m_gridRange; }

// Rebuilds the grid from the document's faults, one row per segment. Name and distances are
// written on every row; the number, the magnitude and columns 6 to 9 are written on a fault's
// first row. A fault with firstRow 4 and faultSpan 3 has its joined cells over rows 4 to 6. If it
// is the second fault, the number passed on for it is 2 with numberByFault and 4 without.
void CFrmMakeSeismicWave1::FillGrid(CSpread7& grid, int mode, bool numberByFault)
{
    const std::vector<torva::FaultRow> rows = torva::FaultRows(m_pDoc->m_vecFaults);
    EmptyGrid(grid);
    // Repainting is held back while cells and spans are written, and has to be switched on again
    // before the method ends.
    grid.SetReDraw(false);
    grid.SetMaxRows(static_cast<int>(rows.size()));
    int faultNumber = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const torva::FaultRow& row = rows[k];
        const int r = static_cast<int>(k) + 1;
        const bool first = row.firstRow == r;
        if (first)
            ++faultNumber;
        const torva::FaultRowTexts t = torva::FaultRowTextsOf(
            m_pDoc->m_vecFaults[static_cast<std::size_t>(row.fault)], row.segment, mode,
            numberByFault ? faultNumber : row.firstRow);
        SpreadSetCellText(grid, 2, r, Q(t.name));
        SpreadSetDouble(grid, 4, r, 4, QString(), t.shortest);
        SpreadSetDouble(grid, kDistanceColumn, r, 4, QString(), t.equivalent);
        if (!first)
            continue;
        const std::array<std::pair<int, std::u16string>, 6> joined{
            {{1, t.number}, {3, t.magnitude}, {6, t.column6}, {7, t.column7}, {8, t.column8}, {9, t.column9}}};
        for (const auto& [column, text] : joined) {
            SpreadSetCellText(grid, column, r, Q(text));
            if (row.faultSpan > 1)
                grid.AddCellSpan(column, r, 1, row.faultSpan);
        }
        if (row.faultSpan > 1)
            grid.AddCellSpan(2, r, 1, row.faultSpan);
    }
    torva::FitRowsToWrappedColumn(grid, 2);  // a name longer than its column goes on in further lines
    grid.SetReDraw(true);
}

// Brings both grids in line with the document, taking the mode from there and not from m_nMode.
// The grid of the other mode is emptied, so rows of earlier faults cannot reappear when the mode
// changes. Without faults both grids end up empty.
void CFrmMakeSeismicWave1::RefreshFaultGrids()
{
    if (!m_pDoc)
        return;
    CSpread7& shown = torva::IsRankingMode(m_pDoc->m_nFaultMode) ? *m_gridRanking : *m_gridRange;
    CSpread7& other = torva::IsRankingMode(m_pDoc->m_nFaultMode) ? *m_gridRange : *m_gridRanking;
    EmptyGrid(other);
    if (m_pDoc->m_vecFaults.empty()) {
        EmptyGrid(shown);
        return;
    }
    FillGrid(shown, m_pDoc->m_nFaultMode, false);
    m_mapFrame->update();
}

// An empty box gives the no-value marker set in InitForm instead of a number read from no text.
double CFrmMakeSeismicWave1::GetSearchRange() const
{
    if (m_editRange->text().isEmpty())
        return m_editRange->m_dNoValue;
    return m_editRange->GetValue();
}

void CFrmMakeSeismicWave1::OnBnClickedCalcAttenuation()
{
    if (torva::PageHost())
        torva::PageHost()->SwitchFormView(torva::PageId::MakeSeismicWave2);
}

void CFrmMakeSeismicWave1::OnBnClickedFaultApiSettings()
{
    if (torva::PageHost())
        torva::PageHost()->OnSettingFaultApi();
}

void CFrmMakeSeismicWave1::OnBnClickedHelpRanking()
{
    torva::MessageBox(QStringLiteral("現場位置に影響が大きい断層のランキングが得られます。\n\n指定した現場位置に対して、地震動の超過確率をもとにランク付けして、断層名を表示します。評価方法に関してはマニュアルを参照してください。"),
                      torva::MessageIcon::Information);
}

void CFrmMakeSeismicWave1::OnBnClickedHelpAttenuation()
{
    torva::MessageBox(QStringLiteral("断層情報から加速度応答スペクトルを作成します。"), torva::MessageIcon::Information);
}

// Serves both radio buttons: it looks at which one is checked, stores the mode and swaps the
// grids. No rows are filled here; the grid that appears shows what was last put into it.
void CFrmMakeSeismicWave1::OnBnClickedRankingMode()
{
    m_nMode = m_radioRanking->isChecked() ? torva::kFaultModeRanking : torva::kFaultModeRange;
    m_pDoc->Edit([&] { m_pDoc->m_nFaultMode = m_nMode; });
    SetModeGrids();
}

void CFrmMakeSeismicWave1::OnBnClickedRangeMode() { OnBnClickedRankingMode(); }

// Stores the range when the box loses the focus. Empty text never reaches the document: after the
// message the saved text returns and the focus goes back to the box.
void CFrmMakeSeismicWave1::OnEnKillfocusSearchRange()
{
    if (m_editRange->text().isEmpty()) {
        torva::MessageBox(QStringLiteral("入力エラーです。"), torva::MessageIcon::Warning);
        m_editRange->setText(m_editRange->GetSavedText());
        m_editRange->setFocus();
        return;
    }
    m_pDoc->Edit([&] { m_pDoc->m_dSearchRange = m_editRange->GetValue(); });
}

// Checks the online state once more, although the button is disabled while offline. Pending edits
// are committed before the request is put together, so that a range just typed takes part in it.
void CFrmMakeSeismicWave1::OnBnClickedGetFaultData()
{
    if (!HostIsOnline()) {  // nothing is sent while offline
        FollowOnlineState();
        return;
    }
    if (!CommitPendingEdits())
        return;  // the search range typed was refused
    // The engineer agrees now; the reference is cleared only when the retrieval succeeds.
    const torva::ReferenceConsent consent =
        torva::AskReferenceChange(*m_pDoc, torva::FindReferencedSegments(*m_pDoc).found, torva::AskWarningYesNo);
    if (consent == torva::ReferenceConsent::Refused)
        return;
    // While this is set PaintMap draws no fault outlines, so a paint that arrives during the fetch
    // does not read faults that are being replaced.
    m_bFetching = true;
    RunGetFaultData(consent == torva::ReferenceConsent::ClearAfterChange);
    m_bFetching = false;
    m_mapFrame->update();
}

void CFrmMakeSeismicWave1::RunGetFaultData(bool clearReference)
{
    EmptyGrid(*m_gridRanking);
    EmptyGrid(*m_gridRange);
    const torva::FaultRetrievalInput input = torva::MakeFaultRetrievalInput(*m_pDoc);
    // The worker gets its own copy of the input, made beforehand, so it does not need the document
    // while it runs. An empty result stops the condition before the store is tried; a filled one
    // is moved into the document, which may still refuse it. In both failing cases the grids,
    // emptied above, have to be filled again from the kept faults.
    std::optional<torva::FaultRetrievalResult> result = torva::RunWorkerWithProgress<torva::FaultRetrievalResult>(
        this, torva::ProgressKind::Fault, [input] { return torva::RetrieveFaults(input); });
    if (result && torva::StoreFaultRetrieval(*m_pDoc, std::move(*result), clearReference))
        FillGrid(torva::IsRankingMode(m_pDoc->m_nFaultMode) ? *m_gridRanking : *m_gridRange, m_pDoc->m_nFaultMode, true);
    else
        RefreshFaultGrids();  // the document kept its faults: so do the grids
    update();
}

// Asks for consent before the distance of a referenced segment is edited. The row is checked
// before it is used as an index: row 1 reads rows[0], and a row outside the list counts as not
// referenced. A refusal ends the editing at once; otherwise the document is marked as modified
// when the cell opens, before a new value is typed.
void CFrmMakeSeismicWave1::CheckFaultCellEdit(CSpread7& grid, int column, int row, int mode)
{
    if (mode != m_nMode)
        return;
    m_dLastDistance = SpreadGetDouble(grid, column, row);
    const std::vector<torva::FaultRow> rows = torva::FaultRows(m_pDoc->m_vecFaults);
    const bool referenced = row >= 1 && row <= static_cast<int>(rows.size()) &&
                            torva::IsReferencedSegment(*m_pDoc, rows[static_cast<std::size_t>(row - 1)].fault,
                                                       rows[static_cast<std::size_t>(row - 1)].segment);
    if (!torva::GuardReferenceChange(*m_pDoc, referenced, torva::AskWarningYesNo)) {
        grid.SetEditMode(false);
        return;
    }
    m_pDoc->SetModifiedFlag(true);
}

// Stores an edited equivalent distance, ignoring other columns and the grid not in use. The row is
// turned into a fault and a segment through FaultRows, the same list FillGrid lays the grid out
// from, so both must keep using it.
void CFrmMakeSeismicWave1::OnGridChange(CSpread7& grid, int column, int row)
{
    if (column != kDistanceColumn || &grid != ModeGrid())
        return;
    const std::vector<torva::FaultRow> rows = torva::FaultRows(m_pDoc->m_vecFaults);
    if (row < 1 || row > static_cast<int>(rows.size()))
        return;
    const torva::FaultRow& at = rows[static_cast<std::size_t>(row - 1)];
    const double value = SpreadGetDouble(grid, column, row);
    if (torva::StoreEquivalentDistance(*m_pDoc, at.fault, at.segment, value) != torva::DistanceEdit::TooSmall)
        return;
    torva::MessageBox(QStringLiteral("0.01より小さい値は入力できません。"), torva::MessageIcon::Warning);
    // The document still holds the previous distance after TooSmall, so the cell is set back from
    // there.
    const std::vector<double>& distances = m_pDoc->m_vecFaults[static_cast<std::size_t>(at.fault)].m_vecEquivalentDistances;
    SpreadSetDouble(grid, column, row, 4, QString(), distances[static_cast<std::size_t>(at.segment)]);
}

// The outlines are added for a single Draw and cleared after it; left in place, they would pile up
// with every repaint. Before InitForm and during a fetch the map is drawn without them.
void CFrmMakeSeismicWave1::PaintMap(QPainter& painter, const QRect& rect)
{
    m_map->m_bOnline = HostIsOnline();
    if (m_pDoc)
        TakeMapLimitsFromDocument();
    if (m_bFetching || !m_pDoc) {
        m_map->Draw(painter, rect, false);
        return;
    }
    for (int i = 0; i < m_pDoc->GetFaultCount(); ++i) {
        for (int j = 0; j < std::max(0, m_pDoc->GetFaultSegmentCount(i)); ++j) {
            torva::LonLat outline[5];
            double depth = 0.0;
            // The chain stops at the first corner that cannot be read, and the segment is then
            // left out as a whole. With all four corners present, the fifth point repeats the
            // first and closes the outline.
            const bool ok = m_pDoc->GetFaultCorner1(i, j, outline[0].lon, outline[0].lat, depth) &&
                            m_pDoc->GetFaultCorner2(i, j, outline[1].lon, outline[1].lat, depth) &&
                            m_pDoc->GetFaultCorner3(i, j, outline[2].lon, outline[2].lat, depth) &&
                            m_pDoc->GetFaultCorner4(i, j, outline[3].lon, outline[3].lat, depth);
            if (!ok)
                continue;
            outline[4] = outline[0];
            m_map->AddOverlayPolygon(outline);
        }
    }
    m_map->Draw(painter, rect, true);
    m_map->m_vecOverlays.clear();
}

// The step is applied at the middle of the frame, not at the mouse, which keeps the site in the
// centre. The result goes back into the document before the repaint, because PaintMap reads zoom
// and scale from there and would undo a step kept in the map alone.
void CFrmMakeSeismicWave1::OnMapWheel(int delta)
{
    TakeMapLimitsFromDocument();
    m_map->m_rcLast = m_mapFrame->rect();
    const QPoint centre(m_mapFrame->width() / 2, m_mapFrame->height() / 2);
    m_map->OnMouseWheel(delta, centre.x(), centre.y());
    torva::StoreSiteMapWheelStep(*m_pDoc, m_map->m_nZoom, m_map->m_dScale);
    m_mapFrame->update();
}

void CFrmMakeSeismicWave1::OnCopyGrid()
{
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit on a child of the grid, such as an open cell editor, so ancestors count as
    // well. With the focus elsewhere nothing is copied.
    for (CSpread7* g : {m_gridSite, m_gridPlane, m_gridRanking, m_gridRange})
        if (focus && (focus == g || g->isAncestorOf(focus))) {
            g->Copy();
            return;
        }
}

void CFrmMakeSeismicWave1::showEvent(QShowEvent* event)
{
    CFormPage::showEvent(event);
    m_mapFrame->setFocus();
}

// A click on the bare page moves the focus to the map frame. This takes it out of the search range
// box, whose KillFocus handler then stores or refuses the typed range.
void CFrmMakeSeismicWave1::mousePressEvent(QMouseEvent* event)
{
    m_mapFrame->setFocus();
    CFormPage::mousePressEvent(event);
}

void CFrmMakeSeismicWave1::contextMenuEvent(QContextMenuEvent* event)
{
    for (CSpread7* g : {m_gridSite, m_gridPlane, m_gridRanking, m_gridRange}) {
        // Both fault grids cover the same rectangle, so the visibility test picks the one in use.
        // The menu command itself copies from the grid that has the focus.
        if (g->isVisible() && g->geometry().contains(g->parentWidget()->mapFrom(this, event->pos()))) {
            QMenu menu(this);
            menu.addAction(QStringLiteral("コピー\tCtrl+C"), this, [this] { OnCopyGrid(); });
            menu.exec(event->globalPos());
            return;
        }
    }
}

bool CFrmMakeSeismicWave1::eventFilter(QObject* watched, QEvent* event)
{
    // Paste and cut would change distances without the reference guard: the fault grids refuse them.
    if (event->type() == QEvent::KeyPress && (watched == m_gridRanking || watched == m_gridRange)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true ends the key press before the grid sees it; copy and all other keys pass
        // on.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
            return true;
    }
    return CFormPage::eventFilter(watched, event);
}
