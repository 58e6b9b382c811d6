#pragma once
// The reference-spectrum page: every spectrum that may serve as the reference of the amplitude
// adjustment (used near-site waveforms, spectra of the used fault segments, the active lower-limit
// spectrum) with its area and peak, the shown ones drawn, and exactly one chosen. Each row keeps
// the source it was built from; the actions on a row reach that source only.
#include <string>
#include <vector>

#include "core/ReferenceCandidates.h"
#include "pages/waves_spectra/SpectrumPage.h"

class CFrmBaseSpectrum : public CSpectrumPage {
    Q_OBJECT
public:
    explicit CFrmBaseSpectrum(CKestruneDoc& doc, QWidget* parent = nullptr);

    // The preparation of the page switch; the page is shown whatever it returns.
    bool PrepareForSwitch() override
    {
        UpdateForm();
        return true;
    }
    // Rebuilds the rows from the document (computing the missing near-site spectra and the
    // attenuation spectra first). False when the attenuation spectra could not be computed: the
    // rows are then left empty.
    bool UpdateForm();

    // The kind of a candidate name by the document's sources (torva::FindSpectrumKind).
    int FindSpectrumKind(const std::u16string& name, int& fault, int& segment) const;
    // Makes the row's candidate the reference spectrum.
    void SelectBaseSpectrum(int row);
    void ShowAllSpectra(bool show);

    void OnBnClickedShowAll() { ShowAllSpectra(true); }
    void OnBnClickedHideAll() { ShowAllSpectra(false); }
    void OnBnClickedHelp() override;
    void OnGridClick(int column, int row) override;
    void OnGridCheck(int column, int row, short state) override;

    // The candidate of each row (row r is element r - 1).
    const std::vector<torva::ReferenceCandidate>& Rows() const { return m_rows; }

    QPushButton* m_btnShowAll = nullptr;
    QPushButton* m_btnHideAll = nullptr;
    int m_nRowCount = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    CWaveRecord* GraphHolder() override;

private:
    // The candidate of a grid row, or nullptr.
    const torva::ReferenceCandidate* RowCandidate(int row) const;
    void FillGrid();

    std::vector<torva::ReferenceCandidate> m_rows;
};
