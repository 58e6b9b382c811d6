// Qt's own texts in Japanese: the buttons of the message boxes the program shows.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "shell/QtTranslations.h"

// The translator is installed before the box is made, because the standard buttons take their
// texts when they are created.
TEST(QtTranslations, MessageBoxButtonsAreJapanese)
{
    QTranslator* translator = torva::InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral(u"はい")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QStringLiteral(u"いいえ")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral(u"キャンセル")));
    // The translator acts on the whole application, so it is taken out again and later tests in
    // the same process see Qt's own texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}
