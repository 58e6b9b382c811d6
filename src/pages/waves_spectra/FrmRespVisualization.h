#pragma once
// The result page of the response-spectrum path (可視化). Its preparation fits the seed waveform to
// the target spectrum on a worker behind the progress dialog, unless the seed holds a result
// already; the page draws the seed and the adjusted waveform and writes either as result files.
#include <string>
#include <vector>

#include "document/GraphSettings.h"
#include "shell/FormPage.h"
#include "shell/WaveEditPanel.h"

class CExpButton;
class CSpread7;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
struct CurveData;

class CFrmRespVisualization : public CFormPage {
    Q_OBJECT
public:
    explicit CFrmRespVisualization(CKestruneDoc& doc, QWidget* parent = nullptr);

    void InitForm() override;
    // The guard of the switch: false (after its message) when seed or target is missing or the fit
    // failed; the page is then not shown.
    bool PrepareForSwitch() override { return UpdateForm(); }
    bool UpdateForm();

    void OnBnClickedGraphKind(int kind);
    void OnBnClickedCopyGraph();
    void OnBnClickedGraphSettings();
    void OnBnClickedShowOrigWave();
    void OnBnClickedShowAdjustWave();
    void OnClickOrigColor(int column, int row);
    void OnClickAdjustColor(int column, int row);
    virtual void OnBnClickedOutputOrigWave();
    virtual void OnBnClickedOutputAdjustWave();
    void OnGraphSettingsApply(const GraphSettings& settings);
    void OnGraphSettingsReset();
    // Every adjustment result was discarded (the adjustment settings command): the adjusted curve
    // leaves the graph at once and its output is disabled.
    void OnAdjustmentsDiscarded();

    // The curves the graph draws now (the placeholder when both are off).
    std::vector<CurveData> BuildCurves() const;
    // The copy menu over the graph, else none; the caller owns the menu.
    QMenu* CreateContextMenu(QPoint screen);

    CSpread7* m_gridOrigLegend = nullptr;
    CSpread7* m_gridAdjustLegend = nullptr;
    QCheckBox* m_chkShowOrig = nullptr;
    QCheckBox* m_chkShowAdjust = nullptr;
    QRadioButton* m_radioKind[3] = {nullptr, nullptr, nullptr};
    QLabel* m_labelCaption = nullptr;
    QWidget* m_graphArea = nullptr;
    CExpButton* m_btnCopy = nullptr;
    CExpButton* m_btnSettings = nullptr;
    QPushButton* m_btnOutputOrig = nullptr;
    QPushButton* m_btnOutputAdjust = nullptr;
    CWaveEditPanel m_panel;

    int m_bShowOrig = 1;
    int m_bShowAdjust = 1;
    int m_nGraphKind = 0;
    // The copies of the last preparation.
    std::u16string m_strOrigName;
    double m_dTimeStep = 0.0;
    std::vector<double> m_vecOrigSamples;
    std::u16string m_strSpectrumName;
    std::vector<double> m_vecSpectrumPeriods;  // descending
    std::vector<double> m_vecSpectrumValues;

protected:
    // The same controls for the main path's result page.
    CFrmRespVisualization(CKestruneDoc& doc, int pageId, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The save dialog of the result files of the waveform `name`; false when it was cancelled, or
    // (after a message that names the rule, before the dialog) when no result file can carry the
    // name.
    bool PromptResultPath(const std::u16string& name, std::u16string& base, std::u16string& extension);
    // Writes the three files of the series at the chosen path as one set; when they were not all
    // written, says file by file what happened.
    void WriteOutput(const std::u16string& base, const std::u16string& extension, const std::u16string& name,
                     const std::vector<double>& samples, const std::vector<double>& spectrumPeriods,
                     const std::vector<double>& spectrumValues);
    // Whether the seed holds an adjustment result now (the settings command may have discarded it).
    bool HasAdjustedWave() const;
    // True when there is an adjusted waveform to write; otherwise says that there is none.
    bool ConfirmAdjustedWave();
    // The adjusted curve's check and output button, enabled only while there is a result.
    virtual void ShowAdjustedAvailability();
    void ShowLegendColors();

private:
    // True when the target's periods strictly ascend or descend; otherwise names the first row out
    // of order and gives false.
    bool TargetInOrder(const std::vector<double>& periods);
    // Fits on the worker and stores the result; false after the failure message.
    bool FitSeed();
};
