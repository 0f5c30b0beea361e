/*
 * Checks the area that coveredArea reports for a four-cornered shape cut off by a clip rectangle.
 */
#include <gtest/gtest.h>

#include "engine/renderer/CoveredArea.h"

using engine::PixelRect;
using engine::Vec2;

TEST(CoveredArea, CoveredAreaIsClippedToTheRectangle) {
    // The corners go in zigzag order, not around the outline. The 20 x 20 square half outside
    // keeps 10 x 20 = 200; the diamond has area 200 and only a quarter of it, 50, lies in the
    // clip.
    struct Case {
        const char* what;
        Vec2 corners[4];  // tl, bl, tr, br
        PixelRect clip;
        double area;
    } cases[] = {
        {"inside", {{10, 30}, {10, 10}, {40, 30}, {40, 10}}, {0, 0, 100, 100}, 600.0},
        {"half outside on the left", {{-10, 30}, {-10, 10}, {10, 30}, {10, 10}}, {0, 0, 100, 100}, 200.0},
        {"over the whole clip", {{-50, 150}, {-50, -50}, {150, 150}, {150, -50}}, {0, 0, 100, 100}, 10000.0},
        {"outside", {{200, 230}, {200, 210}, {240, 230}, {240, 210}}, {0, 0, 100, 100}, 0.0},
        {"a diamond on the clip's corner", {{0, 10}, {-10, 0}, {10, 0}, {0, -10}}, {0, 0, 100, 100}, 50.0},
        {"an empty clip", {{10, 30}, {10, 10}, {40, 30}, {40, 10}}, {0, 0, 0, 0}, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(engine::coveredArea(c.corners, c.clip), c.area, 1e-3) << c.what;
}
