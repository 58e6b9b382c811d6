/*
 * Checks the entry field CExpEdit: which characters it lets in, how it judges its text when the
 * focus leaves, and how it refuses or hands over a value. Keys and input method text are filtered
 * one character at a time; paste and drop are held to the byte budget, and what they bring in is
 * judged later by CheckValue. Leaving the field runs that check through OnEnKillfocus: a good
 * value is reformatted and reported by the KillFocus signal, a bad one raises a message and brings
 * back the saved text. CommitPending does the same without a focus change. Messages go to a
 * scripted service object that must exist before the field raises one, with its answers queued
 * beforehand.
 */
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/ExpEdit.h"
#include "shell/KeyHint.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellText.h"
#include "support/FocusEventDuringBoxes.h"

using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// One row for CheckValue. The expected code is 0 for a valid text, 1 for no number, 2 for out of
// range, 3 for digits finer than the field allows, and 4 for a number too large for its type.
struct CheckCase {
    int mode;
    // A negative count moves the limit left of the point: with -2 the last two integer digits must
    // be zero, so 1200 passes and 1210 gives 3.
    int decimals;
    // A missing bound is kNoValue in decimal mode and kNoIntegerBound in integer mode.
    double min;
    double max;
    const char16_t* text;
    int expected;
};

// Adjacent string literals are joined at compile time, so long digit strings can be put together
// from this block of 100 zeros.
#define kHundredZeros u"0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
// 400 digits: beyond the largest double.
#define kFourHundredDigits u"9" kHundredZeros kHundredZeros kHundredZeros u"000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"

}  // namespace

// Covers the rules of CheckValue and their order. Trailing zeros do not count as decimals:
// 0.0100000 passes with 5 decimals, 0.000001 does not. In decimal mode the size is judged before
// the range, so 400 digits give 4 even with bounds 0 to 3000. In integer mode the range comes
// first, so 99999999999 gives 2 with bounds 1 to 10000, and 2147483648 gives 4 only without
// bounds.
TEST(ExpEdit, CheckValueTable)
{
    const double noInt = CExpEdit::kNoIntegerBound;
    const CheckCase cases[] = {
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"", 0},
        {CExpEdit::ModeText, 0, 0, 0, u"abc", 0},
        {CExpEdit::ModeDecimal, 5, kNoValue, kNoValue, u"0.0100000", 0},
        {CExpEdit::ModeDecimal, 5, kNoValue, kNoValue, u"0.000001", 3},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"12", 0},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"1.2.3", 1},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"1-2", 1},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"-1.25", 0},
        {CExpEdit::ModeDecimal, 2, 0.0, 10.0, u"10.5", 2},
        {CExpEdit::ModeDecimal, 2, kNoValue, 10.0, u"-1000", 0},
        {CExpEdit::ModeDecimal, -2, kNoValue, kNoValue, u"1200", 0},
        {CExpEdit::ModeDecimal, -2, kNoValue, kNoValue, u"1210", 3},
        {CExpEdit::ModeDecimal, -2, kNoValue, kNoValue, u"1200.5", 3},
        {CExpEdit::ModeDecimal, -2, kNoValue, kNoValue, u"1200.00", 0},
        {CExpEdit::ModeInteger, 0, 1, 10000, u"0", 2},
        {CExpEdit::ModeInteger, 0, 1, 10000, u"10001", 2},
        {CExpEdit::ModeInteger, 0, 1, 10000, u"10000", 0},
        {CExpEdit::ModeInteger, 0, 1, 10000, u"1.5", 1},
        {CExpEdit::ModeInteger, 0, noInt, noInt, u"-99999", 0},
        {CExpEdit::ModeInteger, 0, 1, noInt, u"99999999", 0},
        // A number needs a digit.
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"-", 1},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u".", 1},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"-.", 1},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"-.5", 0},
        {CExpEdit::ModeInteger, 0, noInt, noInt, u"-", 1},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"nan", 1},
        {CExpEdit::ModeDecimal, 2, kNoValue, kNoValue, u"inf", 1},
        // Digits beyond what the field's number holds.
        {CExpEdit::ModeDecimal, 0, kNoValue, kNoValue, kFourHundredDigits, 4},
        {CExpEdit::ModeDecimal, 0, kNoValue, kNoValue, u"-1" kHundredZeros kHundredZeros kHundredZeros kHundredZeros, 4},
        {CExpEdit::ModeDecimal, 3, 0.0, 3000.0, kFourHundredDigits, 4},
        {CExpEdit::ModeDecimal, 0, kNoValue, kNoValue, u"1" kHundredZeros kHundredZeros kHundredZeros, 0},
        {CExpEdit::ModeInteger, 0, noInt, noInt, u"2147483647", 0},
        {CExpEdit::ModeInteger, 0, noInt, noInt, u"-2147483648", 0},
        {CExpEdit::ModeInteger, 0, noInt, noInt, u"2147483648", 4},
        {CExpEdit::ModeInteger, 0, noInt, noInt, kFourHundredDigits, 4},
        {CExpEdit::ModeInteger, 0, 1, 10000, u"99999999999", 2},
    };
    for (const auto& c : cases) {
        // A new field for each row, so that no state of an earlier row can affect the result.
        CExpEdit edit;
        edit.m_nMode = c.mode;
        edit.m_nDecimals = c.decimals;
        edit.m_dMin = c.min;
        edit.m_dMax = c.max;
        edit.setText(QString::fromUtf16(c.text));
        EXPECT_EQ(edit.CheckValue(), c.expected) << QString::fromUtf16(c.text).toStdString() << " mode " << c.mode;
    }
}

// kNoValue and the empty text stand for each other in both directions, so an unset value is never
// shown as a number.
TEST(ExpEdit, EmptyDecimalFieldReadsAsNoValue)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    EXPECT_EQ(edit.GetValue(), kNoValue);
    edit.m_nDecimals = 3;
    edit.SetValue(0.5);
    EXPECT_EQ(edit.text(), QStringLiteral("0.500"));
    edit.SetValue(kNoValue);
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(ExpEdit, NumbersIgnoreTheUserLocale)
{
    // The default locale belongs to the whole process, so it is kept here and put back before the
    // expectations; other tests would otherwise run with German number rules.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    edit.m_nDecimals = 2;
    edit.SetValue(1234.5);
    QLocale::setDefault(previous);
    // German rules would put a comma before the decimals. The field writes a point and no group
    // separators.
    EXPECT_EQ(edit.text(), QStringLiteral("1234.50"));
    EXPECT_DOUBLE_EQ(edit.GetValue(), 1234.5);
}

TEST(ExpEdit, RangeMessageShowsTheBounds)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(MessageAnswer::Ok,
                     QStringLiteral(u"数値が範囲外です。\n\n（1 ～ 10000 までの範囲で入力してください。）"),
                     MessageIcon::Warning, QStringLiteral(u"入力確認"));
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeInteger;
    edit.m_dMin = 1;
    edit.m_dMax = 10000;
    edit.setText(QStringLiteral("5"));
    // No real focus gain happens in this test, so the text to go back to is stored by hand.
    edit.m_strSaved = edit.text();
    int ownerNotified = 0;
    QObject::connect(&edit, &CExpEdit::KillFocus, [&] { ++ownerNotified; });
    edit.setText(QStringLiteral("10001"));
    // The argument is the widget that receives the focus; nullptr means none is known. False
    // reports a refusal, and the owner is then not notified.
    EXPECT_FALSE(edit.OnEnKillfocus(nullptr));
    EXPECT_EQ(edit.text(), QStringLiteral("5"));  // the saved text is back
    EXPECT_EQ(ownerNotified, 0);
}

// Pins the wording for each kind of refusal. The row with -3 decimals fails because the last three
// digits of 1234 are 234 and not zeros.
TEST(ExpEdit, MessagesOfTheChecks)
{
    struct Case {
        int mode;
        int decimals;
        const char16_t* text;
        const char16_t* message;
    } cases[] = {
        {CExpEdit::ModeDecimal, 5, u"0.000001", u"少数桁がオーバーしています。\n\n（少数 5桁 以内で入力してください。）"},
        {CExpEdit::ModeDecimal, -3, u"1234", u"整数部下 3桁 はゼロで入力してください。"},
        {CExpEdit::ModeDecimal, 2, u"abc", u"値が正しくありません。\n\n（数値を入力してください。）"},
        {CExpEdit::ModeDecimal, 0, kFourHundredDigits, u"数値が大きすぎます。\n\n（桁数を減らして入力してください。）"},
        {CExpEdit::ModeInteger, 0, u"99999999999", u"数値が大きすぎます。\n\n（桁数を減らして入力してください。）"},
    };
    for (const auto& c : cases) {
        torva::ScriptedUiServices ui;
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf16(c.message), MessageIcon::Warning);
        CExpEdit edit;
        edit.m_nMode = c.mode;
        edit.m_nDecimals = c.decimals;
        // With a bound in force an oversized integer would be reported as out of range, so both
        // bounds are removed to reach the message about size.
        if (c.mode == CExpEdit::ModeInteger)
            edit.m_dMin = edit.m_dMax = CExpEdit::kNoIntegerBound;
        edit.m_strSaved = QStringLiteral("5");
        edit.setText(QString::fromUtf16(c.text));
        EXPECT_FALSE(edit.OnEnKillfocus(nullptr));
        EXPECT_EQ(edit.text(), QStringLiteral("5"));  // the stored value shows again
        ASSERT_EQ(ui.Messages().size(), 1u);
        // An expected message may be just a part of the text, as other tests here use it. This
        // line compares the whole message.
        EXPECT_EQ(torva::ToQString(ui.Messages()[0].text), QString::fromUtf16(c.message));
    }
}

// A valid value is rewritten with the field's number of decimals, 3.1 becoming 3.10, and the owner
// hears of it once. The changed flag is cleared, so the same text is not pending any more.
TEST(ExpEdit, ValidDecimalFieldIsReformattedAndTheOwnerNotified)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    edit.m_nDecimals = 2;
    int ownerNotified = 0;
    QObject::connect(&edit, &CExpEdit::KillFocus, [&] { ++ownerNotified; });
    edit.setText(QStringLiteral("3.1"));
    EXPECT_TRUE(edit.OnEnKillfocus(nullptr));
    EXPECT_EQ(edit.text(), QStringLiteral("3.10"));
    EXPECT_EQ(ownerNotified, 1);
    EXPECT_FALSE(edit.m_bChanged);
}

TEST(ExpEdit, TypingFiltersCharacters)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    edit.m_nDecimals = 3;
    // The letters and the second point are dropped one by one, and the typing goes on after them:
    // 1, point, 2, 3 remain.
    QTest::keyClicks(&edit, QStringLiteral("1a.2.b3"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.23"));
    // A letter is refused also while the selection holds the point; a point may replace it.
    edit.setSelection(0, 3);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.23"));
    edit.setSelection(0, 3);
    QTest::keyClicks(&edit, QStringLiteral("."));
    EXPECT_EQ(edit.text(), QStringLiteral(".3"));
    // A minus sign only at the start, once.
    edit.setCursorPosition(2);
    QTest::keyClicks(&edit, QStringLiteral("-"));
    EXPECT_EQ(edit.text(), QStringLiteral(".3"));
    edit.setCursorPosition(0);
    // The first minus goes in at the start, and the second is refused because one is already
    // there.
    QTest::keyClicks(&edit, QStringLiteral("--"));
    EXPECT_EQ(edit.text(), QStringLiteral("-.3"));
}

// The budget counts bytes, not characters. "1234" with a budget of 5 takes the 5 and drops the 6,
// without a message box.
TEST(ExpEdit, ByteBudgetDropsSilently)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeInteger;
    edit.m_nMaxBytes = 5;
    edit.setText(QStringLiteral("1234"));
    edit.setCursorPosition(4);
    QTest::keyClicks(&edit, QStringLiteral("56"));
    EXPECT_EQ(edit.text(), QStringLiteral("12345"));

    // A field whose mode is not set takes any text, so only the budget limits it.
    CExpEdit text;
    text.m_nMaxBytes = 5;
    text.setText(QStringLiteral("abcd"));
    text.setCursorPosition(4);
    EXPECT_FALSE(text.OnChar(QChar(u'あ')));  // two bytes do not fit into one
    EXPECT_TRUE(text.OnChar(QChar(u'e')));
    // "abcde" uses all 5 bytes. Replacing "ab" frees 2, exactly what the two-byte character needs.
    text.setSelection(0, 2);                   // a selection gives its bytes back
    EXPECT_TRUE(text.OnChar(QChar(u'あ')));
    EXPECT_EQ(text.text(), QStringLiteral(u"あcde"));
}

TEST(ExpEdit, PastedLettersAreCaughtWhenLeaving)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"値が正しくありません。"));
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    // Paste does not filter letters as typing does, so the check on leaving is what stops them.
    edit.OnPaste();
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    EXPECT_FALSE(edit.OnEnKillfocus(nullptr));
    // No text was saved before, so the refusal goes back to an empty field.
    EXPECT_TRUE(edit.text().isEmpty());

    // A paste larger than the budget pastes nothing.
    edit.m_nMaxBytes = 2;
    edit.OnPaste();
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(ExpEdit, FocusMovingToCancelSkipsTheCheck)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    QPushButton cancel;
    // The field recognises the Cancel button by its control id, not by its type or caption.
    torva::SetControlId(&cancel, torva::kIdCancel);
    edit.setText(QStringLiteral("xyz"));
    // "xyz" is no number and would be refused for another target. Someone who cancels must not be
    // held back by a bad value.
    EXPECT_TRUE(edit.OnEnKillfocus(&cancel));  // no box expected
    EXPECT_FALSE(edit.m_bSkipCheck);
}

TEST(ExpEdit, EscapeSkipsTheNextCheckAndEnterIsRecorded)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeInteger;
    edit.setText(QStringLiteral("1"));
    // insert() goes around the key filter and gives "1x", which the check would refuse if Escape
    // did not skip it.
    edit.insert(QStringLiteral("x"));  // pasted-like text the filter would refuse
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_TRUE(edit.m_bEnterPressed);
    QTest::keyClick(&edit, Qt::Key_Escape);
    // The field is not on a visible window here, so the skip holds.
    // EscapeSkipsOnlyTheFocusChangeThatClosesTheWindow below covers a window that stays open.
    EXPECT_TRUE(edit.OnEnKillfocus(nullptr));
}

// Uses real focus events instead of calling OnEnKillfocus. The refusal moves the focus back to the
// first field, and that extra focus change must not raise the message a second time.
TEST(ExpEdit, RealFocusChangeRunsTheCheckOnce)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"範囲外"));
    QWidget window;
    auto* first = new CExpEdit(&window);
    auto* second = new CExpEdit(&window);
    second->move(0, 40);
    first->m_nMode = second->m_nMode = CExpEdit::ModeInteger;
    first->m_dMin = second->m_dMin = 0;
    first->m_dMax = second->m_dMax = 9;
    window.show();
    // Widgets have the keyboard focus only within the active window, so it is activated before the
    // focus is checked.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    first->setText(QStringLiteral("12"));
    second->setFocus();
    // The check waits until the focus has settled and runs from the event loop, so several rounds
    // are needed before the result is visible.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(ui.Messages().size(), 1u);
    // The field was empty when it gained the focus, so that is the text put back.
    EXPECT_TRUE(first->text().isEmpty());
    EXPECT_TRUE(first->hasFocus());
}

TEST(ExpEdit, ReadOnlyFieldGivesTheFocusBack)
{
    QWidget window;
    auto* normal = new CExpEdit(&window);
    auto* readOnly = new CExpEdit(&window);
    readOnly->move(0, 40);
    readOnly->setReadOnly(true);
    window.show();
    QApplication::setActiveWindow(&window);
    normal->setFocus();
    QApplication::processEvents();
    // The read-only field does get the focus for a moment and returns it to the field that had it
    // before.
    readOnly->setFocus();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(normal->hasFocus());
}

// Separates three kinds of focus gain: the first one as the window opens, which saves the text, a
// return from another window, which must not, and the return after a refusal.
TEST(ExpEdit, FirstFocusOfAnOpeningWindowSavesTheText)
{
    torva::ScriptedUiServices ui;
    // Two messages are queued, one for 12 and one for 13. Switching windows with the bad 13 in the
    // field must not use one up.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"範囲外"));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"範囲外"));
    QWidget window;
    auto* first = new CExpEdit(&window);
    auto* second = new CExpEdit(&window);
    second->move(0, 40);
    first->m_nMode = CExpEdit::ModeInteger;
    first->m_dMin = 0;
    first->m_dMax = 9;
    first->setText(QStringLiteral("5"));
    first->setFocus();  // the field the window opens with
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(first->GetSavedText(), QStringLiteral("5"));

    first->setText(QStringLiteral("12"));
    second->setFocus();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(first->text(), QStringLiteral("5"));  // the value the field opened with is back
    ASSERT_TRUE(first->hasFocus());

    // A visit to another window keeps the text saved at the real focus gain.
    first->setText(QStringLiteral("13"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    // Coming back gives the field another focus-in event. If the text were saved then, the
    // unchecked 13 would become the value that a refusal restores.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(first->GetSavedText(), QStringLiteral("5"));
    second->setFocus();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(first->text(), QStringLiteral("5"));
}

// The menu entry must follow the same byte budget as OnPaste: three bytes are refused by a budget
// of 2 and taken by a budget of 3.
TEST(ExpEdit, ContextMenuPasteKeepsTheByteBudget)
{
    CExpEdit edit;
    edit.show();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    // Opens the field's context menu and chooses its paste entry; false when there is none.
    auto pasteFromMenu = [&] {
        bool found = false;
        // The open menu runs its own event loop inside sendEvent below, so the choice has to be
        // scheduled before the menu opens.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                // Only the start is compared, since Qt may add the shortcut after the entry's
                // name.
                if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                    found = true;
                    action->trigger();
                }
            }
            // Closing the menu ends its event loop and lets sendEvent return.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&edit, &event);
        return found;
    };
    edit.m_nMaxBytes = 2;
    ASSERT_TRUE(pasteFromMenu());
    EXPECT_TRUE(edit.text().isEmpty());  // three bytes do not fit into two
    edit.m_nMaxBytes = 3;
    ASSERT_TRUE(pasteFromMenu());
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
}

// After hiding and showing, the focus comes with the activation of the window, as it does on a
// return from another window. Here the text must be saved again, or a later refusal would bring
// back the 5 of the previous showing.
TEST(ExpEdit, WindowShownAgainSavesTheTextAnew)
{
    QWidget window;
    auto* field = new CExpEdit(&window);
    field->setText(QStringLiteral("5"));
    field->setFocus();
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_EQ(field->GetSavedText(), QStringLiteral("5"));
    window.hide();
    QApplication::processEvents();
    field->setText(QStringLiteral("7"));  // the owner fills the window for its next showing
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->GetSavedText(), QStringLiteral("7"));
}

// A bound that is no bound is not shown: the message names the one bound there is.
TEST(ExpEdit, RangeMessageWithOneBoundShowsThatBoundOnly)
{
    const double noInt = CExpEdit::kNoIntegerBound;
    const struct {
        int mode, decimals;
        double min, max;
        const char16_t* message;
    } cases[] = {
        {CExpEdit::ModeDecimal, 2, 0.5, kNoValue, u"（0.50 以上で入力してください。）"},
        {CExpEdit::ModeDecimal, 0, kNoValue, 10.0, u"（10 以下で入力してください。）"},
        {CExpEdit::ModeInteger, 0, 1, noInt, u"（1 以上で入力してください。）"},
        {CExpEdit::ModeInteger, 0, noInt, 99, u"（99 以下で入力してください。）"},
    };
    for (const auto& c : cases) {
        CExpEdit edit;
        edit.m_nMode = c.mode;
        edit.m_nDecimals = c.decimals;
        edit.m_dMin = c.min;
        edit.m_dMax = c.max;
        // Asks for the text directly, so no message box is involved.
        const QString message = edit.CheckMessage(CExpEdit::CheckOutOfRange);
        EXPECT_TRUE(message.endsWith(QString::fromUtf16(c.message))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("9000"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("2147483648"))) << message.toStdString();
    }
}

// Escape that leaves the window open skips no check: the wrong value is still refused at OK.
TEST(ExpEdit, EscapeSkipsOnlyTheFocusChangeThatClosesTheWindow)
{
    torva::ScriptedUiServices ui;
    QWidget window;
    auto* edit = new CExpEdit(&window);
    auto* ok = new QPushButton(&window);
    edit->m_nMode = CExpEdit::ModeDecimal;
    edit->m_nDecimals = 2;
    edit->m_dMin = -1.0;
    edit->m_dMax = 1.0;
    window.show();
    edit->setText(QStringLiteral("0.50"));
    // Stores 0.50 as the text to go back to, before the 5 outside the bounds -1 to 1 is put in.
    edit->m_strSaved = edit->text();
    edit->setText(QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Escape);  // nothing closes the window
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"数値が範囲外です。"), MessageIcon::Warning);
    EXPECT_FALSE(edit->OnEnKillfocus(ok));
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(edit->text(), QStringLiteral("0.50"));

    // An edit after Escape clears the skip, also when the window then closes.
    QTest::keyClick(edit, Qt::Key_Escape);
    edit->setText(QStringLiteral("7"));
    window.hide();
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"数値が範囲外です。"), MessageIcon::Warning);
    EXPECT_FALSE(edit->OnEnKillfocus(nullptr));
    EXPECT_TRUE(ui.AllConsumed());
}

// The pasted text is put in order before its bytes are counted. "1.25" with its line break has 6
// bytes, but the 4 that remain after trimming fit the budget of 4.
TEST(ExpEdit, PasteTrimsTheLineBreakOfACopiedCellAndTakesFullWidthDigits)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    edit.m_nDecimals = 2;
    edit.m_nMaxBytes = 4;
    QApplication::clipboard()->setText(QStringLiteral("1.25\r\n"));  // 6 bytes before the trim
    edit.OnPaste();
    EXPECT_EQ(edit.text(), QStringLiteral("1.25"));
    EXPECT_EQ(edit.CheckValue(), CExpEdit::CheckOk);

    edit.clear();
    // Four full-width characters at two bytes each would exceed the budget of 4. Converted to
    // "-1.5", with the wide space trimmed, they need exactly 4.
    QApplication::clipboard()->setText(QStringLiteral(u"－１．５\u3000"));
    edit.OnPaste();
    EXPECT_EQ(edit.text(), QStringLiteral("-1.5"));
}

TEST(ExpEdit, FullWidthKeysAndMinusOverTheOldMinus)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    edit.m_nDecimals = 3;
    for (QChar c : QStringLiteral(u"－１２．５"))
        edit.OnChar(c);
    EXPECT_EQ(edit.text(), QStringLiteral("-12.5"));
    // The input method's commit string, too.
    edit.clear();
    // Text from an input method arrives in its own event and not as key presses, so it has to be
    // converted and filtered on that way too.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral(u"３．１４"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("3.14"));
    // A minus typed over a selection holding the old minus replaces it.
    edit.setText(QStringLiteral("-12"));
    // The selection covers "-1". The old minus goes away with it, so the new one is the only minus
    // and is allowed.
    edit.setSelection(0, 2);
    EXPECT_TRUE(edit.OnChar(QChar(u'-')));
    EXPECT_EQ(edit.text(), QStringLiteral("-2"));
}

// A drop (as a middle-click paste) goes around the key filter but not around the byte budget.
TEST(ExpEdit, DroppedTextKeepsTheByteBudget)
{
    QWidget window;
    auto* edit = new CExpEdit(&window);
    edit->m_nMaxBytes = 4;
    window.show();
    edit->setText(QStringLiteral("ab"));
    QMimeData data;
    data.setText(QStringLiteral("cdef"));
    const QPoint at = edit->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Enter and move events go ahead of the drop, in the order a real drag delivers them.
    QApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    // The events hold a pointer to this data object, so the enter and move events sent again
    // already carry the shorter text.
    data.setText(QStringLiteral("cd"));
    QApplication::sendEvent(edit, &enter);
    QApplication::sendEvent(edit, &move);
    QDropEvent fits(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &fits);
    // Only the length is compared, because the place where the text lands depends on the drop
    // position.
    EXPECT_EQ(torva::MultiByteLength(edit->text()), 4);
}

namespace {

// A window with two number fields, shown and active, for leaving a field with real keys.
struct TwoFields {
    TwoFields()
    {
        first = new CExpEdit(&window);
        second = new CExpEdit(&window);
        second->move(0, 40);
        for (CExpEdit* e : {first, second}) {
            e->m_nMode = CExpEdit::ModeDecimal;
            e->m_nDecimals = 3;
            e->m_dMin = 0.0;
            e->m_dMax = 3000.0;
            e->SetValue(50.0);
        }
        // The owner stores the value and refuses an empty field, as the pages do.
        QObject::connect(first, &CExpEdit::KillFocus, first, [this] {
            ++notified;
            if (first->text().isEmpty()) {
                torva::MessageBox(QStringLiteral(u"入力エラーです。"), MessageIcon::Warning);
                first->setText(first->GetSavedText());
                first->setFocus();
                return;
            }
            stored = first->GetValue();
        });
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
        // Lets the focus gain happen before the test goes on, so that "50.000" is the saved text.
        Settle();
    }
    // Runs several rounds of the event loop, because the check after a focus change and the return
    // of the focus are not finished within the call that starts them.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Clears and fills the field with real keys, since a text set by the program does not count as
    // pending input. An empty argument leaves the field empty.
    void Retype(const QString& text)
    {
        QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(first, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(first, text);
    }
    QWidget window;
    CExpEdit* first = nullptr;
    CExpEdit* second = nullptr;
    int notified = 0;
    // Starts at the value the constructor puts into the fields, so an unchanged 50 means nothing
    // was handed over.
    double stored = 50.0;
};

}  // namespace

// After a refusal the focus is back in the field and the next leave by Tab is checked again; a
// good value then passes.
TEST(ExpEdit, RefusalPutsTheFocusBackAndTheNextTabIsCheckedAgain)
{
    const struct {
        const char* typed;
        const char16_t* message;
    } cases[] = {
        {"3001", u"数値が範囲外です。"},
        {"", u"入力エラーです。"},
        {"1.0001", u"少数桁がオーバーしています。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        torva::ScriptedUiServices ui;
        TwoFields f;
        ASSERT_TRUE(f.first->hasFocus());
        // The second attempt shows that the first refusal did not switch off the check.
        for (int attempt = 0; attempt < 2; ++attempt) {
            ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf16(c.message), MessageIcon::Warning);
            f.Retype(QString::fromLatin1(c.typed));
            QTest::keyClick(f.first, Qt::Key_Tab);
            TwoFields::Settle();
            EXPECT_TRUE(ui.AllConsumed()) << "attempt " << attempt;
            EXPECT_TRUE(f.first->hasFocus()) << "attempt " << attempt;
            EXPECT_EQ(f.first->text(), QStringLiteral("50.000"));
            EXPECT_EQ(f.stored, 50.0);
        }
        f.Retype(QStringLiteral("77"));
        QTest::keyClick(f.first, Qt::Key_Tab);
        TwoFields::Settle();
        EXPECT_TRUE(f.second->hasFocus());
        EXPECT_EQ(f.stored, 77.0);
        EXPECT_EQ(f.first->text(), QStringLiteral("77.000"));
        // One message for each of the two attempts, and none for the good value 77.
        EXPECT_EQ(ui.Messages().size(), 2u);
    }
}

// Typed text that the focus has not left yet is checked and handed to the owner by CommitPending,
// once; a text set by the program is nothing pending.
TEST(ExpEdit, CommitPendingStoresTypedTextOnce)
{
    torva::ScriptedUiServices ui;
    TwoFields f;
    EXPECT_FALSE(f.first->HasPendingInput());
    f.first->SetValue(60.0);  // by the program
    EXPECT_FALSE(f.first->HasPendingInput());
    EXPECT_TRUE(f.first->CommitPending());
    EXPECT_EQ(f.notified, 0);

    f.Retype(QStringLiteral("77"));
    EXPECT_TRUE(f.first->HasPendingInput());
    EXPECT_TRUE(f.first->CommitPending());
    EXPECT_EQ(f.stored, 77.0);
    EXPECT_EQ(f.first->text(), QStringLiteral("77.000"));
    EXPECT_FALSE(f.first->HasPendingInput());
    EXPECT_TRUE(f.first->CommitPending());
    EXPECT_EQ(f.notified, 1);
    EXPECT_TRUE(ui.Messages().empty());
}

// A check that waits for the focus to settle runs at once under CommitPending, and not again later.
TEST(ExpEdit, CommitPendingRunsTheWaitingCheckOfAFocusMove)
{
    torva::ScriptedUiServices ui;
    TwoFields f;
    f.Retype(QStringLiteral("88"));
    f.second->setFocus();  // the check now waits for the event loop
    EXPECT_TRUE(f.first->HasPendingCheck());
    EXPECT_TRUE(f.first->CommitPending());
    EXPECT_EQ(f.stored, 88.0);
    TwoFields::Settle();
    EXPECT_EQ(f.notified, 1);
    EXPECT_TRUE(f.second->hasFocus());
}

// A value refused by the field or by its owner makes CommitPending false, with the message shown,
// the stored text back and the focus in the field (also when the focus had moved on); the field's
// later checks still run.
TEST(ExpEdit, CommitPendingReportsARefusal)
{
    const struct {
        const char* typed;
        const char16_t* message;
        bool focusMoved;
    } cases[] = {
        {"3001", u"数値が範囲外です。", false},
        {"", u"入力エラーです。", false},
        {"", u"入力エラーです。", true},
        {"3001", u"数値が範囲外です。", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.focusMoved ? " moved" : ""));
        torva::ScriptedUiServices ui;
        TwoFields f;
        f.Retype(QString::fromLatin1(c.typed));
        if (c.focusMoved)
            f.second->setFocus();
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf16(c.message), MessageIcon::Warning);
        EXPECT_FALSE(f.first->CommitPending());
        EXPECT_TRUE(ui.AllConsumed());
        TwoFields::Settle();
        EXPECT_TRUE(f.first->hasFocus());
        EXPECT_EQ(f.first->text(), QStringLiteral("50.000"));
        EXPECT_EQ(f.stored, 50.0);
        // Counted after the event loop has run, so a second message from a check still waiting
        // would be noticed.
        EXPECT_EQ(ui.Messages().size(), 1u);
        // The whole text is selected: the next keys replace it.
        QTest::keyClicks(f.first, QStringLiteral("12"));
        EXPECT_EQ(f.first->text(), QStringLiteral("12"));
        // Checked again at the next leave.
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf16(c.message), MessageIcon::Warning);
        // Types the same bad text again, to show that the refusal under CommitPending leaves the
        // check on leaving in force.
        f.Retype(QString::fromLatin1(c.typed));
        QTest::keyClick(f.first, Qt::Key_Tab);
        TwoFields::Settle();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_TRUE(f.first->hasFocus());
    }
}

// A refusal, by the field or by its owner, leaves no state behind that switches off the checks of
// the other fields.
TEST(ExpEdit, ARefusalDoesNotSwitchOffTheChecksOfOtherFields)
{
    for (const char* refused : {"", "3001"}) {
        SCOPED_TRACE(refused);
        torva::ScriptedUiServices ui;
        TwoFields f;
        // No text is given, because the message differs between the two rounds: the owner speaks
        // for the empty text, the field for 3001.
        ui.ExpectMessage(MessageAnswer::Ok);
        f.Retype(QString::fromLatin1(refused));
        QTest::keyClick(f.first, Qt::Key_Tab);
        TwoFields::Settle();
        ASSERT_TRUE(ui.AllConsumed());
        ASSERT_TRUE(f.first->hasFocus());
        f.Retype(QStringLiteral("20"));
        QTest::keyClick(f.first, Qt::Key_Tab);
        TwoFields::Settle();
        ASSERT_TRUE(f.second->hasFocus());
        // Retype works on the first field, so the keys for the second are sent here. The first
        // digit replaces the selected text.
        QTest::keyClick(f.second, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.second, QStringLiteral("3001"));
        ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"数値が範囲外です。"), MessageIcon::Warning);
        QTest::keyClick(f.second, Qt::Key_Backtab, Qt::ShiftModifier);
        TwoFields::Settle();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_TRUE(f.second->hasFocus());
        EXPECT_EQ(f.second->text(), QStringLiteral("50.000"));
        // The first field's accepted 20 is not touched by the refusal in the second.
        EXPECT_EQ(f.stored, 20.0);
    }
}

// A value handed to the owner while the focus stays (a save, a page command) is what a later
// refusal puts back, and the Tab after that refusal stores nothing new and says nothing.
TEST(ExpEdit, ARefusalAfterACommitPutsBackTheCommittedValue)
{
    enum class Way { Tab, CommitPending };
    const struct {
        const char* typed;
        const char16_t* message;
        Way way;
    } cases[] = {
        {"0.0001", u"少数桁がオーバーしています。", Way::Tab},
        {"0.0001", u"少数桁がオーバーしています。", Way::CommitPending},
        {"", u"入力エラーです。", Way::Tab},  // refused by the owner
        {"", u"入力エラーです。", Way::CommitPending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.way == Way::Tab ? " tab" : " commit"));
        torva::ScriptedUiServices ui;
        TwoFields f;
        // Accepted, and shown as 0.010 with three decimals. The 0.0001 typed later has four and is
        // refused.
        f.Retype(QStringLiteral("0.01"));
        ASSERT_TRUE(f.first->CommitPending());  // Ctrl+S: the focus stays in the field
        ASSERT_EQ(f.stored, 0.01);
        ASSERT_TRUE(f.first->hasFocus());

        f.Retype(QString::fromLatin1(c.typed));
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf16(c.message), MessageIcon::Warning);
        if (c.way == Way::Tab)
            QTest::keyClick(f.first, Qt::Key_Tab);
        else
            EXPECT_FALSE(f.first->CommitPending());
        TwoFields::Settle();
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_TRUE(f.first->hasFocus());
        EXPECT_EQ(f.first->text(), QStringLiteral("0.010"));
        EXPECT_EQ(f.stored, 0.01);

        // The restored text is not pending input, so this Tab leaves the field without another
        // message and without a new value.
        QTest::keyClick(f.first, Qt::Key_Tab);
        TwoFields::Settle();
        EXPECT_TRUE(f.second->hasFocus());
        EXPECT_EQ(f.stored, 0.01);
        EXPECT_EQ(ui.Messages().size(), 1u);
    }
}

// On a desktop whose focus events come late or not at all, a refusal still puts back the value
// the field stood for before the keys: not the refused text, not an empty field.
TEST(ExpEdit, ARefusalPutsBackTheValueBeforeTheKeysWhateverTheFocusEvents)
{
    enum class Desktop { FocusInWhileTheBoxIsUp, NoFocusEventBeforeTheKeys };
    for (Desktop desktop : {Desktop::FocusInWhileTheBoxIsUp, Desktop::NoFocusEventBeforeTheKeys}) {
        SCOPED_TRACE(desktop == Desktop::FocusInWhileTheBoxIsUp ? "focus in while the box is up" : "no focus event");
        testsupport::FocusEventDuringBoxes ui(QEvent::FocusIn);
        QWidget window;
        auto* edit = new CExpEdit(&window);
        edit->m_nMode = CExpEdit::ModeDecimal;
        edit->m_nDecimals = 2;
        edit->SetValue(5.0);  // the owner's value, set before the field ever had the focus
        if (desktop == Desktop::FocusInWhileTheBoxIsUp) {
            window.show();
            QApplication::setActiveWindow(&window);
            edit->setFocus();
            TwoFields::Settle();
            // Names the field that gets the focus event while a message box is up. In the other
            // case it is not set.
            ui.control = edit;
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        } else {
            // The window is not shown in this case, so the text is selected by a call and not by
            // keys.
            edit->selectAll();
        }
        QTest::keyClicks(edit, QStringLiteral("1.234"));  // the keys reach the field all the same
        ASSERT_EQ(edit->text(), QStringLiteral("1.234"));
        ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"少数桁がオーバーしています。"));
        EXPECT_FALSE(edit->CommitPending());
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_EQ(edit->text(), QStringLiteral("5.00"));
        // The saved text is checked as well as the visible one, since it is what the next refusal
        // would use.
        EXPECT_EQ(edit->GetSavedText(), QStringLiteral("5.00"));
    }
}

// Every key a number field drops shows, under the field, what can be typed there; the note stays
// after the key is released and goes when the field is left. A text at its length says so without
// a beep. A text field takes every key and shows nothing.
TEST(ExpEdit, ADroppedKeySaysUnderTheFieldWhatCanBeTypedThere)
{
    const struct {
        const char* name;
        int mode;
        int maxBytes;
        const char16_t* before;
        const char16_t* typed;  // the last character is the one dropped
        bool inputMethod;
        const char16_t* notePart;
    } cases[] = {
        {"comma for a point", CExpEdit::ModeDecimal, 30, u"", u"0,", false, u"小数点は「.」で入力"},
        {"full-width comma by the input method", CExpEdit::ModeDecimal, 30, u"0", u"，", true, u"「,」は入力できません"},
        {"letter", CExpEdit::ModeDecimal, 30, u"", u"a", false, u"数値だけを入力できます"},
        {"second point", CExpEdit::ModeDecimal, 30, u"", u"0.0.", false, u"小数点は1つだけ"},
        {"minus inside", CExpEdit::ModeDecimal, 30, u"", u"1-", false, u"先頭に1つだけ"},
        {"point in an integer", CExpEdit::ModeInteger, 30, u"", u"1.", false, u"整数を入力します"},
        {"letter in an integer", CExpEdit::ModeInteger, 30, u"", u"x", false, u"整数だけを入力できます"},
        {"text at its length", CExpEdit::ModeInteger, 5, u"", u"123456", false, u"これ以上入力できません（半角 5 文字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* edit = new CExpEdit(&window);
        auto* other = new CExpEdit(&window);
        other->move(0, 40);
        edit->m_nMode = c.mode;
        // Without bounds, the digits left in the field, such as 12345, cannot fail the range check
        // when the focus moves on.
        if (c.mode == CExpEdit::ModeInteger)
            edit->m_dMin = edit->m_dMax = CExpEdit::kNoIntegerBound;
        edit->m_nMaxBytes = c.maxBytes;
        edit->setText(QString::fromUtf16(c.before));
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        TwoFields::Settle();
        // The cursor goes behind the starting text, so the new characters are added after it.
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        const QString typed = QString::fromUtf16(c.typed);
        if (c.inputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(edit, &commit);
        } else {
            QTest::keyClicks(edit, typed);  // press and release of every key
        }
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.before) + typed.chopped(1)) << "the last key is dropped";
        // The note may not exist, as the text field at the end shows, so the pointer is checked
        // before it is used.
        ASSERT_NE(edit->KeyHint(), nullptr);
        EXPECT_TRUE(edit->KeyHint()->isVisible());
        EXPECT_TRUE(edit->KeyHint()->text().contains(QString::fromUtf16(c.notePart))) << edit->KeyHint()->text().toStdString();
        // The note's position is in screen coordinates, so the lower edge of the field is
        // converted to them before the two are compared.
        EXPECT_GE(edit->KeyHint()->geometry().top(), edit->mapToGlobal(QPoint(0, edit->height())).y()) << "under the field";
        other->setFocus();
        TwoFields::Settle();
        EXPECT_FALSE(edit->KeyHint()->isVisible());
    }

    CExpEdit text;
    text.show();
    QTest::keyClicks(&text, QStringLiteral("a,.-1"));
    EXPECT_EQ(text.text(), QStringLiteral("a,.-1"));
    // No key was dropped, so no note was created at all.
    EXPECT_EQ(text.KeyHint(), nullptr);
}
