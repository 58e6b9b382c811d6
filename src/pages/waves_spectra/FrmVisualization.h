#pragma once
// The result page of the main path (可視化): the adopted seed waveform of the amplitude adjustment
// and its adjusted waveform in one graph, as time histories, response spectra or Fourier spectra,
// and either written as the three result files. It shares the controls, graph and writer of the
// response path's result page; it fits nothing itself.
#include "pages/waves_spectra/FrmRespVisualization.h"

class CFrmVisualization : public CFrmRespVisualization {
    Q_OBJECT
public:
    explicit CFrmVisualization(CKestruneDoc& doc, QWidget* parent = nullptr);

    // The guard of the switch: false (after its message) when no waveform is adopted.
    bool PrepareForSwitch() override { return UpdateForm(); }
    bool UpdateForm();

    // The two buttons write the samples they name with the response spectrum computed anew from
    // exactly those samples, after the save dialog (a long record behind the progress dialog).
    void OnBnClickedOutputOrigWave() override;
    void OnBnClickedOutputAdjustWave() override;
    // The 編集 menu's copy: the graph picture.
    void OnEditCopy() override { OnBnClickedCopyGraph(); }

    // The adjusted samples of the adopted waveform (empty without an adjustment result).
    std::vector<double> m_vecAdjustedSamples;

protected:
    // Also the page's copy of the adjusted samples, the adjusted check and the document's flag.
    void ShowAdjustedAvailability() override;

private:
    void WriteSamples(const std::vector<double>& samples);
};
