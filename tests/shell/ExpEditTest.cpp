#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/ExpEdit.h"
#include "shell/ScriptedUiServices.h"

using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

struct CheckCase {
    int mode;
    int decimals;
    double min;
    double max;
    const char16_t* text;
    int expected;
};

}  // namespace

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
    };
    for (const auto& c : cases) {
        CExpEdit edit;
        edit.m_nMode = c.mode;
        edit.m_nDecimals = c.decimals;
        edit.m_dMin = c.min;
        edit.m_dMax = c.max;
        edit.setText(QString::fromUtf16(c.text));
        EXPECT_EQ(edit.CheckValue(), c.expected) << QString::fromUtf16(c.text).toStdString() << " mode " << c.mode;
    }
}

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
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeDecimal;
    edit.m_nDecimals = 2;
    edit.SetValue(1234.5);
    QLocale::setDefault(previous);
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
    edit.m_strSaved = edit.text();
    int ownerNotified = 0;
    QObject::connect(&edit, &CExpEdit::KillFocus, [&] { ++ownerNotified; });
    edit.setText(QStringLiteral("10001"));
    EXPECT_FALSE(edit.OnEnKillfocus(nullptr));
    EXPECT_EQ(edit.text(), QStringLiteral("5"));  // the saved text is back
    EXPECT_EQ(ownerNotified, 0);
}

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
    };
    for (const auto& c : cases) {
        torva::ScriptedUiServices ui;
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf16(c.message), MessageIcon::Warning);
        CExpEdit edit;
        edit.m_nMode = c.mode;
        edit.m_nDecimals = c.decimals;
        edit.setText(QString::fromUtf16(c.text));
        EXPECT_FALSE(edit.OnEnKillfocus(nullptr));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(torva::ToQString(ui.Messages()[0].text), QString::fromUtf16(c.message));
    }
}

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
    QTest::keyClicks(&edit, QStringLiteral("--"));
    EXPECT_EQ(edit.text(), QStringLiteral("-.3"));
}

TEST(ExpEdit, ByteBudgetDropsSilently)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeInteger;
    edit.m_nMaxBytes = 5;
    edit.setText(QStringLiteral("1234"));
    edit.setCursorPosition(4);
    QTest::keyClicks(&edit, QStringLiteral("56"));
    EXPECT_EQ(edit.text(), QStringLiteral("12345"));

    CExpEdit text;
    text.m_nMaxBytes = 5;
    text.setText(QStringLiteral("abcd"));
    text.setCursorPosition(4);
    EXPECT_FALSE(text.OnChar(QChar(u'あ')));  // two bytes do not fit into one
    EXPECT_TRUE(text.OnChar(QChar(u'e')));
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
    edit.OnPaste();
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    EXPECT_FALSE(edit.OnEnKillfocus(nullptr));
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
    torva::SetControlId(&cancel, torva::kIdCancel);
    edit.setText(QStringLiteral("xyz"));
    EXPECT_TRUE(edit.OnEnKillfocus(&cancel));  // no box expected
    EXPECT_FALSE(edit.m_bSkipCheck);
}

TEST(ExpEdit, EscapeSkipsTheNextCheckAndEnterIsRecorded)
{
    CExpEdit edit;
    edit.m_nMode = CExpEdit::ModeInteger;
    edit.setText(QStringLiteral("1"));
    edit.insert(QStringLiteral("x"));  // pasted-like text the filter would refuse
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_TRUE(edit.m_bEnterPressed);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_TRUE(edit.OnEnKillfocus(nullptr));
}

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
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    first->setText(QStringLiteral("12"));
    second->setFocus();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(ui.Messages().size(), 1u);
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
    readOnly->setFocus();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(normal->hasFocus());
}

TEST(ExpEdit, FirstFocusOfAnOpeningWindowSavesTheText)
{
    torva::ScriptedUiServices ui;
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

TEST(ExpEdit, ContextMenuPasteKeepsTheByteBudget)
{
    CExpEdit edit;
    edit.show();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    // Opens the field's context menu and chooses its paste entry; false when there is none.
    auto pasteFromMenu = [&] {
        bool found = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                    found = true;
                    action->trigger();
                }
            }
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
