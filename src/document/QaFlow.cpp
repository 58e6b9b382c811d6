/*
 * Walks a fixed chain of questions and turns each answer into the next question, the colours of
 * the chart's boxes and the document's work-path flags. A caller starts with Reset, then takes a
 * question from NextQuestion and hands it to Apply with the answer, until nothing is left to ask.
 * Questions that a branch leaves out are marked answered without a yes, so NextQuestion passes
 * over them. Where branches meet again, the question they came from is remembered, so that Back
 * can undo what that branch marked.
 */
#include "document/QaFlow.h"

#include "document/KestruneDoc.h"

namespace torva {

using Question = QaFlow::Question;
using Answer = QaFlow::Answer;

bool QaFlow::HasNo(Question question) { return question != Question::CollectDocuments; }
bool QaFlow::HasBack(Question question) { return question != Question::PhaseQ1; }

// Must run before the first question: a new object has no current box, and SetCurrent only moves
// the mark from one box to another.
void QaFlow::Reset(CKestruneDoc& doc)
{
    m_answered.fill(false);
    m_yes.fill(false);
    m_current.fill(false);
    m_onPath.fill(false);
    m_current[kQ1] = true;
    m_beforeCollect.reset();
    m_beforeAmplitude.reset();
    m_beforeNearSite.reset();
    ClearWorkPathFlags(doc);
}

// Relies on the enum order being the order of asking. After a No to PhaseQ1 entries 0 to 2 are
// answered, so the scan stops at 3, CollectDocuments.
std::optional<Question> QaFlow::NextQuestion() const
{
    for (int i = 0; i < kQuestionCount; ++i)
        if (!m_answered[i])
            return static_cast<Question>(i);
    return std::nullopt;
}

// A yes is kept only together with answered, so reopening or skipping a question also drops its
// old yes and no flag can outlive it.
void QaFlow::SetAnswered(Question q, bool answered, bool yes)
{
    m_answered[Q(q)] = answered;
    m_yes[Q(q)] = answered && yes;
}

// The caller must pass the box that is current now as the first argument; with another one, two
// boxes would end up current.
void QaFlow::SetCurrent(Box from, Box to)
{
    m_current[from] = false;
    m_current[to] = true;
}

QaFlow::Outcome QaFlow::Apply(CKestruneDoc& doc, Question question, Answer answer)
{
    // Tested before anything changes, so an ignored answer neither writes the flags nor marks the
    // document modified.
    if ((answer == Answer::No && !HasNo(question)) || (answer == Answer::Back && !HasBack(question)))
        return Outcome::Ignored;
    Outcome outcome = Outcome::Continue;
    switch (question) {
    case Question::PhaseQ1: ApplyPhaseQ1(answer); break;
    case Question::PhaseQ2: ApplyPhaseQ2(answer); break;
    case Question::PhaseQ3: ApplyPhaseQ3(answer); break;
    case Question::CollectDocuments: ApplyCollect(answer); break;
    case Question::AmplitudeQ1: ApplyAmplitudeQ1(answer); break;
    case Question::AmplitudeQ2: ApplyAmplitudeQ2(answer); break;
    case Question::AmplitudeQ3: ApplyAmplitudeQ3(answer); break;
    case Question::FlowEnd:
        // ApplyAmplitudeQ3 left no box current, so the near-site box is set directly here instead
        // of being moved to with SetCurrent.
        if (answer == Answer::Back) {
            SetAnswered(Question::AmplitudeQ3, false);
            m_onPath[kNearSite] = false;
            m_current[kNearSite] = true;
        } else if (answer == Answer::Yes) {
            SetAnswered(Question::FlowEnd, true, true);
            outcome = Outcome::Confirmed;
        } else {
            Reset(doc);
            outcome = Outcome::Restarted;
        }
        break;
    }
    // Runs after a restart too, so although Reset itself does not mark the document modified, a
    // restart through Apply does.
    WriteDocumentFlags(doc);
    return outcome;
}

void QaFlow::ApplyPhaseQ1(Answer a)
{
    SetAnswered(Question::PhaseQ1, true, a == Answer::Yes);
    m_onPath[kQ1] = true;
    if (a == Answer::Yes) {
        SetCurrent(kQ1, kQ2);
    } else {
        // Without these two marks NextQuestion would ask PhaseQ2 next instead of going on to
        // CollectDocuments.
        SetAnswered(Question::PhaseQ2, true);  // skipped
        SetAnswered(Question::PhaseQ3, true);
        m_beforeCollect = Question::PhaseQ1;
        SetCurrent(kQ1, kCollect);
    }
}

void QaFlow::ApplyPhaseQ2(Answer a)
{
    // PhaseQ2 itself is still unanswered at this point, so only the question before it has to be
    // reopened.
    if (a == Answer::Back) {
        SetAnswered(Question::PhaseQ1, false);
        m_onPath[kQ1] = false;
        SetCurrent(kQ2, kQ1);
        return;
    }
    m_onPath[kQ2] = true;
    SetAnswered(Question::PhaseQ2, true, a == Answer::Yes);
    if (a == Answer::Yes) {
        SetCurrent(kQ2, kQ3);
    } else {
        SetAnswered(Question::PhaseQ3, true);  // skipped
        m_beforeCollect = Question::PhaseQ2;
        SetCurrent(kQ2, kCollect);
    }
}

void QaFlow::ApplyPhaseQ3(Answer a)
{
    if (a == Answer::Back) {
        SetAnswered(Question::PhaseQ2, false);
        m_onPath[kQ2] = false;
        SetCurrent(kQ3, kQ2);
        return;
    }
    m_onPath[kQ3] = true;
    SetAnswered(Question::PhaseQ3, true, a == Answer::Yes);
    if (a == Answer::Yes) {
        // A Yes here goes straight to the amplitude questions. Recording PhaseQ3 as the way in
        // lets Back from AmplitudeQ1 reopen this skipped question as well.
        SetAnswered(Question::CollectDocuments, true);  // skipped
        m_beforeAmplitude = Question::PhaseQ3;
        SetCurrent(kQ3, kAttenuation);
    } else {
        m_beforeCollect = Question::PhaseQ3;
        SetCurrent(kQ3, kCollect);
    }
}

void QaFlow::ApplyCollect(Answer a)
{
    if (a == Answer::Yes) {
        SetAnswered(Question::CollectDocuments, true, true);
        m_beforeAmplitude = Question::CollectDocuments;
        m_onPath[kCollect] = true;
        SetCurrent(kCollect, kAttenuation);
        return;
    }
    // Back to the question whose NO led here.
    if (m_beforeCollect == Question::PhaseQ1) {
        // The No to PhaseQ1 marked three questions, so three are reopened. If only PhaseQ1 were,
        // changing the answer to Yes would still leave the other two skipped.
        SetAnswered(Question::PhaseQ1, false);
        SetAnswered(Question::PhaseQ2, false);
        SetAnswered(Question::PhaseQ3, false);
        m_onPath[kQ1] = false;
        SetCurrent(kCollect, kQ1);
    } else if (m_beforeCollect == Question::PhaseQ2) {
        SetAnswered(Question::PhaseQ2, false);
        SetAnswered(Question::PhaseQ3, false);
        m_onPath[kQ2] = false;
        SetCurrent(kCollect, kQ2);
    } else if (m_beforeCollect == Question::PhaseQ3) {
        SetAnswered(Question::PhaseQ3, false);
        m_onPath[kQ3] = false;
        SetCurrent(kCollect, kQ3);
    }
}

void QaFlow::ApplyAmplitudeQ1(Answer a)
{
    // Two routes lead here. After a Yes to PhaseQ3 the skipped CollectDocuments is reopened with
    // it; after the data collection only that question is, and the phase answers stay.
    if (a == Answer::Back) {
        if (m_beforeAmplitude == Question::PhaseQ3) {
            SetAnswered(Question::PhaseQ3, false);
            SetAnswered(Question::CollectDocuments, false);
            m_onPath[kQ3] = false;
            SetCurrent(kAttenuation, kQ3);
        } else if (m_beforeAmplitude == Question::CollectDocuments) {
            SetAnswered(Question::CollectDocuments, false);
            m_onPath[kCollect] = false;
            SetCurrent(kAttenuation, kCollect);
        }
        return;
    }
    SetAnswered(Question::AmplitudeQ1, true, a == Answer::Yes);
    if (a == Answer::No) {
        SetAnswered(Question::AmplitudeQ2, true);  // skipped
        m_beforeNearSite = Question::AmplitudeQ1;
        // Once the current mark moves on, a box that is not on the path turns grey, which shows
        // attenuation as unused.
        m_onPath[kAttenuation] = false;
        SetCurrent(kAttenuation, kNearSite);
    }
    // YES: the attenuation box stays current for amplitude Q2.
}

void QaFlow::ApplyAmplitudeQ2(Answer a)
{
    if (a == Answer::Back) {
        // Both amplitude questions share the attenuation box, which is still current, so no box
        // changes.
        SetAnswered(Question::AmplitudeQ1, false);
        return;
    }
    SetAnswered(Question::AmplitudeQ2, true, a == Answer::Yes);
    m_beforeNearSite = Question::AmplitudeQ2;
    m_onPath[kAttenuation] = a == Answer::Yes;
    SetCurrent(kAttenuation, kNearSite);
}

void QaFlow::ApplyAmplitudeQ3(Answer a)
{
    if (a == Answer::Back) {
        // AmplitudeQ2 is reopened on both routes. After a No to AmplitudeQ1 it was only skipped,
        // so AmplitudeQ1 must be reopened too and is asked first; otherwise its Yes stands and
        // AmplitudeQ2 is asked again.
        if (m_beforeNearSite == Question::AmplitudeQ1)
            SetAnswered(Question::AmplitudeQ1, false);
        SetAnswered(Question::AmplitudeQ2, false);
        m_onPath[kAttenuation] = false;
        SetCurrent(kNearSite, kAttenuation);
        return;
    }
    SetAnswered(Question::AmplitudeQ3, true, a == Answer::Yes);
    // There is no box after this one, so none is current while FlowEnd is being asked.
    m_current[kNearSite] = false;
    m_onPath[kNearSite] = a == Answer::Yes;
}

// Works the flags out anew from the answers instead of adjusting them, so Back needs no undo code
// of its own for the document. A skipped or reopened question counts as not yes.
void QaFlow::WriteDocumentFlags(CKestruneDoc& doc) const
{
    // The flag names run one question ahead: a Yes to PhaseQ1 sets m_bPhaseQ2, and a Yes to
    // PhaseQ2 sets m_bPhaseQ3.
    doc.m_bPhaseQ2 = AnsweredYes(Question::PhaseQ1);
    doc.SetModifiedFlag(true);
    doc.m_bPhaseQ3 = AnsweredYes(Question::PhaseQ2);
    doc.SetModifiedFlag(true);
    doc.m_bCollectData = AnsweredYes(Question::CollectDocuments);
    doc.SetModifiedFlag(true);
    // Attenuation needs both answers: Yes to AmplitudeQ1 followed by No to AmplitudeQ2 leaves the
    // flag false.
    doc.m_bUseAttenuation = AnsweredYes(Question::AmplitudeQ1) && AnsweredYes(Question::AmplitudeQ2);
    doc.SetModifiedFlag(true);
    doc.m_bUseNearSite = AnsweredYes(Question::AmplitudeQ3);
    doc.SetModifiedFlag(true);
    doc.m_bPathConfirmed = AnsweredYes(Question::FlowEnd);
    doc.SetModifiedFlag(true);
}

FlowBoxStates QaFlow::BoxStates() const
{
    // Must stay in the order of the Box enum, since the same index reads m_current and m_onPath.
    static constexpr FlowBox kBoxes[kBoxCount] = {FlowBox::PhaseQ1, FlowBox::PhaseQ2,     FlowBox::PhaseQ3,
                                                  FlowBox::Collect, FlowBox::Attenuation, FlowBox::NearSite};
    FlowBoxStates states;
    states.fill(BoxState::Red);  // the seed-waveform, lower-limit and comparison boxes
    // Current is tested before on-path, so a box that is both is blue.
    for (int b = 0; b < kBoxCount; ++b)
        states[Index(kBoxes[b])] = m_current[b] ? BoxState::Blue : m_onPath[b] ? BoxState::Red : BoxState::Grey;
    return states;
}

}  // namespace torva
