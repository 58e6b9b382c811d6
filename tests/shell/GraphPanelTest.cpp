/*
 * Drives a graph panel on a small test page and judges it mostly by pixels. Each drawing test puts
 * a panel call into the page's draw function; taking a picture repaints the page, runs that call,
 * and leaves both an image and the ranges the panel's painters worked out. Ranges must therefore
 * be read after a picture is taken, not before. The remaining tests call the panel directly for
 * hit testing, clipboard copying and colour choice, with the colour dialog answered from a script.
 */
#include "shell/GraphPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "shell/ExpButton.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

namespace {

// A page whose paint handler lets the panel draw its graph area (at 10, 20, 300 x 200).
class GraphPage : public QWidget {
public:
    GraphPage()
    {
        resize(400, 300);
        // A plain child without a background of its own, so what the page paints beneath it shows
        // through in the grabbed picture. The panel takes its graph rectangle from this widget's
        // geometry.
        graphArea = new QWidget(this);
        graphArea->setGeometry(10, 20, 300, 200);
        copyButton = new CExpButton(this);
        copyButton->setGeometry(320, 20, 24, 24);
        settingsButton = new CExpButton(this);
        settingsButton->setGeometry(320, 50, 24, 24);
        panel.m_pOwner = this;
        panel.m_pGraphWnd = graphArea;
        panel.InitCopyButton(copyButton);
        panel.InitSettingsButton(settingsButton);
    }

    // grab() renders the page into a pixmap through paintEvent, so no window has to be shown.
    // RGB32 gives every pixel an alpha of 0xFF, which lets tests compare with whole QRgb values.
    QImage Picture() { return grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CGraphPanel panel;
    // The three widgets are children of the page and are deleted by it. That happens after the
    // members are destroyed, so the panel's pointers to them stay valid for its whole life.
    QWidget* graphArea;
    CExpButton* copyButton;
    CExpButton* settingsButton;
    // Runs on every repaint. Lambdas that capture the page by reference pick up data changed since
    // the last picture.
    std::function<void(QPainter&)> draw;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Grey rather than white, so that the panel's white area can be told from the page around
        // it.
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (draw) draw(p);
    }
};

// QRgb is 0xAARRGGBB, while the panel's colour settings are 0x00BBGGRR: a curve set to 0x000000FF
// is counted as 0xFFFF0000, red.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Plot corners in page coordinates: graph (10, 20, 310, 220) less the margins 44, 28, 16, 32.
constexpr int kPlotLeft = 54, kPlotTop = 48, kPlotRight = 294, kPlotBottom = 188;

int CountColour(const QImage& image, QRgb colour, QRect within)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. A rectangle at
    // y 48 with height 140 covers rows 48 to 187.
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixel(x, y) == colour) ++n;
    return n;
}

// The dark pixels of the left margin: the y labels and title.
int MarginInk(const QImage& image)
{
    int n = 0;
    // The bounds leave out the area's black outline at x 10 and the plot frame at x 54, either of
    // which would count as ink.
    for (int y = 21; y < 219; ++y)
        for (int x = 11; x < kPlotLeft - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

// One full wave takes about 126 samples, or 1.26 s at a step of 0.01 s.
std::vector<double> Sine(int n, double amplitude)
{
    std::vector<double> s;
    for (int i = 0; i < n; ++i) s.push_back(amplitude * std::sin(i * 0.05));
    return s;
}

}  // namespace

TEST(GraphPanel, ButtonsArePictureButtonsWithTips)
{
    GraphPage page;
    EXPECT_EQ(page.copyButton->m_nStyle, 7);
    EXPECT_FALSE(page.copyButton->m_bChecked);
    EXPECT_FALSE(page.copyButton->m_bmpNormal.isNull());
    EXPECT_FALSE(page.copyButton->m_bmpPressed.isNull());
    EXPECT_EQ(page.copyButton->toolTip(), QStringLiteral(u"グラフの画像コピー"));
    EXPECT_EQ(page.settingsButton->m_nStyle, 7);
    EXPECT_EQ(page.settingsButton->toolTip(), QStringLiteral(u"描画設定"));
}

TEST(GraphPanel, EmptySpectrumShowsTheWhiteAreaAndFrameOnly)
{
    GraphPage page;
    page.draw = [&](QPainter& p) { page.panel.DrawSpectrum(p); };
    const QImage image = page.Picture();
    EXPECT_EQ(page.panel.m_rcGraph, QRect(10, 20, 300, 200));
    EXPECT_EQ(image.pixel(kPlotLeft, 100), kBlack);
    EXPECT_EQ(image.pixel(150, kPlotBottom), kBlack);
    EXPECT_EQ(image.pixel(150, 100), kWhite);
    EXPECT_EQ(image.pixel(12, 22), kWhite);
    EXPECT_EQ(image.pixel(10, 100), kBlack);  // the area's outline in the painter's pen
    // The area starts at (10, 20) and is 300 x 200, so (309, 219) is its last pixel and x = 310 is
    // already page.
    EXPECT_EQ(image.pixel(309, 219), kBlack);
    EXPECT_EQ(image.pixel(310, 100), 0xFF808080);
    EXPECT_NE(image.pixel(5, 5), kWhite);  // nothing outside the graph area

    page.panel.m_drawSpectrum.m_periods = {5.0, 1.0, 0.1, 0.02};
    page.panel.m_drawSpectrum.m_values = {100.0, 400.0, 800.0, 300.0};
    page.panel.m_settings.m_clrSpecCurve = 0x000000FF;
    // The draw function is still the one set above; the new picture alone makes the panel paint
    // the points just filled in.
    const QImage drawn = page.Picture();
    EXPECT_GT(MarginInk(drawn), 0);
    EXPECT_GT(CountColour(drawn, 0xFFFF0000, QRect(kPlotLeft, kPlotTop, 240, 140)), 0);
}

// Unlike DrawSpectrum without points, which still draws the frame, an empty list of curves leaves
// the plain white area.
TEST(GraphPanel, SeriesWithoutCurvesHasNoFrame)
{
    GraphPage page;
    page.draw = [&](QPainter& p) { page.panel.DrawSeries(0, p, {}); };
    const QImage image = page.Picture();
    EXPECT_EQ(image.pixel(kPlotLeft, 100), kWhite);
    EXPECT_EQ(image.pixel(150, kPlotBottom), kWhite);
    EXPECT_EQ(MarginInk(image), 0);
}

TEST(GraphPanel, TimeHistorySeriesAxes)
{
    GraphPage page;
    CurveData curve;
    curve.m_dTimeStep = 0.01;
    curve.m_samples = Sine(1000, 50.0);  // 10 s within +-50 gal
    curve.m_crColor = 0x0000FF00;
    page.draw = [&](QPainter& p) { page.panel.DrawSeries(0, p, {curve}); };
    const QImage image = page.Picture();
    EXPECT_EQ(page.panel.m_drawTime.m_dXMin, 0.0);
    EXPECT_EQ(page.panel.m_drawTime.m_dXMax, 20.0);
    // The 50 gal peak alone would give 60. The top comes out at 1.2 * 100 instead, while the
    // bottom follows the data: 1.2 * -50 = -60. The bottom is compared loosely because no sample
    // falls exactly on the sine's trough.
    EXPECT_DOUBLE_EQ(page.panel.m_drawTime.m_dYMax, 120.0);
    EXPECT_NEAR(page.panel.m_drawTime.m_dYMin, -60.0, 1e-3);
    EXPECT_EQ(image.pixel(kPlotLeft, 100), kBlack);
    EXPECT_GT(CountColour(image, 0xFF00FF00, QRect(kPlotLeft, kPlotTop, 240, 140)), 0);
}

TEST(GraphPanel, SpectrumAndFourierSeriesTakeTheLargestValue)
{
    GraphPage page;
    CurveData a, b;
    a.m_x = {2.0, 1.0, 0.5};
    a.m_y = {150.0, 300.0, 200.0};
    b.m_x = {2.0, 1.0};
    b.m_y = {50.0, 450.0};
    page.draw = [&](QPainter& p) { page.panel.DrawSeries(1, p, {a, b}); };
    page.Picture();
    // One range serves all curves: the second curve's 450 wins over the first one's 300, giving
    // 540.
    EXPECT_DOUBLE_EQ(page.panel.m_drawSpectrum.m_dYMax, 1.2 * 450.0);
    EXPECT_EQ(page.panel.m_drawSpectrum.m_dYMin, 0.0);

    CurveData wave;
    wave.m_dTimeStep = 0.01;
    wave.m_samples = Sine(512, 100.0);
    CurveData empty;  // no samples: the Fourier painter's default point, amplitude 500
    page.draw = [&](QPainter& p) { page.panel.DrawSeries(2, p, {wave, empty}); };
    page.Picture();
    // The default point of the empty curve sets the range, 1.2 * 500 = 600, so the wave's own
    // amplitudes must stay below 500.
    EXPECT_DOUBLE_EQ(page.panel.m_drawFourier.m_dYMax, 1.2 * 500.0);
    EXPECT_EQ(page.panel.m_drawFourier.m_dYMin, 0.0);
}

TEST(GraphPanel, SingleWaveUsesTheCurveColourOfItsKind)
{
    GraphPage page;
    page.panel.m_samples = Sine(2000, 80.0);
    page.panel.m_dTimeStep = 0.01;
    page.panel.m_settings.m_clrTimeCurve = 0x000000FF;      // red
    page.panel.m_settings.m_clrFourierCurve = 0x00FF0000;   // blue
    // One pixel inside the frame on each side.
    const QRect plot(kPlotLeft + 1, kPlotTop + 1, 238, 138);

    page.draw = [&](QPainter& p) { page.panel.DrawWave(0, p); };
    QImage image = page.Picture();
    EXPECT_GT(CountColour(image, 0xFFFF0000, plot), 0);
    EXPECT_EQ(CountColour(image, 0xFF0000FF, plot), 0);

    // Kind 1 is the Fourier spectrum for DrawWave, whereas DrawSeries takes 1 for the response
    // spectrum and 2 for Fourier.
    page.draw = [&](QPainter& p) { page.panel.DrawWave(1, p); };
    image = page.Picture();
    // Only samples were supplied; the periods are filled in by drawing the wave.
    EXPECT_FALSE(page.panel.m_drawFourier.m_fourierPeriods.empty());
    EXPECT_GT(CountColour(image, 0xFF0000FF, plot), 0);
    EXPECT_EQ(CountColour(image, 0xFFFF0000, plot), 0);
}

TEST(GraphPanel, HitTestFollowsTheCopyButton)
{
    GraphPage page;
    page.show();
    // HitTestGraph takes screen coordinates. The second point lies on the page too, but right of
    // and below the graph area.
    const QPoint inside = page.mapToGlobal(QPoint(100, 100));
    const QPoint outside = page.mapToGlobal(QPoint(350, 250));
    EXPECT_TRUE(page.panel.HitTestGraph(inside));
    EXPECT_FALSE(page.panel.HitTestGraph(outside));
    page.copyButton->setEnabled(false);
    EXPECT_FALSE(page.panel.HitTestGraph(inside));
}

TEST(GraphPanel, CopiedPictureIsTheGraphAreaLessItsBorder)
{
    GraphPage page;
    page.panel.m_samples = Sine(1000, 50.0);
    page.panel.m_dTimeStep = 0.01;
    page.draw = [&](QPainter& p) { page.panel.DrawWave(0, p); };
    const QImage shown = page.Picture();
    // Emptied first, so that an image left by something else cannot satisfy the checks below.
    QApplication::clipboard()->clear();
    page.panel.CopyToClipboard();
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    // Two pixels fall away at the left and right and four at the top and bottom: 300 - 4 by 200 -
    // 8.
    ASSERT_EQ(copied.size(), QSize(296, 192));
    // Pixel (x, y) of the picture is pixel (10 + 2 + x, 20 + 4 + y) of the page.
    for (const QPoint p : {QPoint(0, 0), QPoint(kPlotLeft - 12, 60), QPoint(150, kPlotBottom - 24), QPoint(295, 191),
                           QPoint(100, 80)}) {
        EXPECT_EQ(copied.pixel(p), shown.pixel(p + QPoint(12, 24))) << p.x() << "," << p.y();
    }
    // This is page pixel (54, 84), on the plot frame. Being black, it shows that the two equal
    // pictures are not merely blank.
    EXPECT_EQ(copied.pixel(kPlotLeft - 12, 60), kBlack);
}

TEST(GraphPanel, ChooseCellColourWritesTheLegendCell)
{
    torva::ScriptedUiServices ui;
    GraphPage page;
    int exchanges = 0;
    page.panel.m_exchangeData = [&] { ++exchanges; };
    CSpread7 legend;
    legend.SetMaxCols(1);
    legend.SetMaxRows(1);
    legend.SetRow(1);
    legend.SetCol(1);
    legend.SetBackColor(0x00010101);

    // No colour stands for a cancelled dialog: the call returns false, the cell keeps its colour
    // and no redraw is asked for.
    ui.ExpectColor(std::nullopt);
    EXPECT_FALSE(page.panel.ChooseCellColor(legend));
    EXPECT_EQ(legend.GetBackColor(), 0x00010101u);
    EXPECT_EQ(exchanges, 0);

    ui.ExpectColor(0x00112233);
    EXPECT_TRUE(page.panel.ChooseCellColor(legend));
    // GetBackColor reads the current cell, so the cell is selected again in case the call moved
    // the selection.
    legend.SetRow(1);
    legend.SetCol(1);
    EXPECT_EQ(legend.GetBackColor(), 0x00112233u);
    EXPECT_EQ(exchanges, 1);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST(GraphPanel, ChooseCellColourOfAGridCellKeepsTheColourBeforeTheRedraw)
{
    torva::ScriptedUiServices ui;
    GraphPage page;
    std::vector<std::string> steps;
    page.panel.m_exchangeData = [&] { steps.push_back("redraw"); };
    CSpread7 grid;
    grid.SetMaxCols(3);
    grid.SetMaxRows(3);
    // Column first, then row, as the loop at the end confirms.
    SpreadSetCellBackColor(grid, 2, 3, 0x00010101);
    const auto store = [&](COLORREF colour) { steps.push_back("store " + std::to_string(colour)); };

    ui.ExpectColor(std::nullopt);
    EXPECT_FALSE(page.panel.ChooseCellColor(grid, 2, 3, store));
    EXPECT_TRUE(steps.empty());

    ui.ExpectColor(0x00112233);
    EXPECT_TRUE(page.panel.ChooseCellColor(grid, 2, 3, store));
    // The new colour has to be stored before the redraw callback runs, or the redraw would still
    // use the old one.
    EXPECT_EQ(steps, (std::vector<std::string>{"store " + std::to_string(0x00112233), "redraw"}));
    // Walks all nine cells to show that only column 2, row 3 was coloured.
    for (int c = 1; c <= 3; ++c) {
        for (int r = 1; r <= 3; ++r) {
            grid.SetCol(c);
            grid.SetRow(r);
            if (c == 2 && r == 3)
                EXPECT_EQ(grid.GetBackColor(), 0x00112233u);
            else
                EXPECT_NE(grid.GetBackColor(), 0x00112233u) << c << ", " << r;
        }
    }
    EXPECT_TRUE(ui.AllConsumed());
}
