#pragma once
// The site-settings page: business and site texts, the site position in degrees, minutes and
// seconds, its plane rectangular zone, ten comment lines, and a map always centred on the site.
// Dragging the map moves the site. Once faults have been fetched, every change of the position or
// the zone first asks whether the fault data may be cleared.
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

#include "document/SitePosition.h"
#include "pages/geodata/MapTileView.h"
#include "shell/FormPage.h"

class CDlgSelectRectangularPlane;
class CExpButton;
class CSpread7;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

class CFrmField : public CFormPage {
    Q_OBJECT
public:
    enum {
        IDD = 311,
        IDC_GROUP_BUSINESS = 1385, IDC_GRID_BUSINESS = 1110, IDC_GROUP_SITE = 1386, IDC_GRID_SITE = 1387,
        IDC_GRID_POSITION = 1111, IDC_GRID_ZONE = 1332, IDC_PLANE_ZONE = 1113, IDC_BACK_TO_SITE = 1331,
        IDC_MAP_KIND = 1114, IDC_GRID_COMMENT = 1112, IDC_MAP_FRAME = 1115, IDC_MAP_CREDIT = 1454,
    };
    // Context menus and their commands.
    enum { IDR_MENU_EDIT = 458, IDR_MENU_POSITION = 459, IDR_MENU_ZONE = 460 };
    enum { ID_MENU_CUT = 32833, ID_MENU_COPY = 32834, ID_MENU_PASTE = 32835 };

    // The map view of the page; null: the program's tile cache and server.
    explicit CFrmField(CKestruneDoc& doc, QWidget* parent = nullptr, std::unique_ptr<CMapTileView> map = nullptr);
    ~CFrmField() override;

    void InitForm() override;
    void RefreshFromDocument() override { UpdateForm(); }
    void UpdateForm();

    // The question before the fault data are cleared.
    static QString GetFaultClearWarning();
    // The fault-data guard: true when the change may go ahead (no faults, or Yes: the fault data
    // were cleared and the fault pages reset); false after No.
    bool ConfirmFaultClear();
    // Runs the zone dialog and stores its result.
    void SelectPlaneZone();

    // Handlers, public so that the behaviour can be driven directly.
    void OnGridChangeBusiness();
    void OnGridChangeSite();
    void OnGridChangePosition();
    void OnGridChangeZone();
    void OnGridChangeComment();
    void OnGridEditMode();
    void OnGridEditModeZone(short mode);
    void OnBnClickedPlaneZone();
    void OnBnClickedBackToSite();
    // Mouse positions in the page's coordinates.
    void OnMouseWheel(int delta, const QPoint& pagePos);
    void OnLButtonDown(const QPoint& pagePos);
    void OnMouseMove(const QPoint& pagePos, bool leftButtonDown = true);
    void OnLButtonUp(const QPoint& pagePos);
    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    // The context menu for the page position (458, 459, 460; 0 for none) and the menu itself.
    int ContextMenuId(const QPoint& pagePos) const;
    std::unique_ptr<QMenu> MakeContextMenu(int menuId);

    // Paints the map into the map frame (the frame's paint).
    void PaintMap(QPainter& painter);
    // Runs the zone dialog set up by SelectPlaneZone; true for "OK" (tests put their own in place).
    std::function<bool(CDlgSelectRectangularPlane& dialog)> m_runZoneDialog;

    CSpread7* m_gridBusiness = nullptr;
    CSpread7* m_gridSite = nullptr;
    CSpread7* m_gridPosition = nullptr;
    CSpread7* m_gridZone = nullptr;
    CSpread7* m_gridComment = nullptr;
    CExpButton* m_btnPlaneZone = nullptr;
    CExpButton* m_btnBackToSite = nullptr;
    QPushButton* m_btnMapKind = nullptr;
    QFrame* m_frameMap = nullptr;
    QLabel* m_lblCredit = nullptr;
    std::unique_ptr<CMapTileView> m_map;
    // The site position while the map is dragged, and the page's drag flag.
    torva::SixPosition m_work{};
    bool m_bSiteDrag = false;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetUpGrids();
    void FillPositionGrid(const torva::SixPosition& position);
    torva::SixPosition ReadPositionGrid();
    void CenterMapOnSite();
    void TakeMapLimitsFromDocument();
    QPoint ToFrame(const QPoint& pagePos) const;
    bool InMapFrame(const QPoint& pagePos) const;
    CSpread7* FocusedGrid() const;
    void PastePosition();
    // Moves the map (and with it the site) to the point of the frame; the grid shows the site.
    void DragSiteTo(const QPoint& frameAt);
    // Ends the site drag at the point of the frame and stores the site where the map shows it.
    void FinishSiteDrag(const QPoint& frameAt);
    // The point of the frame the site drag last moved the map to.
    QPoint m_lastDragAt;

    // Set while the page pastes into the position grid: the grid's change reports are read at once.
    bool m_bPastingPosition = false;
};
