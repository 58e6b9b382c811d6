#pragma once
// The near-site waveform page: every registered waveform with its curve colour, whether its
// response spectrum is drawn ("表示") and whether it is used as a near-site waveform ("利用する").
// Before the page is shown the spectra not yet computed are computed on a worker.
#include <string>

#include "pages/waves_spectra/SpectrumPage.h"

class CFrmDamsiteWave : public CSpectrumPage {
    Q_OBJECT
public:
    explicit CFrmDamsiteWave(CKestruneDoc& doc, QWidget* parent = nullptr);

    // The guard of the page switch: false (after its warning) without a registered waveform.
    bool PrepareForSwitch() override { return UpdateForm(); }
    bool UpdateForm();

    void ShowAllWaves(bool show);
    void UseAllWaves(bool use);

    void OnBnClickedShowAll() { ShowAllWaves(true); }
    void OnBnClickedHideAll() { ShowAllWaves(false); }
    void OnBnClickedUseAll() { UseAllWaves(true); }
    void OnBnClickedUseNone();
    void OnBnClickedHelp() override;
    void OnGridClick(int column, int row) override;
    void OnGridCheck(int column, int row, short state) override;

    QPushButton* m_btnShowAll = nullptr;
    QPushButton* m_btnHideAll = nullptr;
    QPushButton* m_btnUseAll = nullptr;
    QPushButton* m_btnUseNone = nullptr;
    // The name of the first registered waveform at the last preparation.
    std::u16string m_strFirstWaveName;

protected:
    void paintEvent(QPaintEvent* event) override;
    CWaveRecord* GraphHolder() override;

private:
    std::u16string RowName(int row) const;
    // Column 4 (shown) or 5 (used) of every row and the waveforms' flags; graph repainted.
    void SetAllChecks(int column, bool checked);
    // True when the reference spectrum is the waveform of one of the rows.
    bool ReferenceIsListed() const;
};
