#pragma once
// The lower-limit spectrum page: the shipped lower-limit spectra, exactly one of them marked as the
// check lower-limit spectrum, and the marked one drawn.
#include <string>

#include "document/GraphSettings.h"
#include "pages/waves_spectra/SpectrumPage.h"

class CWaveRecord;

class CFrmLowerSpectrum : public CSpectrumPage {
    Q_OBJECT
public:
    explicit CFrmLowerSpectrum(CKestruneDoc& doc, QWidget* parent = nullptr);

    void InitForm() override;
    // After New and Open: the rows rebuilt from the document's list and the mark taken from it.
    void RefreshFromDocument() override { UpdateForm(); }
    void UpdateForm();

    // The 0-based index of the first row named like the marked name; the record count when none.
    int GetSelectedIndex() const;
    // Marks the row (from 1).
    void SelectSpectrum(int row);

    void OnGridCheck(int column, int row, short state) override;
    void OnBnClickedHelp() override;
    // The response-spectrum settings dialog (with the curve colour) on the marked record's second
    // graph-settings block; nothing changes while no record is marked.
    void OnBnClickedGraphSettings() override;
    void OnGraphSettingsApply(const GraphSettings& settings) override;
    void OnGraphSettingsReset() override;
    void OnGraphColorsReset();

    // The name of the marked spectrum.
    std::u16string m_strSelectedName;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Writes one row per lower-limit record.
    void FillRows();
    // The marked record, or nullptr when no record matches the marked name.
    CWaveRecord* SelectedRecord();
    std::u16string RowName(int row) const;
};
