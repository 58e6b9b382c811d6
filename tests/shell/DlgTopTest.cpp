/*
 * Drives the start screen, first as a CDlgTop object and then through RunTopScreen, which turns
 * the outcome into a TopScreenResult. A click on a picture changes m_bDesignMode, swaps the
 * coloured and grey pictures and moves the red frame; OK confirms the choice. Clicks are handed to
 * WhenModal beforehand, because the modal call does not return until the dialog closes. Frame
 * colours are read from a grabbed image at fixed points.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "ShellDialogsTestSupport.h"
#include "shell/DlgTop.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"

namespace {

using torva::test::Rgb;
constexpr unsigned kRed = 0xFF0000u;
// COLORREF keeps red in its lowest byte, so D4 is red here and the byte order is reversed.
constexpr unsigned kGrey = 0xD4D0C8u;  // COLORREF 0x00C8D0D4

// Points that lie on one frame only: left edge, right edge and bottom.
struct FramePoints {
    QPoint left, right, bottom;
};
// The frames nearly touch: the left one's right edge is sampled at x = 396, the right one's left
// edge at x = 398. A shift of two pixels would sample the wrong frame. The top edges are not
// sampled.
const FramePoints kLeftFrame{{74, 120}, {396, 120}, {230, 238}};
const FramePoints kRightFrame{{398, 120}, {721, 120}, {560, 238}};

void ExpectFrame(const QImage& image, const FramePoints& frame, unsigned colour)
{
    for (const QPoint& p : {frame.left, frame.right, frame.bottom})
        EXPECT_EQ(Rgb(image, p.x(), p.y()), colour) << "at " << p.x() << "," << p.y();
}

// Null when no modal widget is active or when it is of another type.
CDlgTop* RunningTopScreen() { return qobject_cast<CDlgTop*>(QApplication::activeModalWidget()); }

}  // namespace

TEST(DlgTop, MainPathIsChosenAtFirst)
{
    CDlgTop dialog;
    EXPECT_TRUE(dialog.m_bDesignMode);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TORVA"));
    // The size fits 1.5 by 1.625 pixels per unit with halves rounded up: 487 * 1.5 = 730.5 gives
    // 731, and 268 * 1.625 = 435.5 gives 436.
    EXPECT_EQ(dialog.size(), QSize(731, 436));  // 487 x 268 dialog units
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(dialog.m_picLeft->Picture(), CDlgTop::kMainColour);
    EXPECT_EQ(dialog.m_picRight->Picture(), CDlgTop::kResponseGrey);
    const QImage image = torva::test::GrabAndSave(dialog, "dlg_top_main.png");
    ExpectFrame(image, kLeftFrame, kRed);
    ExpectFrame(image, kRightFrame, kGrey);
}

TEST(DlgTop, RightPictureThenOkChoosesTheResponsePath)
{
    CDlgTop dialog;
    torva::test::WhenModal([&] {
        QTest::mouseClick(dialog.m_picRight, Qt::LeftButton);
        QTest::mouseClick(dialog.m_btnOk, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), CDlgTop::kResultOk);
    EXPECT_FALSE(dialog.m_bDesignMode);
    EXPECT_EQ(dialog.m_picLeft->Picture(), CDlgTop::kMainGrey);
    EXPECT_EQ(dialog.m_picRight->Picture(), CDlgTop::kResponseColour);
    // Grabbed after the dialog has closed, so the chosen state has to outlast DoModal.
    const QImage image = torva::test::GrabAndSave(dialog, "dlg_top_response.png");
    ExpectFrame(image, kRightFrame, kRed);
    ExpectFrame(image, kLeftFrame, kGrey);
}

TEST(DlgTop, ThePicturesLieInsideTheFrames)
{
    // This rectangle spans x from 75 to 395, just within the frame edges sampled at 74 and 396.
    EXPECT_TRUE(QRect(75, 16, 321, 221).contains(CDlgTop::LeftPictureRect()));
    EXPECT_TRUE(QRect(399, 16, 321, 221).contains(CDlgTop::RightPictureRect()));
    // All four pictures share one size, so swapping colour for grey needs no scaling or moving.
    for (int id : {CDlgTop::kMainColour, CDlgTop::kMainGrey, CDlgTop::kResponseColour, CDlgTop::kResponseGrey})
        EXPECT_EQ(torva::LoadPicture(id).size(), CDlgTop::LeftPictureRect().size()) << id;
}

TEST(DlgTop, TheGridShowsTheTwoModes)
{
    CDlgTop dialog;
    // The first argument is the column and the second the row; kHeader addresses the heading row.
    EXPECT_EQ(dialog.m_grid->CellText(1, CSpread7::kHeader), QStringLiteral(u"作成方法"));
    EXPECT_EQ(dialog.m_grid->CellText(2, CSpread7::kHeader), QStringLiteral(u"機能説明"));
    EXPECT_EQ(dialog.m_grid->CellText(1, 1), QStringLiteral(u"指針に沿って解析波形を作成"));
    EXPECT_EQ(dialog.m_grid->CellText(1, 2), QStringLiteral(u"加速度応答スペクトルへの調整"));
    EXPECT_FALSE(dialog.m_grid->CellText(2, 1).isEmpty());
    EXPECT_FALSE(dialog.m_grid->CellText(2, 2).isEmpty());
}

// Enter and Escape do nothing, wherever the focus is; the system close gives Cancelled.
TEST(DlgTop, EnterAndEscapeAreIgnoredAndSystemCloseCancels)
{
    CDlgTop dialog;
    bool openAfterKeys = false;
    torva::test::WhenModal([&] {
        // A focused push button in a dialog normally reacts to Enter, so OK gets the focus before
        // the keys are sent.
        dialog.m_btnOk->setFocus();
        for (QWidget* target : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(dialog.m_btnOk),
                                static_cast<QWidget*>(dialog.m_grid)})
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(target, key);
        // Read before the close, after which the dialog would be hidden in any case.
        openAfterKeys = dialog.isVisible();
        dialog.close();
    });
    EXPECT_EQ(dialog.DoModal(), CDlgTop::kResultCancel);
    EXPECT_TRUE(openAfterKeys);
}

TEST(DlgTop, RunTopScreenGivesTheChoice)
{
    enum Step { ClickLeft, ClickRight, Ok, SystemClose };
    struct Case {
        std::vector<Step> steps;
        TopScreenResult result;
    };
    // The first case relies on the main path being preselected. The last one shows that closing
    // discards a choice already made: the right picture was clicked, yet the result is Cancelled.
    const Case cases[] = {
        {{Ok}, TopScreenResult::MainPath},
        {{ClickRight, Ok}, TopScreenResult::ResponsePath},
        {{ClickRight, ClickLeft, Ok}, TopScreenResult::MainPath},
        {{ClickRight, SystemClose}, TopScreenResult::Cancelled},
    };
    for (const Case& c : cases) {
        bool found = false;
        // The callback runs inside RunTopScreen below, so its references to c and found are still
        // valid.
        torva::test::WhenModal([&] {
            // RunTopScreen creates the dialog itself, so the test has to look it up among the
            // active windows.
            CDlgTop* top = RunningTopScreen();
            found = top != nullptr;
            if (!top)
                return;
            for (Step step : c.steps) {
                if (step == ClickLeft)
                    QTest::mouseClick(top->m_picLeft, Qt::LeftButton);
                else if (step == ClickRight)
                    QTest::mouseClick(top->m_picRight, Qt::LeftButton);
                else if (step == Ok)
                    QTest::mouseClick(top->m_btnOk, Qt::LeftButton);
                else
                    top->close();
            }
        });
        EXPECT_EQ(RunTopScreen(), c.result);
        // Tells a screen that never appeared from one that gave the wrong result.
        EXPECT_TRUE(found);
    }
}
