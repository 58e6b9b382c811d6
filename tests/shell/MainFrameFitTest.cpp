/*
 * Fits the main window to made-up screens and checks the size, place and scrolling that result.
 * The tests start the program through the fixture, hand FitMainFrameToScreen a whole-screen
 * rectangle and the part of it left free, and process events before reading the geometry back.
 * Where the window fits, the page stack is the central widget itself; on a smaller screen a scroll
 * area holding the stack takes its place, and the helpers tell the two states apart by that. The
 * last test then reaches a page's far corner by keyboard and by mouse.
 */
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "support/AppTestSupport.h"
#include "shell/MainFrameFit.h"

using namespace shelltest;

namespace {

struct MainFrameFitTest : AppFixture {
    // Two buttons on the page shown: one at its top-left, one at its bottom-right corner, where the
    // page's last controls stand (the calculate button, the graph buttons).
    void AddCornerButtons()
    {
        CFormPage* page = app->ActivePage();
        // ASSERT macros return from the function they stand in, so they can be used here only
        // because this helper returns void.
        ASSERT_NE(page, nullptr);
        nearButton = new QPushButton(QStringLiteral("near"), page);
        nearButton->setGeometry(10, 10, 80, 24);
        farButton = new QPushButton(QStringLiteral("far"), page);
        // The button ends 10 px short of both page edges: its left is 90 px before the right edge
        // and it is 80 wide, its top 34 px before the bottom and it is 24 high.
        farButton->setGeometry(CFormPage::kPageWidth - 90, CFormPage::kPageHeight - 34, 80, 24);
        // A child added to a parent that is already on screen stays hidden until shown, and a
        // hidden button could not take the focus.
        nearButton->show();
        farButton->show();
        QWidget::setTabOrder(nearButton, farButton);
    }
    // Null while the window fits, since the central widget is then the page stack and the cast
    // fails.
    QScrollArea* PageScroll() { return qobject_cast<QScrollArea*>(Frame().centralWidget()); }
    // True when the whole button lies inside the part of the page area that is on screen.
    bool OnScreen(QWidget* button)
    {
        QWidget* area = Frame().centralWidget();
        const QRect inArea(button->mapTo(area, QPoint(0, 0)), button->size());
        // The viewport leaves out the scroll bars, so a button lying beneath one does not count as
        // on screen. Both rectangles are mapped to the same widget, which makes them comparable at
        // any scroll position.
        QWidget* visible = PageScroll() ? PageScroll()->viewport() : area;
        return QRect(visible->mapTo(area, QPoint(0, 0)), visible->size()).contains(inArea);
    }
    QPushButton* nearButton = nullptr;
    QPushButton* farButton = nullptr;
};

}  // namespace

TEST_F(MainFrameFitTest, AScreenThatHoldsTheWindowKeepsItsFixedSizeAndPlace)
{
    ASSERT_FALSE(Start().has_value());
    // What the window system adds around the client area. It may be zero, and the expected
    // positions hold either way.
    const QSize decoration = Frame().frameGeometry().size() - Frame().size();
    struct Case {
        QRect screen, available;
        QPoint topLeft;
    };
    // The window is centred on the whole screen, then kept inside the free part. On 1920x1080 that
    // gives (1920 - 1200) / 2 = 360 and (1080 - 800) / 2 = 140, less half the decoration. On
    // 1280x1024 the centred left edge would be at most 40, behind the 64 px taken at the left, so
    // it moves to 64.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {360 - decoration.width() / 2, 140 - decoration.height() / 2}},
        {{0, 0, 1280, 1024}, {64, 0, 1216, 1024}, {64, 112 - decoration.height() / 2}},
    };
    for (const Case& c : cases) {
        torva::FitMainFrameToScreen(Frame(), c.screen, c.available);
        QApplication::processEvents();
        EXPECT_EQ(Frame().size(), QSize(1200, 800));
        EXPECT_EQ(Frame().minimumSize(), Frame().maximumSize());
        EXPECT_EQ(Frame().pos(), c.topLeft) << c.screen.width();
        EXPECT_EQ(Frame().centralWidget(), Frame().PageStack()) << "no scrolling where the window fits";
    }
}

TEST_F(MainFrameFitTest, OnASmallerScreenTheWindowFitsAndThePageAreaScrolls)
{
    ASSERT_FALSE(Start().has_value());
    const QSize decoration = Frame().frameGeometry().size() - Frame().size();
    struct Case {
        QRect screen, available;
    };
    // The first case cuts only the height, as 1366 leaves room for a width of 1200 with an
    // ordinary frame; the others cut both. The same frame is fitted again each time, so a fit must
    // also work on a window that already scrolls.
    const Case cases[] = {
        {{0, 0, 1366, 768}, {0, 0, 1366, 768}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {{0, 0, 1024, 768}, {0, 28, 1024, 740}},  // a panel at the top
        {{1920, 0, 1024, 768}, {1920, 0, 1024, 768}},  // a second, smaller monitor
    };
    for (const Case& c : cases) {
        torva::FitMainFrameToScreen(Frame(), c.screen, c.available);
        QApplication::processEvents();  // a shown window takes its new size from the window system
        const QSize expected(std::min(1200, c.available.width() - decoration.width()),
                             std::min(800, c.available.height() - decoration.height()));
        EXPECT_EQ(Frame().size(), expected) << c.available.width() << "x" << c.available.height();
        EXPECT_EQ(Frame().minimumSize(), Frame().maximumSize()) << "still not resizable";
        EXPECT_TRUE(c.available.contains(Frame().frameGeometry())) << c.available.width();
        ASSERT_NE(PageScroll(), nullptr);
        EXPECT_EQ(PageScroll()->widget(), Frame().PageStack());
        EXPECT_EQ(Frame().PageStack()->currentWidget(), app->ActivePage());
    }
}

TEST_F(MainFrameFitTest, OnA1024By768ScreenTheFarCornerIsReachedByTabAndByTheScrollBar)
{
    ASSERT_FALSE(Start().has_value());
    torva::FitMainFrameToScreen(Frame(), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768));
    AddCornerButtons();
    QApplication::processEvents();
    ASSERT_NE(PageScroll(), nullptr);
    EXPECT_TRUE(OnScreen(nearButton));
    EXPECT_FALSE(OnScreen(farButton));

    // Keyboard: Tab from the first control brings the last one into view.
    nearButton->setFocus(Qt::OtherFocusReason);
    // QScrollArea scrolls a child into view when Tab moves the focus to it.
    QTest::keyClick(nearButton, Qt::Key_Tab);
    EXPECT_TRUE(farButton->hasFocus());
    EXPECT_TRUE(OnScreen(farButton));
    QTest::keyClick(farButton, Qt::Key_Backtab);
    EXPECT_TRUE(nearButton->hasFocus());
    EXPECT_TRUE(OnScreen(nearButton));

    // Mouse: clicks into the scroll bars' troughs page on until the corner is shown.
    for (QScrollBar* bar : {PageScroll()->horizontalScrollBar(), PageScroll()->verticalScrollBar()}) {
        ASSERT_TRUE(bar->isVisible());
        const QPoint end = bar->orientation() == Qt::Horizontal ? QPoint(bar->width() - 30, bar->height() / 2)
                                                               : QPoint(bar->width() / 2, bar->height() - 30);
        // The limit of 20 clicks ends the loop if a click stops moving the bar; the check after it
        // then fails instead of the test hanging.
        for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i)
            QTest::mouseClick(bar, Qt::LeftButton, {}, end);
        EXPECT_EQ(bar->value(), bar->maximum());
    }
    EXPECT_TRUE(OnScreen(farButton));
    QTest::mouseClick(farButton, Qt::LeftButton);
    EXPECT_TRUE(farButton->hasFocus());

    // The next page is shown from its top-left corner.
    CFormPage* before = app->ActivePage();
    QTest::mouseClick(Pane().MainFlow()->Button(1), Qt::LeftButton);
    ASSERT_NE(app->ActivePage(), before);
    // Both bars stood at their maximum before the switch, so zero here shows that the switch
    // itself moved them back.
    EXPECT_EQ(PageScroll()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(PageScroll()->verticalScrollBar()->value(), 0);
}
