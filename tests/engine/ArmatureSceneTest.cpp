/*
 * Runs armatures inside a live scene, where the engine's frames rather than direct update() calls
 * move them. One test shows that playback advances only on screen and at the fixed rate; the other
 * follows an action on a bone's display from a manual onEnter() to the armature's removal. The
 * fixture must be loaded before an armature is created by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/actions/FadeTo.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/nodes/Node.h"

namespace {

const std::string kFixture =
    std::string(LUMORA_SOURCE_DIR) + "/tests/engine/fixtures/armature/rig.ExportJson";

class ArmatureSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here makes gtest skip the test body but still call TearDown.
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFixture));
    }
    void TearDown() override {
        // The scene goes down first, while the armature data is still registered.
        EngineTest::TearDown();
        engine::ArmatureDataManager::getInstance()->removeAll();
    }
};

TEST_F(ArmatureSceneTest, AdvancesOnTheFixedClockWhileOnScreen) {
    engine::Armature* armature = engine::Armature::create("Rig");
    ASSERT_NE(armature, nullptr);
    engine::ArmatureAnimation* animation = armature->getAnimation();
    animation->play("wave");
    armature->retain();  // frames drain the pool
    frames(5);
    EXPECT_EQ(animation->getCurrentFrame(), 0.f) << "off screen it does not advance";

    scene()->addChild(armature);
    // Comes after addChild(), when the scene holds its own reference; released earlier, the
    // armature could be destroyed.
    armature->release();
    frames(15);
    float first = animation->getCurrentFrame();
    EXPECT_GT(first, 0.f);
    frames(15);
    // Only about 30 of the movement's 60 frames have played, so no loop wraps the difference.
    EXPECT_NEAR(animation->getCurrentFrame() - first, 15.f, 1e-3f) << "one key frame per 1/60 s";
}

TEST_F(ArmatureSceneTest, ActionsOnADisplayRunOnceItEntersAndStopWithTheArmature) {
    engine::Armature* armature = engine::Armature::create("Rig");
    ASSERT_NE(armature, nullptr);
    scene()->addChild(armature);
    engine::Node* display = armature->getBone("hat")->getDisplayRenderNode();
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->isRunning()) << "displays are not in the scene graph";

    // What the game does before it runs an action on a bone's display.
    display->onEnter();
    display->runAction(engine::FadeOut::create(1.f));
    seconds(0.5);
    // Half of a one-second fade from 255 leaves about 128.
    EXPECT_NEAR(display->getOpacity(), 128, 5);

    display->retain();  // the armature dies with its removal
    // Keeps the armature alive past removeFromParent(), so the checks show that removal itself,
    // not destruction, stops the display.
    armature->retain();
    armature->removeFromParent();
    EXPECT_FALSE(display->isRunning());
    EXPECT_EQ(display->getNumberOfRunningActions(), 0u);
    armature->release();
    display->release();
}

}  // namespace
