// Make-up on each princess's own face: paint lands inside her own lips and lids, which are
// not another princess's; she holds still under the brush and smiles when the look is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MakeTestKit.h"
#include "Scene/Make.h"
#include "Utils/UserManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/Image.h"

namespace {
constexpr int kLipstick = 1, kEyeshadow = 3;
const engine::Vec2 kNext(580.f, 900.f);

std::string colourOf(const std::string& area, int princess, int index) {
    return "make2/" + area + "/" + std::to_string(princess) + "/" + std::to_string(index) + ".png";
}
}  // namespace

// The alpha of every pixel of picture `path`, top row first; empty when it cannot be read.
std::vector<unsigned char> alphaOf(const std::string& path, int width, int height) {
    engine::Image* image = engine::Image::create();
    if (!image->initWithFile(engine::FileUtils::getInstance()->fullPathForFilename(path)) ||
        image->getWidth() != width || image->getHeight() != height)
        return {};
    std::vector<unsigned char> alpha(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = image->getData()[4 * i + 3];
    return alpha;
}

// Strokes over her whole mouth and her left lid: every painted pixel lies where her own
// colour picture (laid pixel for pixel over the canvas) has colour, and enough of them where
// another princess's has none.
TEST_F(MakeTest, PaintLandsOnEachPrincesssOwnLipsAndLids) {
    const struct {
        int tool;
        const char* area;
        engine::Vec2 from, to;
        int ownPixels;  // painted pixels that some other princess's picture leaves bare
    } strokes[] = {
        {kLipstick, "lipstick", {266.f, 479.f}, {386.f, 479.f}, 120},
        {kEyeshadow, "eyeshadow", {150.f, 690.f}, {300.f, 690.f}, 25},
    };
    for (int princess = 1; princess <= 4; ++princess) {
        for (const auto& stroke : strokes) {
            SCOPED_TRACE(testing::Message() << "princess " << princess << ", " << stroke.area);
            UserManager::getInstance()->setModelid(princess);
            ASSERT_NE(showMake(), nullptr);
            pickTool(stroke.tool);
            pickColour(3);
            strokeTip(stroke.from, stroke.to);
            engine::Image* canvas = canvasImage(stroke.area);
            ASSERT_NE(canvas, nullptr);
            const int w = canvas->getWidth(), h = canvas->getHeight();
            std::vector<std::vector<unsigned char>> colour(5);
            for (int n = 1; n <= 4; ++n) {
                colour[n] = alphaOf(colourOf(stroke.area, n, 3), w, h);
                ASSERT_FALSE(colour[n].empty()) << colourOf(stroke.area, n, 3);
            }
            const std::vector<unsigned char> gloss = alphaOf(colourOf(stroke.area, princess, 0), w, h);
            ASSERT_FALSE(gloss.empty());
            int painted = 0, outside = 0, hers = 0;
            for (size_t i = 0; i < colour[princess].size(); ++i) {
                if (canvas->getData()[4 * i + 3] < 64) continue;
                ++painted;
                outside += colour[princess][i] == 0 && gloss[i] == 0;
                bool bareOnAnother = false;
                for (int other = 1; other <= 4; ++other)
                    bareOnAnother |= other != princess && colour[other][i] == 0;
                hers += bareOnAnother;
            }
            EXPECT_GT(painted, 400);
            EXPECT_EQ(outside, 0) << "paint off her " << stroke.area;
            EXPECT_GE(hers, stroke.ownPixels) << "her " << stroke.area << " is drawn like another's";
        }
    }
}

TEST_F(MakeTest, SheHoldsStillUnderTheBrushAndSmilesAtTheFinishedLook) {
    ASSERT_NE(showMake(), nullptr);
    engine::ArmatureAnimation* animation = _make->getArmature()->getAnimation();
    pickTool(kLipstick);
    seconds(2.0);
    ASSERT_FALSE(animation->isPaused());
    ASSERT_NE(_make->getArmature()->getBone("smile"), nullptr);
    EXPECT_EQ(_make->getArmature()->getBone("smile")->getTweenAlpha(), 0)
        << "she smiles before her look is done";
    // Down on the held tool: she stands at her loop's first, open-eyed frame until it lifts.
    const engine::Vec2 home = _make->getToolHome();
    down(home.x, home.y);
    EXPECT_TRUE(_make->getFace().isHeld());
    EXPECT_TRUE(animation->isPaused());
    seconds(4.0);
    EXPECT_EQ(animation->getCurrentMovementID(), "idle");
    EXPECT_TRUE(animation->isPaused());
    up(home.x, home.y);
    EXPECT_FALSE(_make->getFace().isHeld());
    EXPECT_FALSE(animation->isPaused());

    for (int page = 1; page < _make->getPageCount(); ++page) {
        tap(kNext);
        seconds(1.0);
    }
    tap(kNext);
    frames(1);
    EXPECT_EQ(_make->getFace().playing(), "happy");
    EXPECT_EQ(animation->getCurrentMovementID(), "happy");
    // Her lips part: the smile bone, hidden all along, shows.
    engine::Bone* smile = _make->getArmature()->getBone("smile");
    ASSERT_NE(smile, nullptr);
    frames(10);
    EXPECT_EQ(smile->getTweenAlpha(), 255);
}
