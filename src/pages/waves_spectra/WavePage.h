#pragma once
// The base of the two pages that edit a waveform as a time-acceleration grid beside its graph:
// the waveform registration page and the seed waveform page of the response-spectrum path. It owns
// the controls both pages have (time-step field, data and range grids, graph kinds, graph area
// with its copy and settings buttons, the CSV read button), the waveform edit panel, the row
// commands, keys, context menus, graph settings and painting. A page tells it which waveform is
// edited, whether an edit may go ahead (its questions) and what an edit discards besides the
// stored spectrum.
#include <string>
#include <vector>

#include "document/GraphSettings.h"
#include "document/Types.h"
#include "pages/waves_spectra/GridCommands.h"
#include "shell/FormPage.h"
#include "shell/WaveEditPanel.h"

class CExpButton;
class CExpEdit;
class CSpread7;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

class CWavePage : public CFormPage {
    Q_OBJECT
public:
    // Sets the panel up with the page's controls and the time-step field's limits.
    void InitForm() override;

    // As the row commands, only while the data grid has the focus (the 編集 menu's accelerators).
    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;

    // Row commands of the grid's context menu and keys.
    void OnValueInsert();
    void OnValueAppend();
    void OnValueDelete();
    void OnValueCut();
    void OnValueCopy();
    void OnValuePaste();

    // Field and grid events. A change of a sample cell: its sample is stored.
    void OnEnKillfocusTimeStep();
    void OnGridChange(int column, int row);
    void StoreTypedSample(int row, double sample);

    // Graph kind (0 time history, 1 response spectrum, 2 Fourier spectrum), copy and settings.
    void OnBnClickedGraphKind(int kind);
    void OnBnClickedCopyGraph();
    void OnBnClickedGraphSettings();
    void OnGraphSettingsApply(const GraphSettings& settings);
    void OnGraphSettingsReset();
    void OnGraphColorReset();

    // The context menu for a point in screen coordinates: "値編集" over the data grid while a
    // waveform is shown, the copy menu over the graph, else none. The caller owns the menu.
    QMenu* CreateContextMenu(QPoint screen);

    // Time step, grid and ranges of the waveform.
    void ShowWave(const std::u16string& name);
    void UpdateAxisRange(const std::u16string& name);
    // Stores the samples, shows their ranges and redraws.
    void StoreWaveData(const std::u16string& name, const std::vector<double>& samples);

    int m_nGraphKind = 0;
    CWaveEditPanel m_panel;

    CExpEdit* m_editTimeStep = nullptr;
    CSpread7* m_gridData = nullptr;
    CSpread7* m_gridRange = nullptr;
    QRadioButton* m_radioKind[3] = {nullptr, nullptr, nullptr};
    QLabel* m_labelCaption = nullptr;
    QWidget* m_graphArea = nullptr;
    CExpButton* m_btnCopy = nullptr;
    CExpButton* m_btnSettings = nullptr;
    QPushButton* m_btnReadCsv = nullptr;

protected:
    CWavePage(CKestruneDoc& doc, int pageId, QWidget* parent);

    // The waveform that every edit of the page changes.
    virtual std::u16string EditedWaveName() const = 0;
    // True while the page shows a waveform.
    virtual bool HasWave() const = 0;
    // True when the graph of the edited waveform is drawn (false: the area shows EmptyGraphColor).
    virtual bool CanPaintWave() const = 0;
    virtual COLORREF EmptyGraphColor() const = 0;
    // The page's questions before an edit of the time step or samples; false refuses the edit.
    virtual bool ConfirmEdit() { return true; }
    // What an accepted change of the time step or samples discards besides the stored spectrum.
    virtual void OnWaveChanged(const std::u16string& /*name*/) {}

    // After a change of the edited waveform's samples or time step: spectrum discarded (and
    // recomputed while the spectrum graph is shown), the page's own discards, redraw.
    void AfterWaveEdited(const std::u16string& name);
    // Computes the stored spectrum while the spectrum graph is shown.
    void UpdateShownSpectrum();
    // Puts back the time-step text of the last focus gain and gives the field the focus.
    void RestoreTimeStep();
    // Column captions and colours of the two grids.
    void SetupGrids();

    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a row operation of the panel after the page's questions and stores its samples.
    template <class Operation> void RunRowCommand(Operation operation);
    torva::GridCommands Commands();
    bool DataGridHasFocus() const;
};
