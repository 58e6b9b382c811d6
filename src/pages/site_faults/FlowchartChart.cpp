/*
 * Paints the flowchart from constant tables of boxes, line segments and labels, and tells which
 * box lies under a point and which picture a box has in a state. PaintChart draws the labels and
 * group frames first, then segments and boxes in turn, so later items cover earlier ones. The
 * tables share one page coordinate system: moving a box means moving the segments, labels and
 * arrows that touch it.
 */
#include "pages/site_faults/FlowchartChart.h"

#include <QPainter>

#include <array>

#include "shell/Pictures.h"
#include "shell/ShapeDrawing.h"
#include "shell/UiServices.h"

namespace torva::flowchart {
namespace {

// Rectangles as left, top, right, bottom (right and bottom exclusive), chosen so that every connector
// line of the chart starts or ends on a box edge.
constexpr QRect Ltrb(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// Box looks entries up by Index and DrawBoxes pairs entry i with states[i], so the order must stay
// that of FlowBox. PaintChart also splits the table at 5: the first five boxes lie in the phase
// group, the other four in the amplitude group.
const std::array<BoxSpec, kFlowBoxCount> kBoxes = {{
    {FlowBox::PhaseQ1, Ltrb(270, 98, 502, 220), u"Q1\n対象ダムに地震計は\n設置されているか？"},
    {FlowBox::PhaseQ2, Ltrb(270, 252, 502, 373), u"Q2\n地震計は加速度波形を\n記録しているか？"},
    {FlowBox::PhaseQ3, Ltrb(270, 406, 502, 527), u"Q3\n震度4以上又は25gal以上の\n利用できる地震記録が\nあるか？"},
    {FlowBox::Collect, Ltrb(12, 259, 218, 365), u"ダム周辺の断層及び\n過去の地震動に関する\n資料の収集"},
    {FlowBox::Seed, Ltrb(285, 560, 488, 654), u"得られた記録を\n原種波形とし、加速度応答\nスペクトルを算出する"},
    {FlowBox::Attenuation, Ltrb(535, 228, 665, 318), u"ダム距離減衰式\nによる加速度\n応答スペクトル"},
    {FlowBox::NearSite, Ltrb(865, 228, 995, 318), u"近傍で発生した\n過去の地震の加速度\n応答スペクトル"},
    {FlowBox::LowerLimit, Ltrb(707, 228, 837, 318), u"照査用下限\n加速度応答\nスペクトル"},
    {FlowBox::Comparison, Ltrb(612, 383, 932, 480), u"各スペクトルを比較し、最も影響の\n大きいものを設計用の\n加速度応答スペクトルとする"},
}};

// With `arrow` set the head is at x2, y2, so the order of the two points matters.
struct Segment {
    int x1, y1, x2, y2;
    bool arrow;
};

// From the start label down to y 70, then left to the top of Q1 (y 98) and right to the top of the
// lower-limit box (y 228).
const Segment kGroup1[] = {
    {550, 45, 550, 70, false}, {386, 70, 386, 98, true}, {386, 70, 772, 70, false}, {772, 70, 772, 228, true},
};
// The YES path runs down x 386, the middle of the question boxes: (270 + 502) / 2. The NO lines of
// Q1 and Q3 meet at x 235 and join that of Q2 on its way to the collect box.
const Segment kGroup2[] = {
    {386, 220, 386, 252, true},  {386, 373, 386, 406, true},  {386, 527, 386, 560, true},
    {270, 312, 218, 312, true},  {270, 158, 235, 158, false}, {235, 158, 235, 466, false},
    {270, 466, 235, 466, false}, {115, 365, 115, 607, false}, {115, 607, 285, 607, true},
};
// The line at y 180 feeds the two outer boxes; the one at y 347 gathers them into the middle arrow
// down to the comparison box.
const Segment kGroup3[] = {
    {600, 180, 600, 228, true},  {600, 180, 930, 180, false}, {930, 180, 930, 228, true},
    {772, 317, 772, 383, true},  {600, 318, 600, 347, false}, {600, 347, 930, 347, false},
    {930, 347, 930, 318, false},
};
// These end on the top (y 592) and left (x 705) edges of ConfirmButtonRect and must move with it.
const Segment kConfirmArrows[] = {{772, 480, 772, 592, true}, {488, 607, 705, 607, true}};

constexpr int kArrowHead = 10;

struct Label {
    QRect rect;
    const char16_t* text;
};
// YES stands 6 pixels right of its line, NO just above its own: 139 + 18 = 157, over the line at y
// 158.
const Label kYesNoLabels[] = {
    {QRect(392, 226, 40, 18), u"YES"}, {QRect(392, 379, 40, 18), u"YES"}, {QRect(392, 533, 40, 18), u"YES"},
    {QRect(238, 139, 32, 18), u"NO"},  {QRect(238, 293, 32, 18), u"NO"},  {QRect(238, 447, 32, 18), u"NO"},
};
const QRect kStartLabel = Ltrb(500, 20, 600, 45);
const QRect kPhaseGroup = Ltrb(4, 80, 514, 668);
const QRect kAmplitudeGroup = Ltrb(522, 150, 998, 496);
const QRect kNote = Ltrb(12, 684, 700, 704);

void DrawSegments(QPainter& p, const Segment* begin, const Segment* end)
{
    for (const Segment* s = begin; s != end; ++s) {
        if (s->arrow)
            DrawArrow(p, s->x1, s->y1, s->x2, s->y2, kArrowHead);
        else
            p.drawLine(s->x1, s->y1, s->x2, s->y2);
    }
}

template <std::size_t N>
void DrawSegments(QPainter& p, const Segment (&segments)[N])
{
    DrawSegments(p, segments, segments + N);
}

void DrawGroupBox(QPainter& p, const QRect& rect, const QString& caption)
{
    const QFontMetrics fm = p.fontMetrics();
    // The frame starts half a text line down, so that its top line runs through the middle of the
    // caption.
    const int top = rect.top() + fm.height() / 2;
    p.setPen(QColor(160, 160, 160));
    // drawRect outlines one pixel beyond the given width, hence the - 1.
    p.drawRect(QRect(rect.left(), top, rect.width() - 1, rect.bottom() - top));
    const QRect captionRect(rect.left() + 8, rect.top(), fm.horizontalAdvance(caption) + 8, fm.height());
    // Covers the frame line behind the caption; the caller must have set the painter's background
    // to the page colour.
    p.fillRect(captionRect, p.background());
    p.setPen(Qt::black);
    p.drawText(captionRect, Qt::AlignCenter, caption);
}

void DrawLabels(QPainter& p)
{
    p.setPen(Qt::black);
    DrawGroupBox(p, kPhaseGroup, QStringLiteral("位相特性"));
    DrawGroupBox(p, kAmplitudeGroup, QStringLiteral("振幅特性"));
    p.setPen(Qt::black);
    p.drawRoundedRect(kStartLabel.adjusted(0, 0, -1, -1), 12, 12);
    p.drawText(kStartLabel, Qt::AlignCenter, QStringLiteral("スタート"));
    for (const Label& l : kYesNoLabels)
        p.drawText(l.rect, Qt::AlignLeft | Qt::AlignVCenter, ToQString(l.text));
    p.drawText(kNote, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("参考：国営造成農業用ダム耐震性能マニュアル（平成24年3月）　P.17"));
}

void DrawBox(QPainter& p, const BoxSpec& box, BoxState state)
{
    DrawBitmapResource(p, BoxPicture(box.box, state), box.rect);
}

void DrawBoxes(QPainter& p, const FlowBoxStates& states, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; ++i)
        DrawBox(p, kBoxes[i], states[i]);
}

}  // namespace

const BoxSpec& Box(FlowBox box) { return kBoxes[Index(box)]; }

int BoxPicture(FlowBox box, BoxState state)
{
    struct Pictures {
        int red, blue, grey;
    };
    // In the order of FlowBox; the always-red boxes have their red picture only.
    static constexpr Pictures kPictures[kFlowBoxCount] = {
        {366, 386, 387}, {367, 388, 389}, {368, 390, 391}, {369, 392, 393}, {370, 370, 370},
        {362, 372, 397}, {363, 373, 398}, {364, 364, 364}, {365, 365, 365},
    };
    // For example PhaseQ2 is the second row: 367 red, 388 blue, 389 grey.
    const Pictures& p = kPictures[Index(box)];
    switch (state) {
    case BoxState::Red: return p.red;
    case BoxState::Blue: return p.blue;
    case BoxState::Grey: break;
    }
    return p.grey;
}

std::optional<FlowBox> BoxAt(const QPoint& point)
{
    // Right and bottom edges are outside: x 270 to 501 belongs to Q1, x 502 does not.
    for (const BoxSpec& b : kBoxes)
        if (b.rect.contains(point))
            return b.box;
    return std::nullopt;
}

QRect ConfirmButtonRect() { return Ltrb(705, 592, 839, 622); }

void PaintChart(QPainter& painter, const FlowBoxStates& states, bool confirmArrows)
{
    painter.save();
    // Needed before DrawLabels, which fills the caption patches with it.
    painter.setBackground(QColor(255, 255, 255));
    DrawLabels(painter);
    painter.setPen(QPen(Qt::black, 1));
    DrawSegments(painter, kGroup1);
    DrawBoxes(painter, states, 0, 5);
    // Set again before each group of segments, so that a pen left by the box drawing does not
    // colour the lines.
    painter.setPen(QPen(Qt::black, 1));
    DrawSegments(painter, kGroup2);
    DrawBoxes(painter, states, 5, kFlowBoxCount);
    painter.setPen(QPen(Qt::black, 1));
    DrawSegments(painter, kGroup3);
    if (confirmArrows)
        DrawSegments(painter, kConfirmArrows);
    painter.restore();
}

}  // namespace torva::flowchart
