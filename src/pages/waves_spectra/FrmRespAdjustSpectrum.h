#pragma once
// The target spectrum page of the response-spectrum path (調整用スペクトル設定): record 0 of the
// target list, typed into a period/value grid or read from a target spectrum CSV file, drawn as a
// response spectrum. A change of its numbers discards the seed's fitting result; a rename does not.
#include <string>
#include <vector>

#include "document/GraphSettings.h"
#include "pages/waves_spectra/GridCommands.h"
#include "shell/FormPage.h"
#include "shell/GraphPanel.h"

class CExpButton;
class CExpEdit;
class CSpread7;
class QLabel;
class QMenu;
class QPushButton;

class CFrmRespAdjustSpectrum : public CFormPage {
    Q_OBJECT
public:
    explicit CFrmRespAdjustSpectrum(CKestruneDoc& doc, QWidget* parent = nullptr);

    void InitForm() override;
    // The preparation before the page is shown; always lets the switch go ahead.
    bool PrepareForSwitch() override;
    bool UpdateForm();

    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;

    void OnBnClickedReadSpectrumCsv();
    void OnEnKillfocusSpectrumName();
    void OnGridChange(int column, int row);
    void OnValueInsert();
    void OnValueAppend();
    void OnValueDelete();
    void OnValueCut();
    void OnValueCopy();
    void OnValuePaste();
    void OnBnClickedCopyGraph();
    void OnBnClickedGraphSettings();
    void OnGraphSettingsApply(const GraphSettings& settings);
    void OnGraphSettingsReset();
    void OnGraphColorReset();

    // "値編集" over the grid, the copy menu over the graph, else none; the caller owns the menu.
    QMenu* CreateContextMenu(QPoint screen);

    void ReadGridRows(std::vector<double>& periods, std::vector<double>& values);
    void FillGridRows(const std::vector<double>& periods, const std::vector<double>& values);
    void StoreSpectrum(const std::vector<double>& periods, const std::vector<double>& values);
    void ClearGrid();

    CExpEdit* m_editName = nullptr;
    QPushButton* m_btnReadCsv = nullptr;
    CSpread7* m_grid = nullptr;
    QLabel* m_labelCaption = nullptr;
    QWidget* m_graphArea = nullptr;
    CExpButton* m_btnCopy = nullptr;
    CExpButton* m_btnSettings = nullptr;
    CGraphPanel m_panel;
    bool m_bGridBusy = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row numbers as wide as the last one needs, the period column as wide as its caption and
    // its widest number, the value column the same or the rest of the grid's width when that is more.
    void FitColumns(const std::vector<double>& periods, const std::vector<double>& values);
    // Discards the seed's fitting result.
    void ResetSeed();
    // The drawn copies of the target, made whenever it changes.
    void UpdateDrawnCopies();
    // Runs a row command under the busy flag and stores the grid (the common end); true when no row
    // was left and the target became the single point 0.0 / 0.0.
    template <class Operation> bool RunRowCommand(Operation operation);
    torva::GridCommands Commands();
    bool GridHasFocus() const;

    std::vector<double> m_drawnPeriods;
    std::vector<double> m_drawnValues;
};
