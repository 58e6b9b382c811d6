#pragma once
// The question-and-answer flowchart as a state machine: the eight questions, what each answer does
// to the chart (answered, current and on-path boxes) and to the document's work-path flags. The
// question dialogs only collect an answer; everything they decide happens here.
#include <array>
#include <optional>

#include "document/WorkPath.h"

class CKestruneDoc;

namespace torva {

class QaFlow {
public:
    // In the order they are asked.
    enum class Question { PhaseQ1, PhaseQ2, PhaseQ3, CollectDocuments, AmplitudeQ1, AmplitudeQ2, AmplitudeQ3, FlowEnd };
    static constexpr int kQuestionCount = 8;
    // Yes: YES or OK. No: NO or "やり直す". Back: "戻る".
    enum class Answer { Yes, No, Back };
    enum class Outcome {
        Continue,   // the next question follows
        Confirmed,  // the end was answered OK: the path is confirmed
        Restarted,  // the end was answered "やり直す": everything starts again with phase Q1
        Ignored,    // the question has no such button: nothing changed
    };

    // Which buttons a question's dialog has (phase Q1 has no "戻る", the data collection no NO).
    static bool HasNo(Question question);
    static bool HasBack(Question question);

    // Every answer forgotten, phase Q1 current, the document's six flags cleared (not marked modified).
    void Reset(CKestruneDoc& doc);
    // The first question not answered yet; none when all eight are.
    std::optional<Question> NextQuestion() const;
    // Applies the answer to the question. Every applied answer writes the six work-path flags as the
    // answers given so far decide them, and marks the document modified.
    Outcome Apply(CKestruneDoc& doc, Question question, Answer answer);

    bool IsAnswered(Question question) const { return m_answered[Q(question)]; }
    // The colours of the nine boxes: blue for the current one, red on the path, grey otherwise.
    FlowBoxStates BoxStates() const;

private:
    // The six boxes that change colour: phase Q1, Q2, Q3, data collection, attenuation, near-site.
    enum Box { kQ1, kQ2, kQ3, kCollect, kAttenuation, kNearSite, kBoxCount };
    static constexpr int Q(Question q) { return static_cast<int>(q); }

    void SetAnswered(Question q, bool answered, bool yes = false);
    void SetCurrent(Box from, Box to);
    void ApplyPhaseQ1(Answer a);
    void ApplyPhaseQ2(Answer a);
    void ApplyPhaseQ3(Answer a);
    void ApplyCollect(Answer a);
    void ApplyAmplitudeQ1(Answer a);
    void ApplyAmplitudeQ2(Answer a);
    void ApplyAmplitudeQ3(Answer a);
    void WriteDocumentFlags(CKestruneDoc& doc) const;
    bool AnsweredYes(Question q) const { return m_answered[Q(q)] && m_yes[Q(q)]; }

    std::array<bool, kQuestionCount> m_answered{};
    std::array<bool, kQuestionCount> m_yes{};  // the answer was YES or OK (while answered)
    std::array<bool, kBoxCount> m_current{};
    std::array<bool, kBoxCount> m_onPath{};
    // The question that led to the data collection, to amplitude Q1 and to amplitude Q3 ("戻る").
    std::optional<Question> m_beforeCollect;
    std::optional<Question> m_beforeAmplitude;
    std::optional<Question> m_beforeNearSite;
};

}  // namespace torva
