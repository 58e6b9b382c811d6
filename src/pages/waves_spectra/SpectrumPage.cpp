/*
 * Builds a spectrum list beside its graph and ties both to the document. The constructor lays out
 * the widgets and connects their signals; InitForm then hands the graph panel the widgets it works
 * with. Settings chosen in the dialog go to the record from GraphHolder() inside doc.Edit, and a
 * panel refresh follows. PaintSpectra draws the curves it is given and computes no spectrum; that
 * is left to ComputeMissingSpectra.
 */
#include "pages/waves_spectra/SpectrumPage.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "core/WaveSpectrumJobs.h"
#include "document/KestruneDoc.h"
#include "pages/waves_spectra/LongComputations.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/GraphSettingsDialog.h"
#include "shell/GridColumnFit.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/UiServices.h"
#include "shell/WorkerHandshake.h"

using torva::DluRect;

namespace {

// Layout in dialog units, turned into a rectangle by DluRect. The buttons under the grid follow
// from the grid: 26 + 330 + 6 puts their top at 362.
constexpr int kGridLeft = 8;
constexpr int kTop = 26;
constexpr int kGridHeight = 330;
constexpr int kButtonTop = kTop + kGridHeight + 6;
constexpr int kGraphRight = 658;
constexpr int kGap = 12;
constexpr int kGraphHeight = 370;
constexpr COLORREF kHeaderColor = 0xFFFFDB;

}  // namespace

CSpectrumPage::CSpectrumPage(CKestruneDoc& doc, int pageId, QWidget* parent, int gridWidth,
                             const QStringList& captions, const std::vector<int>& widths)
    : CFormPage(doc, pageId, parent)
{
    // The graph takes what the grid leaves up to kGraphRight: a grid 300 wide gives graphLeft 8 +
    // 300 + 12 = 320 and graphWidth 658 - 320 = 338.
    const int graphLeft = kGridLeft + gridWidth + kGap;
    const int graphWidth = kGraphRight - graphLeft;

    m_btnHelp = new CExpButton(this);
    m_btnHelp->setGeometry(DluRect(kGridLeft, 6, 14, 13));

    m_grid = new CSpread7(this);
    m_grid->setGeometry(DluRect(kGridLeft, kTop, gridWidth, kGridHeight));
    m_grid->SetMaxCols(static_cast<int>(captions.size()));
    m_grid->SetMaxRows(0);
    m_grid->SetShadowColor(kHeaderColor);
    m_grid->verticalHeader()->hide();
    // Grid columns count from 1, the lists from 0. widths may be shorter than captions; columns
    // past its end are given no width in this loop.
    for (int c = 1; c <= captions.size(); ++c) {
        m_grid->SetCellText(c, CSpread7::kHeader, captions[c - 1]);
        if (c <= static_cast<int>(widths.size()))
            m_grid->SetColWidth(c, widths[static_cast<std::size_t>(c - 1)]);
    }
    // The name column (the second) gives way, so that every column stays in sight.
    torva::FitColumnsToRoom(*m_grid, 2, true);
    if (!captions.isEmpty() && captions.front() == QStringLiteral("No."))
        torva::AlignColumnsRight(*m_grid, 1, 1);  // the row numbers
    m_grid->installEventFilter(this);

    m_labelGraph = new QLabel(QStringLiteral("グラフ（周期－加速度応答スペクトル）"), this);
    m_labelGraph->setGeometry(DluRect(graphLeft, 10, 200, 12));
    m_btnCopy = new CExpButton(this);
    m_btnCopy->setGeometry(DluRect(kGraphRight - 34, 6, 16, 15));
    m_btnSettings = new CExpButton(this);
    m_btnSettings->setGeometry(DluRect(kGraphRight - 16, 6, 16, 15));
    m_graphArea = new QWidget(this);
    m_graphArea->setGeometry(DluRect(graphLeft, kTop, graphWidth, kGraphHeight));

    connect(m_btnCopy, &QPushButton::clicked, this, [this] { OnBnClickedCopyGraph(); });
    connect(m_btnSettings, &QPushButton::clicked, this, [this] { OnBnClickedGraphSettings(); });
    connect(m_btnHelp, &QPushButton::clicked, this, [this] { OnBnClickedHelp(); });
    // The grid's signals are passed on without a look at m_bGridReady, so an override that acts on
    // them has to test it. The virtual call is made at click time and so reaches the derived page,
    // although the connection is made in this constructor.
    connect(m_grid, &CSpread7::CellClicked, this, [this](int c, int r) { OnGridClick(c, r); });
    connect(m_grid, &CSpread7::CheckBoxClicked, this, [this](int c, int r, short s) { OnGridCheck(c, r, s); });
}

void CSpectrumPage::InitForm()
{
    m_panel.m_pOwner = this;
    m_panel.m_pGraphWnd = m_graphArea;
    m_panel.InitCopyButton(m_btnCopy);
    m_panel.InitSettingsButton(m_btnSettings);
    m_btnHelp->m_bChecked = false;
    torva::SetPictureFaces(*m_btnHelp, 378, 377);
}

QPushButton* CSpectrumPage::AddListButton(const QString& text, int x)
{
    auto* button = new QPushButton(text, this);
    button->setGeometry(DluRect(kGridLeft + x, kButtonTop, 70, 16));
    return button;
}

void CSpectrumPage::SetCheckColumn(int column) { m_grid->SetColumnsCellType({column, column}, CSpread7::TypeCheckBox); }

// The old state of m_bGridReady is put back instead of true: a page that is still filling its grid
// with the flag false stays guarded after this call. SetCol and SetRow choose the cell for
// SetValue.
void CSpectrumPage::WriteCheck(int column, int row, bool checked)
{
    const bool ready = m_bGridReady;
    m_bGridReady = false;
    m_grid->SetCol(column);
    m_grid->SetRow(row);
    m_grid->SetValue(checked ? QStringLiteral("1") : QStringLiteral("0"));
    m_bGridReady = ready;
}

// The page is repainted, not m_graphArea, because PaintSpectra paints on the page; mapTo turns the
// area's origin into page coordinates.
void CSpectrumPage::RepaintGraph()
{
    repaint(QRect(m_graphArea->mapTo(this, QPoint(0, 0)), m_graphArea->size()));
}

bool CSpectrumPage::ComputeMissingSpectra(bool usedOnly)
{
    CKestruneDoc& doc = GetDocument();
    const std::vector<torva::WaveSpectrumJob> jobs = torva::MissingWaveSpectra(doc.m_listWaves, usedOnly);
    if (jobs.empty())
        return true;
    // Results arrive as a whole or not at all, so a cancel or a failure leaves the stored spectra
    // as they were.
    const std::optional<std::vector<torva::WaveSpectrumResult>> results = torva::RunWaveSpectraWithProgress(this, jobs);
    if (!results)
        return false;
    torva::StoreWaveSpectra(doc, *results);
    return true;
}

void CSpectrumPage::ShowHelp(const QString& text)
{
    torva::MessageBox(text, torva::MessageIcon::Information);
}

void CSpectrumPage::OnBnClickedCopyGraph() { m_panel.CopyToClipboard(); }

void CSpectrumPage::OnBnClickedGraphSettings()
{
    CDlgGraphEditBaseSpec dlg(this);
    dlg.m_notify.apply = [this](const GraphSettings& s) { OnGraphSettingsApply(s); };
    dlg.m_notify.resetRange = [this] { OnGraphSettingsReset(); };
    dlg.m_pSettings = &m_panel.m_settings;
    dlg.DoModal();
}

void CSpectrumPage::OnGraphSettingsApply(const GraphSettings& settings)
{
    if (CWaveRecord* holder = GraphHolder()) {
        GetDocument().Edit([&] { holder->m_graphSettings = settings; });
        m_panel.Refresh();
    }
}

void CSpectrumPage::OnGraphSettingsReset()
{
    if (CWaveRecord* holder = GraphHolder()) {
        GetDocument().Edit([&] { holder->SetDefaultGraphSettings(); });
        m_panel.Refresh();
    }
}

// Call it only from the page's paint event, since Qt allows a QPainter on a widget only there.
// curves comes by value, so the placeholder is added to this copy and not to the caller's list.
void CSpectrumPage::PaintSpectra(std::vector<CurveData> curves, int tag, const GraphSettings& settings)
{
    if (curves.empty()) {
        CurveData placeholder;
        placeholder.m_nTag = tag;
        placeholder.m_x = {0.0};
        placeholder.m_y = {1000.0};
        curves.push_back(std::move(placeholder));
    }
    QPainter painter(this);
    m_panel.SetGraphSettings(settings);
    m_panel.DrawSpectrumSeries(painter, curves);
}

// Returns the outer menu, whose single entry opens the submenu with the copy command.
// contextMenuEvent relies on this shape when it shows the menu of the first action.
QMenu* CSpectrumPage::CreateContextMenu(QPoint screen)
{
    if (!m_panel.HitTestGraph(screen))
        return nullptr;
    auto* menu = new QMenu(this);
    QMenu* popup = menu->addMenu(QStringLiteral("値編集"));
    popup->addAction(QStringLiteral("コピー"), this, [this] { OnBnClickedCopyGraph(); });
    return menu;
}

void CSpectrumPage::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu(event->globalPos());
    if (!menu)
        return;
    // The popup of the menu is shown at the cursor.
    menu->actions().front()->menu()->exec(event->globalPos());
    delete menu;
}

// Returning true keeps the key from the grid. Copy and the other keys go on to the base class.
bool CSpectrumPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste))
            return true;
    }
    return CFormPage::eventFilter(watched, event);
}
