#pragma once
// The seed waveform page of the response-spectrum path (原種波形設定): the one waveform, record 0 of
// the waveform list, that the path fits to the target spectrum. No question is asked; every change
// of its time step or samples discards its adjustment result, so the result page fits again.
#include "pages/waves_spectra/WavePage.h"

class CFrmRespOrigSeismicWave : public CWavePage {
    Q_OBJECT
public:
    CFrmRespOrigSeismicWave(CKestruneDoc& doc, QWidget* parent = nullptr);

    void RefreshFromDocument() override { UpdateForm(); }
    // Creates the seed of a new project when there is none and shows record 0.
    void UpdateForm();

    void OnEnKillfocusWaveName();
    void OnBnClickedReadWaveCsv();

    CExpEdit* m_editWaveName = nullptr;

protected:
    // Edits go to record 0 whatever the name field holds; the field's text only renames it.
    std::u16string EditedWaveName() const override;
    bool HasWave() const override;
    bool CanPaintWave() const override { return true; }
    COLORREF EmptyGraphColor() const override { return 0xFFFFFF; }
    void OnWaveChanged(const std::u16string& name) override;
};
