// A control that stores its text when the focus leaves it (CFocusOutStore): a real leave and the
// page's commit store once; the control's own drop-down list, and the message box of a refusal
// that takes the window's focus, store nothing more.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "document/KestruneDoc.h"
#include "shell/FormPage.h"
#include "shell/ScriptedUiServices.h"
#include "shell/UiServices.h"
#include "support/FocusEventDuringBoxes.h"

using torva::MessageAnswer;

namespace {

// A page with a name box that refuses an empty name, as the waveform page does, and a field after it.
struct NamePage {
    NamePage()
    {
        combo = new QComboBox(&page);
        combo->setEditable(true);
        combo->addItem(QStringLiteral("A"));
        next = new QLineEdit(&page);
        next->move(0, 40);
        new CFocusOutStore(combo, [this] {
            ++stores;
            if (combo->currentText().isEmpty()) {
                torva::MessageBox(QStringLiteral("名前の入力エラーです。"));
                combo->setEditText(name);
                combo->setFocus();
                return false;
            }
            name = combo->currentText();
            return true;
        });
        page.show();
        QApplication::setActiveWindow(&page);
        combo->setFocus();
        QApplication::processEvents();
    }
    void Type(const QString& text)
    {
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(combo->lineEdit(), text);
    }
    // What the store writes outlives the page.
    CKestruneDoc doc;
    QString name = QStringLiteral("A");
    int stores = 0;
    CFormPage page{doc, 0};
    QComboBox* combo = nullptr;
    QLineEdit* next = nullptr;
};

}  // namespace

TEST(FocusOutStore, StoresOnceWhenLeftAndWhenThePageCommitsWhileItHoldsTheFocus)
{
    testsupport::FocusEventDuringBoxes ui(QEvent::FocusOut);
    NamePage p;
    p.Type(QStringLiteral("B"));
    ASSERT_TRUE(p.combo->hasFocus());
    EXPECT_TRUE(p.page.CommitPendingEdits());  // a save while the focus stays
    EXPECT_EQ(p.name, QStringLiteral("B"));
    EXPECT_EQ(p.stores, 1);

    p.Type(QStringLiteral("C"));
    p.next->setFocus();  // a real leave
    EXPECT_EQ(p.name, QStringLiteral("C"));
    EXPECT_EQ(p.stores, 2);
    EXPECT_TRUE(p.page.CommitPendingEdits());  // the focus is elsewhere: nothing to store
    EXPECT_EQ(p.stores, 2);

    // Its own drop-down list takes the focus for a moment: no leave.
    p.combo->setFocus();
    p.Type(QStringLiteral("D"));
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(p.combo->lineEdit(), &popup);
    EXPECT_EQ(p.stores, 2);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(FocusOutStore, ARefusalSaysSoOnceAndStopsTheCommit)
{
    testsupport::FocusEventDuringBoxes ui(QEvent::FocusOut);
    NamePage p;
    ui.control = p.combo->lineEdit();
    p.Type(QString());
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("名前の入力エラーです。"));
    EXPECT_FALSE(p.page.CommitPendingEdits());
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(ui.Messages().size(), 1u) << "the box taking the focus is no second leave";
    EXPECT_EQ(p.combo->currentText(), QStringLiteral("A"));
    EXPECT_TRUE(p.combo->hasFocus());
    EXPECT_EQ(p.name, QStringLiteral("A"));
}
