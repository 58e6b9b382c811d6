#pragma once
// The amplitude-adjustment page of the main path (原種波形の振幅調整): the chosen reference spectrum
// in a one-row grid, every registered waveform as a seed candidate in a second grid, their response
// spectra in one graph. The engineer adopts one seed and checks it for adjustment; the fit runs on a
// worker behind the progress dialog and its result is stored in the waveform's record.
#include <string>
#include <vector>

#include "core/SeedAdjustment.h"
#include "pages/waves_spectra/SpectrumPage.h"

class CFrmAdjustSeismicWave : public CSpectrumPage {
    Q_OBJECT
public:
    // Columns of the seed grid and of the reference grid.
    enum SeedColumn { ColNumber = 1, ColName, ColArea, ColPeak, ColColor, ColShown, ColAdopted, ColAdjust };
    enum BaseColumn { BaseColName = 1, BaseColArea, BaseColPeak, BaseColColor, BaseColShown };
    static constexpr COLORREF kReferenceColor = 0x000000FF;
    static constexpr COLORREF kUnlockedColor = 0xFFFFFF;
    static constexpr COLORREF kLockedColor = 0xC8D4D0;

    explicit CFrmAdjustSeismicWave(CKestruneDoc& doc, QWidget* parent = nullptr);

    // The guard of the page switch: false after its message when there is no registered waveform
    // or no reference spectrum.
    bool PrepareForSwitch() override { return UpdateForm(); }
    bool UpdateForm();

    void ShowAllWaves(bool show);
    void OnBnClickedShowAll() { ShowAllWaves(true); }
    void OnBnClickedHideAll() { ShowAllWaves(false); }
    void OnBnClickedHelp() override;
    // The seed grid's events (the base connects them).
    void OnGridClick(int column, int row) override { OnGridWaveClick(column, row); }
    void OnGridCheck(int column, int row, short state) override { OnGridWaveCheck(column, row, state); }
    void OnGridWaveClick(int column, int row);
    void OnGridWaveCheck(int column, int row, short state);
    void OnGridBaseCheck(int column, int row, short state);
    // Every adjustment result was discarded: the seed rows show their own spectra again.
    void OnAdjustmentsDiscarded();

    // The curves the graph draws now.
    std::vector<CurveData> BuildCurves() const;
    // The number of seed rows (one per registered waveform).
    int SeedRowCount() const { return static_cast<int>(m_seedNames.size()); }

    CSpread7* m_gridBase = nullptr;  // the reference grid; m_grid is the seed grid
    QPushButton* m_btnShowAll = nullptr;
    QPushButton* m_btnHideAll = nullptr;
    torva::AdjustReference m_reference;
    bool m_bShowReference = false;
    // The waveform of the last adjustment.
    std::u16string m_strSeedName;

protected:
    void paintEvent(QPaintEvent* event) override;
    CWaveRecord* GraphHolder() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillSeedGrid();
    void FillBaseGrid();
    void AdoptRow(int row);
    void OnAdjustCheck(int row, bool checked);
    // Fits the seed on the worker and stores the result; false after the failure message.
    bool FitSeed(const std::u16string& name);
    void ShowSeedFigures(int row, bool adjusted);
    void SetAdjustCellLock(int row, bool locked);
    // The waveform of a seed row, or nullptr beyond the rows.
    const std::u16string* RowName(int row) const;

    std::vector<std::u16string> m_seedNames;
};
