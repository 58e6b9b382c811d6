#include "shell/TestWindow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "document/GraphSettings.h"
#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"
#include "shell/GraphPainters.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"

namespace torva {
namespace {

// A decaying oscillation drawn as a time history.
class SampleGraph : public QWidget {
public:
    explicit SampleGraph(QWidget* parent) : QWidget(parent)
    {
        for (int i = 0; i < 2000; ++i)
            m_painter.m_samples.push_back(250.0 * std::exp(-i / 600.0) * std::sin(i * 0.07));
        m_painter.m_dTimeStep = 0.01;
        setMinimumSize(400, 250);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter dc(this);
        dc.fillRect(rect(), Qt::white);
        m_painter.m_pDC = &dc;
        m_painter.m_pSettings = &m_settings;
        m_painter.m_rcArea = {0, 0, width(), height()};
        m_painter.m_nMarginTop = 28;
        m_painter.m_nMarginBottom = 32;
        m_painter.m_nMarginLeft = 44;
        m_painter.m_nMarginRight = 16;
        m_painter.m_rcPlot = {44, 28, width() - 16, height() - 32};
        m_painter.AutoRange();
        m_painter.DrawAxes();
        m_painter.DrawCurve(1, m_settings.m_clrTimeCurve);
        m_painter.DrawFrame();
        m_painter.m_pDC = nullptr;
    }

private:
    GraphSettings m_settings;
    CDrawTimeAccGal m_painter;
};

}  // namespace

TestWindow::TestWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("TORVA"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* plain = new CExpButton(QStringLiteral(u"標準"), this);
    plain->m_bToggle = true;
    auto* flat = new CExpButton(QStringLiteral(u"ステップ"), this);
    flat->m_nStyle = 3;
    flat->m_crFace = 0x00F0E0D0;
    flat->m_crOutline = 0x00806040;
    row->addWidget(plain);
    row->addWidget(flat);
    auto* edit = new CExpEdit(this);
    edit->m_nMode = CExpEdit::ModeDecimal;
    edit->m_nDecimals = 2;
    edit->m_dMin = 0.0;
    edit->m_dMax = 100.0;
    row->addWidget(edit);
    layout->addLayout(row);

    auto* body = new QHBoxLayout;
    auto* grid = new CSpread7(this);
    grid->SetMaxCols(2);
    grid->SetMaxRows(100);
    SpreadSetCellText(*grid, 1, CSpread7::kHeader, QStringLiteral(u"時間(sec)"));
    SpreadSetCellText(*grid, 2, CSpread7::kHeader, QStringLiteral(u"加速度(gal)"));
    for (int r = 1; r <= 100; ++r)
        SpreadSetDouble(*grid, 1, r, 2, QString(), (r - 1) * 0.01);
    grid->setMinimumWidth(260);
    body->addWidget(grid);
    body->addWidget(new SampleGraph(this), 1);
    layout->addLayout(body, 1);
    resize(1000, 600);
}

}  // namespace torva
