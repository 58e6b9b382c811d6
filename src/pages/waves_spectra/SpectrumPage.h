#pragma once
// What the near-site, lower-limit and reference-spectrum pages share: a spectrum list grid on the
// left, a help button above it, the graph area with its caption, copy and settings buttons on the
// right, the copy menu over the graph, the guard of the grid's own writes and the worker that
// computes the missing spectra of the registered waveforms.
#include <QStringList>

#include <vector>

#include "document/GraphSettings.h"
#include "shell/CurveData.h"
#include "shell/FormPage.h"
#include "shell/GraphPanel.h"

class CExpButton;
class CWaveRecord;
class CSpread7;
class QLabel;
class QMenu;
class QPushButton;

class CSpectrumPage : public CFormPage {
    Q_OBJECT
public:
    // Takes the graph panel's owner, area and buttons and the help button's pictures.
    void InitForm() override;

    // The graph picture to the clipboard.
    void OnBnClickedCopyGraph();
    // The graph settings dialog of a reference graph (without colours) on the panel's settings; its
    // notifications reach the handlers below.
    virtual void OnBnClickedGraphSettings();
    // The dialog's notifications: the settings replace (or are reset in) the first graph-settings
    // block of GraphHolder(); document modified; graph redrawn. Nothing without a holder.
    virtual void OnGraphSettingsApply(const GraphSettings& settings);
    virtual void OnGraphSettingsReset();
    // The help button, a click on a grid cell (event 5) and a user's click on a check box (event 3).
    virtual void OnBnClickedHelp() {}
    virtual void OnGridClick(int /*column*/, int /*row*/) {}
    virtual void OnGridCheck(int /*column*/, int /*row*/, short /*state*/) {}
    // The menu for a point in screen coordinates: "値編集" with "コピー" over the graph area, else
    // none. The caller owns the menu.
    QMenu* CreateContextMenu(QPoint screen);

    CSpread7* m_grid = nullptr;
    QWidget* m_graphArea = nullptr;
    QLabel* m_labelGraph = nullptr;
    CExpButton* m_btnHelp = nullptr;
    CExpButton* m_btnCopy = nullptr;
    CExpButton* m_btnSettings = nullptr;
    CGraphPanel m_panel;
    // Grid events are handled only while true; false while the page writes the grid itself.
    bool m_bGridReady = false;

protected:
    // The grid is gridWidth dialog units wide, the graph fills the rest; the grid gets the column
    // captions and widths (pixels).
    CSpectrumPage(CKestruneDoc& doc, int pageId, QWidget* parent, int gridWidth, const QStringList& captions,
                  const std::vector<int>& widths);

    // A push button below the grid, x dialog units from its left edge.
    QPushButton* AddListButton(const QString& text, int x);
    // A column of check boxes (the other columns are locked with CSpread7::SetColumnsLock).
    void SetCheckColumn(int column);
    // Sets a check of the grid with the events ignored meanwhile.
    void WriteCheck(int column, int row, bool checked);
    // Repaints the graph area at once.
    void RepaintGraph();
    // The record that holds the page's graph settings, or nullptr.
    virtual CWaveRecord* GraphHolder() { return nullptr; }
    // Draws the spectra with the settings; without a curve one placeholder of the tag reaching
    // 1000 gal at period 0, so that the axes still draw.
    void PaintSpectra(std::vector<CurveData> curves, int tag, const GraphSettings& settings);
    // Computes the missing response spectra of the registered waveforms (with usedOnly, of those in
    // use as near-site waveforms) on a worker behind the progress dialog and stores them. False
    // when the computation failed (after its message); the stored spectra are then unchanged.
    bool ComputeMissingSpectra(bool usedOnly);
    // The information box of the help button.
    static void ShowHelp(const QString& text);

    void contextMenuEvent(QContextMenuEvent* event) override;
    // The grid's own cut and paste would change cells behind the page's guards: refused.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
