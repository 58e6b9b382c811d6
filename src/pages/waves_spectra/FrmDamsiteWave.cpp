/*
 * Lists the registered waveforms as rows and writes each check, colour and button action straight
 * into the document, keeping no copy of the rows. Row r stands for waveform r - 1 and its name is
 * looked up at each action, so the grid is right only while the document's list matches the one
 * UpdateForm last read. Before a waveform's use is taken away, GuardReferenceChange is told
 * whether the current reference is affected, and a refusal leaves the document's flags as they
 * were. The graph depends on the shown flag alone.
 */
#include "pages/waves_spectra/FrmDamsiteWave.h"

#include <QPushButton>

#include "document/KestruneDoc.h"
#include "document/ReferenceGuard.h"
#include "document/ReferenceNames.h"
#include "shell/ExpButton.h"
#include "shell/PageIds.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

using torva::ToQString;
using torva::ToU16;

namespace {

enum Column { ColNumber = 1, ColName, ColColor, ColShown, ColUsed };

}  // namespace

CFrmDamsiteWave::CFrmDamsiteWave(CKestruneDoc& doc, QWidget* parent)
    : CSpectrumPage(doc, torva::PageId::DamsiteWave, parent, 300,
                    {QStringLiteral("No."), QStringLiteral("現場近隣地震波形"), QStringLiteral("色"), QStringLiteral("表示"),
                     QStringLiteral("利用する")},
                    {40, 220, 50, 60, 70})
{
    SetCheckColumn(ColShown);
    SetCheckColumn(ColUsed);
    m_grid->SetColumnsLock({ColNumber, ColColor});
    m_btnShowAll = AddListButton(QStringLiteral("全表示"), 0);
    m_btnHideAll = AddListButton(QStringLiteral("全非表示"), 76);
    m_btnUseAll = AddListButton(QStringLiteral("全て利用する"), 152);
    m_btnUseNone = AddListButton(QStringLiteral("全て利用しない"), 228);

    connect(m_btnShowAll, &QPushButton::clicked, this, [this] { OnBnClickedShowAll(); });
    connect(m_btnHideAll, &QPushButton::clicked, this, [this] { OnBnClickedHideAll(); });
    connect(m_btnUseAll, &QPushButton::clicked, this, [this] { OnBnClickedUseAll(); });
    connect(m_btnUseNone, &QPushButton::clicked, this, [this] { OnBnClickedUseNone(); });
}

bool CFrmDamsiteWave::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    const CWaveList& waves = doc.m_listWaves;
    // Leaves before the grid is touched, so the rows and m_strFirstWaveName of the last
    // preparation stay. PrepareForSwitch hands the false on.
    if (waves.GetCount() == 0) {
        torva::MessageBox(QStringLiteral("「波形登録」で波形を登録してください。"), torva::MessageIcon::Warning);
        return false;
    }
    // Check events are ignored by OnGridCheck until the rows are complete; otherwise a half-filled
    // grid could write its states back to the waveforms.
    m_bGridReady = false;
    m_grid->SetMaxRows(0);
    m_grid->SetMaxRows(waves.GetCount());
    for (int i = 0; i < waves.GetCount(); ++i) {
        const CWaveRecord& wave = *waves.GetRecordAt(i);
        const int row = i + 1;
        SpreadSetInt(*m_grid, row, row, QString());
        SpreadSetCellText(*m_grid, ColName, row, ToQString(wave.m_strName));
        SpreadSetCellBackColor(*m_grid, ColColor, row, wave.m_clrDamsite);
        SpreadSetCheck(*m_grid, ColShown, row, wave.m_bDamsiteShown ? 1 : 0);
        SpreadSetCheck(*m_grid, ColUsed, row, wave.m_bDamsiteUsed ? 1 : 0);
    }
    m_bGridReady = true;
    ComputeMissingSpectra(false);
    // Index 0 exists here, because an empty list has already returned.
    m_strFirstWaveName = waves.GetNameAt(0);
    return true;
}

// The rows show the document's waveforms in their order.
std::u16string CFrmDamsiteWave::RowName(int row) const { return GetDocument().m_listWaves.GetNameAt(row - 1); }

// Compares names only. When the reference comes from another source, such as a fault segment, no
// row carries its name and the result is false.
bool CFrmDamsiteWave::ReferenceIsListed() const
{
    const std::u16string reference = GetDocument().GetBaseSpectrumName();
    for (int row = 1; row <= m_grid->GetMaxRows(); ++row)
        if (RowName(row) == reference)
            return true;
    return false;
}

void CFrmDamsiteWave::ShowAllWaves(bool show) { SetAllChecks(ColShown, show); }

void CFrmDamsiteWave::UseAllWaves(bool use) { SetAllChecks(ColUsed, use); }

// Any column other than ColShown is taken as ColUsed. Nothing is asked here, so a caller that
// clears the used flags must have passed the reference guard first, as OnBnClickedUseNone does.
void CFrmDamsiteWave::SetAllChecks(int column, bool checked)
{
    CKestruneDoc& doc = GetDocument();
    for (int row = 1; row <= m_grid->GetMaxRows(); ++row) {
        WriteCheck(column, row, checked);
        if (column == ColShown)
            doc.SetDamsiteWaveShown(RowName(row), checked);
        else
            doc.SetDamsiteWaveUsed(RowName(row), checked);
    }
    // One repaint after the loop is enough for all rows.
    RepaintGraph();
}

void CFrmDamsiteWave::OnBnClickedUseNone()
{
    CKestruneDoc& doc = GetDocument();
    // The question comes once for the whole list and before the first flag changes, so a refusal
    // leaves no row half done.
    if (!torva::GuardReferenceChange(doc, m_grid->GetMaxRows() > 0 && ReferenceIsListed(), torva::AskWarningYesNo))
        return;
    UseAllWaves(false);
}

void CFrmDamsiteWave::OnBnClickedHelp()
{
    ShowHelp(QStringLiteral("現場近隣地震波形の加速度応答スペクトルを選択します。\n\n"
                       "登録した地震波形の中から、現場近隣の地震波形の加速度応答スペクトルを選択してください。"));
}

void CFrmDamsiteWave::OnGridClick(int column, int row)
{
    if (column != ColColor || row < 1 || row > m_grid->GetMaxRows())
        return;
    m_panel.ChooseCellColor(*m_grid, ColColor, row,
                            [&](COLORREF colour) { GetDocument().SetDamsiteWaveColor(RowName(row), colour); });
}

void CFrmDamsiteWave::OnGridCheck(int column, int row, short state)
{
    if (row < 1 || row > m_grid->GetMaxRows() || !m_bGridReady)
        return;
    CKestruneDoc& doc = GetDocument();
    const std::u16string name = RowName(row);
    if (column == ColShown) {
        doc.SetDamsiteWaveShown(name, state == 1);
        RepaintGraph();
        return;
    }
    if (column != ColUsed)
        return;
    const bool isReference = ReferenceIsListed() && doc.GetBaseSpectrumName() == name;
    // Clearing the check of the reference waveform passes true; setting a check (state 1) passes
    // false, and so does clearing any other row. After a refusal the cell is checked again, and
    // the document needs no undoing since it is written only below.
    if (!torva::GuardReferenceChange(doc, state != 1 && isReference, torva::AskWarningYesNo)) {
        WriteCheck(ColUsed, row, true);
        return;
    }
    // No repaint follows, since paintEvent does not look at the used flag.
    doc.SetDamsiteWaveUsed(name, state == 1);
}

void CFrmDamsiteWave::paintEvent(QPaintEvent*)
{
    const CKestruneDoc& doc = GetDocument();
    std::vector<CurveData> curves;
    for (const CWaveRecord& wave : doc.m_listWaves.GetRecords()) {
        if (!wave.m_bDamsiteShown)
            continue;
        CurveData curve;
        curve.m_nTag = torva::kSpectrumKindNearSite;
        curve.m_strLegend = ToQString(wave.m_strName);
        curve.m_crColor = wave.m_clrDamsite;
        curve.m_x = wave.m_vecSpectrumPeriods;
        curve.m_y = wave.m_vecSpectrumValues;
        // A shown waveform whose spectrum is missing is kept as a curve of one point at (0, 0), so
        // it is not dropped from the list handed to PaintSpectra.
        if (curve.m_x.empty() || curve.m_y.empty()) {
            curve.m_x = {0.0};
            curve.m_y = {0.0};
        }
        curves.push_back(std::move(curve));
    }
    PaintSpectra(std::move(curves), torva::kSpectrumKindNearSite, doc.m_recDamsiteSettings.m_graphSettings);
}

// The same record from which paintEvent takes its graph settings; the two have to stay the same.
CWaveRecord* CFrmDamsiteWave::GraphHolder() { return &GetDocument().m_recDamsiteSettings; }
