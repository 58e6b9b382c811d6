/*
 * Lists the seed waves with their figures and marks, and fits a seed to the reference spectrum on
 * request. UpdateForm takes the seed names and the reference into members, which the grids, the
 * curves and the fit read; colours, marks and fitted results stay in the document. Handlers write
 * a change there and repaint, and paintEvent builds the curves anew. Row r stands for
 * m_seedNames[r - 1], so names and grid must be refilled together. m_bGridReady is false while
 * code fills cells, so that the check handlers ignore events raised by it.
 */
#include "pages/waves_spectra/FrmAdjustSeismicWave.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

#include "document/KestruneDoc.h"
#include "pages/waves_spectra/LongComputations.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/GridColumnFit.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::ToQString;

namespace {

// Shared by the curves of all seeds, while the reference curve brings its own tag.
constexpr int kSeedCurveTag = 59654;
constexpr int kColourHintPicture = 414;
constexpr COLORREF kHeaderColor = 0xFFFFDB;

void Warn(const std::u16string& text) { torva::MessageBox(ToQString(text), torva::MessageIcon::Warning); }

}  // namespace

CFrmAdjustSeismicWave::CFrmAdjustSeismicWave(CKestruneDoc& doc, QWidget* parent)
    : CSpectrumPage(doc, torva::PageId::AdjustSeismicWave, parent, 330,
                    {QStringLiteral("No."), QStringLiteral("原種波形名"), QStringLiteral("面積"), QStringLiteral("ピーク値"),
                     QStringLiteral("色"), QStringLiteral("表示"), QStringLiteral("採用"), QStringLiteral("振幅調整")},
                    {30, 160, 64, 60, 32, 36, 36, 56})
{
    m_grid->setGeometry(DluRect(8, 64, 330, 292));
    SetCheckColumn(ColShown);
    SetCheckColumn(ColAdopted);
    SetCheckColumn(ColAdjust);
    m_grid->SetColumnsLock({ColNumber, ColColor});
    torva::AlignColumnsRight(*m_grid, ColArea, ColPeak);

    m_gridBase = new CSpread7(this);
    m_gridBase->setGeometry(DluRect(8, 26, 330, 32));
    m_gridBase->SetMaxCols(5);
    m_gridBase->SetMaxRows(1);
    m_gridBase->SetShadowColor(kHeaderColor);
    m_gridBase->verticalHeader()->hide();
    const std::u16string captions[5] = {u"選択した基準スペクトル", u"面積", u"ピーク値", u"色", u"表示"};
    // The name takes the grid's whole remaining width; a longer name keeps its end (where the
    // names of the lower-limit spectra differ) and shows whole as a tool tip.
    const int widths[5] = {301, 64, 60, 32, 36};
    for (int c = 1; c <= 5; ++c) {
        // Grid columns count from 1 and the arrays from 0.
        m_gridBase->SetCellText(c, CSpread7::kHeader, ToQString(captions[c - 1]));
        m_gridBase->SetColWidth(c, widths[c - 1]);
    }
    m_gridBase->SetColumnsCellType({BaseColShown, BaseColShown}, CSpread7::TypeCheckBox);
    m_gridBase->SetColumnsLock({BaseColName, BaseColColor});
    torva::FitColumnsToRoom(*m_gridBase, BaseColName, false);
    m_gridBase->setTextElideMode(Qt::ElideLeft);
    torva::AlignColumnsRight(*m_gridBase, BaseColArea, BaseColPeak);
    // Lets eventFilter see key presses before the grid handles them.
    m_gridBase->installEventFilter(this);
    // Exactly its caption row and its one row: no empty band below.
    m_gridBase->setFixedHeight(torva::HeightForRows(*m_gridBase));
    // The picture that says a click on a colour cell chooses the colour, above the colour column.
    auto* colourHint = new torva::PictureControl(this, kColourHintPicture);
    const QRect colourColumn = m_gridBase->visualRect(m_gridBase->model()->index(0, BaseColColor - 1));
    // visualRect is relative to the viewport, so the grid's position and frame are added to reach
    // page coordinates. The picture is 27 wide, and starting 13 left of the column's centre puts
    // it in the middle; 24 up with a height of 22 leaves a gap of 2 above the grid.
    const int hintLeft = m_gridBase->x() + m_gridBase->frameWidth() + colourColumn.center().x() - 13;
    colourHint->setGeometry(QRect(QPoint(hintLeft, m_gridBase->y() - 24), QSize(27, 22)));

    m_btnShowAll = AddListButton(QStringLiteral("全表示"), 0);
    m_btnHideAll = AddListButton(QStringLiteral("全非表示"), 76);
    connect(m_btnShowAll, &QPushButton::clicked, this, [this] { OnBnClickedShowAll(); });
    connect(m_btnHideAll, &QPushButton::clicked, this, [this] { OnBnClickedHideAll(); });
    connect(m_gridBase, &CSpread7::CheckBoxClicked, this, [this](int c, int r, short s) { OnGridBaseCheck(c, r, s); });
}

// ---- preparation ----

bool CFrmAdjustSeismicWave::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    m_seedNames = doc.GetSeedWaveNames();
    if (m_seedNames.empty()) {
        Warn(u"原種波形が設定されていません。「波形登録」で波形を設定してください。");
        return false;
    }
    // Must come before the grid is filled, because the area and peak cells are taken from the
    // spectra.
    ComputeMissingSpectra(false);
    FillSeedGrid();
    m_reference = torva::FindAdjustReference(doc);
    m_bShowReference = m_reference.shown;
    // A tag of 0 means that no reference is chosen. The seed grid is already filled by then, but
    // the reference grid keeps its former content.
    if (m_reference.tag == 0) {
        Warn(u"基準スペクトルが選択されていません。「基準スペクトル設定」で基準スペクトルを選択してください。");
        return false;
    }
    FillBaseGrid();
    update();
    return true;
}

void CFrmAdjustSeismicWave::FillSeedGrid()
{
    const CKestruneDoc& doc = GetDocument();
    m_bGridReady = false;
    const int n = SeedRowCount();
    m_grid->SetMaxRows(0);
    m_grid->SetMaxRows(n);
    for (int r = 1; r <= n; ++r) {
        const std::u16string& name = m_seedNames[static_cast<std::size_t>(r - 1)];
        SpreadSetInt(*m_grid, r, r, QString());
        SpreadSetCellText(*m_grid, ColName, r, ToQString(name));
        // A seed checked for adjustment shows the figures of its adjusted spectrum, the others
        // those of their own.
        ShowSeedFigures(r, doc.m_listWaves.IsAdjustChecked(name));
        SpreadSetCellBackColor(*m_grid, ColColor, r, doc.m_listWaves.GetAdjustColor(name));
        SpreadSetCheck(*m_grid, ColShown, r, doc.m_listWaves.IsShownOnAdjust(name) ? 1 : 0);
        SpreadSetCheck(*m_grid, ColAdopted, r, doc.m_listWaves.IsAdopted(name) ? 1 : 0);
        SpreadSetCheck(*m_grid, ColAdjust, r, doc.m_listWaves.IsAdjustChecked(name) ? 1 : 0);
        // Only an adopted seed can be adjusted; AdoptRow keeps the same rule when the adoption
        // moves.
        SetAdjustCellLock(r, !doc.m_listWaves.IsAdopted(name));
    }
    m_bGridReady = true;
}

// Reads marks and figures from the document again, but keeps the seed names and the reference as
// UpdateForm took them.
void CFrmAdjustSeismicWave::OnAdjustmentsDiscarded()
{
    FillSeedGrid();
    RepaintGraph();
}

void CFrmAdjustSeismicWave::FillBaseGrid()
{
    m_bGridReady = false;
    SpreadSetCellText(*m_gridBase, BaseColName, 1, ToQString(m_reference.name));
    SpreadSetDouble(*m_gridBase, BaseColArea, 1, 2, QString(), m_reference.area);
    SpreadSetDouble(*m_gridBase, BaseColPeak, 1, 2, QString(), m_reference.peak);
    SpreadSetCellBackColor(*m_gridBase, BaseColColor, 1, kReferenceColor);
    SpreadSetCheck(*m_gridBase, BaseColShown, 1, m_bShowReference ? 1 : 0);
    m_bGridReady = true;
}

void CFrmAdjustSeismicWave::ShowSeedFigures(int row, bool adjusted)
{
    double area = 0.0;
    double peak = 0.0;
    torva::SeedSpectrumFigures(GetDocument(), m_seedNames[static_cast<std::size_t>(row - 1)], adjusted, area, peak);
    SpreadSetDouble(*m_grid, ColArea, row, 2, QString(), area);
    SpreadSetDouble(*m_grid, ColPeak, row, 2, QString(), peak);
}

void CFrmAdjustSeismicWave::SetAdjustCellLock(int row, bool locked)
{
    // Column and row select the cell that SetLock and SetBackColor then act on, so they have to be
    // set first.
    m_grid->SetCol(ColAdjust);
    m_grid->SetRow(row);
    m_grid->SetLock(locked);
    m_grid->SetBackColor(locked ? kLockedColor : kUnlockedColor);
}

// Turns a grid row into its seed name, or nullptr outside the list: with three seeds, rows 0 and 4
// both give nullptr. The pointer leads into m_seedNames and is invalid once UpdateForm replaces
// that list.
const std::u16string* CFrmAdjustSeismicWave::RowName(int row) const
{
    if (row < 1 || row > SeedRowCount())
        return nullptr;
    return &m_seedNames[static_cast<std::size_t>(row - 1)];
}

// ---- seed grid ----

void CFrmAdjustSeismicWave::OnGridWaveCheck(int column, int row, short state)
{
    const std::u16string* name = RowName(row);
    if (!name || !m_bGridReady)
        return;
    CKestruneDoc& doc = GetDocument();
    switch (column) {
    case ColShown:
        doc.SetWaveShownOnAdjust(*name, state == 1);
        RepaintGraph();
        break;
    case ColAdopted:
        AdoptRow(row);  // a click always adopts the clicked row, whatever the new state
        break;
    case ColAdjust:
        OnAdjustCheck(row, state == 1);
        break;
    default:
        break;
    }
}

// Leaves exactly one row adopted: a click on row 2 of 3 checks and unlocks row 2, and unchecks and
// locks rows 1 and 3. The row must be valid, which the caller has tested through RowName.
void CFrmAdjustSeismicWave::AdoptRow(int row)
{
    m_bGridReady = false;
    for (int r = 1; r <= SeedRowCount(); ++r) {
        SpreadSetCheck(*m_grid, ColAdopted, r, r == row ? 1 : 0);
        SetAdjustCellLock(r, r != row);
    }
    m_bGridReady = true;
    torva::AdoptSeed(GetDocument(), m_seedNames[static_cast<std::size_t>(row - 1)], m_reference.name);
}

void CFrmAdjustSeismicWave::OnAdjustCheck(int row, bool checked)
{
    CKestruneDoc& doc = GetDocument();
    // A copy, so that the name stays valid through the fit even if m_seedNames is rebuilt
    // meanwhile.
    const std::u16string name = m_seedNames[static_cast<std::size_t>(row - 1)];
    m_strSeedName = name;
    if (!checked) {
        ShowSeedFigures(row, false);
        doc.SetWaveAdjustChecked(name, false);
        RepaintGraph();
        return;
    }
    // A seed that already has a result is not fitted again; its stored spectrum is shown at once.
    if (!doc.IsWaveAdjusted(name) && !FitSeed(name)) {
        // The click has already set the mark in the cell, so a failed or cancelled fit has to take
        // it back. The document needs no such step, as its mark is set only after success.
        WriteCheck(ColAdjust, row, false);
        return;
    }
    ShowSeedFigures(row, true);
    doc.SetWaveAdjustChecked(name, true);
    RepaintGraph();
}

// Returns true only when a converged result has been stored, which OnAdjustCheck relies on before
// it shows adjusted figures.
bool CFrmAdjustSeismicWave::FitSeed(const std::u16string& name)
{
    CKestruneDoc& doc = GetDocument();
    if (m_reference.periods.empty() || m_reference.values.empty()) {
        Warn(u"基準スペクトルとして「" + m_reference.name + u"」が選択されていますが，その波形データがありません。");
        return false;
    }
    const torva::FitRequest request = torva::SeedFitRequest(doc, name, m_reference.periods, m_reference.values);
    if (request.timeStep == 0.0 || request.seed.empty()) {
        Warn(u"調整する「" + name + u"」の波形データがありません。");
        return false;
    }
    torva::FitOutcome outcome;
    // A fit that cannot start (settings or data no fit can use) fails at once, without a worker.
    const torva::FitEnd end =
        torva::CanFit(request) ? torva::RunFitWithProgress(this, request, outcome) : torva::FitEnd::Failed;
    // A cancelled fit leaves the document as it was, without a message.
    if (end == torva::FitEnd::Cancelled)
        return false;
    // Back on the user-interface thread: only a converged result goes into the document.
    if (end != torva::FitEnd::Converged || !torva::StoreSeedFit(doc, name, outcome)) {
        // Three cases end here: a request that CanFit turned down, a run that did not converge,
        // and a result that StoreSeedFit did not accept.
        Warn(u"地震波形調整の計算に失敗しました。");
        return false;
    }
    return true;
}

void CFrmAdjustSeismicWave::OnGridWaveClick(int column, int row)
{
    const std::u16string* name = RowName(row);
    if (column != ColColor || !name)
        return;
    // The callback captures the local pointer by reference, so it may run only before this method
    // returns.
    m_panel.ChooseCellColor(*m_grid, ColColor, row,
                            [&](COLORREF colour) { GetDocument().SetWaveAdjustColor(*name, colour); });
}

// ---- reference grid and display ----

void CFrmAdjustSeismicWave::OnGridBaseCheck(int column, int row, short state)
{
    if (column != BaseColShown || row < 1 || !m_bGridReady)
        return;
    // Kept twice: the member serves BuildCurves, and the document's mark is what UpdateForm goes
    // by when it looks up the reference again.
    m_bShowReference = state == 1;
    torva::SetAdjustReferenceShown(GetDocument(), m_bShowReference);
    RepaintGraph();
}

void CFrmAdjustSeismicWave::ShowAllWaves(bool show)
{
    CKestruneDoc& doc = GetDocument();
    // With the handlers silenced, the marks below do not each cause a document change and a
    // repaint of their own; one repaint at the end covers all rows.
    m_bGridReady = false;
    for (int r = 1; r <= SeedRowCount(); ++r) {
        SpreadSetCheck(*m_grid, ColShown, r, show ? 1 : 0);
        doc.Edit([&] { doc.m_listWaves.SetShownOnAdjust(m_seedNames[static_cast<std::size_t>(r - 1)], show); });
    }
    SpreadSetCheck(*m_gridBase, BaseColShown, 1, show ? 1 : 0);
    m_bShowReference = show;
    torva::SetAdjustReferenceShown(doc, show);
    m_bGridReady = true;
    RepaintGraph();
}

void CFrmAdjustSeismicWave::OnBnClickedHelp()
{
    ShowHelp(QStringLiteral("原種波形のスペクトルが、基準スペクトルを下回る場合には振幅調整を行います。\n\n"
                       "原種波形のスペクトルが調整され、調整した地震波形を求めることができます。"));
}

// The reference comes first with the wider pen, then the shown seeds in list order.
std::vector<CurveData> CFrmAdjustSeismicWave::BuildCurves() const
{
    const CKestruneDoc& doc = GetDocument();
    std::vector<CurveData> curves;
    const auto add = [&curves](int tag, const std::u16string& name, int width, COLORREF colour,
                               std::vector<double> x, std::vector<double> y) {
        CurveData c;
        c.m_nTag = tag;
        c.m_strLegend = ToQString(name);
        c.m_nPenWidth = width;
        c.m_crColor = colour;
        // A spectrum that lacks periods or values becomes the single point (0, 0). Both lists are
        // replaced, so their lengths agree, and the curve keeps its name and colour.
        if (x.empty() || y.empty()) {
            x = {0.0};
            y = {0.0};
        }
        c.m_x = std::move(x);
        c.m_y = std::move(y);
        curves.push_back(std::move(c));
    };
    if (m_bShowReference && m_reference.tag != 0)
        add(m_reference.tag, m_reference.name, 2, kReferenceColor, m_reference.periods, m_reference.values);
    for (const std::u16string& name : m_seedNames) {
        if (!doc.m_listWaves.IsShownOnAdjust(name))
            continue;
        // The check mark decides, not whether a fitted result exists. FillSeedGrid goes by the
        // same mark, so the figures in a row and its curve belong to the same spectrum.
        const bool adjusted = doc.m_listWaves.IsAdjustChecked(name);
        add(kSeedCurveTag, name, 1, doc.m_listWaves.GetAdjustColor(name),
            adjusted ? doc.GetAdjustedSpectrumPeriods(name) : doc.GetWaveSpectrumPeriods(name),
            adjusted ? doc.GetAdjustedSpectrumValues(name) : doc.GetWaveSpectrumValues(name));
    }
    return curves;
}

void CFrmAdjustSeismicWave::paintEvent(QPaintEvent*)
{
    PaintSpectra(BuildCurves(), kSeedCurveTag, GetDocument().m_recAdjustSettings.m_graphSettings);
}

// The same record from which paintEvent takes the graph settings, so the base class and the
// drawing work on one set.
CWaveRecord* CFrmAdjustSeismicWave::GraphHolder() { return &GetDocument().m_recAdjustSettings; }

bool CFrmAdjustSeismicWave::eventFilter(QObject* watched, QEvent* event)
{
    // The reference grid's cells change only through its display check.
    if (watched == m_gridBase && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key, so cut and paste never reach the grid; copying and
        // other events go on to the base class.
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste))
            return true;
    }
    return CSpectrumPage::eventFilter(watched, event);
}
