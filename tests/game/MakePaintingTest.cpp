#include <algorithm>
#include <cmath>

#include "MakeTestKit.h"
#include "Scene/Make.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"

namespace {
constexpr int kLipstick = 1, kBlush = 2;
const engine::Vec2 kLeftCheek(200.f, 540.f), kRightCheek(460.f, 540.f);
// The brush's opaque footprint reaches 31.6 points from its centre, and the canvas's
// linear filtering spreads its edge a little further.
constexpr float kBrushReach = 34.f;

float distanceToPath(const engine::Vec2& p, const std::vector<engine::Vec2>& path) {
    float best = 1e9f;
    for (const engine::Vec2& q : path) best = std::min(best, p.distance(q));
    return best;
}

::testing::AssertionResult near(engine::Color4B a, engine::Color4B b, int tolerance) {
    const int d =
        std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a) << ") vs (" << int(b.r)
           << "," << int(b.g) << "," << int(b.b) << "," << int(b.a) << ")";
}
}  // namespace

// The blush stroke lays colour 1's pixels exactly where the brush, held at the tip of the
// brush picture (the finger moved by the paddings), went; the rest of the canvas stays bare.
TEST_F(MakeTest, StrokePaintsTheChosenColourUnderTheToolTip) {
    ASSERT_NE(showMake(), nullptr);
    pickTool(kBlush);
    pickColour(1);
    ASSERT_NE(_make->getCanvas("blush"), nullptr);
    const engine::Color4B before = screenAt(kLeftCheek);
    std::vector<engine::Vec2> tips =
        strokeTip(kLeftCheek - engine::Vec2(30.f, 0.f), kLeftCheek + engine::Vec2(30.f, 0.f));
    ASSERT_FALSE(tips.empty());

    engine::Image* canvas = canvasImage("blush");
    ASSERT_NE(canvas, nullptr);
    int painted = 0, far = 0;
    for (int row = 0; row < canvas->getHeight(); ++row) {
        for (int x = 0; x < canvas->getWidth(); ++x) {
            if (canvas->getData()[4 * (row * canvas->getWidth() + x) + 3] == 0) continue;
            ++painted;
            if (distanceToPath(canvasPixelToWorld("blush", x, row), tips) > kBrushReach) ++far;
        }
    }
    EXPECT_GT(painted, 2000);
    EXPECT_EQ(far, 0) << "paint away from the tool's tip";

    const std::string colour = "make2/blush/1.png";
    EXPECT_GT(pictureAt(colour, "blush", kLeftCheek).a, 100);
    EXPECT_TRUE(near(canvasAt("blush", kLeftCheek), pictureAt(colour, "blush", kLeftCheek), 2));
    // The other cheek has colour in the picture but the brush never went there.
    EXPECT_GT(pictureAt(colour, "blush", kRightCheek).a, 100);
    EXPECT_EQ(canvasAt("blush", kRightCheek).a, 0);
    // On screen the cheek took the blush: redder than the bare skin it was.
    const engine::Color4B after = screenAt(kLeftCheek);
    EXPECT_LT(after.g + 10, before.g);
    EXPECT_EQ(_make->getSelTool()->getPosition(), _make->getToolHome());
}

// A new colour changes nothing until the next stroke, which replaces the old colour only
// where the brush passes.
TEST_F(MakeTest, ColourChangeTakesEffectWithTheNextStrokeAndKeepsThePainted) {
    ASSERT_NE(showMake(), nullptr);
    pickTool(kLipstick);
    const engine::Vec2 left(300.f, 480.f), right(352.f, 480.f);
    // Her lipsticks are drawn to her own lips (princess 1 in this fixture).
    auto lipstick = [](int i) { return "make2/lipstick/1/" + std::to_string(i) + ".png"; };
    // The lips were stamped at set-up with the sheer gloss, colour 0.
    EXPECT_TRUE(near(canvasAt("lipstick", left), pictureAt(lipstick(0), "lipstick", left), 2));

    pickColour(3);
    EXPECT_TRUE(near(canvasAt("lipstick", left), pictureAt(lipstick(0), "lipstick", left), 2));
    strokeTip({300.f, 480.f}, {306.f, 480.f});
    EXPECT_TRUE(near(canvasAt("lipstick", left), pictureAt(lipstick(3), "lipstick", left), 2));
    EXPECT_TRUE(near(canvasAt("lipstick", right), pictureAt(lipstick(0), "lipstick", right), 2));

    pickColour(1);
    strokeTip({346.f, 480.f}, {352.f, 480.f});
    EXPECT_TRUE(near(canvasAt("lipstick", right), pictureAt(lipstick(1), "lipstick", right), 2));
    EXPECT_TRUE(near(canvasAt("lipstick", left), pictureAt(lipstick(3), "lipstick", left), 2));
    EXPECT_EQ(_make->getCurrentColourPicture(), lipstick(1));
}
