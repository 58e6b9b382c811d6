// The clickable flowchart's rules and its confirmation.
#include <gtest/gtest.h>

#include "document/ClickFlow.h"
#include "document/KestruneDoc.h"

namespace {

using torva::ClickFlow;
using torva::FlowBox;
using R = ClickFlow::ClickResult;

// PhaseQ3 can be switched on only while PhaseQ2 is on. The refused click returns
// AnswerEarlierFirst and leaves the box off, and once PhaseQ2 is on the same click toggles
// normally.
TEST(ClickFlow, PhaseQ3NeedsPhaseQ2First)
{
    ClickFlow flow;
    EXPECT_EQ(flow.Click(FlowBox::PhaseQ3), R::AnswerEarlierFirst);
    EXPECT_FALSE(flow.IsOn(FlowBox::PhaseQ3));
    EXPECT_EQ(flow.Click(FlowBox::PhaseQ2), R::Changed);
    EXPECT_EQ(flow.Click(FlowBox::PhaseQ3), R::Changed);
    EXPECT_TRUE(flow.IsOn(FlowBox::PhaseQ3));
    EXPECT_EQ(flow.Click(FlowBox::PhaseQ3), R::Changed);
    EXPECT_FALSE(flow.IsOn(FlowBox::PhaseQ3));
}

TEST(ClickFlow, PhaseQ2OffWithPhaseQ3OnAsksAndDropsBoth)
{
    ClickFlow flow;
    flow.Click(FlowBox::PhaseQ2);
    EXPECT_EQ(flow.Click(FlowBox::PhaseQ2), R::Changed);  // on without Q3: simply off
    EXPECT_FALSE(flow.IsOn(FlowBox::PhaseQ2));
    flow.Click(FlowBox::PhaseQ2);
    flow.Click(FlowBox::PhaseQ3);
    // Click only reports that a question is due. The caller asks the user and calls DropSecondYes
    // on agreement, which clears both boxes together so that PhaseQ3 is never on alone.
    EXPECT_EQ(flow.Click(FlowBox::PhaseQ2), R::AskDropSecondYes);
    EXPECT_TRUE(flow.IsOn(FlowBox::PhaseQ2));  // nothing changes until the answer
    EXPECT_TRUE(flow.IsOn(FlowBox::PhaseQ3));
    flow.DropSecondYes();
    EXPECT_FALSE(flow.IsOn(FlowBox::PhaseQ2));
    EXPECT_FALSE(flow.IsOn(FlowBox::PhaseQ3));
}

TEST(ClickFlow, OtherBoxesToggleAndFixedBoxesDoNotReact)
{
    ClickFlow flow;
    for (FlowBox b : {FlowBox::Collect, FlowBox::Attenuation, FlowBox::NearSite}) {
        EXPECT_EQ(flow.Click(b), R::Changed);
        EXPECT_TRUE(flow.IsOn(b));
        EXPECT_EQ(flow.Click(b), R::Changed);
        EXPECT_FALSE(flow.IsOn(b));
    }
    // These boxes belong to the path in any case: they are red even on an untouched chart, and a
    // click leaves them so.
    for (FlowBox b : {FlowBox::PhaseQ1, FlowBox::Seed, FlowBox::LowerLimit, FlowBox::Comparison}) {
        EXPECT_EQ(flow.Click(b), R::NotClickable);
        EXPECT_EQ(flow.BoxStates()[torva::Index(b)], torva::BoxState::Red);
    }
}

// Every combination of the three phase boxes (phase Q3 only with Q2) and the two amplitude boxes.
TEST(ClickFlow, ConfirmationAcceptsOnlyCompletePhasePaths)
{
    // Each bit stands for one box, so 13 = 8 + 4 + 1 means PhaseQ2, Collect and Attenuation. Eight
    // of the 32 values have PhaseQ3 without PhaseQ2 and are skipped, leaving 24.
    for (int bits = 0; bits < 32; ++bits) {
        const bool q2 = bits & 1, q3 = bits & 2, collect = bits & 4, att = bits & 8, near = bits & 16;
        if (q3 && !q2)
            continue;  // cannot be clicked
        ClickFlow flow;
        // PhaseQ2 has to be clicked ahead of PhaseQ3, or the second click would be refused and the
        // chart wouldn't match the bits.
        if (q2) flow.Click(FlowBox::PhaseQ2);
        if (q3) flow.Click(FlowBox::PhaseQ3);
        if (collect) flow.Click(FlowBox::Collect);
        if (att) flow.Click(FlowBox::Attenuation);
        if (near) flow.Click(FlowBox::NearSite);
        // Collect alone completes a path, and so do both phase answers together. Attenuation and
        // NearSite have no influence, which makes 16 of the 24 charts valid.
        const bool expected = collect || (q2 && q3);
        EXPECT_EQ(flow.IsValid(), expected) << "bits " << bits;
        if (!expected)
            continue;
        CKestruneDoc doc;
        flow.Confirm(doc);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.m_bPhaseQ2, q2);
        EXPECT_EQ(doc.m_bPhaseQ3, q3);
        EXPECT_EQ(doc.m_bCollectData, collect);
        EXPECT_EQ(doc.m_bUseAttenuation, att);
        EXPECT_EQ(doc.m_bUseNearSite, near);
        EXPECT_TRUE(doc.m_bPathConfirmed);
        // The states rebuilt from the document's flags must equal those of the chart, so a
        // confirmed path can be shown again without the ClickFlow object.
        EXPECT_EQ(torva::ConfirmedPathStates(doc), flow.BoxStates()) << "bits " << bits;
    }
}

TEST(ClickFlow, ResetEmptiesTheChartAndTheDocumentsPath)
{
    CKestruneDoc doc;
    // Set directly on the document, which doesn't mark it as modified. The last check therefore
    // shows that Reset clears the path without setting that mark itself.
    doc.m_bPhaseQ2 = doc.m_bCollectData = doc.m_bPathConfirmed = true;
    ClickFlow flow;
    flow.Click(FlowBox::Collect);
    flow.Reset(doc);
    EXPECT_FALSE(flow.IsOn(FlowBox::Collect));
    EXPECT_FALSE(doc.m_bPhaseQ2 || doc.m_bCollectData || doc.m_bPathConfirmed);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
