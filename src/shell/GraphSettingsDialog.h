#pragma once
// The graph-settings dialogs ("描画設定"). Each edits the graph panel's GraphSettings copy in place
// and tells its page after every accepted change, so the graph behind the dialog follows at once;
// Cancel (also the close box) hands back the settings as they were when the dialog opened.
//
// A page opens one with:
//   CDlgGraphEdit dlg(this);
//   dlg.m_notify = {apply, resetRange, resetColor};  // the page's three handlers
//   dlg.m_pSettings = &m_panel.m_settings;
//   dlg.DoModal();
//
// The handlers are called synchronously:
//   apply(settings)  copy the whole record into the page's holder for this graph, mark the document
//                    modified and redraw;
//   resetRange()     reset that holder's axis settings (ApplyDefaultAxisSettings), mark modified and
//                    redraw;
//   resetColor()     reset that holder's three curve colours to kDefaultCurveColor, mark modified
//                    and redraw.
// A redraw copies the holder into the panel's settings, so when resetRange or resetColor returns the
// block the dialog points to holds the reset values; the dialog then reloads its grids from it.
#include <QDialog>

#include <functional>

#include "document/GraphSettings.h"

class CSpread7;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

struct GraphSettingsHandlers {
    std::function<void(const GraphSettings&)> apply;
    std::function<void()> resetRange;
    std::function<void()> resetColor;
};

// What the four dialogs share: the settings being edited, the copy taken at opening, the
// notifications, the range grids' reload and edit rules and the keys.
class CDlgGraphEditBase : public QDialog {
    Q_OBJECT
public:
    GraphSettingsHandlers m_notify;           // the page (set before DoModal)
    GraphSettings* m_pSettings = nullptr;     // the graph panel's copy (set before DoModal; not owned)
    GraphSettings m_savedSettings;            // the copy taken when the dialog opens

    // Sets the dialog up from *m_pSettings and runs it modally; QDialog::Accepted or Rejected.
    int DoModal();
    // The set-up that DoModal runs before the dialog is shown.
    virtual void OnInitDialog();
    // Reloads every grid and check box from *m_pSettings.
    virtual void SetupGrids() = 0;
    // Locks the range cells that automatic ranges take from the data.
    virtual void LockRangeCells() = 0;

    // Cancel and the close box: the opening settings go back to the page, then the dialog closes.
    void OnCancel();
    void reject() override;

    // Button and check-box handlers (public so that the page's tests can drive them).
    void OnBnClickedAutoAdjust();
    void OnBnClickedResetRange();
    void OnBnClickedResetColor();

protected:
    explicit CDlgGraphEditBase(QWidget* parent);

    enum class PeriodGraph { Spectrum, Fourier };

    void keyPressEvent(QKeyEvent* event) override;

    // Tells the page the settings in force.
    void Notify();
    // Reload, lock, notify.
    void ReloadAndNotify();

    // Builders of the shared controls.
    CSpread7* MakeRangeGrid(const QString& xCaption, const QString& yCaption);
    CSpread7* MakeColorGrid(const QStringList& columns, int rows);
    QPushButton* MakeButton(const QString& text);

    // The time-history grid: reload and edit.
    void SetupTimeGrid(CSpread7& grid);
    void OnTimeGridChanged(CSpread7& grid, int column, int row);
    // A period grid (response spectrum or Fourier spectrum): reload and edit.
    void SetupPeriodGrid(CSpread7& grid, PeriodGraph graph);
    void OnPeriodGridChanged(CSpread7& grid, PeriodGraph graph, bool logAxis, int column, int row);
    // The graph name shown for a period graph ("...(対数)" with a log axis).
    QString PeriodGraphName(PeriodGraph graph) const;
    // Puts a reversed minimum and maximum of the row in order and rewrites both cells.
    static void SortRangeCells(CSpread7& grid, int row, double& minimum, double& maximum);
    // The limits read from the row: an emptied cell takes back the stored limit (shown again);
    // equal limits are refused like an entry out of range, both cells showing the stored limits
    // again (false).
    static bool TakeRangeLimits(CSpread7& grid, int row, double& minimum, double& maximum, double storedMin,
                                double storedMax);
    // A changed row of minimum, maximum and pitch (columns 1 to 3) into the stored values: the
    // limits through TakeRangeLimits, ordered, the pitch raised to leastPitch. False when nothing
    // was stored (refused or unchanged).
    static bool TakeRangeRow(CSpread7& grid, int row, double& storedMin, double& storedMax, double& storedPitch,
                             double leastPitch);

public:
    QCheckBox* m_chkAuto = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

// 描画設定 of the waveform pages: time-history, response-spectrum and Fourier range grids and the
// three curve colours.
class CDlgGraphEdit : public CDlgGraphEditBase {
    Q_OBJECT
public:
    explicit CDlgGraphEdit(QWidget* parent = nullptr);

    void OnInitDialog() override;
    void SetupGrids() override;
    void LockRangeCells() override;

    void OnBnClickedLogGraph2();
    void OnBnClickedLogGraph3();
    void OnRangeGrid1Changed(int column, int row);
    void OnRangeGrid2Changed(int column, int row);
    void OnRangeGrid3Changed(int column, int row);
    virtual void OnColorGridClicked(int column, int row);

    CSpread7* m_gridTime = nullptr;
    CSpread7* m_gridSpectrum = nullptr;
    CSpread7* m_gridFourier = nullptr;
    CSpread7* m_gridColor = nullptr;
    QCheckBox* m_chkLogSpectrum = nullptr;
    QCheckBox* m_chkLogFourier = nullptr;
    QPushButton* m_btnResetRange = nullptr;
    QPushButton* m_btnResetColor = nullptr;
    QGroupBox* m_groupColor = nullptr;

protected:
    // CDlgGraphEditVisual builds the same range part with its own colour part.
    CDlgGraphEdit(QWidget* parent, bool visualColours);
    virtual void SetupColorGrid();
};

// 描画設定 of the result pages: the range part of CDlgGraphEdit; its colour part (seed and adjusted
// colours of the three graphs) is hidden.
class CDlgGraphEditVisual : public CDlgGraphEdit {
    Q_OBJECT
public:
    explicit CDlgGraphEditVisual(QWidget* parent = nullptr);
    void OnColorGridClicked(int column, int row) override;

protected:
    void SetupColorGrid() override;
};

// 描画設定 of a spectrum graph: one response-spectrum range grid and its curve colour.
class CDlgGraphEditAccSpec : public CDlgGraphEditBase {
    Q_OBJECT
public:
    explicit CDlgGraphEditAccSpec(QWidget* parent = nullptr);

    void SetupGrids() override;
    void LockRangeCells() override;

    void OnBnClickedLogGraph();
    void OnRangeGridChanged(int column, int row);
    void OnColorGridClicked(int column, int row);

    CSpread7* m_gridRange = nullptr;
    CSpread7* m_gridColor = nullptr;  // null in CDlgGraphEditBaseSpec
    QCheckBox* m_chkLog = nullptr;
    QPushButton* m_btnResetRange = nullptr;
    QPushButton* m_btnResetColor = nullptr;  // null in CDlgGraphEditBaseSpec

protected:
    CDlgGraphEditAccSpec(QWidget* parent, bool withColours);
};

// CDlgGraphEditAccSpec without any colour controls (the graphs whose colours the page decides).
class CDlgGraphEditBaseSpec : public CDlgGraphEditAccSpec {
    Q_OBJECT
public:
    explicit CDlgGraphEditBaseSpec(QWidget* parent = nullptr);
};
