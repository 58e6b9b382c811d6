// The chart pages as pictures: each is written into the build folder, and the connector lines of the
// chart must meet the boxes where they start and end.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <set>

#include "document/KestruneDoc.h"
#include "pages/site_faults/FlowchartChart.h"
#include "pages/site_faults/FrmFlowCheck.h"
#include "pages/site_faults/FrmFlowchart1.h"
#include "pages/site_faults/FrmFlowchart2.h"
#include "pages/site_faults/FrmFlowchart3.h"
#include "shell/ExpButton.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "support/FakePageHost.h"

namespace {

using torva::BoxState;
using torva::FlowBox;

QImage Grab(QWidget& page, const char* file)
{
    const QImage image = page.grab().toImage();
    image.save(QStringLiteral(TORVA_BINARY_DIR "/") + QString::fromLatin1(file));
    return image;
}

bool IsBlack(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }

// The border colour of each state, as the painter draws it.
QRgb Border(BoxState state)
{
    switch (state) {
    case BoxState::Red: return qRgb(204, 0, 0);
    case BoxState::Blue: return qRgb(0, 70, 210);
    case BoxState::Grey: break;
    }
    return qRgb(150, 150, 150);
}

struct End {
    QPoint at;    // where the line meets the box edge
    QPoint out;   // one pixel step away from the box
    FlowBox box;
};

// Every point where a connector line of the chart meets a box.
const End kEnds[] = {
    {{386, 98}, {0, -1}, FlowBox::PhaseQ1},      {{386, 219}, {0, 1}, FlowBox::PhaseQ1},
    {{270, 158}, {-1, 0}, FlowBox::PhaseQ1},     {{386, 252}, {0, -1}, FlowBox::PhaseQ2},
    {{386, 372}, {0, 1}, FlowBox::PhaseQ2},      {{270, 312}, {-1, 0}, FlowBox::PhaseQ2},
    {{386, 406}, {0, -1}, FlowBox::PhaseQ3},     {{386, 526}, {0, 1}, FlowBox::PhaseQ3},
    {{270, 466}, {-1, 0}, FlowBox::PhaseQ3},     {{217, 312}, {1, 0}, FlowBox::Collect},
    {{115, 364}, {0, 1}, FlowBox::Collect},      {{386, 560}, {0, -1}, FlowBox::Seed},
    {{285, 607}, {-1, 0}, FlowBox::Seed},        {{600, 228}, {0, -1}, FlowBox::Attenuation},
    {{600, 317}, {0, 1}, FlowBox::Attenuation},  {{772, 228}, {0, -1}, FlowBox::LowerLimit},
    {{772, 317}, {0, 1}, FlowBox::LowerLimit},   {{930, 228}, {0, -1}, FlowBox::NearSite},
    {{930, 317}, {0, 1}, FlowBox::NearSite},     {{772, 383}, {0, -1}, FlowBox::Comparison},
};

void ExpectLinesMeetBoxes(const QImage& image, const torva::FlowBoxStates& states, const char* page)
{
    for (const End& e : kEnds) {
        // The line may cover the outermost pixel of the two-pixel border; the next one is the box's.
        const QPoint inside = e.at - e.out;
        EXPECT_EQ(image.pixel(inside), Border(states[torva::Index(e.box)]))
            << page << ": box edge at " << inside.x() << "," << inside.y();
        const QPoint outside = e.at + e.out * 3;
        EXPECT_TRUE(IsBlack(image.pixel(outside))) << page << ": line at " << outside.x() << "," << outside.y();
        EXPECT_TRUE(torva::flowchart::Box(e.box).rect.contains(e.at));
        EXPECT_FALSE(torva::flowchart::Box(e.box).rect.contains(e.at + e.out));
    }
}

// Each box shows a picture of its own in each state; the always-red boxes have one picture.
TEST(FlowchartPictures, EveryBoxHasAPictureForEachState)
{
    std::set<int> ids;
    for (std::size_t b = 0; b < torva::kFlowBoxCount; ++b) {
        const auto box = static_cast<FlowBox>(b);
        std::set<int> own;
        for (BoxState state : {BoxState::Red, BoxState::Blue, BoxState::Grey}) {
            const int id = torva::flowchart::BoxPicture(box, state);
            EXPECT_TRUE(torva::HasPicture(id)) << "box " << b << ": picture " << id;
            EXPECT_EQ(torva::LoadPicture(id).size(), torva::flowchart::Box(box).rect.size()) << id;
            own.insert(id);
        }
        const bool fixed = box == FlowBox::Seed || box == FlowBox::LowerLimit || box == FlowBox::Comparison;
        EXPECT_EQ(own.size(), fixed ? 1u : 3u) << "box " << b;
        ids.insert(own.begin(), own.end());
    }
    EXPECT_EQ(ids.size(), 21u);  // no picture is shared between boxes
}

TEST(FlowchartPictures, QuestionChartShowsTheAskedBoxBlue)
{
    CKestruneDoc doc;
    torva::FakePageHost host;
    CFrmFlowchart1 page(doc);
    std::vector<torva::QaFlow::Answer> answers = {torva::QaFlow::Answer::Yes, torva::QaFlow::Answer::No};
    page.SetDialogRunner([&](torva::QaFlow::Question, const QPoint&) {
        CFrmFlowchart1::DialogResult r{CFrmFlowchart1::DialogResult::Kind::Answered, answers.front(), {}};
        answers.erase(answers.begin());
        return r;
    });
    page.show();
    page.OnTimer();
    page.OnTimer();  // phase Q1 YES, Q2 NO: the data collection is asked
    page.hide();
    const torva::FlowBoxStates states = page.Flow().BoxStates();
    EXPECT_EQ(states[torva::Index(FlowBox::Collect)], BoxState::Blue);
    ExpectLinesMeetBoxes(Grab(page, "flowchart1.png"), states, "question chart");
}

TEST(FlowchartPictures, ClickChartHasTheArrowsToItsConfirmButton)
{
    CKestruneDoc doc;
    torva::FakePageHost host;
    CFrmFlowchart2 page(doc);
    page.show();
    page.OnClickBox(FlowBox::PhaseQ2);
    page.OnClickBox(FlowBox::PhaseQ3);
    page.OnClickBox(FlowBox::Attenuation);
    const QImage image = Grab(page, "flowchart2.png");
    page.hide();
    ExpectLinesMeetBoxes(image, page.Flow().BoxStates(), "click chart");
    EXPECT_TRUE(IsBlack(image.pixel(772, 500)));  // comparison to the confirm button
    EXPECT_TRUE(IsBlack(image.pixel(600, 607)));  // seed waveforms to the confirm button
    const QRect button = torva::flowchart::ConfirmButtonRect();
    EXPECT_EQ(button.left() + button.width() / 2, 772);
    EXPECT_EQ(button.top(), 592);
    EXPECT_EQ(button.left(), 705);
}

TEST(FlowchartPictures, ConfirmedChartIsPaintedFromTheDocument)
{
    CKestruneDoc doc;
    doc.m_bCollectData = doc.m_bUseNearSite = doc.m_bPathConfirmed = true;
    CFrmFlowchart3 page(doc);
    page.show();
    const QImage image = Grab(page, "flowchart3.png");
    page.hide();
    ExpectLinesMeetBoxes(image, torva::ConfirmedPathStates(doc), "confirmed chart");
    EXPECT_FALSE(IsBlack(image.pixel(772, 500)));  // no arrow to a confirm button
    EXPECT_FALSE(IsBlack(image.pixel(600, 607)));
}

TEST(FlowchartPictures, ChoicePageSwitchesByButtonAndPicture)
{
    CKestruneDoc doc;
    torva::FakePageHost host;
    CFrmFlowCheck page(doc);
    page.show();
    Grab(page, "flowcheck.png");
    for (const QRect& picture : {CFrmFlowCheck::QaPictureRect(), CFrmFlowCheck::MousePictureRect()}) {
        QWidget* control = page.childAt(picture.center());
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
    page.QaButton()->click();
    page.hide();
    EXPECT_EQ(host.switches, (std::vector<int>{torva::PageId::Flowchart1, torva::PageId::Flowchart2, torva::PageId::Flowchart1}));
}

}  // namespace
