#include <QApplication>
#include <gtest/gtest.h>

#include "shell/TestWindow.h"

// A picture of the shared controls together, written into the build folder for people to look at.
TEST(TestWindow, PictureOfTheSharedControls)
{
    torva::TestWindow window;
    window.show();
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QStringLiteral(TORVA_BINARY_DIR "/test_window.png")));
}
