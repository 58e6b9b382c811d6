#pragma once
// The fault-data page of the work step 距離減衰式（断層）: the site in degrees and in plane
// rectangular coordinates, the map with every fault segment's outline, the choice between the J-SHIS
// ranking and the search range over the shipped fault table, the retrieval (on a worker behind the
// progress dialog) and the grids of the faults, whose equivalent hypocentral distances may be edited.
#include <QWidget>

#include <memory>

#include "pages/geodata/MapTileView.h"
#include "shell/FormPage.h"

class CExpButton;
class CExpEdit;
class CSpread7;
class QLabel;
class QPushButton;
class QRadioButton;

class CFrmMakeSeismicWave1 : public CFormPage {
    Q_OBJECT
public:
    // The map view of the program's tile cache and server, or the given one (tests).
    explicit CFrmMakeSeismicWave1(CKestruneDoc& doc, QWidget* parent = nullptr,
                                  std::unique_ptr<CMapTileView> map = nullptr);
    ~CFrmMakeSeismicWave1() override;

    void InitForm() override;
    // The preparation before the page is shown (it never refuses).
    bool PrepareForSwitch() override;
    void UpdateForm();
    void RefreshFaultGrids() override;
    // After New and Open: the grids of the document read.
    void RefreshFromDocument() override { RefreshFaultGrids(); }
    void OnEditCopy() override { OnCopyGrid(); }

    // The number in the search-range edit, or -9e32 when it is empty.
    double GetSearchRange() const;
    // The fetch button and the offline notice follow the program's online flag; the map repaints.
    void FollowOnlineState();

    void OnBnClickedCalcAttenuation();
    void OnBnClickedFaultApiSettings();
    void OnBnClickedHelpRanking();
    void OnBnClickedHelpAttenuation();
    void OnBnClickedRankingMode();
    void OnBnClickedRangeMode();
    void OnBnClickedGetFaultData();
    void OnEnKillfocusSearchRange();
    void OnCopyGrid();
    // The map's wheel zoom about the map frame's centre.
    void OnMapWheel(int delta);

    // Controls, for the tests and the manual's pictures.
    CSpread7* SiteGrid() const { return m_gridSite; }
    CSpread7* PlaneGrid() const { return m_gridPlane; }
    CSpread7* RankingGrid() const { return m_gridRanking; }
    CSpread7* RangeGrid() const { return m_gridRange; }
    CExpEdit* SearchRangeEdit() const { return m_editRange; }
    QRadioButton* RankingRadio() const { return m_radioRanking; }
    QRadioButton* RangeRadio() const { return m_radioRange; }
    QPushButton* FetchButton() const { return m_btnFetch; }
    QLabel* OfflineText() const { return m_lblOffline; }
    QLabel* Attribution() const { return m_lblAttribution; }
    QWidget* MapFrame() const { return m_mapFrame; }
    int Mode() const { return m_nMode; }
    double SiteLat() const { return m_dSiteLat; }
    double SiteLon() const { return m_dSiteLon; }
    bool IsFetching() const { return m_bFetching; }
    const CMapTileView& Map() const { return *m_map; }

    // Paints the map into the map frame (called by the frame's paint).
    void PaintMap(QPainter& painter, const QRect& rect);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetUpFaultGrid(CSpread7& grid, bool ranking);
    void SetModeGrids();
    void FillGrid(CSpread7& grid, int mode, bool numberByFault);
    CSpread7* ModeGrid() const;
    // The retrieval behind the progress dialog; the document changes only when it succeeds.
    void RunGetFaultData(bool clearReference);
    // The map's zoom and scale from the document, within the limits the site map keeps.
    void TakeMapLimitsFromDocument();
    void CheckFaultCellEdit(CSpread7& grid, int column, int row, int mode);
    void OnGridChange(CSpread7& grid, int column, int row);

    CKestruneDoc* m_pDoc = nullptr;
    QPushButton* m_btnNext = nullptr;
    CExpButton* m_btnHelpAttenuation = nullptr;
    CExpButton* m_btnHelpRanking = nullptr;
    CExpButton* m_btnApiSettings = nullptr;
    QWidget* m_mapFrame = nullptr;
    CSpread7* m_gridSite = nullptr;
    CSpread7* m_gridPlane = nullptr;
    std::unique_ptr<CMapTileView> m_map;
    CSpread7* m_gridRanking = nullptr;
    CSpread7* m_gridRange = nullptr;
    CExpEdit* m_editRange = nullptr;
    QRadioButton* m_radioRanking = nullptr;
    QRadioButton* m_radioRange = nullptr;
    QPushButton* m_btnFetch = nullptr;
    QLabel* m_lblOffline = nullptr;
    QLabel* m_lblAttribution = nullptr;
    int m_nMode = 0;
    double m_dSiteLat = 0.0;
    double m_dSiteLon = 0.0;
    double m_dLastDistance = 0.01;
    bool m_bFetching = false;
};
