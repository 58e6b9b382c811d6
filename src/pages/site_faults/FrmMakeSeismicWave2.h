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

    CSpread7* m_gridEquation = nullptr;  // 1428
    CSpread7* m_gridSegments = nullptr;  // 1429
    CSpread7* m_gridParams = nullptr;    // 1430
    QWidget* m_graphFrame = nullptr;     // 1196
    CExpButton* m_btnHelp = nullptr;     // 1184
    CExpButton* m_btnCopy = nullptr;     // 1189
    CExpButton* m_btnSettings = nullptr; // 1190
    QPushButton* m_btnBack = nullptr;    // 1096
    QPushButton* m_btnShowAll = nullptr; // 1185
    QPushButton* m_btnUseAll = nullptr;  // 1186
    QPushButton* m_btnHideAll = nullptr; // 1197
    QPushButton* m_btnUseNone = nullptr; // 1198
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
