#pragma once
// The question flowchart: the chart with the box being asked in blue, and the question dialogs shown
// one after the other by the page's timer until the path is confirmed or the questions are left.
#include <QRect>
#include <QTimer>

#include <functional>

#include "document/QaFlow.h"
#include "shell/FormPage.h"

class CFrmFlowchart1 : public CFormPage {
    Q_OBJECT
public:
    // What one question dialog gave back.
    struct DialogResult {
        enum class Kind { Answered, Cancelled, Failed };
        Kind kind = Kind::Cancelled;
        torva::QaFlow::Answer answer = torva::QaFlow::Answer::Yes;
        QRect window;  // the dialog's frame when it closed
    };
    // Runs the dialog of a question modally with its frame's top left at `position`.
    using DialogRunner = std::function<DialogResult(torva::QaFlow::Question, const QPoint& position)>;

    explicit CFrmFlowchart1(CKestruneDoc& doc, QWidget* parent = nullptr);

    // Replaces the modal dialogs (tests answer the questions through this).
    void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }
    // Every answer forgotten, phase Q1 asked next, the document's path cleared.
    void ResetAnswers();
    // One timer tick: asks the next question and applies its answer.
    void OnTimer();

    const torva::QaFlow& Flow() const { return m_flow; }
    QRect DialogRect() const { return m_rcDialog; }
    bool IsTimerActive() const { return m_timer.isActive(); }

    // Where the first dialog goes on a screen of the size.
    static QPoint FirstDialogPosition(const QSize& screen);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DialogResult RunDialog(torva::QaFlow::Question question, const QPoint& position);
    void FinishPath();

    torva::QaFlow m_flow;
    QRect m_rcDialog;
    QTimer m_timer;
    DialogRunner m_runner;
};
