#pragma once
// The painters of the program's three graph kinds: an acceleration time history, an acceleration
// response spectrum and a Fourier amplitude spectrum. The owner sets the painter, the rectangles,
// the margins, the settings and the data, then calls the range operation, the axes, the curve(s)
// and DrawFrame last. Drawing goes to a QPainter without antialiasing.
//
// An axis whose range or step cannot be drawn (a step of 0 or less, a minimum not below the
// maximum, a limit that is not finite or is the no-value sentinel, a logarithmic limit of 0 or
// less) gets no grid and no labels, and a curve is not drawn against it. Grid lines and labels
// cover the whole axis, however long: where the steps lie too close they are thinned to every
// n-th step.
#include <QString>

#include <vector>

#include "document/GraphSettings.h"
#include "document/Types.h"
#include "shell/CurveData.h"

class QPainter;
class QPolygon;
class QFont;

// A rectangle in device pixels, edges as numbers (right and bottom are the far edges).
struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The face of every graph text and its size at a scale of 1 (the pixel height of the digits' line).
QString GraphFontFace();
inline constexpr int kGraphFontPixels = 12;
// The most grid lines or labels an axis gets.
inline constexpr int kMaxTicks = 1000;
// Grid lines of a linear axis lie at least this many pixels apart: where the steps of the settings
// lie closer, every n-th step gets a line (a dotted grid any denser would fill the plot).
inline constexpr int kMinGridGap = 4;

// "1.000000" -> "1.0", "0.010000" -> "0.01"; a text without "." is returned unchanged.
QString TrimTrailingZeros(const QString& text);
// The largest finite element (0.0 when there is none). Unlike torva::LargestOrZero of the
// document, which lets a leading NaN through so that results show it, a range search of a graph
// passes over blanks and values that are no numbers.
double MaxOfVector(const std::vector<double>& values);

class CDrawTimeAccGal {
public:
    CDrawTimeAccGal();

    std::vector<double> m_samples;
    double m_dTimeStep = 0.0;
    QPainter* m_pDC = nullptr;
    const GraphSettings* m_pSettings = nullptr;
    GraphRect m_rcArea;
    GraphRect m_rcPlot;
    int m_nMarginTop = 0;
    int m_nMarginBottom = 0;
    int m_nMarginLeft = 0;
    int m_nMarginRight = 0;
    double m_dXMin = 0.0;
    double m_dXMax = 0.0;
    double m_dXStep = 0.0;
    double m_dDataYMin = 0.0;
    double m_dDataYMax = 0.0;
    double m_dYStep = 0.0;
    double m_dYMin = 0.0;
    double m_dYMax = 0.0;
    double m_dHeadroom = 1.2;
    double m_dXLabelScale = 1.0;
    double m_dYLabelScale = 1.0;
    double m_dXTitleScale = 1.0;
    double m_dYTitleScale = 1.0;

    virtual void SetRange(double xMax, double xMin, double yMax, double yMin);
    virtual void AutoRange();
    virtual void DrawAxes();
    virtual void DrawCurve(int penWidth, COLORREF colour);

    void DrawXZeroLine();
    void DrawYZeroLine();
    void DrawXGrid();
    void DrawYGrid();
    void DrawXLabels(const QString& format, const QString& face = GraphFontFace());
    void DrawYLabels(const QString& face = GraphFontFace());
    void DrawXTitle(const QString& title, const QString& face = GraphFontFace());
    void DrawYTitle(const QString& title, const QString& face = GraphFontFace());
    void DrawFrame();

    // Pixel of a value on the linear axes in force (truncated toward zero, not clamped).
    int XToPixel(double x) const;
    int YToPixel(double y) const;
    // Whether the axes in force can be drawn.
    bool XAxisUsable() const;
    bool YAxisUsable() const;

protected:
    const GraphSettings& Settings() const;
    // The tick values of the linear axes (0 included): every stride-th multiple of the axis step.
    // The stride is 1 where steps lie `gap` pixels apart or more, else the smallest multiple of
    // `base` that keeps the ticks that far apart.
    double XStride(int gap, double base = 1.0) const;
    double YStride(int gap, double base = 1.0) const;
    std::vector<double> XTicks(double stride) const;
    std::vector<double> YTicks(double stride) const;
    // Draws text with its left edge and top at the point.
    void DrawTextAt(int left, int top, const QString& text, const QFont& font);
    // Width of "0" and the line height of the font.
    void Measure(const QFont& font, int& w, int& h) const;
    QFont MakeFont(const QString& face, double scale) const;
    void DrawLegend(const QString& text);
    int ClampedY(double y) const;
    // An x-axis label with its left edge at `left`, unless it would overlap the label before it;
    // `free` is the first pixel a further label may use and is moved past a drawn one.
    void DrawXLabel(int left, const QString& text, const QFont& font, int w, int& free);
    // The polylines (of two points or more) with one pen.
    void DrawLines(const std::vector<QPolygon>& lines, int penWidth, COLORREF colour, int penStyle);
};

class CDrawFreqAccSpec : public CDrawTimeAccGal {
public:
    std::vector<double> m_periods;
    std::vector<double> m_values;

    void DrawCurve(int penWidth, COLORREF colour) override;
    void DrawSpectrumCurve(const std::vector<double>& periods, const std::vector<double>& values, int penWidth,
                           COLORREF colour, int penStyle);
    void DrawSpectrumAxes(bool keepYMax);
    void DrawSpectrumAxesMulti(const std::vector<CurveData>& curves);
    void DrawLogGrid();
    void DrawLogLabels(const QString& face = GraphFontFace());
    int LogToX(double log10Value) const;
    // Where a curve that comes from beyond the right edge enters the plot: (x1, y1) is the first
    // visible point, (x2, y2) the point before it.
    void ClipEntryPoint(bool log, int& x, int& y, double x1, double y1, double x2, double y2) const;
    bool LogAxisUsable() const;

protected:
    // The y range from the data maximum (automatic) or the settings, then the period axes.
    void SpectrumAxesFromDataMax();
    // Shared by the spectrum and Fourier axes: the x grid and labels, the y grid and labels, titles.
    void DrawPeriodAxes(bool log, double linMin, double linMax, double linStep, double logMin, double logMax,
                        double yStep, const QString& yTitle, const QString& legend);
    // The period curve against the given x range.
    void DrawPeriodCurve(const std::vector<double>& periods, const std::vector<double>& values, int penWidth,
                         COLORREF colour, int penStyle, bool log, double xMin, double xMax);
    // Period to its pixel on the log axis (|T|, 0 taken as 1) or the linear one.
    int PeriodToPixel(bool log, double period) const;
};

class CDrawFourier : public CDrawFreqAccSpec {
public:
    std::vector<double> m_fourierPeriods;
    std::vector<double> m_fourierAmplitudes;

    void AutoRange() override;
    void DrawAxes() override;
    void DrawCurve(int penWidth, COLORREF colour) override;
    void AddDefaultPoints();
};
