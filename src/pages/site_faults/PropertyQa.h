#pragma once
// The question dialogs of the question flowchart: CPropertyQa and its eight kinds. A dialog only
// collects the answer (YES or OK, NO or "やり直す", "戻る"); the flowchart page applies it.
#include <QDialog>
#include <QRect>

#include <memory>

#include "document/QaFlow.h"

class CExpButton;
class QLabel;

class CPropertyQa : public QDialog {
    Q_OBJECT
public:
    // The text of the close question (also asked before leaving the clickable flowchart).
    static constexpr char16_t kLeaveQuestion[] = u"作業手順の確認中ですがよろしいですか？";

    CPropertyQa(torva::QaFlow::Question question, QWidget* parent = nullptr);
    ~CPropertyQa() override;

    torva::QaFlow::Question GetQuestion() const { return m_question; }
    // The answer: YES or OK (1), NO or "やり直す" (0); "戻る" sets m_bBack.
    bool m_bAnswer = false;
    bool m_bBack = false;
    int m_nPictureId = 337;
    QRect m_rcWindow;  // the dialog's frame on the screen when it ended
    int m_nPosY = 0;   // where the dialog places itself (screen coordinates of its frame)
    int m_nPosX = 0;

    CExpButton* YesButton() const { return m_pYes; }
    CExpButton* NoButton() const { return m_pNo; }      // nullptr for the data-collection dialog
    CExpButton* BackButton() const { return m_pBack; }  // nullptr for phase Q1
    QString QuestionText() const;

    // The failure text shown when the dialog of the question cannot be shown.
    static QString FailureText(torva::QaFlow::Question question);
    // Where the picture goes (its size is that of the question picture).
    static QRect PictureRect();
    // The top left corner that keeps a frame of `size` at `pos` inside `area`.
    static QPoint KeepInside(const QPoint& pos, const QSize& size, const QRect& area);

    // The close box (or Alt+F4): asks first; only Yes closes the dialog as cancelled.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CExpButton* AddButton(const QString& caption, const QRect& rect);
    void Answer(bool yes, bool back);

    torva::QaFlow::Question m_question;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pMark = nullptr;
    QLabel* m_pQuestion = nullptr;
    CExpButton* m_pYes = nullptr;
    CExpButton* m_pNo = nullptr;
    CExpButton* m_pBack = nullptr;
};

// The eight dialogs, one per question.
class CDlgPhaseProperty1 : public CPropertyQa {
public:
    explicit CDlgPhaseProperty1(QWidget* parent = nullptr) : CPropertyQa(torva::QaFlow::Question::PhaseQ1, parent) {}
};
class CDlgPhaseProperty2 : public CPropertyQa {
public:
    explicit CDlgPhaseProperty2(QWidget* parent = nullptr) : CPropertyQa(torva::QaFlow::Question::PhaseQ2, parent) {}
};
class CDlgPhaseProperty3 : public CPropertyQa {
public:
    explicit CDlgPhaseProperty3(QWidget* parent = nullptr) : CPropertyQa(torva::QaFlow::Question::PhaseQ3, parent) {}
};
class CDlgPhaseProperty4 : public CPropertyQa {
public:
    explicit CDlgPhaseProperty4(QWidget* parent = nullptr)
        : CPropertyQa(torva::QaFlow::Question::CollectDocuments, parent) {}
};
class CDlgAmplitudeProperty1 : public CPropertyQa {
public:
    explicit CDlgAmplitudeProperty1(QWidget* parent = nullptr)
        : CPropertyQa(torva::QaFlow::Question::AmplitudeQ1, parent) {}
};
class CDlgAmplitudeProperty2 : public CPropertyQa {
public:
    explicit CDlgAmplitudeProperty2(QWidget* parent = nullptr)
        : CPropertyQa(torva::QaFlow::Question::AmplitudeQ2, parent) {}
};
class CDlgAmplitudeProperty3 : public CPropertyQa {
public:
    explicit CDlgAmplitudeProperty3(QWidget* parent = nullptr)
        : CPropertyQa(torva::QaFlow::Question::AmplitudeQ3, parent) {}
};
class CDlgQaEnd : public CPropertyQa {
public:
    explicit CDlgQaEnd(QWidget* parent = nullptr) : CPropertyQa(torva::QaFlow::Question::FlowEnd, parent) {}
};

// The dialog of the question.
std::unique_ptr<CPropertyQa> CreateQaDialog(torva::QaFlow::Question question, QWidget* parent);
