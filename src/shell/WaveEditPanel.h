#pragma once
// The waveform edit panel: the graph panel with the page's waveform grid (time and acceleration),
// its range grid and waveform controls, and the row operations the pages bind to their menus.
//
// Data grid: column 1 "時間(sec)" (written by the panel), column 2 "加速度(gal)"; row r holds sample
// r - 1; a blank cell is the sample +infinity. The grid shows six decimals, but the panel keeps the
// doubles it was given: reading the grid back gives those doubles for every cell the user has not
// changed since (and whose text is still the one the panel wrote), and the typed number otherwise.
#include <QMetaObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/MessageHooks.h"
#include "document/Types.h"
#include "shell/DlgSeismicWaveAdd.h"
#include "shell/GraphPanel.h"

class CExpEdit;
class CSpread7;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The most rows one paste adds to the data grid.
inline constexpr int kMaxPasteRows = 100000;

// A clipboard block read for the sample column of the data grid.
struct SampleBlock {
    // One entry per line: the sample (kBlankCell for an empty cell or line), or nullopt for a line
    // that does not reach the sample column.
    std::vector<std::optional<double>> samples;
    int badLine = 0;  // the first line (1-based) whose sample cell is not a number; 0 when none
    int columnsLeftOut = 0;  // cells of the widest line beyond the grid's last column
};
// Lines end with CR LF, LF or a bare CR (the ending of the last line starts no further one);
// cells are separated by tabs. A one-column block is the sample column; a wider one is placed
// from `startColumn` (1 time, 2 sample). A start beyond column 2 reaches no sample: empty result.
SampleBlock ReadSampleBlock(const QString& text, int startColumn);

class CWaveEditPanel : public CGraphPanel {
public:
    CWaveEditPanel();
    ~CWaveEditPanel() override;

    // The page's controls, set once by the page; a control left null is skipped.
    QComboBox* m_pWaveCombo = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    CExpEdit* m_pTimeStepEdit = nullptr;
    CSpread7* m_pDataGrid = nullptr;
    CSpread7* m_pRangeGrid = nullptr;
    QRadioButton* m_pGraphKindRadio[3] = {nullptr, nullptr, nullptr};
    QLabel* m_pGraphCaption = nullptr;

    // The dialog that asks for a new waveform's name (made on first use, owned by the panel).
    std::unique_ptr<CDlgSeismicWaveAdd> m_dlgAddWave;

    // True while the panel itself changes the data grid; the pages ignore the grid's change
    // events meanwhile (and set it themselves around the grid's own cut and copy).
    bool m_bBusy = false;

    // Enables (1) or greys out (0) every control of the panel; *outFlag = enable.
    void EnableControls(int enable, int* outFlag);
    // Greys out the controls, removes every data row and empties the range cells and the time step.
    void ClearGrid(int* outFlag);
    // One row per sample; time column filled; column 2 "%lf" text, blank for +infinity.
    void SetGridValues(std::vector<double> samples);
    // Column 2 of every row: a blank cell as +infinity.
    std::vector<double> GetGridValues();
    // The sample the user has just typed into row r of column 2 (+infinity for a blank cell); the
    // cell then shows it with six decimals like every other, while the panel keeps the typed double.
    double TakeTypedSample(int row);
    // Called with the row and the sample after the user changed a sample cell (not while busy);
    // the panel has taken the sample already (TakeTypedSample).
    std::function<void(int row, double sample)> m_onSampleTyped;
    // Column 1 of row r = (r - 1) x the time-step field's value, 5 decimals.
    void FillTimeColumn();

    // Row operations; each gives the new samples and rewrites the time column.
    void InsertRows(std::vector<double>& samples);  // empty rows before the selection, as many as it covers
    void AppendRow(std::vector<double>& samples);   // one empty row at the end, made the active cell
    void DeleteRows(std::vector<double>& samples);  // the selected rows; the last one becomes 0.0
    // What a paste of the clipboard at the current cell will do: the block read, its first row,
    // how many of its lines fit (the grid grows by at most kMaxPasteRows rows) and the grid's rows
    // after it. `refusal` is why the whole paste will be refused, empty when it will be pasted: a
    // sample cell that is still no number after NormalizeNumberText (its row named), or a waveform
    // that would grow beyond torva::kMaxWaveSamples. An owner that asks before a paste plans it first,
    // so that no question comes for a paste that will be refused.
    struct PastePlan {
        SampleBlock block;
        int firstRow = 1;
        int fitting = 0;
        int newRows = 0;
        QString refusal;
    };
    PastePlan PlanPaste() const;
    // The clipboard at the current cell, into the sample column, as planned. A one-column block goes
    // into the sample column wherever it starts; a wider one is placed from the current column and
    // what lies beyond the grid's last column is left out. An empty cell or line is a blank sample.
    // A refused paste shows its refusal and changes nothing; a message says what was left out (lines
    // beyond the row limit, columns beyond the grid).
    void PasteRows(std::vector<double>& samples);
    // The same with a plan made just before (the clipboard and the grid unchanged since), so that
    // the block is read once.
    void PasteRows(std::vector<double>& samples, const PastePlan& plan);
    // Shows the sample in row r of column 2 again (a typed value that was not taken).
    void ShowSample(int row, double sample);
    // Called with the new samples after a paste that the user started in the data grid itself
    // (Ctrl+V, also inside an open cell editor); that paste runs PasteRows.
    std::function<void(const std::vector<double>&)> m_onGridPaste;
    // When set, that paste is the owner's instead (a page runs its guarded paste command, which
    // asks its questions, runs PasteRows and stores the samples).
    std::function<void()> m_onGridPasteRequest;

    // Range grid: (1, 1) maximum, (1, 2) its time, (2, 1) minimum, (2, 2) its time; 5 decimals.
    void ShowRanges(double maximum, double timeOfMaximum, double minimum, double timeOfMinimum);
    void ClearRangeCells();
    // False (after a warning) when the time-step field is empty; its old text then comes back.
    bool CheckTimeStep();
    // True when the data grid is enabled and contains the point (screen coordinates).
    bool HitTestGrid(QPoint screen) const;
    // Proposes prefix + (number of taken names + 1) and runs the name dialog; QDialog::Accepted when
    // a name was accepted (read it with m_dlgAddWave->GetWaveName()).
    int AskNewWaveName(const std::vector<QString>& takenNames, const QString& prefix);

private:
    // The value behind row r of column 2 (1-based).
    double RowValue(int row) const;
    // Column-2 text of a sample.
    static QString SampleText(double sample);
    void WriteSampleColumn();
    // The cell (column, row) a paste starts at.
    QPoint PasteStart() const;
    // Widths of the data grid's row numbers and columns that show the captions, the times and the
    // samples whole, up to the longest waveform; numbers aligned right.
    void FitDataGridColumns();
    // The range grid's columns share its width; each shows its caption and values whole, aligned right.
    void FitRangeGridColumns();
    // Writes the planned block's samples, growing the grid as far as the paste may.
    void PasteSamples(const PastePlan& plan);
    // Follows the user's changes of the data grid, so that a changed cell is read as typed.
    void WatchDataGrid();

    // The doubles behind column 2, row r at index r - 1; NaN for a cell the user has changed.
    std::vector<double> m_gridSamples;
    CSpread7* m_pWatchedGrid = nullptr;
    QMetaObject::Connection m_gridWatch;
    QMetaObject::Connection m_pasteWatch;
};

// Yes/No box "「name」を削除しますがよろしいですか？" without icon.
torva::MessageAnswer ConfirmDeleteWave(const std::u16string& name);
