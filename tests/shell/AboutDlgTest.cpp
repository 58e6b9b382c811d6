#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellDialogsTestSupport.h"
#include "shell/AboutDlg.h"
#include "shell/Pictures.h"

namespace {

bool HasLabelContaining(const QWidget& dialog, const QString& part)
{
    // The search covers nested children too, so a notice is found wherever the layout places its
    // label.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().contains(part))
            return true;
    return false;
}

}  // namespace

TEST(AboutDlg, ShowsTheBuildVersionAndTheNotices)
{
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(u"バージョン情報"));
    EXPECT_EQ(dialog.m_strVersion, QStringLiteral("Version 1.06"));  // the build is version 1.6
    EXPECT_EQ(dialog.m_staticVersion->text(), dialog.m_strVersion);
    EXPECT_FALSE(dialog.m_strLegalCopyright.isEmpty());
    EXPECT_EQ(dialog.m_staticLegal->text(), dialog.m_strLegalCopyright);
    EXPECT_TRUE(HasLabelContaining(dialog, QStringLiteral(u"無断複製")));
    EXPECT_TRUE(HasLabelContaining(dialog, QStringLiteral("J-SHIS")));
    EXPECT_EQ(dialog.m_picEmblem->Picture(), CAboutDlg::kEmblemPicture);
    EXPECT_EQ(dialog.m_picBanner->Picture(), CAboutDlg::kBannerPicture);
    torva::test::GrabAndSave(dialog, "dlg_about.png");
}

// The minor number is padded to two digits: 6 becomes 06, while 10 stays as it is.
TEST(AboutDlg, VersionTextHasTwoMinorDigits)
{
    struct Case {
        int major, minor;
        const char* text;
    };
    for (const Case& c : {Case{1, 6, "Version 1.06"}, Case{2, 10, "Version 2.10"}, Case{0, 0, "Version 0.00"}})
        EXPECT_EQ(CAboutDlg::VersionText(c.major, c.minor), QString::fromLatin1(c.text));
}

TEST(AboutDlg, OkClosesItAndEnterOrEscapeDoNot)
{
    CAboutDlg dialog;
    bool openAfterKeys = false;
    torva::test::WhenModal([&] {
        // Each key goes to the dialog and to the button, since a button can handle a key itself
        // before the dialog sees it.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(&dialog, key);
            QTest::keyClick(dialog.m_btnOk, key);
        }
        openAfterKeys = dialog.isVisible();
        QTest::mouseClick(dialog.m_btnOk, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(openAfterKeys);
}
