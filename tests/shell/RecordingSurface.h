/*
 * Lets a test paint with an ordinary QPainter and then read back what was drawn as data instead of
 * pixels. The surface owns the engine and reports a fixed size at 96 dots per inch; the painter
 * passes its primitives to the engine, which appends them to public vectors. Pen changes arrive
 * separately through updateState, so the engine remembers the latest pen and copies it to each
 * line or polyline. Nothing clears the vectors, so a second painting on the same surface adds to
 * the first.
 */
#pragma once
// A paint device that records what is drawn on it: lines (with their pen), polylines and texts.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>

#include <cmath>
#include <vector>

struct RecordedLine {
    QLineF line;
    QPen pen;
};
struct RecordedText {
    QPointF baseline;
    QString text;
};

class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features makes QPainter pass primitives on as they are instead of emulating
    // what an engine lacks.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<RecordedLine> lines;
    std::vector<std::vector<QPointF>> polylines;
    // Parallel to polylines: the pen at index i drew the polyline at index i.
    std::vector<QPen> polylinePens;
    std::vector<QRectF> rects;
    std::vector<RecordedText> texts;
    QPen pen;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // The state object carries valid values just for what its dirty flags name, so the pen is
        // read when its flag is set.
        if (state.state() & QPaintEngine::DirtyPen)
            pen = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawLines(const QLineF* l, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines.push_back({l[i], pen});
    }
    void drawLines(const QLine* l, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines.push_back({QLineF(l[i]), pen});
    }
    // The mode is ignored, so closed polygons are recorded here together with open polylines.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        polylines.emplace_back(points, points + count);
        polylinePens.push_back(pen);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override
    {
        std::vector<QPointF> p;
        for (int i = 0; i < count; ++i)
            p.emplace_back(points[i]);
        polylines.push_back(std::move(p));
        polylinePens.push_back(pen);
    }
    void drawRects(const QRectF* r, int count) override { rects.insert(rects.end(), r, r + count); }
    void drawRects(const QRect* r, int count) override
    {
        for (int i = 0; i < count; ++i)
            rects.emplace_back(r[i]);
    }
    // One text may arrive in several items (one per script); an item that continues the previous one
    // on its baseline is joined to it.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // An item ending at x 34 followed by one starting at 34.2 on the same baseline is joined;
        // one starting at 35 becomes a text of its own.
        if (!texts.empty() && texts.back().baseline.y() == p.y() && std::abs(lastEnd - p.x()) < 0.5) {
            texts.back().text += item.text();
        } else {
            texts.push_back({p, item.text()});
        }
        lastEnd = p.x() + item.width();
    }
    double lastEnd = 0.0;
};

class RecordingSurface : public QPaintDevice {
public:
    RecordingSurface(int w, int h) : m_w(w), m_h(h) {}
    ~RecordingSurface() override = default;
    RecordingEngine engine;
    // paintEngine is const in Qt, but painting has to change the recorder.
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_w;
        case PdmHeight: return m_h;
        // 96 dots per inch in whole millimetres: 960 pixels are 10 inches, which gives 254.
        case PdmWidthMM: return m_w * 254 / 960;
        case PdmHeightMM: return m_h * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_w, m_h;
};
