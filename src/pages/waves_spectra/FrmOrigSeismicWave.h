#pragma once
// The waveform registration page of the main path (波形登録): the named waveforms of the project,
// added by name or read from waveform CSV files, renamed, deleted and edited in the grid. An edit
// of the reference waveform or of an adjusted one asks first and discards what depends on it.
#include <string>

#include "pages/waves_spectra/WavePage.h"

class QComboBox;

class CFrmOrigSeismicWave : public CWavePage {
    Q_OBJECT
public:
    CFrmOrigSeismicWave(CKestruneDoc& doc, QWidget* parent = nullptr);

    void InitForm() override;
    void RefreshFromDocument() override { UpdateForm(); }
    // Refills the combo and the shown waveform from the document.
    void UpdateForm();

    void OnBnClickedHelp();
    void OnBnClickedAddWave();
    void OnBnClickedReadWaveCsv();
    void OnBnClickedDeleteWave();
    void OnCbnSelchangeWaveList();
    // Renames the shown waveform to the combo's text; false when the name was refused.
    bool OnCbnKillfocusWaveList();
    void OnGridEditMode(int column, int row, short mode, bool changeMade);

    // The waveform named by the selected combo item.
    std::u16string GetSelectedWaveName() const;

    QComboBox* m_comboWave = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnDelete = nullptr;
    CExpButton* m_btnHelp = nullptr;
    std::u16string m_strWaveName;
    int m_bWaveEnabled = 0;

protected:
    std::u16string EditedWaveName() const override { return GetSelectedWaveName(); }
    bool HasWave() const override { return m_bWaveEnabled == 1; }
    bool CanPaintWave() const override;
    COLORREF EmptyGraphColor() const override { return 0xC8D0D4; }
    bool ConfirmEdit() override;

private:
    // Appends the registered waveform to the combo, selects and shows it.
    void ShowAddedWave(const std::u16string& name);
};
