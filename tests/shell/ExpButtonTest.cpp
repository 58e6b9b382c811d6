/*
 * Puts CExpButton through its paces without showing it: a test builds a button, sets its public
 * fields, then either paints it into an image or sends it mouse events. Render calls the button's
 * own drawing method and Pixel reads single points back as COLORREF, the type of the button's
 * colour fields, so both can be compared directly. The click tests read m_bChecked after the
 * events, while the drawing tests set it by hand. Size, style and enabled state have to be set
 * before Render, which takes the image size and the look from the button at that moment.
 */
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/ExpButton.h"
#include "shell/UiServices.h"

namespace {

QImage Render(CExpButton& button)
{
    QImage image(button.size(), QImage::Format_RGB32);
    // Magenta marks what DrawItem leaves unpainted; none of the tests expects this colour, so a
    // gap in the drawing makes a comparison fail.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    button.DrawItem(painter);
    return image;
}

// COLORREF keeps red in the low byte, so 0x00FF0000 is pure blue here, the reverse of Qt's own
// order.
COLORREF Pixel(const QImage& image, int x, int y) { return torva::ToColorRef(image.pixelColor(x, y)); }

}  // namespace

TEST(ExpButton, Style0ToggleFlipsOnClickInsideOnly)
{
    CExpButton button(QStringLiteral("A"));
    button.resize(80, 24);
    button.m_bToggle = true;
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.m_bChecked);
    // Sunken while checked: the outer top edge takes the shadow colour.
    EXPECT_EQ(Pixel(Render(button), 20, 0), button.m_crShadow);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button.m_bChecked);
    EXPECT_EQ(Pixel(Render(button), 20, 0), button.m_crLight);

    // The press is inside and the release at x = 200 lies outside the 80 pixel width. The flip
    // belongs to the release, so the state stays false as the second click left it.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_FALSE(button.m_bChecked);
}

TEST(ExpButton, Style3ToggleLeavesTheCheckedStateToTheParent)
{
    CExpButton button(QStringLiteral("B"));
    button.resize(80, 24);
    button.m_nStyle = 3;
    button.m_bToggle = true;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    // Style 3 reports the click through clicked and leaves m_bChecked alone even with m_bToggle
    // set; styles 0 and 7 flip it themselves.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button.m_bChecked);
    EXPECT_EQ(clicks, 1);
}

TEST(ExpButton, DisabledStyle3DrawsHighlightFaceAndDarkShadowOutline)
{
    CExpButton button(QStringLiteral("C"));
    button.resize(80, 30);
    button.m_nStyle = 3;
    button.m_crHighlight = 0x00D0D0D0;
    button.m_crDarkShadow = 0x00808080;
    // The ordinary face is set to a colour unlike the highlight, so a disabled button that still
    // painted its normal face would fail at (3, 3).
    button.m_crFace = 0x00FF0000;
    button.setEnabled(false);
    const QImage image = Render(button);
    EXPECT_EQ(Pixel(image, 0, 0), 0x00808080u);
    // (79, 29) is the last pixel of an 80 by 30 button; an outline drawn one pixel short would
    // miss it.
    EXPECT_EQ(Pixel(image, 79, 29), 0x00808080u);
    EXPECT_EQ(Pixel(image, 3, 3), 0x00D0D0D0u);
}

TEST(ExpButton, CheckedStyle3HasInnerFrames)
{
    CExpButton button(QStringLiteral(""));
    button.resize(40, 20);
    button.m_nStyle = 3;
    button.m_crFace = 0x00FFFFFF;
    button.m_crOutline = 0x00000000;
    button.m_bChecked = true;
    const QImage image = Render(button);
    // Row 10 is half way down, so going right from x = 1 crosses the left-hand frames alone:
    // columns 1 and 2 have the outline colour and the face starts at column 3.
    EXPECT_EQ(Pixel(image, 1, 10), 0u);
    EXPECT_EQ(Pixel(image, 2, 10), 0u);
    EXPECT_EQ(Pixel(image, 3, 10), 0x00FFFFFFu);
}

TEST(ExpButton, Style7ShowsTheCentreOfALargerBitmap)
{
    CExpButton button;
    button.resize(10, 10);
    button.m_nStyle = 7;
    QImage big(30, 30, QImage::Format_RGB32);
    big.fill(Qt::red);
    // The blue square is the part that must show: (30 - 10) / 2 = 10, so button pixel (0, 0) comes
    // from (10, 10) and (9, 9) from (19, 19). A bitmap drawn from its corner or scaled down would
    // show red at a corner.
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            big.setPixelColor(x, y, Qt::blue);
    button.m_bmpNormal = QPixmap::fromImage(big);
    button.m_bmpPressed = QPixmap::fromImage(big);
    const QImage image = Render(button);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::blue));

    // The checked state shows the second bitmap.
    QImage other(30, 30, QImage::Format_RGB32);
    other.fill(Qt::green);
    button.m_bmpPressed = QPixmap::fromImage(other);
    button.m_bChecked = true;
    EXPECT_EQ(Render(button).pixelColor(5, 5), QColor(Qt::green));
}

TEST(ExpButton, FastSecondClickOfAToggleButtonTogglesAgain)
{
    CExpButton button(QStringLiteral("D"));
    button.resize(80, 24);
    button.m_bToggle = true;
    button.m_nStyle = 7;
    const QPoint at(10, 10);
    auto send = [&](QEvent::Type type) {
        // The last but one argument is the set of buttons held after the event, which is why it is
        // empty for a release.
        QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_TRUE(button.m_bChecked);
    // Qt delivers the second press of a fast pair as a double-click event in place of a press. A
    // button that armed itself on presses alone would ignore the release that follows and stay
    // checked.
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_FALSE(button.m_bChecked);
}

TEST(ExpButton, MultiLineCaptionBreaksOnlyAtLineBreaks)
{
    // Rows of the image that hold caption pixels.
    auto textRows = [](const QImage& image, COLORREF text) {
        // Columns near the sides are left out because of the frame. Pixels must match the text
        // colour exactly, so blended glyph edges do not count.
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (torva::ToColorRef(image.pixelColor(x, y)) == text) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return std::pair(first, last);
    };
    CExpButton button(QStringLiteral("WWWW WWWW WWWW"));
    button.resize(60, 80);
    button.m_nStyle = 3;
    button.m_bMultiLine = true;
    button.m_nTextAlignV = CExpButton::kAlignTop;
    button.m_crText = 0x000000FF;
    const int lineHeight = QFontMetrics(button.font()).height();
    auto [first, last] = textRows(Render(button), button.m_crText);
    // Without any caption pixel both rows would be -1 and their difference 0, which would pass the
    // one-line check below.
    ASSERT_GE(first, 0);
    EXPECT_LT(last - first, lineHeight);  // too wide, yet one line

    button.setText(QStringLiteral("WW\nWW"));
    std::tie(first, last) = textRows(Render(button), button.m_crText);
    EXPECT_GE(last - first, lineHeight);  // an explicit break gives two lines
}
