/*
 * Draws graphs through a QPainter into the rectangle m_rcPlot: a time series, and curves over
 * periods on a linear or logarithmic axis, which the Fourier graph reuses. Axes and curves map
 * values to pixels through the same range members, so the range must be set before either is
 * drawn. The axis calls store the tick steps, then draw grid, labels and titles from them, while
 * the period curves set the x limits again themselves. Grids, labels and curves are skipped when
 * there is no painter or the range cannot be used.
 */
#include "shell/GraphPainters.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>

#include "document/NumberText.h"
#include "shell/ShellText.h"
#include "shell/UiServices.h"

namespace {

// One shared object that lives until the program ends, so Settings() can return a reference even
// when no settings were given.
const GraphSettings& DefaultSettings()
{
    static const GraphSettings settings;
    return settings;
}

// A limit an axis can be drawn with: finite and not the no-value sentinel (nor anything as large).
bool UsableLimit(double v) { return std::isfinite(v) && v != kNoValue && std::fabs(v) < 1e30; }

// The strict comparison also guarantees that the later divisions by max - min are not by zero.
bool UsableRange(double min, double max) { return UsableLimit(min) && UsableLimit(max) && min < max; }

bool UsableStep(double step) { return std::isfinite(step) && step > 0.0; }

// Truncation toward zero of a pixel offset that may be far outside the device.
int TruncPixel(double v)
{
    // Converting NaN or a double beyond the int range to int is undefined, so both are dealt with
    // first. The bound of 1e7 leaves room to add or subtract a plot edge without overflow.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -1e7, 1e7));
}

// The number of decimals of a "%.Nf" or "%.Nlf" format (0 for anything else).
int DecimalsOfFormat(const QString& format)
{
    // "%.1f" gives 1; "%.f" gives 0, because no digit follows the point.
    const qsizetype dot = format.indexOf(u'.');
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < format.size() && format[i].isDigit(); ++i)
        n = n * 10 + format[i].digitValue();
    return std::min(n, 100);
}

// The first tick of a linear axis: the minimum itself when it is 0, else the minimum rounded to the step.
double FirstTick(double min, double step)
{
    if (min == 0.0)
        return min;
    const double s = step > 0.0 ? step : 1.0;
    // Rounds to the nearest multiple, which may lie below the minimum: -130 with step 50 gives
    // floor(-2.6 + 0.5) = -3, so -150. LinearTicks drops such a tick.
    return std::floor(min / s + 0.5) * s;
}

// The smallest of 1, 2, 5, 10, 20, 50, ... that is not below x (x >= 1).
double RoundUpTo125(double x)
{
    double decade = 1.0;
    // For x = 37 the decade stops at 10 and the candidates 10, 20, 50 give 50. The finiteness test
    // ends the loop for an infinite x; the infinite stride that results makes LinearTicks return
    // no ticks.
    while (decade * 10.0 <= x && std::isfinite(decade))
        decade *= 10.0;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= x)
            return m * decade;
    // Reached only for NaN, which fails every comparison above.
    return x;
}

// How many steps of a linear axis lie between two of its ticks: 1 where steps lie `gap` pixels apart
// or more, else `base` times the least of 1, 2, 5, 10, 20, ... that keeps the ticks `gap` pixels
// apart (so that the ticks stand on round multiples of the step).
double TickStride(double min, double max, double step, int pixels, int gap, double base = 1.0)
{
    const double stride = std::max(1.0, base);
    // With 0 to 60, step 5, 300 pixels and a gap of 40, a step is 25 pixels wide. 40 / 25 rounds
    // up to 2, so every second step gets a tick, 50 pixels apart.
    const double pixelsPerStep = step * pixels / (max - min);
    if (!(pixelsPerStep > 0.0) || !std::isfinite(pixelsPerStep) || pixelsPerStep * stride >= gap)
        return stride;
    // The result is a whole multiple of the base stride, so labels computed with the grid's stride
    // as base fall on grid lines.
    return stride * RoundUpTo125(std::ceil(gap / (pixelsPerStep * stride)));
}

// The ticks of a linear axis: every `stride`-th multiple of the step from the first tick up to the
// maximum, those below the minimum left out. A long axis is so covered to its end by evenly spaced
// ticks that are multiples of the same step.
std::vector<double> LinearTicks(double min, double max, double step, double stride)
{
    std::vector<double> ticks;
    if (!(max > min) || !(step > 0.0) || !std::isfinite(stride))
        return ticks;
    const double slack = 1e-9 * step;  // 3 x 0.1 is a little more than 0.3
    // Ticks are counted as whole step indexes and multiplied out later, so rounding errors do not
    // add up along the axis.
    double k = min == 0.0 ? 0.0 : std::round(FirstTick(min, step) / step);
    // Moves the start up to a multiple of the stride: minimum 30, step 10 and stride 5 turn index
    // 3 into 5, so the first tick is 50 and not 30. A small negative index can become -0 here,
    // which is why the label code adds 0.0.
    k = std::ceil(k / stride) * stride;
    for (int n = 0; n < kMaxTicks; ++n, k += stride) {
        const double v = k * step;
        if (v > max + slack)
            break;
        // Drops a first tick that was rounded below the minimum, such as 20 for a minimum of 22
        // with step 10.
        if (v >= min - slack)
            ticks.push_back(v);
        if (k + stride == k)
            break;  // the stride is lost in the index's precision
    }
    return ticks;
}

Qt::PenStyle ToQtPenStyle(int style)
{
    // 5 draws no line at all; a number not listed falls back to a solid line.
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

QPen GridPen()
{
    QPen pen(torva::ToQColor(0xA0A0A0));
    pen.setWidth(1);
    pen.setStyle(Qt::DotLine);
    // A cosmetic pen stays one pixel wide when the painter is scaled, for instance for printing.
    pen.setCosmetic(true);
    return pen;
}

QPen BlackPen()
{
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

QString GraphFontFace() { return QStringLiteral("Noto Sans Mono CJK JP"); }

QString TrimTrailingZeros(const QString& text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return text;
    qsizetype end = text.size();
    // One digit after the point is kept even when it is 0: "0.100" becomes "0.1" and "10.00"
    // becomes "10.0".
    while (end > dot + 2 && text[end - 1] == u'0')
        --end;
    return text.left(end);
}

double MaxOfVector(const std::vector<double>& values)
{
    bool any = false;
    double m = 0.0;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;  // blanks and values that are no numbers are passed over
        // The first finite value replaces the initial 0, so -3 and -1 give -1. Without any finite
        // value the result is 0.
        m = any ? std::max(m, v) : v;
        any = true;
    }
    return m;
}

// ---------------------------------------------------------------------------------------------
// Time history

CDrawTimeAccGal::CDrawTimeAccGal() = default;

const GraphSettings& CDrawTimeAccGal::Settings() const { return m_pSettings ? *m_pSettings : DefaultSettings(); }

bool CDrawTimeAccGal::XAxisUsable() const
{
    return UsableRange(m_dXMin, m_dXMax) && m_rcPlot.right > m_rcPlot.left;
}

bool CDrawTimeAccGal::YAxisUsable() const
{
    return UsableRange(m_dYMin, m_dYMax) && m_rcPlot.bottom > m_rcPlot.top;
}

// With the plot from 100 to 500 and a range of 0 to 20, x = 5 gives 100 + 400 * 5 / 20 = 200.
// Values outside the range land outside the plot; nothing is clamped to its edges here.
int CDrawTimeAccGal::XToPixel(double x) const
{
    const double range = m_dXMax - m_dXMin;
    if (!(range != 0.0) || !std::isfinite(range))
        return m_rcPlot.left;
    return m_rcPlot.left + TruncPixel((m_rcPlot.right - m_rcPlot.left) * (x - m_dXMin) / range);
}

// Pixel rows grow downwards, so the offset is taken off the bottom edge: top 100, bottom 300 and a
// range of -100 to 100 put 50 at 300 - 150 = 150.
int CDrawTimeAccGal::YToPixel(double y) const
{
    const double range = m_dYMax - m_dYMin;
    if (!(range != 0.0) || !std::isfinite(range))
        return m_rcPlot.bottom;
    return m_rcPlot.bottom - TruncPixel((m_rcPlot.bottom - m_rcPlot.top) * (y - m_dYMin) / range);
}

// Values beyond the range run along the plot's edge instead of leaving it. NaN passes both
// comparisons, so the curve routines sort it out beforehand.
int CDrawTimeAccGal::ClampedY(double y) const
{
    if (y > m_dYMax)
        return m_rcPlot.top;
    if (y < m_dYMin)
        return m_rcPlot.bottom;
    return YToPixel(y);
}

// Note the order of the arguments, maximum before minimum. They count only with automatic scaling;
// otherwise the limits come from the settings.
void CDrawTimeAccGal::SetRange(double xMax, double xMin, double yMax, double yMin)
{
    const GraphSettings& s = Settings();
    if (s.m_bAutoScale) {
        // Short or weak records still get a readable axis: an end of 12 becomes 20, and a peak of
        // 80 becomes 100 before the headroom is applied. The data limits keep the value without
        // headroom.
        m_dXMax = xMax < 20.1 ? 20.0 : xMax;
        m_dXMin = xMin;
        m_dDataYMax = yMax < 100.1 ? 100.0 : yMax;
        m_dDataYMin = yMin;
        m_dYMax = m_dHeadroom * m_dDataYMax;
        m_dYMin = m_dHeadroom * m_dDataYMin;
    } else {
        m_dXMin = s.m_dTimeMin;
        m_dXMax = s.m_dTimeMax;
        m_dDataYMin = m_dYMin = s.m_dAccMin;
        m_dDataYMax = m_dYMax = s.m_dAccMax;
    }
}

void CDrawTimeAccGal::AutoRange()
{
    bool any = false;
    double lo = 0.0, hi = 0.0;
    for (double v : m_samples) {
        if (!std::isfinite(v))
            continue;  // blank samples and values that are no numbers
        if (!any) {
            lo = hi = v;
            any = true;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // Zero is kept inside the range, so samples between 5 and 30 give 0 to 30. SetRange then
    // raises the upper limit to 100 before the headroom.
    if (lo > 0.0)
        lo = 0.0;
    SetRange(static_cast<double>(m_samples.size()) * m_dTimeStep, 0.0, hi, lo);
}

void CDrawTimeAccGal::DrawAxes()
{
    const GraphSettings& s = Settings();
    // The steps must be stored before the grid and label calls, which read them. The range has to
    // be set already, by AutoRange or SetRange.
    m_dXStep = s.m_dTimePitch;
    m_dYStep = s.m_dAccPitch;
    DrawXZeroLine();
    DrawYZeroLine();
    DrawXGrid();
    DrawYGrid();
    DrawXLabels(QStringLiteral("%.0f"));
    DrawYLabels();
    DrawXTitle(QStringLiteral("時間 (sec)"));
    DrawYTitle(QStringLiteral("加速度 (gal)"));
}

void CDrawTimeAccGal::DrawCurve(int penWidth, COLORREF colour)
{
    if (!m_pDC || !XAxisUsable() || !YAxisUsable() || !(m_dTimeStep >= 0.0) || !std::isfinite(m_dTimeStep))
        return;
    // One polygon for each unbroken run of points. It starts with an empty one so that back() is
    // valid from the first sample.
    std::vector<QPolygon> lines(1);
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        const double x = static_cast<double>(i) * m_dTimeStep;
        if (x < m_dXMin || x > m_dXMax)
            continue;
        // A sample equal to kBlankCell is drawn at 0 and the line goes on through it.
        const double v = m_samples[i] == kBlankCell ? 0.0 : m_samples[i];
        if (!std::isfinite(v)) {
            // A value that is no number is not drawn: the line breaks there.
            if (!lines.back().isEmpty())
                lines.emplace_back();
            continue;
        }
        lines.back() << QPoint(XToPixel(x), ClampedY(v));
    }
    DrawLines(lines, penWidth, colour, 0);
}

// The callers have checked the painter. A run of a single point is left out because a polyline
// needs two; save and restore keep the pen and render hint from leaking into later drawing.
void CDrawTimeAccGal::DrawLines(const std::vector<QPolygon>& lines, int penWidth, COLORREF colour, int penStyle)
{
    QPen pen(torva::ToQColor(colour));
    pen.setWidth(std::max(1, penWidth));
    pen.setStyle(ToQtPenStyle(penStyle));
    m_pDC->save();
    m_pDC->setRenderHint(QPainter::Antialiasing, false);
    m_pDC->setPen(pen);
    for (const QPolygon& line : lines)
        if (line.size() >= 2)
            m_pDC->drawPolyline(line);
    m_pDC->restore();
}

void CDrawTimeAccGal::DrawXZeroLine()
{
    if (!m_pDC || !YAxisUsable())
        return;
    // When the range starts at or above 0 the line becomes the bottom edge of the plot.
    const int y = m_dYMin >= 0.0 ? m_rcPlot.bottom : YToPixel(0.0);
    m_pDC->save();
    m_pDC->setRenderHint(QPainter::Antialiasing, false);
    m_pDC->setPen(BlackPen());
    m_pDC->drawLine(m_rcPlot.left, y, m_rcPlot.right, y);
    m_pDC->restore();
}

void CDrawTimeAccGal::DrawYZeroLine()
{
    if (!m_pDC || !XAxisUsable())
        return;
    const int x = m_dXMin >= 0.0 ? m_rcPlot.left : XToPixel(0.0);
    m_pDC->save();
    m_pDC->setRenderHint(QPainter::Antialiasing, false);
    m_pDC->setPen(BlackPen());
    m_pDC->drawLine(x, m_rcPlot.top, x, m_rcPlot.bottom);
    m_pDC->restore();
}

// Asks for ticks at least gap pixels apart; base is the stride whose multiples the result must
// keep to.
double CDrawTimeAccGal::XStride(int gap, double base) const
{
    return TickStride(m_dXMin, m_dXMax, m_dXStep, m_rcPlot.right - m_rcPlot.left, gap, base);
}

std::vector<double> CDrawTimeAccGal::XTicks(double stride) const
{
    // The range and step are tested here, so callers simply get no ticks from an axis that cannot
    // be drawn.
    if (!XAxisUsable() || !UsableStep(m_dXStep))
        return {};
    return LinearTicks(m_dXMin, m_dXMax, m_dXStep, stride);
}

double CDrawTimeAccGal::YStride(int gap, double base) const
{
    return TickStride(m_dYMin, m_dYMax, m_dYStep, m_rcPlot.bottom - m_rcPlot.top, gap, base);
}

std::vector<double> CDrawTimeAccGal::YTicks(double stride) const
{
    if (!YAxisUsable() || !UsableStep(m_dYStep))
        return {};
    return LinearTicks(m_dYMin, m_dYMax, m_dYStep, stride);
}

void CDrawTimeAccGal::DrawXGrid()
{
    if (!m_pDC)
        return;
    m_pDC->save();
    m_pDC->setRenderHint(QPainter::Antialiasing, false);
    m_pDC->setPen(GridPen());
    for (double v : XTicks(XStride(kMinGridGap))) {
        // The time-history axes already have a solid line at 0, drawn by DrawYZeroLine.
        if (v == 0.0)
            continue;
        const int x = XToPixel(v);
        m_pDC->drawLine(x, m_rcPlot.top, x, m_rcPlot.bottom);
    }
    m_pDC->restore();
}

void CDrawTimeAccGal::DrawYGrid()
{
    if (!m_pDC || !YAxisUsable() || !UsableStep(m_dYStep))
        return;
    m_pDC->save();
    m_pDC->setRenderHint(QPainter::Antialiasing, false);
    m_pDC->setPen(GridPen());
    for (double v : YTicks(YStride(kMinGridGap))) {
        if (v == 0.0)
            continue;
        const int y = YToPixel(v);
        m_pDC->drawLine(m_rcPlot.left, y, m_rcPlot.right, y);
    }
    m_pDC->restore();
}

QFont CDrawTimeAccGal::MakeFont(const QString& face, double scale) const
{
    QFont font(face);
    // The layout takes a text's width as digit width times character count, which holds only for a
    // fixed-width font.
    font.setStyleHint(QFont::Monospace);
    const double px = kGraphFontPixels * (std::isfinite(scale) && scale > 0.0 ? scale : 1.0);
    // Qt refuses a pixel size of 0 or less, so a tiny scale still yields 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    return font;
}

void CDrawTimeAccGal::Measure(const QFont& font, int& w, int& h) const
{
    // Measured for the painter's own device, so that a printer's resolution gives matching widths.
    // The height returned is the font's pixel size, not the taller line height.
    QFontMetrics metrics(font, m_pDC ? m_pDC->device() : nullptr);
    w = metrics.horizontalAdvance(QLatin1Char('0'));
    h = font.pixelSize();
}

void CDrawTimeAccGal::DrawTextAt(int left, int top, const QString& text, const QFont& font)
{
    if (!m_pDC)
        return;
    m_pDC->save();
    m_pDC->setFont(font);
    m_pDC->setPen(Qt::black);
    // The top of the text line lies one eighth of the size above the digits' tops.
    const int px = font.pixelSize();
    // drawText takes the baseline, not the top: at size 16 it lies 14 rows below the given top.
    m_pDC->drawText(QPoint(left, top + px - px / 8), text);
    m_pDC->restore();
}

void CDrawTimeAccGal::DrawXLabels(const QString& format, const QString& face)
{
    if (!m_pDC || !XAxisUsable() || !UsableStep(m_dXStep))
        return;
    const QFont font = MakeFont(face, m_dXLabelScale);
    int w = 0, h = 0;
    Measure(font, w, h);
    const int decimals = DecimalsOfFormat(format);
    // Labels are spread over the grid lines so that the widest of them fits between two.
    const int widest = static_cast<int>(std::max(torva::FixedText(m_dXMin, decimals).size(),
                                                 torva::FixedText(m_dXMax, decimals).size()));
    // The inner call gives the grid's stride, the outer one widens it for the text. With digits 8
    // pixels wide and "100" as the widest label, labels need 8 * 4 = 32 pixels.
    const double stride = XStride(w * (widest + 1), XStride(kMinGridGap));
    // The lowest int lets the first label through wherever it starts.
    int free = INT_MIN;
    for (double v : XTicks(stride)) {
        const QString text = torva::FixedText(v + 0.0, decimals);  // never "-0"
        DrawXLabel(XToPixel(v) - w * static_cast<int>(text.size()) / 2, text, font, w, free);
    }
}

void CDrawTimeAccGal::DrawXLabel(int left, const QString& text, const QFont& font, int w, int& free)
{
    // A label that would overlap the one before it (or come closer than one digit) is left out;
    // its grid line stays.
    if (left < free)
        return;
    DrawTextAt(left, m_rcPlot.bottom + 2, text, font);
    // The caller's limit moves past this label plus one digit: "20" at 100 with 8-pixel digits
    // ends at 116 and sets it to 124, so a label starting at 120 is dropped.
    free = left + w * static_cast<int>(text.size()) + w;
}

void CDrawTimeAccGal::DrawYLabels(const QString& face)
{
    if (!m_pDC || !YAxisUsable() || !UsableStep(m_dYStep))
        return;
    const QFont font = MakeFont(face, m_dYLabelScale);
    int w = 0, h = 0;
    Measure(font, w, h);
    int free = INT_MAX;  // labels go upwards: the lowest pixel row a further label may reach
    // Built on the grid's stride like the x labels, but the room needed is one text height.
    for (double v : YTicks(YStride(h, YStride(kMinGridGap)))) {
        const int top = YToPixel(v) - h / 2;
        if (top + h <= free) {
            // A label that would overlap the one below it is left out; its grid line stays.
            const QString text = torva::FixedText(v + 0.0, 0);
            // Right-aligned, ending two pixels left of the plot.
            DrawTextAt(m_rcPlot.left - 2 - w * static_cast<int>(text.size()), top, text, font);
            free = top;
        }
    }
}

void CDrawTimeAccGal::DrawXTitle(const QString& title, const QString& face)
{
    const QFont font = MakeFont(face, m_dXTitleScale);
    int w = 0, h = 0;
    Measure(font, w, h);
    // Leaves room above the title for a row of axis labels of the same font size.
    DrawTextAt((m_rcPlot.left + m_rcPlot.right) / 2 - w * static_cast<int>(title.size()) / 2,
               m_rcPlot.bottom + 3 + h, title, font);
}

void CDrawTimeAccGal::DrawYTitle(const QString& title, const QString& face)
{
    const QFont font = MakeFont(face, m_dYTitleScale);
    int w = 0, h = 0;
    Measure(font, w, h);
    DrawTextAt(m_rcPlot.left - 6 * w, m_rcPlot.top - static_cast<int>(1.5 * h + 2), title, font);
}

void CDrawTimeAccGal::DrawLegend(const QString& text)
{
    const QFont font = MakeFont(GraphFontFace(), m_dYTitleScale);
    int w = 0, h = 0;
    Measure(font, w, h);
    // Uses the y title's scale and the same vertical offset, so both texts stand on one line above
    // the plot.
    DrawTextAt(m_rcPlot.right - 12 * w, m_rcPlot.top - static_cast<int>(1.5 * h + 2), text, font);
}

void CDrawTimeAccGal::DrawFrame()
{
    if (!m_pDC)
        return;
    m_pDC->save();
    m_pDC->setRenderHint(QPainter::Antialiasing, false);
    m_pDC->setPen(BlackPen());
    // Without this a brush left in the painter would fill the plot and cover what was drawn
    // before.
    m_pDC->setBrush(Qt::NoBrush);
    m_pDC->drawRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right - m_rcPlot.left, m_rcPlot.bottom - m_rcPlot.top);
    m_pDC->restore();
}

// ---------------------------------------------------------------------------------------------
// Response spectrum

bool CDrawFreqAccSpec::LogAxisUsable() const
{
    // The logarithm needs a minimum above 0, which a usable linear range does not promise.
    return UsableRange(m_dXMin, m_dXMax) && m_dXMin > 0.0 && m_rcPlot.right > m_rcPlot.left;
}

int CDrawFreqAccSpec::LogToX(double log10Value) const
{
    const double lmin = std::log10(m_dXMin);
    const double lmax = std::log10(m_dXMax);
    const double left = m_rcPlot.left, right = m_rcPlot.right;
    if (lmin == lmax || !std::isfinite(lmin) || !std::isfinite(lmax) || !std::isfinite(log10Value))
        return m_rcPlot.left;
    // Places the value by its share of the logarithmic range: for 0.1 to 10 on pixels 100 to 500,
    // period 1 has logarithm 0 and lands in the middle, at 300. Unlike XToPixel, the result is
    // held within the plot.
    double x = left + (log10Value - lmin) / (lmax - lmin) * (right - left);
    if (x < left - 1e-13)
        x = left;
    if (x > right + 1e-13)
        x = right;
    return static_cast<int>(RoundToInteger(x));
}

int CDrawFreqAccSpec::PeriodToPixel(bool log, double period) const
{
    if (!log)
        return XToPixel(period);
    // Zero has no logarithm and is placed as if it were 1; a negative period is placed by its
    // magnitude.
    const double t = period == 0.0 ? 1.0 : std::fabs(period);
    return LogToX(std::log10(t));
}

void CDrawFreqAccSpec::DrawLogGrid()
{
    if (!m_pDC || !LogAxisUsable())
        return;
    m_pDC->save();
    m_pDC->setRenderHint(QPainter::Antialiasing, false);
    m_pDC->setPen(GridPen());
    // The small allowance keeps a maximum that is an exact power of ten from being missed through
    // rounding.
    const double dMax = std::log10(std::fabs(m_dXMax)) + 1e-9;
    double d = std::log10(std::fabs(m_dXMin));
    // The walk starts at the minimum, not at a power of ten: a minimum of 0.02 gives main lines at
    // 0.2 and 2. The first position is the plot's left edge and gets no line.
    for (int n = 0; d <= dMax && n < kMaxTicks; ++n, d += 1.0) {
        if (n > 0) {
            const int x = LogToX(d);
            m_pDC->drawLine(x, m_rcPlot.top, x, m_rcPlot.bottom);
        }
        const double a = std::pow(10.0, d);
        const double b = std::pow(10.0, d + 1.0);
        for (int k = 1; k < 9; ++k) {
            // The finer lines stand at 2 to 9 times the start of the decade: from 0.1 they are
            // 0.2, 0.3 up to 0.9, closing up towards the right on the logarithmic scale.
            const double v = a + k * (b - a) / 9.0;
            if (!(v < b - 1e-9) || !(v < m_dXMax))
                break;
            const int x = LogToX(std::log10(v));
            m_pDC->drawLine(x, m_rcPlot.top, x, m_rcPlot.bottom);
        }
    }
    m_pDC->restore();
}

void CDrawFreqAccSpec::DrawLogLabels(const QString& face)
{
    if (!m_pDC || !LogAxisUsable())
        return;
    const QFont font = MakeFont(face, m_dXLabelScale);
    int w = 0, h = 0;
    Measure(font, w, h);
    const double dMax = std::log10(std::fabs(m_dXMax)) + 1e-9;
    double d = std::log10(std::fabs(m_dXMin));
    int free = INT_MIN;
    // Takes the same main positions as DrawLogGrid, but labels the left edge too: 0.1 to 10 gives
    // labels for 0.1, 1 and 10.
    for (int n = 0; d <= dMax && n < kMaxTicks; ++n, d += 1.0) {
        const QString text = TrimTrailingZeros(torva::ToQString(DoubleToTextOrEmpty(std::pow(10.0, d))));
        DrawXLabel(LogToX(d) - w * static_cast<int>(text.size()) / 2, text, font, w, free);
    }
}

// Finds where the line from the first point inside the plot (x1, y1) to its predecessor (x2, y2)
// meets the right edge. With the edge at 500, (480, 200) and (520, 160) in pixels rise by -20 over
// the remaining 20 columns, so the entry is (500, 180).
void CDrawFreqAccSpec::ClipEntryPoint(bool log, int& x, int& y, double x1, double y1, double x2, double y2) const
{
    const int p1x = PeriodToPixel(log, x1);
    const int p1y = YToPixel(y1);
    const int p2x = PeriodToPixel(log, x2);
    const int p2y = YToPixel(y2);
    const double dx = std::abs(p2x - p1x);
    const double dr = m_rcPlot.right - p1x;
    // Two points in the same column have no slope; the rise is then 0 and the first point's height
    // is used.
    const double rise = dx == 0.0 ? 0.0 : (p2y - p1y) * dr / dx;
    const int height = dx == 0.0 ? p1y : TruncPixel(p1y + rise);
    if (height >= m_rcPlot.top || std::fabs(rise) == 0.0) {
        // Entering from below the plot starts on the bottom edge rather than outside it.
        x = m_rcPlot.right;
        y = std::clamp(height, m_rcPlot.top, std::max(m_rcPlot.top, m_rcPlot.bottom));
        return;
    }
    // The line would leave through the top before the right edge, so the crossing is moved back
    // along it. With the top at 190 in the example above, 500 - 10 / 20 * 20 gives x = 490.
    x = TruncPixel(m_rcPlot.right - (m_rcPlot.top - height) / std::fabs(rise) * dr);
    y = m_rcPlot.top;
}

void CDrawFreqAccSpec::DrawPeriodCurve(const std::vector<double>& periods, const std::vector<double>& values,
                                       int penWidth, COLORREF colour, int penStyle, bool log, double xMin,
                                       double xMax)
{
    // The pixel mapping reads these members, so they are set before anything is tested or drawn,
    // and they stay set afterwards. They must match the limits the axes were drawn with.
    m_dXMin = xMin;
    m_dXMax = xMax;
    if (!m_pDC || !YAxisUsable() || (log ? !LogAxisUsable() : !XAxisUsable()))
        return;
    // Lists of different length are used up to the shorter one.
    const std::size_t n = std::min(periods.size(), values.size());
    std::vector<QPolygon> lines(1);
    bool started = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = periods[i];
        if (!std::isfinite(t) || !std::isfinite(values[i])) {
            // A point that is no number is not drawn: the line breaks there.
            if (!lines.back().isEmpty())
                lines.emplace_back();
            continue;
        }
        if (!(t >= xMin && t <= xMax))
            continue;
        // Only the first point inside the range gets an extra point at the plot's edge, taken from
        // the segment leading to it. If the curve starts inside, or its predecessor is no number,
        // it simply begins at that point.
        if (!started) {
            started = true;
            if (i > 0 && std::isfinite(periods[i - 1]) && std::isfinite(values[i - 1])) {
                int ex = 0, ey = 0;
                ClipEntryPoint(log, ex, ey, t, values[i], periods[i - 1], values[i - 1]);
                lines.back() << QPoint(ex, ey);
            }
        }
        lines.back() << QPoint(PeriodToPixel(log, t), ClampedY(values[i]));
    }
    DrawLines(lines, penWidth, colour, penStyle);
}

void CDrawFreqAccSpec::DrawSpectrumCurve(const std::vector<double>& periods, const std::vector<double>& values,
                                         int penWidth, COLORREF colour, int penStyle)
{
    const GraphSettings& s = Settings();
    const bool log = s.m_bSpecLogAxis != 0;
    // Takes the limits from the same settings as SpectrumAxesFromDataMax, so curve and axes agree.
    DrawPeriodCurve(periods, values, penWidth, colour, penStyle, log,
                    log ? s.m_dSpecPeriodLogMin : s.m_dSpecPeriodMin, log ? s.m_dSpecPeriodLogMax : s.m_dSpecPeriodMax);
}

void CDrawFreqAccSpec::DrawCurve(int penWidth, COLORREF colour) { DrawSpectrumCurve(m_periods, m_values, penWidth, colour, 0); }

void CDrawFreqAccSpec::DrawPeriodAxes(bool log, double linMin, double linMax, double linStep, double logMin,
                                      double logMax, double yStep, const QString& yTitle, const QString& legend)
{
    // Stores steps and x limits before the drawing calls that read them. The y range is not
    // touched and must have been set by the caller.
    m_dYStep = yStep;
    if (log) {
        m_dXMin = logMin;
        m_dXMax = logMax;
        DrawLogGrid();
        DrawYGrid();
        DrawLogLabels();
    } else {
        m_dXMin = linMin;
        m_dXMax = linMax;
        m_dXStep = linStep;
        DrawXGrid();
        DrawYGrid();
        DrawXLabels(QStringLiteral("%.1f"));
    }
    DrawYLabels();
    DrawXTitle(QStringLiteral("周期T (sec)"));
    DrawYTitle(yTitle);
    DrawLegend(legend);
}

void CDrawFreqAccSpec::SpectrumAxesFromDataMax()
{
    const GraphSettings& s = Settings();
    // With automatic scaling m_dDataYMax must already hold the peak of the data; with fixed
    // scaling it is overwritten from the settings.
    if (s.m_bAutoScale) {
        m_dDataYMin = 0.0;
        m_dYMax = m_dHeadroom * m_dDataYMax;
        m_dYMin = 0.0;
    } else {
        m_dDataYMin = m_dYMin = s.m_dSpecAccMin;
        m_dDataYMax = m_dYMax = s.m_dSpecAccMax;
    }
    DrawPeriodAxes(s.m_bSpecLogAxis != 0, s.m_dSpecPeriodMin, s.m_dSpecPeriodMax, s.m_dSpecPeriodPitch,
                   s.m_dSpecPeriodLogMin, s.m_dSpecPeriodLogMax, s.m_dSpecAccPitch,
                   QStringLiteral("加速度応答スペクトルS (gal)"), QStringLiteral("減衰定数 h=5%"));
}

void CDrawFreqAccSpec::DrawSpectrumAxes(bool keepYMax)
{
    // With keepYMax the maximum stored earlier stands, so a graph can be drawn to a scale other
    // than that of its own values.
    if (Settings().m_bAutoScale && !keepYMax)
        m_dDataYMax = m_values.empty() ? 0.0 : MaxOfVector(m_values);
    SpectrumAxesFromDataMax();
}

void CDrawFreqAccSpec::DrawSpectrumAxesMulti(const std::vector<CurveData>& curves)
{
    if (Settings().m_bAutoScale) {
        bool any = false;
        double m = 0.0;
        for (const CurveData& c : curves) {
            // Empty curves do not take part. If none has values the maximum is 0, the y range is
            // empty and the y grid and labels are left out.
            if (c.m_y.empty())
                continue;
            const double cm = MaxOfVector(c.m_y);
            m = any ? std::max(m, cm) : cm;
            any = true;
        }
        m_dDataYMax = m;
    }
    SpectrumAxesFromDataMax();
}

// ---------------------------------------------------------------------------------------------
// Fourier spectrum

void CDrawFourier::AddDefaultPoints()
{
    // The two lists are filled independently. A single point draws no line, but the amplitude of
    // 500 gives AutoRange a maximum above 0 and so an axis that can be drawn.
    if (m_fourierPeriods.empty())
        m_fourierPeriods.push_back(0.0);
    if (m_fourierAmplitudes.empty())
        m_fourierAmplitudes.push_back(500.0);
}

void CDrawFourier::AutoRange()
{
    const GraphSettings& s = Settings();
    const double m = m_fourierAmplitudes.empty() ? 0.0 : MaxOfVector(m_fourierAmplitudes);
    if (s.m_bAutoScale) {
        m_dDataYMin = 0.0;
        m_dDataYMax = m;
        m_dYMin = 0.0;
        // Unlike SetRange there is no lower bound for the peak, so small amplitudes fill the plot
        // too.
        m_dYMax = m_dHeadroom * m;
    } else {
        m_dDataYMin = m_dYMin = s.m_dFourierAmpMin;
        m_dDataYMax = m_dYMax = s.m_dFourierAmpMax;
    }
}

// Relies on AutoRange for the y range and sets only the period axis and the steps.
void CDrawFourier::DrawAxes()
{
    const GraphSettings& s = Settings();
    DrawPeriodAxes(s.m_bFourierLogAxis != 0, s.m_dFourierPeriodMin, s.m_dFourierPeriodMax, s.m_dFourierPeriodPitch,
                   s.m_dFourierPeriodLogMin, s.m_dFourierPeriodLogMax, s.m_dFourierAmpPitch,
                   QStringLiteral("フーリエスペクトル (gal・sec)"), QStringLiteral("フィルタなし"));
}

void CDrawFourier::DrawCurve(int penWidth, COLORREF colour)
{
    const GraphSettings& s = Settings();
    const bool log = s.m_bFourierLogAxis != 0;
    DrawPeriodCurve(m_fourierPeriods, m_fourierAmplitudes, penWidth, colour, 0, log,
                    log ? s.m_dFourierPeriodLogMin : s.m_dFourierPeriodMin,
                    log ? s.m_dFourierPeriodLogMax : s.m_dFourierPeriodMax);
}
