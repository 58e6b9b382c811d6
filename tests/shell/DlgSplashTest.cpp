/*
 * Runs the splash dialog with chosen delays and checks that it closes on time, ignores keys and is
 * filled by its picture. The key presses are queued with WhenModal before exec, because exec
 * blocks until the dialog closes.
 */
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellDialogsTestSupport.h"
#include "shell/DlgSplash.h"
#include "shell/Pictures.h"

TEST(DlgSplash, ClosesOnItsTimerAndNotOnEnterOrEscape)
{
    torva::test::TempSettings settings;
    settings.Set(torva::kKeySplashMs, 300);
    CDlgSplash splash;
    bool openAfterKeys = false;
    torva::test::WhenModal([&] {
        for (QWidget* target : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(splash.m_picture)})
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(target, key);
        // Looks again after 50 ms, well before the 300 ms delay ends, so a close that a key had
        // merely queued would show too.
        QTimer::singleShot(50, &splash, [&] { openAfterKeys = splash.isVisible(); });
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(splash.exec(), 0);
    // Slightly under 300, as a timer may fire a little early.
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_TRUE(openAfterKeys);
    EXPECT_FALSE(splash.isVisible());
}

TEST(DlgSplash, ThePictureFillsThePopup)
{
    CDlgSplash splash;
    EXPECT_FALSE(splash.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(splash.m_picture->Picture(), CDlgSplash::kPicture);
    EXPECT_EQ(splash.m_picture->geometry(), splash.rect());
    // The size fits 1.5 by 1.625 pixels per unit: 334 * 1.5 = 501 and 246 * 1.625 = 399.75,
    // rounded to 400.
    EXPECT_EQ(splash.size(), QSize(501, 400));  // 334 x 246 dialog units
    const QImage image = torva::test::GrabAndSave(splash, "dlg_splash.png");
    // A white pixel near the centre would mean that no picture was drawn.
    EXPECT_NE(torva::test::Rgb(image, 250, 200), 0xFFFFFFu);
}

TEST(DlgSplash, AZeroDelayReturnsAtOnce)
{
    torva::test::TempSettings settings;
    settings.Set(torva::kKeySplashMs, 0);
    CDlgSplash splash;
    EXPECT_EQ(splash.exec(), 0);
    EXPECT_FALSE(splash.isVisible());
}
