#pragma once
// The distance-attenuation page: the engineer chooses the attenuation equation and the earthquake
// type of every fault segment, a curve colour, whether each segment is drawn and whether it is used
// further on; the page computes the attenuation spectra of every segment and draws the shown ones.
// Changes that would invalidate the chosen reference spectrum ask first.
#include <QPoint>

#include "document/AttenuationSegments.h"
#include "shell/FormPage.h"
#include "shell/GraphPanel.h"

class CExpButton;
class CSpread7;
class QLabel;
class QPushButton;

class CFrmMakeSeismicWave2 : public CFormPage {
    Q_OBJECT
public:
    explicit CFrmMakeSeismicWave2(CKestruneDoc& doc, QWidget* parent = nullptr);

    void InitForm() override;
    bool PrepareForSwitch() override { return UpdateForm(); }
    void ClearFaultGrids() override;

    // The preparation before the page is shown: grids from the document, spectra computed again.
    bool UpdateForm();
    void SelectEquation(int row);
    void SetAllShown(bool show);
    void SetAllUsed(bool use);
    bool IsAnySegmentReferenced() const;
    void ShowFaultParameters(int column, int row);

    // Buttons.
    void OnBnClickedHelp();
    void OnBnClickedShowAll() { SetAllShown(true); }
    void OnBnClickedHideAll() { SetAllShown(false); }
    void OnBnClickedUseAll() { SetAllUsed(true); }
    void OnBnClickedUseNone();
    void OnBnClickedCopyGraph();
    void OnBnClickedGraphSettings();
    void OnBnClickedResetFaultData();
    // The settings dialog's notifications.
    void OnGraphSettingsApply(const GraphSettings& settings);
    void OnGraphSettingsReset();

    // Grid events.
    void OnGridCheckEquation(int column, int row, short state);
    void OnGridCheckSegment(int column, int row, short state);
    void OnGridChangeType(int column, int row);
    void OnGridClick(int column, int row);
    void OnGridEditMode(int column, int row, short mode, bool changeMade);
    void OnGridLeaveCell(int column, int row, int newColumn, int newRow, bool* cancel);

    // The context menu: which grid lies under the point (screen coordinates); nullptr for none.
    CSpread7* ContextMenuTarget(QPoint screen);
    void OnCopyGrid();

    // The curves the graph draws now.
    std::vector<CurveData> GraphCurves() const;

    CSpread7* m_gridEquation = nullptr;  // 距離減衰式の選択
    CSpread7* m_gridSegments = nullptr;  // the fault segments and their use and display marks
    CSpread7* m_gridParams = nullptr;    // 断層パラメータ
    QWidget* m_graphFrame = nullptr;     // where the spectrum graph is drawn
    CExpButton* m_btnHelp = nullptr;     // help beside 距離減衰式の選択
    CExpButton* m_btnCopy = nullptr;     // copies the graph
    CExpButton* m_btnSettings = nullptr; // the graph settings dialog
    QPushButton* m_btnBack = nullptr;    // 断層データの再設定
    QPushButton* m_btnShowAll = nullptr; // 全表示
    QPushButton* m_btnUseAll = nullptr;  // 全て利用する
    QPushButton* m_btnHideAll = nullptr; // 全非表示
    QPushButton* m_btnUseNone = nullptr; // 全て利用しない
    CGraphPanel m_graph;

    bool m_bGridReady = true;
    bool m_bMenuOnSegments = false;
    bool m_bMenuOnParams = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    void SetUpEquationGrid();
    void SetUpSegmentGrid();
    void SetUpParameterGrid();
    void FillSegmentRow(torva::SegmentRef ref, int row);
    void WriteCheck(CSpread7& grid, int column, int row, bool on);
    // The column-3 letters of every row.
    std::vector<std::u16string> GridTypes();
    void RecomputeSpectra();
};
