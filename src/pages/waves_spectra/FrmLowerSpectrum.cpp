/*
 * Marks one lower-limit record and draws it. The mark is kept as a name, and the record is looked
 * up in the document at each use, so no pointer goes stale when the list is replaced. UpdateForm
 * takes the mark from the document, while SelectSpectrum sets it in the page and then in the
 * document. Graph settings are edited in the marked record's m_graphSettings2, which paintEvent
 * passes to the panel before drawing.
 */
#include "pages/waves_spectra/FrmLowerSpectrum.h"

#include <QPainter>
#include <QPushButton>

#include "document/KestruneDoc.h"
#include "document/ReferenceGuard.h"
#include "shell/ExpButton.h"
#include "shell/GridColumnFit.h"
#include "shell/GraphSettingsDialog.h"
#include "shell/PageIds.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

using torva::ToQString;
using torva::ToU16;

namespace {

enum Column { ColNumber = 1, ColName, ColSelect };

}  // namespace

CFrmLowerSpectrum::CFrmLowerSpectrum(CKestruneDoc& doc, QWidget* parent)
    : CSpectrumPage(doc, torva::PageId::LowerSpectrum, parent, 380,
                    {QStringLiteral("No."), QStringLiteral("下限スペクトル一覧"), QStringLiteral("選択")}, {36, 480, 50})
{
    SetCheckColumn(ColSelect);
    m_grid->SetColumnsLock({ColNumber, ColName});
}

// Fills the rows but marks none; the mark appears when UpdateForm has read the name from the
// document.
void CFrmLowerSpectrum::InitForm()
{
    CSpectrumPage::InitForm();
    FillRows();
}

void CFrmLowerSpectrum::FillRows()
{
    const CKestruneDoc& doc = GetDocument();
    const int count = doc.m_listLowerSpectrum.GetCount();
    m_bGridReady = false;
    m_grid->SetMaxRows(0);
    m_grid->SetMaxRows(count);
    for (int i = 0; i < count; ++i) {
        SpreadSetInt(*m_grid, i + 1, i + 1, QString());
        SpreadSetCellText(*m_grid, ColName, i + 1, ToQString(doc.GetLowerSpectrumNameAt(i)));
    }
    // The whole name shows, over two lines where it is longer than the column.
    torva::FitRowsToWrappedColumn(*m_grid, ColName);
    m_bGridReady = true;
}

void CFrmLowerSpectrum::UpdateForm()
{
    // Open replaces the list, so the rows follow it before the mark does.
    FillRows();
    // If no row has this name, none is marked, SelectedRecord gives nullptr and the graph is drawn
    // without data.
    m_strSelectedName = GetDocument().GetLowerSpectrumName();
    for (int row = 1; row <= m_grid->GetMaxRows(); ++row)
        WriteCheck(ColSelect, row, RowName(row) == m_strSelectedName);
    update();
}

// The rows show the document's list in its order.
std::u16string CFrmLowerSpectrum::RowName(int row) const { return GetDocument().GetLowerSpectrumNameAt(row - 1); }

int CFrmLowerSpectrum::GetSelectedIndex() const { return GetDocument().m_listLowerSpectrum.IndexOf(m_strSelectedName); }

CWaveRecord* CFrmLowerSpectrum::SelectedRecord()
{
    // The "none" index is the record count.
    CWaveRecord* record = GetDocument().m_listLowerSpectrum.GetRecordAt(GetSelectedIndex());
    // The name is checked again because the index may stand for "none": with 5 records and an
    // unknown name it is 5, one past the last, and whatever comes back for it must not pass as the
    // marked record.
    return record && record->m_strName == m_strSelectedName ? record : nullptr;
}

void CFrmLowerSpectrum::SelectSpectrum(int row)
{
    if (row < 1 || row > m_grid->GetMaxRows())
        return;
    for (int i = 1; i <= m_grid->GetMaxRows(); ++i)
        WriteCheck(ColSelect, i, i == row);
    // Has to be set before the next line, because GetSelectedIndex searches the list for this
    // name.
    m_strSelectedName = RowName(row);
    GetDocument().SelectLowerSpectrumAt(GetSelectedIndex());
    RepaintGraph();
}

void CFrmLowerSpectrum::OnGridCheck(int column, int row, short)
{
    if (column != ColSelect || row < 1 || row > m_grid->GetMaxRows() || !m_bGridReady)
        return;
    CKestruneDoc& doc = GetDocument();
    // The decision is taken while the document still holds the old choice. It wants the 0-based
    // index, so row 3 is passed as 2. The new check state plays no part.
    switch (torva::DecideLowerSpectrumClick(doc, row - 1)) {
    case torva::ChoiceClick::Select:
        SelectSpectrum(row);
        break;
    case torva::ChoiceClick::KeepCurrent:
        // The click has switched off the current mark, and one row must stay marked.
        WriteCheck(ColSelect, row, true);
        break;
    case torva::ChoiceClick::AskFirst:
        // SelectSpectrum has not run yet, so after a refusal the former mark is still in place and
        // only the clicked cell is cleared.
        if (!torva::GuardReferenceChange(doc, true, torva::AskWarningYesNo)) {
            WriteCheck(ColSelect, row, false);
            break;
        }
        SelectSpectrum(row);
        break;
    }
}

void CFrmLowerSpectrum::OnBnClickedHelp()
{
    ShowHelp(QStringLiteral("下限スペクトルを設定します。\n\n照査下限スペクトルとは、加速度応答スペクトルの内でもっとも小さいものを"
                       "意味します。現場近隣地震波形や距離減衰式から得られた加速度応答スペクトルが下限スペクトルを"
                       "下回る場合には、下限スペクトルを基準スペクトルとして設定する必要があります。"));
}

void CFrmLowerSpectrum::OnBnClickedGraphSettings()
{
    CDlgGraphEditAccSpec dlg(this);
    // The callbacks capture the page, which is fine for a local dialog that ends with this method.
    // The record itself is changed through them, and each does nothing while no record is marked.
    dlg.m_notify.apply = [this](const GraphSettings& s) { OnGraphSettingsApply(s); };
    dlg.m_notify.resetRange = [this] { OnGraphSettingsReset(); };
    dlg.m_notify.resetColor = [this] { OnGraphColorsReset(); };
    dlg.m_pSettings = &m_panel.m_settings;
    dlg.DoModal();
}

void CFrmLowerSpectrum::OnGraphSettingsApply(const GraphSettings& settings)
{
    if (CWaveRecord* record = SelectedRecord()) {
        GetDocument().Edit([&] { record->m_graphSettings2 = settings; });
        m_panel.Refresh();
    }
}

void CFrmLowerSpectrum::OnGraphSettingsReset()
{
    if (CWaveRecord* record = SelectedRecord()) {
        GetDocument().Edit([&] { record->SetDefaultGraphSettings2(); });
        m_panel.Refresh();
    }
}

// Touches the three curve colours only; the other settings of the block keep their values.
void CFrmLowerSpectrum::OnGraphColorsReset()
{
    if (CWaveRecord* record = SelectedRecord()) {
        GetDocument().Edit([&] {
            record->m_graphSettings2.m_clrTimeCurve = kDefaultCurveColor;
            record->m_graphSettings2.m_clrSpecCurve = kDefaultCurveColor;
            record->m_graphSettings2.m_clrFourierCurve = kDefaultCurveColor;
        });
        m_panel.Refresh();
    }
}

void CFrmLowerSpectrum::paintEvent(QPaintEvent*)
{
    const CWaveRecord* record = SelectedRecord();
    // Without a marked record the panel gets empty vectors and default settings, so the curve of
    // an earlier mark does not linger. All of this has to be set before DrawSpectrum.
    m_panel.m_drawSpectrum.m_periods = record ? record->m_vecSpectrumPeriods : std::vector<double>();
    m_panel.m_drawSpectrum.m_values = record ? record->m_vecSpectrumValues : std::vector<double>();
    m_panel.SetGraphSettings(record ? record->m_graphSettings2 : GraphSettings());
    QPainter painter(this);
    m_panel.DrawSpectrum(painter);
}
