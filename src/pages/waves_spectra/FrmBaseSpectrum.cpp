/*
 * Keeps a list of reference candidates built from the document, mirrors it row by row in the grid
 * and draws the shown ones. UpdateForm has to run first: it replaces m_rows and refills the grid,
 * and later actions find their candidate by row number, so list and grid must stay in step. Check
 * and colour actions go to the document through the candidate, and paintEvent reads visibility and
 * colour back from there, not from the copies in m_rows. Changing the reference while a seed is
 * adopted needs a Yes and then resets the seed selection.
 */
#include "pages/waves_spectra/FrmBaseSpectrum.h"

#include <QPushButton>

#include "document/KestruneDoc.h"
#include "shell/ExpButton.h"
#include "shell/GridColumnFit.h"
#include "shell/PageIds.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

using torva::ToQString;
using torva::ToU16;

namespace {

// Counted from 1, in the order of the headings and widths given to the constructor; a column added
// here needs its entry at the same place in both lists.
enum Column { ColNumber = 1, ColName, ColArea, ColPeak, ColColor, ColShown, ColSelect };

}  // namespace

CFrmBaseSpectrum::CFrmBaseSpectrum(CKestruneDoc& doc, QWidget* parent)
    : CSpectrumPage(doc, torva::PageId::BaseSpectrum, parent, 370,
                    {QStringLiteral("No."), QStringLiteral("スペクトル一覧"), QStringLiteral("面積"), QStringLiteral("ピーク値"),
                     QStringLiteral("色"), QStringLiteral("表示"), QStringLiteral("選択")},
                    {32, 292, 62, 60, 32, 36, 36})
{
    SetCheckColumn(ColShown);
    SetCheckColumn(ColSelect);
    m_grid->SetColumnsLock({ColNumber, ColColor});
    torva::AlignColumnsRight(*m_grid, ColArea, ColPeak);
    m_btnShowAll = AddListButton(QStringLiteral("全表示"), 0);
    m_btnHideAll = AddListButton(QStringLiteral("全非表示"), 76);

    connect(m_btnShowAll, &QPushButton::clicked, this, [this] { OnBnClickedShowAll(); });
    connect(m_btnHideAll, &QPushButton::clicked, this, [this] { OnBnClickedHideAll(); });
}

bool CFrmBaseSpectrum::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    if (doc.m_bUseNearSite)
        ComputeMissingSpectra(true);
    const bool built = torva::BuildReferenceCandidates(doc, m_rows);
    if (!built)
        m_rows.clear();  // the program ends after the coefficient error; no row of a stale list
    FillGrid();
    // Qt queues the repaint, so paintEvent runs after this returns and finds the new m_rows.
    update();
    return built;
}

void CFrmBaseSpectrum::FillGrid()
{
    // OnGridCheck returns while this is false, so check events during the filling do not reach the
    // document.
    m_bGridReady = false;
    m_nRowCount = static_cast<int>(m_rows.size());
    m_grid->SetMaxRows(0);
    m_grid->SetMaxRows(m_nRowCount);
    for (int r = 1; r <= m_nRowCount; ++r) {
        const torva::ReferenceCandidate& c = m_rows[static_cast<std::size_t>(r - 1)];
        SpreadSetInt(*m_grid, r, r, QString());
        SpreadSetCellText(*m_grid, ColName, r, ToQString(c.name));
        SpreadSetDouble(*m_grid, ColArea, r, 2, QString(), c.area);
        SpreadSetDouble(*m_grid, ColPeak, r, 2, QString(), c.peak);
        SpreadSetCellBackColor(*m_grid, ColColor, r, c.color);
        SpreadSetCheck(*m_grid, ColShown, r, c.shown ? 1 : 0);
        SpreadSetCheck(*m_grid, ColSelect, r, c.selected ? 1 : 0);
    }
    // Whole names, over further lines where they are longer than the column.
    torva::FitRowsToWrappedColumn(*m_grid, ColName);
    m_bGridReady = true;
}

const torva::ReferenceCandidate* CFrmBaseSpectrum::RowCandidate(int row) const
{
    // With 3 candidates, rows 1 to 3 give elements 0 to 2, while rows 0 and 4 give nullptr. The
    // pointer refers into m_rows and is good only until UpdateForm rebuilds the list.
    if (row < 1 || row > static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row - 1)];
}

int CFrmBaseSpectrum::FindSpectrumKind(const std::u16string& name, int& fault, int& segment) const
{
    return torva::FindSpectrumKind(GetDocument(), name, fault, segment);
}

void CFrmBaseSpectrum::SelectBaseSpectrum(int row)
{
    const torva::ReferenceCandidate* candidate = RowCandidate(row);
    if (!candidate)
        return;
    // Every row is rewritten, so one mark remains: choosing row 2 of 3 writes off, on, off,
    // whatever the click left in the cells.
    for (int r = 1; r <= m_nRowCount; ++r)
        WriteCheck(ColSelect, r, r == row);
    torva::SelectReferenceCandidate(GetDocument(), *candidate);
}

void CFrmBaseSpectrum::ShowAllSpectra(bool show)
{
    CKestruneDoc& doc = GetDocument();
    for (int r = 1; r <= m_nRowCount; ++r) {
        WriteCheck(ColShown, r, show);
        // The shown flag inside m_rows keeps its value from the last build; the document holds the
        // current one, which paintEvent asks for.
        torva::SetCandidateShown(doc, m_rows[static_cast<std::size_t>(r - 1)], show);
    }
    RepaintGraph();
}

void CFrmBaseSpectrum::OnGridClick(int column, int row)
{
    const torva::ReferenceCandidate* candidate = RowCandidate(row);
    if (column != ColColor || !candidate)
        return;
    m_panel.ChooseCellColor(*m_grid, ColColor, row,
                            [&](COLORREF colour) { torva::SetCandidateColor(GetDocument(), *candidate, colour); });
}

void CFrmBaseSpectrum::OnGridCheck(int column, int row, short state)
{
    const torva::ReferenceCandidate* candidate = RowCandidate(row);
    if (!candidate || !m_bGridReady)
        return;
    CKestruneDoc& doc = GetDocument();
    if (column == ColShown) {
        torva::SetCandidateShown(doc, *candidate, state == 1);
        m_panel.Refresh();
        return;
    }
    if (column != ColSelect)
        return;
    // A click always asks for this row to become the reference, whatever the new state.
    if (!doc.m_bSeedAdopted) {
        SelectBaseSpectrum(row);
        return;
    }
    // Clicking the row that is already the adoption's reference changes nothing, so its check is
    // put back without a question.
    if (candidate->name == doc.m_strAdoptionBaseSpectrum) {
        WriteCheck(ColSelect, row, true);
        return;
    }
    // On a refusal only the clicked cell is cleared. The former row's mark has not been touched
    // yet, so it is still the one marked.
    if (torva::MessageBox(ToQString(doc.GetBaseSpectrumChangeWarning()), torva::MessageIcon::Warning,
                          torva::MessageButtons::YesNo) != torva::MessageAnswer::Yes) {
        WriteCheck(ColSelect, row, false);
        return;
    }
    SelectBaseSpectrum(row);
    doc.ResetSeedSelection();
}

void CFrmBaseSpectrum::OnBnClickedHelp()
{
    ShowHelp(QStringLiteral("一覧から、現場への影響が一番大きいスペクトルを基準スペクトルとして選択してください。"));
}

void CFrmBaseSpectrum::paintEvent(QPaintEvent*)
{
    const CKestruneDoc& doc = GetDocument();
    std::vector<CurveData> curves;
    for (const torva::ReferenceCandidate& c : m_rows) {
        if (!torva::IsCandidateShown(doc, c))
            continue;
        CurveData curve;
        curve.m_nTag = torva::kSpectrumKindLowerLimit;
        curve.m_strLegend = ToQString(c.legend);
        curve.m_crColor = torva::CandidateColor(doc, c);
        torva::CandidateSpectrum(doc, c, curve.m_x, curve.m_y);
        // A near-site waveform without a spectrum still gets a curve of one point at (0, 0). Both
        // vectors are replaced even if only one is empty, which keeps them the same length. Other
        // kinds pass through as they are.
        if (c.kind == torva::kSpectrumKindNearSite && (curve.m_x.empty() || curve.m_y.empty())) {
            curve.m_x = {0.0};
            curve.m_y = {0.0};
        }
        curves.push_back(std::move(curve));
    }
    PaintSpectra(std::move(curves), torva::kSpectrumKindLowerLimit, doc.GetBaseGraphSettings());
}

CWaveRecord* CFrmBaseSpectrum::GraphHolder() { return &GetDocument().m_recBaseSettings; }
