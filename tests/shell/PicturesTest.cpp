/*
 * Checks the compiled-in pictures at three levels: the lookup by id, the painting into a rectangle
 * and the clickable control. The painting tests draw on a white QImage and then probe single
 * pixels, so a pixel that is no longer white shows where a picture landed. Each painter lives in
 * an inner block, which ends the painting before the image is read.
 */
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellDialogsTestSupport.h"
#include "shell/AboutDlg.h"
#include "shell/DlgSplash.h"
#include "shell/Pictures.h"

using torva::test::Rgb;

TEST(Pictures, EveryPictureOfTheProgramIsCompiledIn)
{
    for (int id : {439, 343, 345, 346, 1032, 445, 448, 128}) {
        EXPECT_TRUE(torva::HasPicture(id)) << id;
        EXPECT_FALSE(torva::LoadPicture(id).isNull()) << id;
    }
    EXPECT_EQ(torva::LoadPicture(CDlgSplash::kPicture).size(), CDlgSplash::PictureRect().size());
    EXPECT_EQ(torva::LoadPicture(CAboutDlg::kEmblemPicture).size(), CAboutDlg::EmblemRect().size());
    EXPECT_EQ(torva::LoadPicture(CAboutDlg::kBannerPicture).size(), CAboutDlg::BannerRect().size());
}

TEST(Pictures, MissingPictureDrawsNothing)
{
    EXPECT_FALSE(torva::HasPicture(99999));
    EXPECT_TRUE(torva::LoadPicture(99999).isNull());
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // An unknown id, zero, a negative id and an empty rectangle each have to leave the image
        // untouched.
        DrawBitmapResource(painter, 99999, QRect(0, 0, 40, 40));
        DrawBitmapResource(painter, 0, QRect(0, 0, 40, 40));
        DrawBitmapResource(painter, -5, QRect(0, 0, 40, 40));
        DrawBitmapResource(painter, 128, QRect(10, 10, 0, 0));
    }
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3)
            ASSERT_EQ(Rgb(image, x, y), 0xFFFFFFu) << x << "," << y;
}

TEST(Pictures, PictureIsStretchedOverTheRectangleOnly)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::green);
        DrawBitmapResource(painter, 439, QRect(20, 30, 50, 40));
        EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    }
    // The rectangle covers x 20 to 69 and y 30 to 69, so 21,31 and 68,68 lie just inside two
    // opposite corners, while x 19 and 71 and y 29 and 71 lie just outside.
    EXPECT_NE(Rgb(image, 45, 50), 0xFFFFFFu);
    EXPECT_NE(Rgb(image, 21, 31), 0xFFFFFFu);
    EXPECT_NE(Rgb(image, 68, 68), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 19, 50), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 71, 50), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 45, 29), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 45, 71), 0xFFFFFFu);
}

TEST(Pictures, ControlReportsClicksReleasedInside)
{
    torva::PictureControl control(nullptr, 343);
    control.resize(100, 60);
    QSignalSpy spy(&control, &torva::PictureControl::clicked);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(spy.count(), 1);
    QTest::mouseClick(&control, Qt::RightButton, {}, QPoint(50, 30));
    EXPECT_EQ(spy.count(), 1);
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(50, 30));
    // The control is 100 wide, so a release at x 150 is outside and the press must not count as a
    // click.
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_EQ(spy.count(), 1);
}
