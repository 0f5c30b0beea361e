#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestEnvironment.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"

using engine::Armature;
using engine::ArmatureAnimation;
using engine::ArmatureDataManager;
using engine::Bone;
using engine::Color4B;
using engine::MovementEventType;
using engine::Vec2;
using gltest::colorNear;
using gltest::pixelAt;

namespace {

const std::string kFixture =
    std::string(LUMORA_SOURCE_DIR) + "/tests/engine/fixtures/armature/rig.ExportJson";
constexpr float kStep = 1.f / 60.f;

// The fixture "Rig" at 60 frames a second: body at (10, 20); arm on body at (30, 0), turned
// a quarter counter-clockwise; hat on body at (0, 40), scale 2; empty on hat, z -1.
// Movement "wave" (60 frames, loops): body x +20, y -10, scale x 1.5, alpha 55 at frame 30;
// arm switches to display 1 at frame 40 and back to 0 at frame 0. "once": 30 frames, plays
// once, 10 blend frames, hat y +30 at its end.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogObserver([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kFixture));
        log.clear();
    }
    void TearDown() override {
        engine::setLogObserver(nullptr);
        ArmatureDataManager::getInstance()->removeAll();
        engine::AutoreleasePool::instance().drain();
    }

    Armature* rig() {
        Armature* armature = Armature::create("Rig");
        EXPECT_NE(armature, nullptr);
        return armature;
    }

    static void advance(Armature* armature, int frames) {
        for (int i = 0; i < frames; ++i) armature->update(kStep);
    }

    static Vec2 worldPoint(Bone* bone, Vec2 p) { return bone->getNodeToWorldTransform().apply(p); }

    static engine::Sprite* square(int size, Color4B colour) {
        return engine::Sprite::createWithTexture(
            gltest::texture(size, size, std::vector<Color4B>(static_cast<size_t>(size * size), colour)));
    }

    // Draws `armature` alone into a transparent 256 x 256 target and reads it back.
    static engine::Image* render(Armature* armature) {
        engine::RenderTarget* target = engine::RenderTarget::create(256, 256);
        target->begin();
        armature->visit(*engine::Renderer::getInstance(), engine::AffineTransform::identity(), true);
        target->end();
        return target->readPixels();
    }

    // Pixel at world point (x, y) of a 256-high read-back image.
    static Color4B at(engine::Image* image, int x, int y) { return pixelAt(image, x, 255 - y); }

    std::vector<std::string> log;
};

TEST_F(ArmatureTest, RestPoseBoneTransforms) {
    Armature* armature = rig();
    ASSERT_NE(armature, nullptr);
    armature->setPosition(100.f, 200.f);
    EXPECT_EQ(armature->getBoneDic().size(), 4u);
    EXPECT_EQ(armature->getBone("nobody"), nullptr);
    Bone* arm = armature->getBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getParentBone(), armature->getBone("body"));
    EXPECT_EQ(arm->getArmature(), armature);

    // The arm's x axis points up after its quarter turn.
    EXPECT_TRUE(worldPoint(arm, {0.f, 0.f}).equals({140.f, 220.f}, 1e-3f));
    EXPECT_TRUE(worldPoint(arm, {1.f, 0.f}).equals({140.f, 221.f}, 1e-3f));
    EXPECT_TRUE(arm->getNodeToArmatureTransform().apply({0.f, 2.f}).equals({38.f, 20.f}, 1e-3f));
    // The hat inherits nothing but the body's position; its own scale is 2.
    Bone* hat = armature->getBone("hat");
    EXPECT_TRUE(worldPoint(hat, {1.f, 1.f}).equals({112.f, 262.f}, 1e-3f));
    // The empty bone below the hat is scaled with it.
    EXPECT_TRUE(worldPoint(armature->getBone("empty"), {1.f, 0.f}).equals({112.f, 260.f}, 1e-3f));
}

TEST_F(ArmatureTest, TweenedTransformsAtChosenFrames) {
    Armature* armature = rig();
    ASSERT_NE(armature, nullptr);
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("wave");
    EXPECT_EQ(animation->getCurrentMovementID(), "wave");
    Bone* body = armature->getBone("body");
    Bone* arm = armature->getBone("arm");
    struct Case {
        int frames;  // steps since the last case
        Vec2 bodyOrigin;
        float bodyScaleX;
        int alpha;
        Vec2 armOrigin;
    };
    const Case cases[] = {
        {0, {10.f, 20.f}, 1.f, 255, {40.f, 20.f}},     {15, {20.f, 15.f}, 1.25f, 155, {57.5f, 15.f}},
        {15, {30.f, 10.f}, 1.5f, 55, {75.f, 10.f}},    {15, {20.f, 15.f}, 1.25f, 155, {57.5f, 15.f}},
        {18, {12.f, 19.f}, 1.05f, 235, {43.5f, 19.f}},  // 3 frames into the second loop
    };
    for (const Case& c : cases) {
        advance(armature, c.frames);
        SCOPED_TRACE("frame " + std::to_string(animation->getCurrentFrame()));
        EXPECT_TRUE(worldPoint(body, {0.f, 0.f}).equals(c.bodyOrigin, 1e-2f));
        EXPECT_NEAR(worldPoint(body, {1.f, 0.f}).x - c.bodyOrigin.x, c.bodyScaleX, 1e-3f);
        EXPECT_NEAR(body->getTweenAlpha(), c.alpha, 1);
        EXPECT_TRUE(worldPoint(arm, {0.f, 0.f}).equals(c.armOrigin, 1e-2f));
    }
}

TEST_F(ArmatureTest, KeyFramesSwitchDisplays) {
    Armature* armature = rig();
    ASSERT_NE(armature, nullptr);
    Bone* arm = armature->getBone("arm");
    ASSERT_EQ(arm->getDisplayCount(), 2);
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    armature->getAnimation()->play("wave");
    advance(armature, 39);
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    advance(armature, 1);
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    EXPECT_EQ(arm->getDisplayRenderNode(), arm->getDisplayNode(1));
    advance(armature, 20);
    EXPECT_EQ(arm->getDisplayIndex(), 0) << "the loop starts over at frame 0, which shows display 0";

    // The game's own choice stays until a key frame switches again; ignored bones keep theirs.
    arm->changeDisplayWithIndex(-1, true);
    EXPECT_EQ(arm->getDisplayRenderNode(), nullptr);
    advance(armature, 10);
    EXPECT_EQ(arm->getDisplayIndex(), -1);
    // Frame 10: the arm's skew tweens from 0 at frame 0 towards 0.5 at frame 40.
    EXPECT_NEAR(arm->getTweenOffset().skewX, 0.125f, 1e-4f);
    arm->setIgnoreMovementBoneData(true);
    advance(armature, 40);
    EXPECT_EQ(arm->getDisplayIndex(), -1);
    EXPECT_NEAR(arm->getTweenOffset().skewX, 0.125f, 1e-4f);
}

TEST_F(ArmatureTest, MovementEventsStartCompleteAndLoop) {
    Armature* armature = rig();
    ASSERT_NE(armature, nullptr);
    ArmatureAnimation* animation = armature->getAnimation();
    struct Seen {
        MovementEventType type;
        std::string id;
        int step;
    };
    std::vector<Seen> seen;
    int step = 0;
    animation->setMovementEventCallFunc([&](Armature* who, MovementEventType type, const std::string& id) {
        EXPECT_EQ(who, armature);
        seen.push_back({type, id, step});
    });
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ++step;
            armature->update(kStep);
        }
    };

    // "once": 10 blend frames, then 30 frames played once.
    animation->play("once");
    run(45);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, MovementEventType::START);
    EXPECT_EQ(seen[0].id, "once");
    EXPECT_EQ(seen[0].step, 10);
    EXPECT_EQ(seen[1].type, MovementEventType::COMPLETE);
    EXPECT_EQ(seen[1].step, 40);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isComplete());
    EXPECT_TRUE(worldPoint(armature->getBone("hat"), {0.f, 0.f}).equals({10.f, 90.f}, 1e-3f))
        << "holds the last frame";

    // "wave" loops every 60 frames; starting it from the COMPLETE callback works too.
    seen.clear();
    step = 0;
    animation->setMovementEventCallFunc([&](Armature*, MovementEventType type, const std::string& id) {
        seen.push_back({type, id, step});
        if (type == MovementEventType::LOOP_COMPLETE && seen.size() == 3) animation->play("once", 0, -1);
    });
    animation->play("wave");
    run(121);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, MovementEventType::START);
    EXPECT_EQ(seen[0].step, 1);
    EXPECT_EQ(seen[1].type, MovementEventType::LOOP_COMPLETE);
    EXPECT_EQ(seen[1].step, 60);
    EXPECT_EQ(seen[2].type, MovementEventType::LOOP_COMPLETE);
    EXPECT_EQ(seen[2].step, 120);
    EXPECT_EQ(seen[3].type, MovementEventType::START);
    EXPECT_EQ(seen[3].id, "once");
    EXPECT_EQ(seen[3].step, 121) << "no blend frames asked";

    // The loop flag of play() overrides the file: "wave" once completes.
    seen.clear();
    step = 0;
    animation->play("wave", 0, 0);
    run(61);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, MovementEventType::COMPLETE);
    EXPECT_EQ(seen[1].step, 60);
}

TEST_F(ArmatureTest, PlayBlendsFromTheCurrentPose) {
    Armature* armature = rig();
    ASSERT_NE(armature, nullptr);
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("wave");
    advance(armature, 30);
    Bone* body = armature->getBone("body");
    EXPECT_NEAR(body->getTweenOffset().x, 20.f, 1e-3f);
    animation->play("once", 10);  // no key frames for the body: it blends back to rest
    advance(armature, 5);
    EXPECT_NEAR(body->getTweenOffset().x, 10.f, 1e-3f);
    EXPECT_NEAR(body->getTweenAlpha(), 155, 1);
    advance(armature, 5);
    EXPECT_NEAR(body->getTweenOffset().x, 0.f, 1e-3f);
    EXPECT_EQ(body->getTweenAlpha(), 255);
}

TEST_F(ArmatureTest, PlaybackControls) {
    Armature* armature = rig();
    ASSERT_NE(armature, nullptr);
    ArmatureAnimation* animation = armature->getAnimation();
    EXPECT_EQ(animation->getMovementCount(), 2);
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    EXPECT_FALSE(animation->isPlaying());

    log.clear();  // the fixture's pictures are absent
    animation->play("no such movement");
    animation->playWithIndex(7);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(animation->isPlaying());

    animation->playWithIndex(0);
    EXPECT_TRUE(animation->isPlaying());
    advance(armature, 10);
    animation->pause();
    EXPECT_FALSE(animation->isPlaying());
    advance(armature, 10);
    EXPECT_NEAR(animation->getCurrentFrame(), 10.f, 1e-3f);
    animation->resume();
    animation->setSpeedScale(2.f);
    advance(armature, 5);
    EXPECT_NEAR(animation->getCurrentFrame(), 20.f, 1e-3f);
    animation->stop();
    advance(armature, 5);
    EXPECT_NEAR(animation->getCurrentFrame(), 20.f, 1e-3f);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(ArmatureTest, DisplayListChanges) {
    Armature* armature = rig();
    ASSERT_NE(armature, nullptr);
    Bone* hat = armature->getBone("hat");
    engine::Node* picture = hat->getDisplayRenderNode();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(picture), nullptr) << "picture displays are sprites";

    engine::Sprite* node = square(4, {255, 0, 0, 255});
    node->setName("red");
    hat->addDisplay(node, 1);
    EXPECT_EQ(hat->getDisplayCount(), 2);
    EXPECT_EQ(hat->getDisplayIndex(), 0);
    hat->changeDisplayWithIndex(1, false);
    EXPECT_EQ(hat->getDisplayRenderNode(), node);
    hat->changeDisplayWithName("rig/hat.png", false);
    EXPECT_EQ(hat->getDisplayIndex(), 0);
    hat->changeDisplayWithName("red", false);
    EXPECT_EQ(hat->getDisplayIndex(), 1);

    log.clear();
    hat->changeDisplayWithIndex(5, true);
    EXPECT_EQ(hat->getDisplayIndex(), 1) << "out of range changes nothing";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("ARMATURE: ", 0), 0u);

    // Replacing the shown display shows the new node at once.
    engine::Sprite* green = square(4, {0, 255, 0, 255});
    hat->addDisplay(green, 1);
    EXPECT_EQ(hat->getDisplayRenderNode(), green);
    EXPECT_EQ(hat->getDisplayCount(), 2);
    hat->addDisplay("rig/missing.png", -1);
    EXPECT_EQ(hat->getDisplayCount(), 3);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(hat->getDisplayNode(2)), nullptr) << "an empty sprite stands in";
    hat->removeDisplay(0);
    EXPECT_EQ(hat->getDisplayIndex(), 0);
    EXPECT_EQ(hat->getDisplayRenderNode(), green);
}

TEST_F(ArmatureTest, NodeDisplaysDrawInTheBonesPlaceAndOrder) {
    Armature* armature = rig();
    ASSERT_NE(armature, nullptr);
    armature->setPosition(100.f, 100.f);
    // Hat: 4 x 4 points at scale 2 around armature (10, 60), world (110, 160).
    Bone* hat = armature->getBone("hat");
    hat->addDisplay(square(4, {255, 0, 0, 255}), 0);
    // The empty bone (z -1, below the hat's z 1) gets a larger green square at the same place.
    Bone* empty = armature->getBone("empty");
    engine::Sprite* green = square(8, {0, 255, 0, 255});
    empty->addDisplay(green, 0);
    empty->changeDisplayWithIndex(0, true);
    // The arm's body (turned a quarter) carries a blue 4 x 2 bar moved 3 along its x axis.
    engine::Sprite* bar = engine::Sprite::createWithTexture(
        gltest::texture(4, 2, std::vector<Color4B>(8, Color4B{0, 0, 255, 255})));
    bar->setPosition(3.f, 0.f);
    armature->getBone("arm")->addDisplay(bar, 0);

    engine::Image* image = render(armature);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(colorNear(at(image, 110, 160), {255, 0, 0, 255})) << "red hat on top of the green";
    EXPECT_TRUE(colorNear(at(image, 115, 160), {0, 255, 0, 255})) << "green shows around it";
    EXPECT_TRUE(colorNear(at(image, 127, 160), {0, 0, 0, 0}));
    // Arm origin (140, 120); along its x axis (up) by 3: the bar covers x 139..141, y 121..125.
    EXPECT_TRUE(colorNear(at(image, 140, 123), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(at(image, 143, 120), {0, 0, 0, 0})) << "the bar stands upright";
    // The display's own transform chain now ends at the armature.
    EXPECT_TRUE(bar->getNodeToParentTransform().apply({2.f, 1.f}).equals({40.f, 23.f}, 1e-3f));

    // Opacity and colour reach the displays; the movement's alpha multiplies in.
    armature->setOpacity(128);
    image = render(armature);
    EXPECT_TRUE(colorNear(at(image, 115, 160), {0, 128, 0, 128}, 3));
    armature->setOpacity(255);
    hat->setVisible(false);
    image = render(armature);
    EXPECT_TRUE(colorNear(at(image, 110, 160), {0, 255, 0, 255})) << "a hidden bone draws nothing";
    EXPECT_TRUE(colorNear(at(image, 140, 123), {0, 0, 255, 255})) << "other bones still draw";

    // The box around the shown displays, in the parent's space: green 16 x 16 points around
    // (110, 160) (scale 2), the bar 2 x 4 around (140, 123).
    hat->setVisible(true);
    engine::Rect box = armature->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 102.f, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 141.f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 121.f, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 168.f, 1e-3f);
}

TEST_F(ArmatureTest, UnknownOrBadArmaturesGiveNullAndOneLogLine) {
    EXPECT_EQ(Armature::create("NotLoaded"), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("ARMATURE: ", 0), 0u);

    log.clear();
    const std::string truncated =
        std::string(LUMORA_SOURCE_DIR) + "/tests/engine/fixtures/armature/truncated.ExportJson";
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(truncated));
    EXPECT_EQ(Armature::create("Broken"), nullptr);
    EXPECT_EQ(log.size(), 2u);
    for (const std::string& line : log) EXPECT_EQ(line.rfind("ARMATURE: ", 0), 0u) << line;
}

}  // namespace
