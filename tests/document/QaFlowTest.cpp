// The question flowchart's state machine: answer chains, the document's flags and the boxes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/QaFlow.h"
#include "document/WorkPath.h"

namespace {

using torva::BoxState;
using torva::FlowBox;
using torva::QaFlow;
using Q = QaFlow::Question;
using A = QaFlow::Answer;

// FlagsOf and the chain table fill this by position, so the order of the members is part of their
// contract; swapping two bools would still compile.
struct Flags {
    bool q2, q3, collect, attenuation, nearSite, confirmed;
    bool operator==(const Flags&) const = default;
};

Flags FlagsOf(const CKestruneDoc& d)
{
    return {d.m_bPhaseQ2, d.m_bPhaseQ3, d.m_bCollectData, d.m_bUseAttenuation, d.m_bUseNearSite, d.m_bPathConfirmed};
}

std::string Name(Q q)
{
    // Indexed by the enumerator's value, so the entries must follow the order of QaFlow::Question,
    // and a new question needs its entry here.
    static const char* names[] = {"P1", "P2", "P3", "Coll", "A1", "A2", "A3", "End"};
    return names[static_cast<int>(q)];
}

// Answers each question the flow asks in turn; returns the questions asked. Every answer must mark
// the document modified.
std::vector<std::string> AnswerAll(QaFlow& flow, CKestruneDoc& doc, const std::vector<A>& answers,
                             QaFlow::Outcome* last = nullptr)
{
    std::vector<std::string> asked;
    for (A a : answers) {
        const auto q = flow.NextQuestion();
        if (!q) {
            // Running out of questions fails the test but still returns the list so far, so the
            // caller's comparison shows where the flow ended.
            ADD_FAILURE() << "no question left";
            break;
        }
        asked.push_back(Name(*q));
        // Cleared before every answer; otherwise the mark left by an earlier answer would hide one
        // that fails to set it.
        doc.SetModifiedFlag(false);
        const QaFlow::Outcome outcome = flow.Apply(doc, *q, a);
        EXPECT_TRUE(doc.IsModified()) << "answer to " << asked.back();
        // Overwritten on each pass, so the caller sees the outcome of the final answer only; with
        // no answers it keeps its initial value.
        if (last)
            *last = outcome;
    }
    return asked;
}

// Answers and asked questions pair up one to one, a Back counting as an answer, and flags holds
// the document's state after the last of them.
struct Chain {
    const char* what;
    std::vector<A> answers;
    std::vector<std::string> asked;
    Flags flags;
};

const A Y = A::Yes, N = A::No, B = A::Back;

class QaFlowChains : public ::testing::TestWithParam<Chain> {};

// Runs one chain from a fresh document to its confirmation. After that the flow must have no
// further question, and the chart rebuilt from the document's flags alone must equal the one the
// flow kept while asking.
TEST_P(QaFlowChains, FlagsFollowTheAnswersAndTheChartMatchesTheDocument)
{
    const Chain& c = GetParam();
    CKestruneDoc doc;
    QaFlow flow;
    flow.Reset(doc);
    QaFlow::Outcome outcome{};
    EXPECT_EQ(AnswerAll(flow, doc, c.answers, &outcome), c.asked);
    EXPECT_EQ(FlagsOf(doc), c.flags);
    EXPECT_EQ(outcome, QaFlow::Outcome::Confirmed);
    EXPECT_FALSE(flow.NextQuestion().has_value());
    // The confirmed chart (painted from the document) is the chart the questions showed.
    EXPECT_EQ(torva::ConfirmedPathStates(doc), flow.BoxStates());
}

// In the first chain No at P1 skips P2 and P3 and leads to Coll, No at A1 skips A2, and Yes at End
// confirms. The first two flags record that P1 and P2 were answered Yes, not the answers to P2 and
// P3: the third chain ends with q3 true although P3 got No. Back returns to the question that led
// here, so from Coll it goes to P2 in the third chain and to P1 in the fifth. Test names carry the
// index, so append new chains at the end.
INSTANTIATE_TEST_SUITE_P(
    Sequences, QaFlowChains,
    ::testing::Values(
        Chain{"no seismometer, collection, no faults, no records",
              {N, Y, N, N, Y},
              {"P1", "Coll", "A1", "A3", "End"},
              {false, false, true, false, false, true}},
        Chain{"every YES",
              {Y, Y, Y, Y, Y, Y, Y},
              {"P1", "P2", "P3", "A1", "A2", "A3", "End"},
              {true, true, false, true, true, true}},
        Chain{"back from the collection asks phase Q2 again",
              {Y, N, B, Y, N, Y, Y, N, Y, Y},
              {"P1", "P2", "Coll", "P2", "P3", "Coll", "A1", "A2", "A3", "End"},
              {true, true, true, false, true, true}},
        Chain{"back from amplitude Q1 after phase Q3 YES asks phase Q3 again",
              {Y, Y, Y, B, N, Y, N, N, Y},
              {"P1", "P2", "P3", "A1", "P3", "Coll", "A1", "A3", "End"},
              {true, true, true, false, false, true}},
        Chain{"back from amplitude Q1 after the collection asks the collection again, back again to Q1",
              {N, Y, B, B, Y, Y, Y, Y, Y, N, Y},
              {"P1", "Coll", "A1", "Coll", "P1", "P2", "P3", "A1", "A2", "A3", "End"},
              {true, true, false, true, false, true}},
        Chain{"amplitude Q2 NO, back from Q3, then Q2 YES sets the attenuation",
              {N, Y, Y, N, B, Y, N, Y},
              {"P1", "Coll", "A1", "A2", "A3", "A2", "A3", "End"},
              {false, false, true, true, false, true}},
        Chain{"back from amplitude Q3 after amplitude Q1 NO asks amplitude Q1 again",
              {N, Y, N, B, Y, Y, Y, B, N, Y},
              {"P1", "Coll", "A1", "A3", "A1", "A2", "A3", "End", "A3", "End"},
              {false, false, true, true, false, true}},
        Chain{"back from phase Q2 and Q3",
              {Y, B, Y, Y, B, N, Y, Y, Y, Y, Y},
              {"P1", "P2", "P1", "P2", "P3", "P2", "Coll", "A1", "A2", "A3", "End"},
              {true, false, true, true, true, true}},
        Chain{"back from amplitude Q2 asks amplitude Q1 again",
              {N, Y, Y, B, N, Y, Y},
              {"P1", "Coll", "A1", "A2", "A1", "A3", "End"},
              {false, false, true, false, true, true}}),
    [](const auto& info) { return "Chain" + std::to_string(info.index); });

TEST(QaFlow, ResetStartsAtPhaseQ1WithTheFirstBoxBlueAndTheDocumentsPathCleared)
{
    CKestruneDoc doc;
    // Set by hand so that the reset has something to clear; on a new document the check below
    // would prove little.
    doc.m_bPhaseQ2 = doc.m_bUseNearSite = doc.m_bPathConfirmed = true;
    QaFlow flow;
    flow.Reset(doc);
    EXPECT_EQ(FlagsOf(doc), (Flags{false, false, false, false, false, false}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(flow.NextQuestion(), Q::PhaseQ1);
    const torva::FlowBoxStates s = flow.BoxStates();
    EXPECT_EQ(s[torva::Index(FlowBox::PhaseQ1)], BoxState::Blue);
    for (FlowBox b : {FlowBox::PhaseQ2, FlowBox::PhaseQ3, FlowBox::Collect, FlowBox::Attenuation, FlowBox::NearSite})
        EXPECT_EQ(s[torva::Index(b)], BoxState::Grey);
    // These three boxes have no question of their own and are red before anything is answered.
    for (FlowBox b : {FlowBox::Seed, FlowBox::LowerLimit, FlowBox::Comparison})
        EXPECT_EQ(s[torva::Index(b)], BoxState::Red);
}

TEST(QaFlow, RedoOnTheEndClearsEverythingAndStartsAgain)
{
    CKestruneDoc doc;
    QaFlow flow;
    flow.Reset(doc);
    // Six Yes answers lead through P1, P2, P3, A1, A2 and A3 and leave the end question open,
    // where No means starting over.
    AnswerAll(flow, doc, {Y, Y, Y, Y, Y, Y});
    EXPECT_TRUE(doc.m_bUseNearSite);
    QaFlow::Outcome outcome{};
    AnswerAll(flow, doc, {N}, &outcome);  // "やり直す"
    EXPECT_EQ(outcome, QaFlow::Outcome::Restarted);
    EXPECT_EQ(FlagsOf(doc), (Flags{false, false, false, false, false, false}));
    EXPECT_EQ(flow.NextQuestion(), Q::PhaseQ1);
    EXPECT_EQ(flow.BoxStates()[torva::Index(FlowBox::PhaseQ1)], BoxState::Blue);
    // The same flow object walks a different path, so any history or flag surviving from the first
    // walk would show in the questions or the flags.
    EXPECT_EQ(AnswerAll(flow, doc, {N, Y, N, N, Y}), (std::vector<std::string>{"P1", "Coll", "A1", "A3", "End"}));
    EXPECT_EQ(FlagsOf(doc), (Flags{false, false, true, false, false, true}));
}

TEST(QaFlow, ButtonsADialogLacksAreIgnored)
{
    CKestruneDoc doc;
    QaFlow flow;
    flow.Reset(doc);
    // An answer the dialog has no button for must neither move the flow on nor mark the document
    // as modified.
    EXPECT_EQ(flow.Apply(doc, Q::PhaseQ1, A::Back), QaFlow::Outcome::Ignored);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(flow.NextQuestion(), Q::PhaseQ1);
    // No at the first question goes straight to the collection, which offers no No button.
    AnswerAll(flow, doc, {N});
    EXPECT_EQ(flow.Apply(doc, Q::CollectDocuments, A::No), QaFlow::Outcome::Ignored);
    EXPECT_EQ(flow.NextQuestion(), Q::CollectDocuments);
    EXPECT_FALSE(QaFlow::HasBack(Q::PhaseQ1));
    EXPECT_FALSE(QaFlow::HasNo(Q::CollectDocuments));
    EXPECT_TRUE(QaFlow::HasBack(Q::FlowEnd));
}

TEST(QaFlow, CancelledMidwayLeavesTheAnswersSoFarAndNoConfirmation)
{
    CKestruneDoc doc;
    QaFlow flow;
    flow.Reset(doc);
    AnswerAll(flow, doc, {Y, Y, Y, Y, Y, Y});  // the end question is open now
    // The flags are written as each answer is given, not at the end; only the confirmation waits
    // for Yes on the end question.
    EXPECT_EQ(FlagsOf(doc), (Flags{true, true, false, true, true, false}));
}

// Any walk through the dialogs: at most one box is blue, the blue box belongs to the question asked,
// and the document's flags always say what the answers given so far say.
TEST(QaFlow, RandomWalksKeepTheDocumentInStepWithTheChart)
{
    // The fixed seed gives the same walks on every run, so the walk and step printed by a failure
    // can be reproduced.
    std::mt19937 random(19);
    CKestruneDoc doc;
    QaFlow flow;
    // Document and flow are shared by all walks, so each Reset also has to clear whatever the
    // previous walk left, confirmed or cut off after 40 steps.
    for (int walk = 0; walk < 3000; ++walk) {
        flow.Reset(doc);
        for (int step = 0; step < 40; ++step) {
            const auto q = flow.NextQuestion();
            ASSERT_TRUE(q.has_value());
            // Relies on the three answers having the values 0 to 2. Buttons a dialog lacks are
            // drawn too; they come back as Ignored, and the checks below then run on the unchanged
            // state.
            const A a = static_cast<A>(random() % 3);
            const QaFlow::Outcome outcome = flow.Apply(doc, *q, a);
            // A confirmed flow has no next question, so the walk must stop here, before the
            // optional is dereferenced below.
            if (outcome == QaFlow::Outcome::Confirmed) {
                EXPECT_EQ(torva::ConfirmedPathStates(doc), flow.BoxStates());
                break;
            }
            const torva::FlowBoxStates s = flow.BoxStates();
            int blue = 0;
            for (BoxState b : s)
                blue += b == BoxState::Blue;
            const Q next = *flow.NextQuestion();
            // The end question has no box, so nothing is blue, and the checks that look for a blue
            // box are skipped.
            if (next == Q::FlowEnd) {
                EXPECT_EQ(blue, 0);
                continue;
            }
            ASSERT_EQ(blue, 1) << "walk " << walk << " step " << step;
            const auto blueAt = [&](FlowBox b) { return s[torva::Index(b)] == BoxState::Blue; };
            // Both A1 and A2 light the attenuation box, since together they decide that one flag;
            // the end question was already dealt with above.
            switch (next) {
            case Q::PhaseQ1: EXPECT_TRUE(blueAt(FlowBox::PhaseQ1)); break;
            case Q::PhaseQ2: EXPECT_TRUE(blueAt(FlowBox::PhaseQ2)); break;
            case Q::PhaseQ3: EXPECT_TRUE(blueAt(FlowBox::PhaseQ3)); break;
            case Q::CollectDocuments: EXPECT_TRUE(blueAt(FlowBox::Collect)); break;
            case Q::AmplitudeQ1:
            case Q::AmplitudeQ2: EXPECT_TRUE(blueAt(FlowBox::Attenuation)); break;
            case Q::AmplitudeQ3: EXPECT_TRUE(blueAt(FlowBox::NearSite)); break;
            default: break;
            }
            // The phase boxes already passed are red exactly when the document says so.
            if (next >= Q::AmplitudeQ1) {
                // Comparing questions with >= relies on their order in the enum. After No at P1,
                // for example, m_bPhaseQ2 is false and its box must not be red.
                EXPECT_EQ(s[torva::Index(FlowBox::PhaseQ2)] == BoxState::Red, doc.m_bPhaseQ2);
                EXPECT_EQ(s[torva::Index(FlowBox::PhaseQ3)] == BoxState::Red, doc.m_bPhaseQ3);
                EXPECT_EQ(s[torva::Index(FlowBox::Collect)] == BoxState::Red, doc.m_bCollectData);
            }
            // Checked only from A3 on, because the attenuation box is still blue while A1 or A2 is
            // being asked.
            if (next >= Q::AmplitudeQ3) {
                EXPECT_EQ(s[torva::Index(FlowBox::Attenuation)] == BoxState::Red, doc.m_bUseAttenuation);
            }
            // Holds at each step that did not confirm, including those where the end question was
            // answered with Back or No.
            EXPECT_FALSE(doc.m_bPathConfirmed);
        }
    }
}

}  // namespace
