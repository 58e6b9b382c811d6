#include <gtest/gtest.h>

#include "shell/WindowPlacement.h"

TEST(WindowPlacement, CentredOnTheScreenAndKeptInsideItsAvailableArea)
{
    const QSize size(1200, 800);
    struct Case {
        QRect screen, available;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {360, 140}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 740}, {0, 0}},
        {{0, 0, 1024, 768}, {0, 28, 1024, 740}, {0, 28}},
        // A second monitor to the right, and one above the primary.
        {{1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {2280, 140}},
        {{0, -1200, 1920, 1200}, {0, -1200, 1920, 1200}, {360, -1000}},
        // A panel at the left of a screen just large enough.
        {{0, 0, 1280, 1024}, {64, 0, 1216, 1024}, {64, 112}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(torva::CenteredWindowRect(c.screen, c.available, size), QRect(c.topLeft, size)) << c.screen.x();
}
