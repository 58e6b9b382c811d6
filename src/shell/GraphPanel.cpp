/*
 * Draws time histories, response spectra and Fourier spectra into the page's QPainter and copies
 * the result to the clipboard. The draw operations share an order: FillBackground measures, clips
 * and clears the graph area, PreparePainter hands that rectangle, the margins and the settings to
 * one of three painters, then range, axes, curves and frame follow. The painters live as long as
 * the panel, so their arrays and ranges carry over from one drawing to the next until overwritten.
 */
#include "shell/GraphPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "core/FourierSpectrum.h"
#include "shell/ExpButton.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/UiServices.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kCopyFace = 383, kCopyFacePressed = 415, kSettingsFace = 385, kSettingsFacePressed = 384;

// Skips blank cells and returns `start` when nothing exceeds it. DrawSeries chains it over the
// curves: from 0, with peaks of 120 and 80, it yields 120 and again 120.
double LargestSample(const std::vector<double>& values, double start)
{
    double m = start;
    for (double v : values) {
        if (v != kBlankCell && v > m) m = v;
    }
    return m;
}

// Chained from 0 in the same way, it stays at 0 when no sample is negative, so zero remains inside
// the common range.
double SmallestSample(const std::vector<double>& values, double start)
{
    double m = start;
    for (double v : values) {
        if (v != kBlankCell && v < m) m = v;
    }
    return m;
}

}  // namespace

CGraphPanel::CGraphPanel() = default;

// A null button is kept as null, and HitTestGraph then answers false.
void CGraphPanel::InitCopyButton(CExpButton* button)
{
    m_pCopyButton = button;
    if (!button) return;
    button->m_bChecked = false;
    torva::SetPictureFaces(*button, kCopyFace, kCopyFacePressed);
    button->setToolTip(QStringLiteral("グラフの画像コピー"));
}

void CGraphPanel::InitSettingsButton(CExpButton* button)
{
    m_pSettingsButton = button;
    if (!button) return;
    button->m_bChecked = false;
    torva::SetPictureFaces(*button, kSettingsFace, kSettingsFacePressed);
    button->setToolTip(QStringLiteral("描画設定"));
}

void CGraphPanel::Refresh()
{
    // The exchange comes first because repaint() below runs the owner's paint event before it
    // returns, and that must find the new data.
    if (m_exchangeData) m_exchangeData();
    if (!m_pOwner || !m_pGraphWnd) return;
    const QRect area(m_pGraphWnd->mapTo(m_pOwner, QPoint(0, 0)), m_pGraphWnd->size());
    m_pOwner->repaint(area);
}

bool CGraphPanel::HitTestGraph(QPoint screen) const
{
    if (!m_pCopyButton || !m_pCopyButton->isEnabled() || !m_pGraphWnd) return false;
    return QRect(m_pGraphWnd->mapToGlobal(QPoint(0, 0)), m_pGraphWnd->size()).contains(screen);
}

void CGraphPanel::CopyToClipboard()
{
    if (!m_pGraphWnd) return;
    const int w = m_pGraphWnd->width();
    const int h = m_pGraphWnd->height();
    // The cut below would leave an empty picture of such a small area. An area of 300 by 200 gives
    // 296 by 192.
    if (w <= 4 || h <= 8) return;
    // The page paints the graph, so the picture is taken from the page over the graph area.
    QWidget* source = m_pOwner ? m_pOwner : m_pGraphWnd;
    const QPoint corner = m_pOwner ? m_pGraphWnd->mapTo(m_pOwner, QPoint(0, 0)) : QPoint(0, 0);
    // grab() renders the widget anew, so windows lying over the graph on the screen do not show up
    // in the picture.
    const QPixmap picture = source->grab(QRect(corner + QPoint(2, 4), QSize(w - 4, h - 8)));
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(picture.toImage());
}

void CGraphPanel::FillBackground(QPainter& dc, COLORREF colour)
{
    // PreparePainter reads m_rcGraph, so this must run before it. Without a graph widget the
    // rectangle of the last drawing stays in force.
    if (m_pGraphWnd) {
        m_rcGraph = m_pOwner ? QRect(m_pGraphWnd->mapTo(m_pOwner, QPoint(0, 0)), m_pGraphWnd->size())
                             : QRect(QPoint(0, 0), m_pGraphWnd->size());
    }
    dc.setClipRect(m_rcGraph);
    dc.setBackground(torva::ToQColor(colour));
    // Filled with the colour and outlined with the painter's pen, inside the area.
    const QBrush previous = dc.brush();
    dc.setBrush(torva::ToQColor(colour));
    // A one-pixel pen makes drawRect cover one pixel more than the given width and height; the
    // shrunk rectangle keeps the right and bottom outline inside the clip.
    dc.drawRect(m_rcGraph.adjusted(0, 0, -1, -1));
    dc.setBrush(previous);
}

void CGraphPanel::PreparePainter(CDrawTimeAccGal& painter, QPainter& dc)
{
    // The painter holds the addresses of dc and m_settings, not copies. dc lasts no longer than
    // the current drawing, so a painter must be prepared again each time.
    painter.m_pDC = &dc;
    painter.m_pSettings = &m_settings;
    const int left = m_rcGraph.left();
    const int top = m_rcGraph.top();
    // Far edges lie one pixel past QRect::right() and bottom(). An area of 400 by 300 at (10, 20)
    // gives edges 10, 20, 410, 320 and, inside the margins, a plot of 54, 48, 394, 288.
    const int right = left + m_rcGraph.width();
    const int bottom = top + m_rcGraph.height();
    painter.m_rcArea = GraphRect{left, top, right, bottom};
    painter.m_nMarginTop = m_nMarginTop;
    painter.m_nMarginBottom = m_nMarginBottom;
    painter.m_nMarginLeft = m_nMarginLeft;
    painter.m_nMarginRight = m_nMarginRight;
    painter.m_rcPlot = GraphRect{left + m_nMarginLeft, top + m_nMarginTop, right - m_nMarginRight,
                                 bottom - m_nMarginBottom};
}

void CGraphPanel::DrawWave(int kind, QPainter& dc)
{
    FillBackground(dc, kWhite);
    if (kind == 0) {
        PreparePainter(m_drawTime, dc);
        m_drawTime.m_samples = m_samples;
        m_drawTime.m_dTimeStep = m_dTimeStep;
        m_drawTime.AutoRange();
        m_drawTime.DrawAxes();
        m_drawTime.DrawCurve(1, m_settings.m_clrTimeCurve);
        m_drawTime.DrawFrame();
    } else {
        PreparePainter(m_drawFourier, dc);
        CalcFourierSpectrum(m_samples, m_drawFourier.m_fourierPeriods, m_drawFourier.m_fourierAmplitudes,
                            m_dTimeStep);
        // Runs before AutoRange so that points it adds can count in the range.
        m_drawFourier.AddDefaultPoints();
        m_drawFourier.AutoRange();
        m_drawFourier.DrawAxes();
        m_drawFourier.DrawCurve(1, m_settings.m_clrFourierCurve);
        m_drawFourier.DrawFrame();
    }
}

void CGraphPanel::DrawSpectrum(QPainter& dc)
{
    FillBackground(dc, kWhite);
    PreparePainter(m_drawSpectrum, dc);
    // Without values there are no axes and no curve, but the frame is still drawn.
    if (!m_drawSpectrum.m_values.empty()) {
        m_drawSpectrum.DrawSpectrumAxes(false);
        m_drawSpectrum.DrawCurve(1, m_settings.m_clrSpecCurve);
    }
    m_drawSpectrum.DrawFrame();
}

void CGraphPanel::DrawSpectrumSeries(QPainter& dc, const std::vector<CurveData>& curves)
{
    FillBackground(dc, kWhite);
    PreparePainter(m_drawSpectrum, dc);
    const bool anyPoints =
        std::any_of(curves.begin(), curves.end(), [](const CurveData& c) { return !c.m_x.empty(); });
    if (anyPoints) {
        m_drawSpectrum.DrawSpectrumAxesMulti(curves);
        for (const CurveData& c : curves) {
            m_drawSpectrum.DrawSpectrumCurve(c.m_x, c.m_y, c.m_nPenWidth, c.m_crColor, c.m_nPenStyle);
        }
    }
    m_drawSpectrum.DrawFrame();
}

void CGraphPanel::DrawSeries(int kind, QPainter& dc, const std::vector<CurveData>& curves)
{
    FillBackground(dc, kWhite);
    // Without curves the area stays blank, with no frame, unlike in DrawSpectrumSeries. The
    // Fourier branch relies on this return when it calls front().
    if (curves.empty()) return;
    if (kind == 0) {
        PreparePainter(m_drawTime, dc);
        double xMax = 0.0;
        double yMax = 0.0;
        double yMin = 0.0;
        for (const CurveData& c : curves) {
            // A history lasts its sample count times its step: 2000 samples at 0.01 give 20. The
            // longest one sets the common axis.
            xMax = std::max(xMax, static_cast<double>(c.m_samples.size()) * c.m_dTimeStep);
            yMax = LargestSample(c.m_samples, yMax);
            yMin = SmallestSample(c.m_samples, yMin);
        }
        m_drawTime.SetRange(xMax, 0.0, yMax, yMin);
        m_drawTime.DrawAxes();
        for (const CurveData& c : curves) {
            m_drawTime.m_samples = c.m_samples;
            m_drawTime.m_dTimeStep = c.m_dTimeStep;
            m_drawTime.DrawCurve(1, c.m_crColor);
        }
        m_drawTime.DrawFrame();
    } else if (kind == 1) {
        PreparePainter(m_drawSpectrum, dc);
        double yMax = 0.0;
        for (const CurveData& c : curves) {
            for (double v : c.m_y) yMax = std::max(yMax, v);
        }
        // The arrays of the painter still hold earlier data here, so the common maximum is set by
        // hand and `true` asks the axes to keep it.
        m_drawSpectrum.SetRange(0.0, 0.0, yMax, 0.0);
        m_drawSpectrum.DrawSpectrumAxes(true);
        for (const CurveData& c : curves) {
            m_drawSpectrum.m_periods = c.m_x;
            m_drawSpectrum.m_values = c.m_y;
            if (!c.m_y.empty()) m_drawSpectrum.DrawCurve(1, c.m_crColor);
        }
        m_drawSpectrum.DrawFrame();
    } else {
        PreparePainter(m_drawFourier, dc);
        // The spectra are kept because two passes need them: the first finds the common range, the
        // second draws against it.
        std::vector<std::vector<double>> periods(curves.size());
        std::vector<std::vector<double>> amplitudes(curves.size());
        double yMax = 0.0;
        double yMin = 0.0;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            CalcFourierSpectrum(curves[i].m_samples, periods[i], amplitudes[i], curves[i].m_dTimeStep);
            // A curve without a spectrum gets the placeholder point (0.0, 500.0), which also
            // counts in the range, so yMax is then at least 500.
            if (periods[i].empty()) periods[i].push_back(0.0);
            if (amplitudes[i].empty()) amplitudes[i].push_back(500.0);
            for (double a : amplitudes[i]) {
                yMax = std::max(yMax, a);
                yMin = std::min(yMin, a);
            }
        }
        m_drawFourier.m_fourierPeriods = periods.front();
        m_drawFourier.m_fourierAmplitudes = amplitudes.front();
        // The range spans all curves and is therefore written straight into the painter. With a
        // headroom of 1.2 a maximum of 500 gives an axis up to 600; limits from the settings are
        // taken without headroom.
        if (m_settings.m_bAutoScale) {
            m_drawFourier.m_dDataYMin = yMin;
            m_drawFourier.m_dDataYMax = yMax;
            m_drawFourier.m_dYMin = m_drawFourier.m_dHeadroom * yMin;
            m_drawFourier.m_dYMax = m_drawFourier.m_dHeadroom * yMax;
        } else {
            m_drawFourier.m_dDataYMin = m_drawFourier.m_dYMin = m_settings.m_dFourierAmpMin;
            m_drawFourier.m_dDataYMax = m_drawFourier.m_dYMax = m_settings.m_dFourierAmpMax;
        }
        m_drawFourier.DrawAxes();
        for (std::size_t i = 0; i < curves.size(); ++i) {
            m_drawFourier.m_fourierPeriods = periods[i];
            m_drawFourier.m_fourierAmplitudes = amplitudes[i];
            if (!amplitudes[i].empty()) m_drawFourier.DrawCurve(1, curves[i].m_crColor);
        }
        m_drawFourier.DrawFrame();
    }
}

bool CGraphPanel::ChooseCellColor(CSpread7& grid, int column, int row, const std::function<void(COLORREF)>& store)
{
    grid.SetCol(column);
    grid.SetRow(row);
    COLORREF colour = grid.GetBackColor();
    if (!torva::Ui().ChooseColor(m_pOwner, colour)) return false;
    // The cell is selected again, so the write does not depend on the grid's active cell staying
    // put while the dialog was open.
    grid.SetRow(row);
    grid.SetCol(column);
    grid.SetBackColor(colour);
    // Stored before Refresh, so that the redrawing can already use the new colour.
    if (store) store(colour);
    Refresh();
    return true;
}

// Does not redraw. Prepared painters point at m_settings, so they see the new values at their next
// drawing.
void CGraphPanel::SetGraphSettings(GraphSettings settings)
{
    m_settings = settings;
}
