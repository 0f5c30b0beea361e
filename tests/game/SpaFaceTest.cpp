// Her face in the spa, on the fixed 1/60 s clock: happy the first time a tool has done its
// work, a wince when the nose strip is peeled, each back to neutral; neutral and still while
// a tool is in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Spa.h"
#include "SpaTestKit.h"
#include "Utils/UserManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"

namespace {

constexpr int kCotton = 1, kNoseMask = 11;
constexpr int kPage2 = 1;
const engine::Vec2 kNose(320.f, 551.f);
const std::vector<engine::Vec2> kCheek = {{220.f, 560.f}, {260.f, 540.f}};

// The display index every face bone shows; -2 when the bones disagree or one is missing.
int faceDisplay(const Spa* spa) {
    int shown = -3;
    for (const char* name : Spa::kFaceBones) {
        engine::Bone* bone = spa->getArmature()->getBone(name);
        if (!bone) return -2;
        if (shown != -3 && bone->getDisplayIndex() != shown) return -2;
        shown = bone->getDisplayIndex();
    }
    return shown;
}

engine::Texture2D* displayTexture(const Spa* spa, const char* bone, int index) {
    auto* sprite = dynamic_cast<engine::Sprite*>(spa->getArmature()->getBone(bone)->getDisplayNode(index));
    return sprite ? sprite->getTexture() : nullptr;
}

}  // namespace

// Each princess's own expression pictures are on her face bones.
TEST_F(SpaTest, TheFaceBonesCarryHerOwnExpressions) {
    UserManager::getInstance()->setModelid(3);
    ASSERT_TRUE(openSpa());
    EXPECT_EQ(faceDisplay(_spa), 0);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const char* bone : Spa::kFaceBones) {
        SCOPED_TRACE(bone);
        const std::string own = std::string("spa2/model/3/") + bone;
        EXPECT_EQ(displayTexture(_spa, bone, 0), cache->addImage(own + ".png"));
        EXPECT_EQ(displayTexture(_spa, bone, 1), cache->addImage(own + "_happy.png"));
        EXPECT_EQ(displayTexture(_spa, bone, 2), cache->addImage(own + "_wince.png"));
    }
}

TEST_F(SpaTest, AToolsFirstWorkMakesHerHappyThenNeutralAndNothingMovesUnderATool) {
    ASSERT_TRUE(openSpa());
    engine::Vec2 at = pickUp(kCotton);
    for (const engine::Vec2& p : kCheek) moveTo(at = p);
    EXPECT_TRUE(_spa->getFace().isHeld());
    EXPECT_EQ(faceDisplay(_spa), 0);
    EXPECT_TRUE(_spa->getArmature()->getAnimation()->isPaused()) << "her idle loop goes on under the tool";
    release(at);
    EXPECT_FALSE(_spa->getFace().isHeld());
    EXPECT_EQ(_spa->getFace().playing(), "happy");
    frames(1);
    EXPECT_EQ(faceDisplay(_spa), 1);
    seconds(1.0);
    EXPECT_EQ(faceDisplay(_spa), 1);
    seconds(0.8);
    EXPECT_EQ(faceDisplay(_spa), 0);
    EXPECT_EQ(_spa->getFace().playing(), "");
    EXPECT_EQ(_spa->getArmature()->getAnimation()->getCurrentMovementID(), "idle");

    // The same tool again does its work without a new smile.
    drag(kCotton, kCheek);
    EXPECT_EQ(_spa->getFace().playing(), "");

    // A tool picked up while she smiles brings the neutral face back at once.
    drag(kCotton + 1, kCheek);
    ASSERT_EQ(_spa->getFace().playing(), "happy");
    frames(10);
    pickUp(kCotton + 3);
    EXPECT_EQ(faceDisplay(_spa), 0);
    EXPECT_EQ(_spa->getFace().playing(), "");
}

TEST_F(SpaTest, PeelingTheNoseStripMakesHerWinceBriefly) {
    ASSERT_TRUE(openSpa());
    showPage(kPage2);
    drag(kNoseMask, {kNose, kNose + engine::Vec2(10.f, 5.f)});
    ASSERT_EQ(_spa->getNoseMaskState(), 1);
    seconds(2.0);
    ASSERT_EQ(faceDisplay(_spa), 0);
    tap(kNose);
    EXPECT_EQ(_spa->getFace().playing(), "wince");
    frames(1);
    EXPECT_EQ(faceDisplay(_spa), 2);
    seconds(1.2);
    EXPECT_EQ(faceDisplay(_spa), 0);
    EXPECT_EQ(_spa->getFace().playing(), "");
}

// Pixels where one picture is opaque and the other clear; -1 when either cannot be read or
// their sizes differ.
static int shapeDifference(const std::string& a, const std::string& b) {
    engine::Image* first = engine::Image::create();
    engine::Image* second = engine::Image::create();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!first->initWithFile(files->fullPathForFilename(a)) ||
        !second->initWithFile(files->fullPathForFilename(b)) || first->getWidth() != second->getWidth() ||
        first->getHeight() != second->getHeight())
        return -1;
    int differ = 0;
    for (size_t i = 3; i < static_cast<size_t>(first->getWidth()) * first->getHeight() * 4; i += 4)
        differ += (first->getData()[i] > 128) != (second->getData()[i] > 128);
    return differ;
}

// Her eyes, brows, lips and face outline are shaped her own way, not only coloured: every
// pair of princesses differs in the outline of each feature.
TEST_F(SpaTest, EveryPrincessHasHerOwnFeatureShapes) {
    const struct {
        const char* picture;
        int least;  // differing pixels, at design size
    } features[] = {{"eyes", 1000}, {"eyebrow", 500}, {"lips", 300}, {"blink", 700}, {"model", 500}};
    for (const auto& feature : features) {
        for (int a = 1; a <= 4; ++a) {
            for (int b = a + 1; b <= 4; ++b) {
                SCOPED_TRACE(testing::Message() << feature.picture << ": princesses " << a << " and " << b);
                auto path = [&](int n) {
                    return "spa2/model/" + std::to_string(n) + "/" + feature.picture + ".png";
                };
                EXPECT_GE(shapeDifference(path(a), path(b)), feature.least);
            }
        }
    }
}
