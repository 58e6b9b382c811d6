#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

#include "RecordingSurface.h"
#include "support/CoreTestData.h"
#include "shell/GraphPainters.h"
#include "shell/UiServices.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Also takes the spectrum and Fourier painters, which derive from this class. The painter merely
// points to dc and s, so both must live as long as it draws.
void Place(CDrawTimeAccGal& p, QPainter& dc, const GraphSettings& s)
{
    p.m_pDC = &dc;
    p.m_pSettings = &s;
    p.m_rcArea = {0, 0, kWidth, kHeight};
    p.m_nMarginTop = 28;
    p.m_nMarginBottom = 32;
    p.m_nMarginLeft = 44;
    p.m_nMarginRight = 16;
    // Repeats the margins as edges: left 44, top 28, right 640 - 16 = 624 and bottom 400 - 32 =
    // 368.
    p.m_rcPlot = {44, 28, kWidth - 16, kHeight - 32};
}

// Turns automatic scaling off and keeps the other defaults, which the tests below rely on: time 0
// to 30, acceleration -500 to 500, spectrum 0 to 1200 and log periods 0.01 to 10.
GraphSettings Manual()
{
    GraphSettings s;
    s.m_bAutoScale = 0;
    return s;
}

// Grid lines are known by their grey pen, so the frame and curves in other colours stay out of the
// counts.
bool IsGrid(const RecordedLine& l) { return l.pen.color() == QColor(0xA0, 0xA0, 0xA0); }

int VerticalGridLines(const RecordingEngine& e)
{
    int n = 0;
    for (const auto& l : e.lines)
        n += IsGrid(l) && l.line.x1() == l.line.x2();
    return n;
}

int HorizontalGridLines(const RecordingEngine& e)
{
    int n = 0;
    for (const auto& l : e.lines)
        n += IsGrid(l) && l.line.y1() == l.line.y2();
    return n;
}

QStringList Texts(const RecordingEngine& e)
{
    QStringList t;
    for (const auto& r : e.texts)
        t << r.text;
    return t;
}

// The result points into the engine's list and is good as long as the surface lives. Of equal
// texts the first is found.
const RecordedText* FindText(const RecordingEngine& e, const QString& text)
{
    for (const auto& r : e.texts)
        if (r.text == text)
            return &r;
    return nullptr;
}

bool AllFinite(const RecordingEngine& e)
{
    // The limit also catches coordinates that are finite but far off the picture, as a division by
    // a nearly empty range would give.
    auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) <= 1e7; };
    for (const auto& l : e.lines)
        if (!ok(l.line.x1()) || !ok(l.line.y1()) || !ok(l.line.x2()) || !ok(l.line.y2()))
            return false;
    for (const auto& p : e.polylines)
        for (const auto& q : p)
            if (!ok(q.x()) || !ok(q.y()))
                return false;
    for (const auto& t : e.texts)
        if (!ok(t.baseline.x()) || !ok(t.baseline.y()))
            return false;
    return true;
}

// A sine of about 126 samples per cycle whose halves are scaled apart. Both sizes are passed as
// positive numbers: 50 and 30 give values from about -30 to 50.
std::vector<double> Ramp(int n, double peak, double trough)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = std::sin(i * 0.05) > 0 ? peak * std::sin(i * 0.05) : trough * std::sin(i * 0.05);
    return v;
}

}  // namespace

TEST(GraphPainters, TimeHistoryAutomaticRangeAndLabels)
{
    RecordingSurface surface(kWidth, kHeight);
    QPainter dc(&surface);
    GraphSettings s;
    CDrawTimeAccGal p;
    Place(p, dc, s);
    p.m_dTimeStep = 0.01;
    p.m_samples = Ramp(1000, 50.0, 30.0);  // 10 s, peak 50 gal, trough -30 gal
    p.AutoRange();
    EXPECT_EQ(p.m_dXMin, 0.0);
    EXPECT_EQ(p.m_dXMax, 20.0);
    // A fifth of headroom on a peak of 50 would give 60, yet the axis reaches 120, so small
    // records do not fill the plot. The lower bound does follow the data: 1.2 times -30 is -36,
    // with a tolerance because no sample need fall exactly on the trough.
    EXPECT_DOUBLE_EQ(p.m_dYMax, 120.0);
    EXPECT_NEAR(p.m_dYMin, -36.0, 1e-3);
    p.DrawAxes();
    p.DrawCurve(1, 0x00FF0000);
    p.DrawFrame();
    dc.end();
    const RecordingEngine& e = surface.engine;
    // The list is in drawing order: time labels, value labels, then the two titles. With a step of
    // 100 the range from -36 to 120 holds just 0 and 100.
    EXPECT_EQ(Texts(e), (QStringList{u"0"_qs, u"5"_qs, u"10"_qs, u"15"_qs, u"20"_qs, u"0"_qs, u"100"_qs,
                                     QStringLiteral(u"時間 (sec)"), QStringLiteral(u"加速度 (gal)")}));
    // Labels: left edge at the tick minus half the text width, top two pixels below the plot.
    QFont font(GraphFontFace());
    font.setPixelSize(kGraphFontPixels);
    // The label 10 has two digits of equal width, so half its width is the width of one digit. The
    // metrics are made for the surface, so that they use its resolution.
    const int w = QFontMetrics(font, &surface).horizontalAdvance(u'0');
    const RecordedText* ten = FindText(e, u"10"_qs);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->baseline.x(), p.XToPixel(10.0) - w);
    EXPECT_EQ(VerticalGridLines(e), 4);    // 5, 10, 15, 20 (none at 0)
    EXPECT_EQ(HorizontalGridLines(e), 1);  // 100
    ASSERT_EQ(e.polylines.size(), 1u);
    EXPECT_EQ(e.polylines[0].size(), 1000u);
}

TEST(GraphPainters, TimeAxisLengthFollowsTheRecord)
{
    // At 0.01 s a sample, 6005 samples last 60.05 s and the axis grows to hold them. The 5 s
    // record keeps a 20 s axis, and so does the one of 20.05 s, which then loses its last samples.
    struct Case {
        int samples;
        double expectedMax;
    } cases[] = {{6005, 60.05}, {2005, 20.0}, {500, 20.0}};
    for (const auto& c : cases) {
        RecordingSurface surface(kWidth, kHeight);
        QPainter dc(&surface);
        GraphSettings s;
        CDrawTimeAccGal p;
        Place(p, dc, s);
        p.m_dTimeStep = 0.01;
        p.m_samples = Ramp(c.samples, 10.0, 10.0);
        p.AutoRange();
        EXPECT_NEAR(p.m_dXMax, c.expectedMax, 1e-9) << c.samples;
        p.DrawCurve(1, 0);
        dc.end();
        ASSERT_EQ(surface.engine.polylines.size(), 1u);
        const auto& line = surface.engine.polylines[0];
        if (c.samples == 2005) {
            EXPECT_LT(line.size(), 2005u);  // the last samples lie beyond 20 s
            EXPECT_LE(line.back().x(), p.m_rcPlot.right);
        }
    }
}

TEST(GraphPainters, ManualRangesUseTheSettingsWithoutHeadroom)
{
    RecordingSurface surface(kWidth, kHeight);
    QPainter dc(&surface);
    GraphSettings s = Manual();
    CDrawTimeAccGal p;
    Place(p, dc, s);
    p.m_dTimeStep = 0.01;
    // The second and third samples exceed the range of 500 either way. They are moved to the edge
    // and not left out, so they are still points 1 and 2 of the polyline.
    p.m_samples = {0.0, 900.0, -900.0, 10.0};
    p.AutoRange();
    EXPECT_EQ(p.m_dXMin, 0.0);
    EXPECT_EQ(p.m_dXMax, 30.0);
    EXPECT_EQ(p.m_dYMin, -500.0);
    EXPECT_EQ(p.m_dYMax, 500.0);
    p.DrawCurve(1, 0);
    dc.end();
    // Values beyond the range lie on the plot's edges.
    ASSERT_EQ(surface.engine.polylines.size(), 1u);
    // Pixel rows grow downwards, so the large positive value lies at the top.
    EXPECT_EQ(surface.engine.polylines[0][1].y(), p.m_rcPlot.top);
    EXPECT_EQ(surface.engine.polylines[0][2].y(), p.m_rcPlot.bottom);
}

TEST(GraphPainters, LogPeriodAxisGridAndLabels)
{
    RecordingSurface surface(kWidth, kHeight);
    QPainter dc(&surface);
    GraphSettings s;  // log axis 0.01 to 10
    CDrawFreqAccSpec p;
    Place(p, dc, s);
    // Periods are given in falling order, as in the other spectrum tests.
    p.m_periods = {5.0, 1.0, 0.1, 0.02};
    p.m_values = {100.0, 800.0, 400.0, 300.0};
    p.DrawSpectrumAxes(false);
    // The largest value 800 with a fifth of headroom.
    EXPECT_DOUBLE_EQ(p.m_dYMax, 960.0);
    dc.end();
    const RecordingEngine& e = surface.engine;
    for (const char16_t* label : {u"0.01", u"0.1", u"1.0", u"10.0", u"周期T (sec)", u"減衰定数 h=5%"})
        EXPECT_NE(FindText(e, QString::fromUtf16(label)), nullptr) << QString::fromUtf16(label).toStdString();
    // Three decades from 0.01 to 10: a line at the end of each, at 0.1, 1 and 10, and eight
    // between, at 2 to 9 times its start, 27 in all.
    EXPECT_EQ(VerticalGridLines(e), 3 + 3 * 8);
    for (const auto& l : e.lines) {
        if (IsGrid(l) && l.line.x1() == l.line.x2()) {
            EXPECT_NE(l.line.x1(), p.m_rcPlot.left);  // no line at 0.01 itself
        }
    }
    // LogToX takes the logarithm and not the period: 1.0 stands for 10 s and -2.0 for 0.01 s.
    EXPECT_EQ(p.LogToX(1.0), p.m_rcPlot.right);
    EXPECT_EQ(p.LogToX(-2.0), p.m_rcPlot.left);
}

TEST(GraphPainters, SpectrumEntersAtTheRightOrTopEdge)
{
    GraphSettings s = Manual();  // values 0 to 1200, log periods 0.01 to 10
    struct Case {
        double valueBeyond;
        bool fromAbove;
    } cases[] = {{700.0, false}, {5000.0, true}};
    // The axis ends at 10 s, so the curve comes in between the points at 15 s and 8 s. From 700
    // down to 600 it stays below 1200 and crosses the right edge. From 5000 it is still near 2160
    // at 10 s on a log axis, so it becomes visible further left, where it falls through 1200 at
    // the top.
    for (const auto& c : cases) {
        RecordingSurface surface(kWidth, kHeight);
        QPainter dc(&surface);
        CDrawFreqAccSpec p;
        Place(p, dc, s);
        p.m_periods = {20.0, 15.0, 8.0, 1.0, 0.1};
        p.m_values = {100.0, c.valueBeyond, 600.0, 900.0, 200.0};
        p.DrawSpectrumAxes(false);
        p.DrawCurve(1, 0);
        dc.end();
        ASSERT_EQ(surface.engine.polylines.size(), 1u);
        const QPointF start = surface.engine.polylines[0].front();
        if (c.fromAbove) {
            EXPECT_EQ(start.y(), p.m_rcPlot.top);
            EXPECT_LT(start.x(), p.m_rcPlot.right);
        } else {
            EXPECT_EQ(start.x(), p.m_rcPlot.right);
            EXPECT_GT(start.y(), p.m_rcPlot.top);
        }
        EXPECT_EQ(surface.engine.polylines[0].size(), 4u);  // entry point and the three visible points
    }
}

TEST(GraphPainters, EmptyFourierShowsAnAxisTo600AndNoCurve)
{
    RecordingSurface surface(kWidth, kHeight);
    QPainter dc(&surface);
    GraphSettings s;
    CDrawFourier p;
    Place(p, dc, s);
    // With no data given, this step prepares the painter for AutoRange, which then finds an axis
    // up to 600; the recorded polylines show that nothing of it is drawn as a curve.
    p.AddDefaultPoints();
    p.AutoRange();
    EXPECT_DOUBLE_EQ(p.m_dYMax, 600.0);
    p.DrawAxes();
    p.DrawCurve(1, 0);
    dc.end();
    EXPECT_TRUE(surface.engine.polylines.empty());
    EXPECT_NE(FindText(surface.engine, u"600"_qs), nullptr);
    EXPECT_NE(FindText(surface.engine, QStringLiteral(u"フィルタなし")), nullptr);
    EXPECT_NE(FindText(surface.engine, QStringLiteral(u"フーリエスペクトル (gal・sec)")), nullptr);
    EXPECT_NE(FindText(surface.engine, u"10.0"_qs), nullptr);  // linear period labels "%.1f"
}

TEST(GraphPainters, DegenerateRangesDrawNoGridAndFinish)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    // A row spoils one axis through the settings, and the loop checks that this axis loses its
    // grid while the drawing still ends. A loop that adds a step of 0 would not end, so coming to
    // the finish is part of the test.
    struct Case {
        const char* name;
        int kind;  // 0 time, 1 spectrum, 2 Fourier
        std::function<void(GraphSettings&)> change;
        bool xAxis;  // which axis loses its grid
    } cases[] = {
        {"time step 0", 0, [](GraphSettings& s) { s.m_dTimePitch = 0; }, true},
        {"time step negative", 0, [](GraphSettings& s) { s.m_dTimePitch = -5; }, true},
        {"time min = max", 0, [](GraphSettings& s) { s.m_dTimeMin = s.m_dTimeMax = 10; }, true},
        {"time min > max", 0, [](GraphSettings& s) { s.m_dTimeMin = 40; }, true},
        {"time max emptied", 0, [](GraphSettings& s) { s.m_dTimeMax = kNoValue; }, true},
        {"time min emptied", 0, [](GraphSettings& s) { s.m_dTimeMin = kNoValue; }, true},
        {"acc min NaN", 0, [nan](GraphSettings& s) { s.m_dAccMin = nan; }, false},
        {"acc max infinite", 0, [inf](GraphSettings& s) { s.m_dAccMax = inf; }, false},
        {"acc step 0", 0, [](GraphSettings& s) { s.m_dAccPitch = 0; }, false},
        {"log min 0", 1, [](GraphSettings& s) { s.m_dSpecPeriodLogMin = 0; }, true},
        {"log min negative", 1, [](GraphSettings& s) { s.m_dSpecPeriodLogMin = -1; }, true},
        {"log max emptied", 1, [](GraphSettings& s) { s.m_dSpecPeriodLogMax = kNoValue; }, true},
        {"linear period step 0", 1, [](GraphSettings& s) { s.m_bSpecLogAxis = 0; s.m_dSpecPeriodPitch = 0; }, true},
        {"spectrum value max emptied", 1, [](GraphSettings& s) { s.m_dSpecAccMax = kNoValue; }, false},
        {"Fourier step negative", 2, [](GraphSettings& s) { s.m_dFourierAmpPitch = -50; }, false},
        {"Fourier min emptied", 2, [](GraphSettings& s) { s.m_dFourierAmpMin = kNoValue; }, false},
        {"Fourier log max 0", 2, [](GraphSettings& s) { s.m_bFourierLogAxis = 1; s.m_dFourierPeriodLogMax = 0; }, true},
    };
    for (const auto& c : cases) {
        GraphSettings s = Manual();
        c.change(s);
        RecordingSurface surface(kWidth, kHeight);
        QPainter dc(&surface);
        CDrawFourier p;  // one object serves as each kind
        Place(p, dc, s);
        p.m_dTimeStep = 0.01;
        p.m_samples = Ramp(3000, 300, 300);
        // Both sets of data are filled, so that whichever kind the row asks for has a curve to
        // draw.
        p.m_periods = p.m_fourierPeriods = {5.0, 1.0, 0.5, 0.1};
        p.m_values = p.m_fourierAmplitudes = {100.0, 400.0, 300.0, 50.0};
        if (c.kind == 0) {
            // The object is a Fourier painter, so the class name is needed to reach the time
            // history's own methods; a plain call would run the Fourier versions.
            p.CDrawTimeAccGal::AutoRange();
            p.CDrawTimeAccGal::DrawAxes();
            p.CDrawTimeAccGal::DrawCurve(1, 0);
        } else if (c.kind == 1) {
            p.DrawSpectrumAxes(false);
            p.CDrawFreqAccSpec::DrawCurve(1, 0);
        } else {
            p.AutoRange();
            p.DrawAxes();
            p.DrawCurve(1, 0);
        }
        p.DrawFrame();
        dc.end();
        const RecordingEngine& e = surface.engine;
        // Bad bounds must not reach the paint device as infinite or huge coordinates, whichever
        // axis they belong to.
        EXPECT_TRUE(AllFinite(e)) << c.name;
        EXPECT_EQ(c.xAxis ? VerticalGridLines(e) : HorizontalGridLines(e), 0) << c.name;
    }
}

TEST(GraphPainters, TinyStepIsCapped)
{
    GraphSettings s = Manual();
    // The range from -500 to 500 would need about 10 to the power 12 steps of this size, and the
    // time axis even more, so without a cap the loop would practically not end.
    s.m_dAccPitch = 1e-9;
    s.m_dTimePitch = 1e-12;
    RecordingSurface surface(kWidth, kHeight);
    QPainter dc(&surface);
    CDrawTimeAccGal p;
    Place(p, dc, s);
    p.m_dTimeStep = 0.01;
    p.m_samples = Ramp(100, 10, 10);
    p.AutoRange();
    p.DrawAxes();
    dc.end();
    EXPECT_LE(VerticalGridLines(surface.engine), kMaxTicks);
    EXPECT_LE(HorizontalGridLines(surface.engine), 2 * kMaxTicks);
}

TEST(GraphPainters, TrimTrailingZerosAndMaxOfVector)
{
    // Zeros after the point go, but one digit stays behind it, so 1.000000 becomes 1.0. A text
    // without a point is left alone, or 100 would turn into 1.
    const std::pair<const char*, const char*> cases[] = {
        {"1.000000", "1.0"}, {"0.010000", "0.01"}, {"10.500000", "10.5"}, {"100", "100"}, {"2.0", "2.0"}, {"", ""}};
    for (auto [in, out] : cases)
        EXPECT_EQ(TrimTrailingZeros(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // With negative values alone, a search that began at 0 would return 0.
    EXPECT_EQ(MaxOfVector({-3.0, -1.0, -2.0}), -1.0);
    EXPECT_EQ(MaxOfVector({7.0}), 7.0);
}

// Pictures of the three graphs on the El Centro record, written into the build folder for people to
// look at.
namespace {

// The caller's function does the drawing, since the painters need different calls, and it must run
// after Place has set the device. On return the painter still points to the local dc, so another
// Place is needed before it draws again.
QImage Picture(CDrawTimeAccGal& p, GraphSettings& s, const std::function<void()>& draw)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter dc(&image);
    Place(p, dc, s);
    draw();
    p.DrawFrame();
    dc.end();
    return image;
}

// The texts the same drawing writes.
QStringList RecordedTexts(CDrawTimeAccGal& p, GraphSettings& s, const std::function<void()>& draw)
{
    RecordingSurface surface(kWidth, kHeight);
    QPainter dc(&surface);
    // Points the painter to the new surface; the device of an earlier picture no longer exists.
    Place(p, dc, s);
    draw();
    dc.end();
    return Texts(surface.engine);
}

// The middle of the topmost row of pixels of the colour, (-1, -1) when there is none.
QPoint TopmostPixel(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            // The colour must match exactly, so the curve needs a colour that nothing else in the
            // picture uses.
            if (image.pixelColor(x, y) == colour) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        // A peak can be flat over several columns; the middle between the first and the last is
        // taken as its place.
        if (first >= 0)
            return {(first + last) / 2, y};
    }
    return {-1, -1};
}

// Index of the largest value among the points whose period lies in [lo, hi].
std::size_t PeakIndex(const std::vector<double>& periods, const std::vector<double>& values, double lo, double hi)
{
    std::size_t best = 0;
    // The search starts at index 0 even if that point lies outside the limits. The last two
    // conditions let the first point inside replace it whatever its value; after that the larger
    // value wins. With no point inside, the result stays 0.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (periods[i] >= lo && periods[i] <= hi && (values[best] < values[i] || periods[best] < lo || periods[best] > hi))
            best = i;
    return best;
}

}  // namespace

TEST(GraphPainters, PicturesOfTheElCentroRecord)
{
    const std::vector<double> samples = coretest::LoadElCentroGal();
    // 1560 samples at 0.02 s make a record of 31.2 s.
    ASSERT_EQ(samples.size(), 1560u);
    const double dt = 0.02;
    GraphSettings s;

    CDrawTimeAccGal time;
    time.m_samples = samples;
    time.m_dTimeStep = dt;
    const QImage timeImage = Picture(time, s, [&] {
        time.AutoRange();
        time.DrawAxes();
        time.DrawCurve(1, s.m_clrTimeCurve);
    });
    // Both swings go beyond 250 gal, which would fail for a record read in another unit or cut
    // short before its peaks.
    EXPECT_GT(time.m_dDataYMax, 250.0);
    EXPECT_LT(time.m_dDataYMin, -250.0);
    EXPECT_TRUE(timeImage.save(QStringLiteral(TORVA_BINARY_DIR "/graph_time_elcentro.png")));

    // Fourier amplitudes of the zero-padded record by a plain transform: periods N'dt/k.
    const std::size_t n = 2048;
    std::vector<double> periods, amplitudes;
    // Starts at 1, as k = 0 has no finite period. The others run from 2048 x 0.02 = 40.96 s at k =
    // 1 down to 0.04 s at k = 1024.
    for (std::size_t k = 1; k <= n / 2; ++k) {
        std::complex<double> sum = 0.0;
        // The zeros that pad the record to 2048 add nothing to the sum, so the loop stops at the
        // last real sample.
        for (std::size_t i = 0; i < samples.size(); ++i)
            sum += samples[i] * std::polar(1.0, -2.0 * M_PI * double(k) * double(i) / double(n));
        periods.push_back(double(n) * dt / double(k));
        // The factor dt turns the sum into an integral over time, in the gal times seconds of the
        // axis title.
        amplitudes.push_back(std::abs(sum) * dt);
    }
    // A smooth response spectrum of the same record's size (periods descending).
    std::vector<double> specPeriods, specValues;
    for (int i = 0; i < 200; ++i) {
        // Evenly spaced on a log axis: 200 periods from 20 s down to about 0.02 s.
        const double t = 20.0 * std::pow(10.0, -i * 0.015);
        specPeriods.push_back(t);
        // The first term peaks where 3 t squared equals 0.05, near 0.13 s, which puts the top of
        // the curve well inside the log axis at roughly 1400.
        specValues.push_back(900.0 * t / (0.05 + t * t * 3.0) + 300.0 * std::exp(-t));
    }

    // Curves in colours of their own, so that each picture shows its own curve colour.
    s.m_clrSpecCurve = MakeRgb(0xC8, 0x00, 0x00);
    s.m_clrFourierCurve = MakeRgb(0x00, 0x96, 0x00);

    CDrawFreqAccSpec spectrum;
    spectrum.m_periods = specPeriods;
    spectrum.m_values = specValues;
    // Kept as one function so that the image and the recorded texts come from the same drawing
    // steps.
    const auto drawSpectrum = [&] {
        spectrum.DrawSpectrumAxes(false);
        spectrum.DrawCurve(1, s.m_clrSpecCurve);
    };
    const QImage specImage = Picture(spectrum, s, drawSpectrum);
    EXPECT_TRUE(specImage.save(QStringLiteral(TORVA_BINARY_DIR "/graph_spectrum_elcentro.png")));
    const QStringList specTexts = RecordedTexts(spectrum, s, drawSpectrum);
    for (const QString& label : {u"0.01"_qs, u"0.1"_qs, u"1.0"_qs, u"10.0"_qs, QStringLiteral(u"周期T (sec)"),
                                 QStringLiteral(u"加速度応答スペクトルS (gal)"), QStringLiteral(u"減衰定数 h=5%")})
        EXPECT_TRUE(specTexts.contains(label)) << label.toStdString();
    // The peak is drawn where its period and value lie on the log axis.
    const std::size_t specPeak = PeakIndex(specPeriods, specValues, s.m_dSpecPeriodLogMin, s.m_dSpecPeriodLogMax);
    const QPoint specTop = TopmostPixel(specImage, torva::ToQColor(s.m_clrSpecCurve));
    ASSERT_GE(specTop.x(), 0) << "no pixel of the spectrum curve's colour";
    // Across, three pixels are allowed because the top row of a rounded peak covers several
    // columns; its height is sharper, so one pixel is enough there.
    EXPECT_NEAR(specTop.x(), spectrum.LogToX(std::log10(specPeriods[specPeak])), 3);
    EXPECT_NEAR(specTop.y(), spectrum.YToPixel(specValues[specPeak]), 1);
    // The range is taken from the data with a fifth of headroom, as the settings keep automatic
    // scaling.
    EXPECT_DOUBLE_EQ(spectrum.m_dYMax, 1.2 * MaxOfVector(specValues));

    CDrawFourier fourier;
    fourier.m_fourierPeriods = periods;
    fourier.m_fourierAmplitudes = amplitudes;
    const auto drawFourier = [&] {
        fourier.AddDefaultPoints();
        fourier.AutoRange();
        fourier.DrawAxes();
        fourier.DrawCurve(1, s.m_clrFourierCurve);
    };
    const QImage fourierImage = Picture(fourier, s, drawFourier);
    EXPECT_TRUE(fourierImage.save(QStringLiteral(TORVA_BINARY_DIR "/graph_fourier_elcentro.png")));
    const QStringList fourierTexts = RecordedTexts(fourier, s, drawFourier);
    for (const QString& label : {u"0.0"_qs, u"2.0"_qs, u"10.0"_qs, QStringLiteral(u"周期T (sec)"),
                                 QStringLiteral(u"フーリエスペクトル (gal・sec)"), QStringLiteral(u"フィルタなし")})
        EXPECT_TRUE(fourierTexts.contains(label)) << label.toStdString();
    // Linear period axis: the peak amplitude within the axis sits at its period.
    const std::size_t fourierPeak = PeakIndex(periods, amplitudes, s.m_dFourierPeriodMin, s.m_dFourierPeriodMax);
    const QPoint fourierTop = TopmostPixel(fourierImage, torva::ToQColor(s.m_clrFourierCurve));
    ASSERT_GE(fourierTop.x(), 0) << "no pixel of the Fourier curve's colour";
    EXPECT_NEAR(fourierTop.x(), fourier.XToPixel(periods[fourierPeak]), 3);
    EXPECT_NEAR(fourierTop.y(), fourier.YToPixel(amplitudes[fourierPeak]), 1);

    // The curve colour reaches the picture.
    EXPECT_GE(TopmostPixel(timeImage, torva::ToQColor(s.m_clrTimeCurve)).x(), 0);
}

TEST(GraphPainters, GraphFontHasEqualDigitsOfHalfItsSize)
{
    QFont font(GraphFontFace());
    font.setPixelSize(kGraphFontPixels);
    // QFontInfo tells which font is really used. If the wanted one is not installed, Qt silently
    // takes another, and the label positions expected elsewhere would no longer hold.
    EXPECT_EQ(QFontInfo(font).family(), GraphFontFace());
    const QFontMetrics metrics(font);
    // Labels are centred and checked for overlap by their widths, which relies on digits of one
    // fixed width.
    EXPECT_EQ(metrics.horizontalAdvance(u'0'), kGraphFontPixels / 2);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("0123456789")), 10 * metrics.horizontalAdvance(u'0'));
}

// Blank samples (+infinity) and values that are no numbers, also in the first place, are passed
// over by every range search and are not drawn.
TEST(GraphPainters, NonFiniteValuesArePassedOverAndNotDrawn)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    EXPECT_EQ(MaxOfVector({nan, 3.0, inf, 5.0, -inf}), 5.0);
    // With no finite value at all the answer is 0, so that a range can still be built from it.
    EXPECT_EQ(MaxOfVector({inf, nan}), 0.0);

    GraphSettings s;
    {
        RecordingSurface surface(kWidth, kHeight);
        QPainter dc(&surface);
        CDrawTimeAccGal p;
        Place(p, dc, s);
        p.m_dTimeStep = 0.01;
        // NaN and minus infinity cut the curve, while plus infinity keeps its place in it. That
        // gives the pieces of two, two and one samples checked below.
        p.m_samples = {nan, inf, 300.0, nan, -200.0, 100.0, -inf, 50.0};
        p.AutoRange();
        // The extremes are those of the finite samples, although the first value is NaN and
        // infinities of both signs are present.
        EXPECT_EQ(p.m_dDataYMax, 300.0);
        EXPECT_EQ(p.m_dDataYMin, -200.0);
        p.DrawCurve(1, 0x00FF0000);
        dc.end();
        const RecordingEngine& e = surface.engine;
        EXPECT_TRUE(AllFinite(e));
        // inf is a blank drawn as 0: (inf, 300) is one line, (-200, 100) the next; 50 stands alone.
        ASSERT_EQ(e.polylines.size(), 2u);
        EXPECT_EQ(e.polylines[0].size(), 2u);
        EXPECT_EQ(e.polylines[1].size(), 2u);
    }
    for (bool fourier : {false, true}) {
        RecordingSurface surface(kWidth, kHeight);
        QPainter dc(&surface);
        CDrawFourier p;
        Place(p, dc, s);
        const std::vector<double> periods{5.0, 2.0, 1.0, 0.5, 0.2, 0.1};
        // Here plus infinity cuts the curve as well: were it drawn as a value, the points at 5 s
        // and 2 s would make a second line.
        const std::vector<double> values{inf, 400.0, nan, 300.0, 200.0, 100.0};
        if (fourier) {
            p.m_fourierPeriods = periods;
            p.m_fourierAmplitudes = values;
            p.AutoRange();
            p.DrawAxes();
            p.DrawCurve(1, 0x0000FF00);
        } else {
            p.m_periods = periods;
            p.m_values = values;
            p.DrawSpectrumAxes(false);
            // The object is a Fourier painter, so the spectrum's curve method has to be named by
            // its class.
            p.CDrawFreqAccSpec::DrawCurve(1, 0x0000FF00);
        }
        dc.end();
        const RecordingEngine& e = surface.engine;
        // 400 is the largest finite value, so the axis goes to 480 for both kinds.
        EXPECT_DOUBLE_EQ(p.m_dYMax, 1.2 * 400.0) << fourier;
        EXPECT_TRUE(AllFinite(e)) << fourier;
        ASSERT_EQ(e.polylines.size(), 1u) << fourier;  // 400 alone is no line; 300, 200, 100 are
        EXPECT_EQ(e.polylines[0].size(), fourier ? 3u : 3u);
    }
}

// A long record on a small step: labels that would overlap the one before are left out, the grid
// lines stay (as far as they lie the least grid gap apart).
TEST(GraphPainters, OverlappingLabelsAreLeftOut)
{
    GraphSettings s = Manual();
    s.m_dTimeMin = 0;
    s.m_dTimeMax = 600;
    s.m_dTimePitch = 5;
    s.m_dAccMin = -1000;
    s.m_dAccMax = 1000;
    s.m_dAccPitch = 10;
    RecordingSurface surface(kWidth, kHeight);
    QPainter dc(&surface);
    CDrawTimeAccGal p;
    Place(p, dc, s);
    p.m_dTimeStep = 0.01;
    p.m_samples = Ramp(100, 10, 10);
    p.AutoRange();
    p.DrawAxes();
    dc.end();
    const RecordingEngine& e = surface.engine;
    EXPECT_EQ(VerticalGridLines(e), 120);  // 4.8 px apart: every step of 5 s
    // Steps of 10 gal lie 1.7 px apart: every fifth step gets a line, -1000 to 1000 gal without 0.
    EXPECT_EQ(HorizontalGridLines(e), 40);
    QFont font(GraphFontFace());
    font.setPixelSize(kGraphFontPixels);
    const QFontMetrics metrics(font, &surface);
    // A label's box as the painter lays it out: the font's pixel size high, its top above the
    // baseline by the size less an eighth.
    const int px = kGraphFontPixels;
    std::vector<QRectF> xLabels, yLabels;
    for (const auto& t : e.texts) {
        const QRectF box(t.baseline.x(), t.baseline.y() - (px - px / 8), metrics.horizontalAdvance(t.text), px);
        if (t.baseline.y() > kHeight - 32 && t.baseline.y() < kHeight - 32 + 2 * kGraphFontPixels)
            xLabels.push_back(box);
        else if (t.baseline.x() < 44 && t.baseline.y() > 28)
            yLabels.push_back(box);
    }
    EXPECT_GT(xLabels.size(), 5u);
    EXPECT_LT(xLabels.size(), 121u);
    EXPECT_GT(yLabels.size(), 5u);
    EXPECT_LT(yLabels.size(), 201u);
    for (const auto* labels : {&xLabels, &yLabels})
        for (std::size_t i = 1; i < labels->size(); ++i)
            EXPECT_FALSE((*labels)[i].intersects((*labels)[i - 1])) << i;
}

namespace {

// The x positions of the vertical grid lines, and the values of the x-axis labels, in drawing order.
std::vector<double> VerticalGridXs(const RecordingEngine& e)
{
    std::vector<double> xs;
    for (const auto& l : e.lines)
        if (IsGrid(l) && l.line.x1() == l.line.x2())
            xs.push_back(l.line.x1());
    return xs;
}

std::vector<double> XLabelValues(const RecordingEngine& e, int plotBottom)
{
    std::vector<double> values;
    for (const auto& t : e.texts) {
        bool ok = false;
        const double v = t.text.toDouble(&ok);
        if (ok && t.baseline.y() > plotBottom && t.baseline.y() < plotBottom + 2 * kGraphFontPixels)
            values.push_back(v);
    }
    return values;
}

}  // namespace

// Records up to the sample limit, on small and large time steps: grid lines and labels reach the end
// of the time axis, lie evenly, never closer than the least grid gap, and stay on multiples of the
// settings' time step.
TEST(GraphPainters, LongRecordsHaveGridAndLabelsToTheEndOfTheAxis)
{
    const struct {
        std::size_t samples;
        double dt;
    } cases[] = {{1u << 20, 0.01}, {1u << 20, 1.0}, {1u << 20, 0.001}, {100000, 0.005}, {6005, 0.01}};
    for (const auto& c : cases) {
        GraphSettings s;  // automatic ranges, time step 5 s
        RecordingSurface surface(kWidth, kHeight);
        QPainter dc(&surface);
        CDrawTimeAccGal p;
        Place(p, dc, s);
        p.m_dTimeStep = c.dt;
        p.m_samples.assign(c.samples, 0.0);
        p.m_samples[c.samples / 2] = 300.0;
        p.m_samples.back() = -200.0;
        p.AutoRange();
        p.DrawAxes();
        p.DrawCurve(1, 0x000000FF);
        dc.end();
        const RecordingEngine& e = surface.engine;
        const double xMax = double(c.samples) * c.dt;
        ASSERT_NEAR(p.m_dXMax, xMax, 1e-6 * xMax) << c.samples << " " << c.dt;
        const std::vector<double> xs = VerticalGridXs(e);
        ASSERT_GE(xs.size(), 3u) << c.dt;
        double least = 1e9, most = 0;
        for (std::size_t i = 1; i < xs.size(); ++i) {
            least = std::min(least, xs[i] - xs[i - 1]);
            most = std::max(most, xs[i] - xs[i - 1]);
        }
        EXPECT_GE(least, kMinGridGap) << c.dt;
        EXPECT_LE(most - least, 1.0) << c.dt;                    // evenly spaced
        EXPECT_GE(xs.back(), p.m_rcPlot.right - most - 1) << c.dt;  // up to the end of the axis
        const std::vector<double> labels = XLabelValues(e, p.m_rcPlot.bottom);
        ASSERT_GE(labels.size(), 3u) << c.dt;
        EXPECT_EQ(labels.front(), 0.0);
        const double labelStep = labels[1] - labels[0];
        for (std::size_t i = 1; i < labels.size(); ++i)
            EXPECT_DOUBLE_EQ(labels[i] - labels[i - 1], labelStep) << c.dt << " " << i;
        // Labels on round multiples of the time step: 1, 2 or 5 times a power of ten of it.
        const double multiple = labelStep / s.m_dTimePitch;
        const double decade = std::pow(10.0, std::floor(std::log10(multiple) + 1e-9));
        EXPECT_TRUE(multiple == decade || multiple == 2 * decade || multiple == 5 * decade) << labelStep;
        EXPECT_GT(labels.back() + labelStep, xMax) << c.dt;  // no label missing at the end
        EXPECT_LE(labels.back(), xMax);
        // The curve goes on to the last sample, at the right edge.
        ASSERT_EQ(e.polylines.size(), 1u);
        EXPECT_GE(e.polylines[0].back().x(), p.m_rcPlot.right - 1);
    }
}

// A picture of the longest record: the dotted grid is drawn as vertical lines with white between
// them over the whole plot, and the curve's colour reaches the right end of the plot.
TEST(GraphPainters, PictureOfTheLongestRecord)
{
    GraphSettings s;
    CDrawTimeAccGal p;
    p.m_dTimeStep = 0.01;
    p.m_samples.resize(1u << 20);
    for (std::size_t i = 0; i < p.m_samples.size(); ++i)
        p.m_samples[i] = 250.0 * std::sin(double(i) * 0.001) * std::sin(double(i) * 0.00001);
    const QImage image = Picture(p, s, [&] {
        p.AutoRange();
        p.DrawAxes();
        p.DrawCurve(1, s.m_clrTimeCurve);
    });
    EXPECT_TRUE(image.save(QStringLiteral(TORVA_BINARY_DIR "/graph_time_longest.png")));
    const QColor grid(0xA0, 0xA0, 0xA0), curve = torva::ToQColor(s.m_clrTimeCurve);
    // In the right tenth of the plot, a row near the top (above the curve): grid pixels and white
    // pixels alternate; no run of grid pixels is wider than one.
    const int y = p.m_rcPlot.top + 3;
    int gridPixels = 0, widestRun = 0, run = 0;
    for (int x = p.m_rcPlot.right - (p.m_rcPlot.right - p.m_rcPlot.left) / 10; x < p.m_rcPlot.right; ++x) {
        bool onGrid = false;
        for (int dy = 0; dy < 3; ++dy)  // dotted: one of three rows holds the dot
            onGrid = onGrid || image.pixelColor(x, y + dy) == grid;
        run = onGrid ? run + 1 : 0;
        gridPixels += onGrid;
        widestRun = std::max(widestRun, run);
    }
    EXPECT_GE(gridPixels, 3);
    EXPECT_LE(widestRun, 1);
    bool curveAtEnd = false;
    for (int yy = p.m_rcPlot.top; yy <= p.m_rcPlot.bottom; ++yy)
        curveAtEnd = curveAtEnd || image.pixelColor(p.m_rcPlot.right - 2, yy) == curve;
    EXPECT_TRUE(curveAtEnd);
}
