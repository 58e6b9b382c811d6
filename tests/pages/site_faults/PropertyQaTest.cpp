// The question dialogs: their buttons, the close question, the keys they ignore, their position.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "pages/site_faults/PropertyQa.h"
#include "shell/ExpButton.h"
#include "shell/ScriptedUiServices.h"

namespace {

using Q = torva::QaFlow::Question;

// Runs one table over all the question kinds. The first question has no way back, and the one that
// collects documents has OK and no second button.
TEST(PropertyQa, EachDialogHasTheButtonsOfItsQuestion)
{
    struct Case {
        Q question;
        const char* caption;
        const char* yes;
        const char* no;  // nullptr: none
        bool back;
    };
    const Case cases[] = {
        {Q::PhaseQ1, "位相特性　Q1", "YES", "NO", false},
        {Q::PhaseQ2, "位相特性　Q2", "YES", "NO", true},
        {Q::PhaseQ3, "位相特性　Q3", "YES", "NO", true},
        {Q::CollectDocuments, "位相特性　Q4", "OK", nullptr, true},
        {Q::AmplitudeQ1, "振幅特性　Q1", "YES", "NO", true},
        {Q::AmplitudeQ2, "振幅特性　Q2", "YES", "NO", true},
        {Q::AmplitudeQ3, "振幅特性　Q3", "YES", "NO", true},
        {Q::FlowEnd, "フローチャートの確認", "OK", "やり直す", true},
    };
    for (const Case& c : cases) {
        const auto dialog = CreateQaDialog(c.question, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog->YesButton()->text(), QString::fromUtf8(c.yes));
        // Compares presence with presence and stops the test on a mismatch, because the next check
        // would otherwise go through a null button pointer.
        ASSERT_EQ(dialog->NoButton() != nullptr, c.no != nullptr) << c.caption;
        if (c.no) {
            EXPECT_EQ(dialog->NoButton()->text(), QString::fromUtf8(c.no));
        }
        EXPECT_EQ(dialog->BackButton() != nullptr, c.back) << c.caption;
        EXPECT_EQ(dialog->YesButton()->m_nStyle, 3);
        EXPECT_EQ(dialog->YesButton()->m_crFace, 0x00FFBCA3u);
        EXPECT_EQ(dialog->m_nPictureId, 337);
        EXPECT_FALSE(dialog->QuestionText().isEmpty());
    }
    // The loop merely asks for a text that is not empty; this pins one text exactly, line break
    // included.
    EXPECT_EQ(CreateQaDialog(Q::AmplitudeQ2, nullptr)->QuestionText(),
              QStringLiteral("ダム周辺の断層データがありますか？\n（後で検索する場合はYESを選択してください。）"));
}

// Shown first so that the labels have their final width. heightForWidth() then gives the height
// the wrapped text needs, and a label lower than that would cut off its last lines.
TEST(PropertyQa, LongestQuestionFitsItsDialog)
{
    CDlgPhaseProperty3 dialog;
    dialog.show();
    dialog.grab().save(QStringLiteral(TORVA_BINARY_DIR "/qa_dialog.png"));
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString() << " " << label->heightForWidth(label->width()) << " > " << label->height();
    dialog.hide();
}

// YES, NO and back all end the dialog with Accepted, so the result code does not tell them apart:
// a caller has to read m_bBack and m_bAnswer. Rejected is what the close box gives. Each answer
// uses its own dialog, so no flag carries over from an earlier click.
TEST(PropertyQa, ButtonsEndTheDialogWithTheirAnswer)
{
    CDlgPhaseProperty2 yes;
    yes.show();
    yes.YesButton()->click();
    EXPECT_EQ(yes.result(), QDialog::Accepted);
    EXPECT_TRUE(yes.m_bAnswer);
    EXPECT_FALSE(yes.m_bBack);
    EXPECT_FALSE(yes.isVisible());
    EXPECT_TRUE(yes.m_rcWindow.isValid());

    CDlgPhaseProperty2 no;
    no.show();
    no.NoButton()->click();
    EXPECT_EQ(no.result(), QDialog::Accepted);
    EXPECT_FALSE(no.m_bAnswer);

    CDlgPhaseProperty2 back;
    back.show();
    back.BackButton()->click();
    EXPECT_EQ(back.result(), QDialog::Accepted);
    EXPECT_TRUE(back.m_bBack);
}

// No has to cancel the closing itself and not just the question. The second close() then asks
// again, and Yes ends the dialog as Rejected, which keeps it distinct from the three buttons.
TEST(PropertyQa, TheCloseBoxAsksAndNoKeepsTheDialog)
{
    torva::ScriptedUiServices ui;
    CDlgAmplitudeProperty1 dialog;
    dialog.show();
    ui.ExpectMessage(torva::MessageAnswer::No, QStringLiteral("作業手順の確認中ですがよろしいですか？"),
                     torva::MessageIcon::Warning);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    ui.ExpectMessage(torva::MessageAnswer::Yes, QStringLiteral("作業手順の確認中ですがよろしいですか？"));
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST(PropertyQa, EnterAndEscapeNeitherAnswerNorCancel)
{
    CDlgQaEnd dialog;
    dialog.show();
    // The focus is put on the YES button because that is where a dialog would normally let Enter
    // press it.
    dialog.YesButton()->setFocus();
    QTest::keyClick(dialog.YesButton(), Qt::Key_Return);
    QTest::keyClick(dialog.YesButton(), Qt::Key_Enter);
    QTest::keyClick(&dialog, Qt::Key_Escape);  // would ask the close question: the strict responder fails
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.m_bAnswer);
    // Uses hide() because close() would raise the close question, for which no answer is scripted
    // here.
    dialog.hide();
}

TEST(PropertyQa, ShowsItselfWhereAskedButInsideTheWorkingArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    CDlgPhaseProperty1 far;
    // Far beyond the right edge and above the top edge, so both directions need a correction. The
    // whole frame must end up inside, title bar included.
    far.m_nPosX = area.right() + 5000;
    far.m_nPosY = area.top() - 800;
    far.show();
    EXPECT_TRUE(area.contains(far.frameGeometry())) << far.frameGeometry().x() << "," << far.frameGeometry().y();
    far.hide();
    CDlgPhaseProperty1 near;
    near.m_nPosX = area.left() + 10;
    near.m_nPosY = area.top() + 20;
    near.show();
    EXPECT_EQ(near.frameGeometry().topLeft(), QPoint(area.left() + 10, area.top() + 20));
    near.hide();
}

// The largest allowed corner is the area's far edge minus the frame: 5120 - 480 = 4640 and 1400 -
// 330 = 1070, so (5000, 1300) is pulled back to both. A y of -133 rises to 0, and a point already
// inside stays. On a screen left of the main one the right edge is at 0, so x = -50 becomes -480.
TEST(PropertyQa, KeepInsideMovesTheFrameIntoTheWorkingArea)
{
    const QSize frame(480, 330);
    const QRect area(0, 0, 5120, 1400);
    EXPECT_EQ(CPropertyQa::KeepInside(QPoint(1706, -133), frame, area), QPoint(1706, 0));
    EXPECT_EQ(CPropertyQa::KeepInside(QPoint(5000, 1300), frame, area), QPoint(4640, 1070));
    EXPECT_EQ(CPropertyQa::KeepInside(QPoint(640, 220), frame, area), QPoint(640, 220));
    EXPECT_EQ(CPropertyQa::KeepInside(QPoint(-50, 10), frame, QRect(-1920, 0, 1920, 1040)), QPoint(-480, 10));
}

}  // namespace
