// The effects written for particular spa tools, on the fixed 1/60 s clock: waving hair
// and drops, pores, and the eye and nose masks laid by dragging and peeled with a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Spa.h"
#include "SpaTestKit.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/TextureCache.h"

namespace {

// Ids passed to drag() and pickUp() to choose a tool.
constexpr int kSpray = 2, kDryer = 3, kEyeMasks = 9, kNoseMask = 11, kPoreSerum = 15;
// Page indices count from 0, so kPage2 is 1. A tool on a later page is used only after showPage()
// has brought that page up.
constexpr int kPage2 = 1, kPage3 = 2;

// Touch points on her face, with y growing upwards. Left and right are as seen on the screen:
// kLeftEye belongs to the bone eyemask_2 and kRightEye to eyemask_1.
const engine::Vec2 kFace(320.f, 650.f);
const engine::Vec2 kLeftEye(244.f, 645.f);
const engine::Vec2 kRightEye(417.f, 640.f);
const engine::Vec2 kNose(320.f, 551.f);

}  // namespace

TEST_F(SpaTest, DryerWavesTheHairWhileHeldThenClearsTheDrops) {
    ASSERT_TRUE(openSpa());
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    drag(kSpray, {kFace});
    seconds(1.5);
    auto* hair = dynamic_cast<engine::Sprite*>(display("waving_hair_1"));
    ASSERT_NE(hair, nullptr);

    // The dryer stays held through the loop below, because the hair waves only until release(),
    // which needs the point returned here.
    engine::Vec2 at = pickUp(kDryer);
    // Frames of 0.3 s: 1, 2, 3, then 1 again.
    const std::vector<std::pair<double, const char*>> shown = {{0.15, "spa2/waving_hair_1.png"},
                                                               {0.3, "spa2/waving_hair_2.png"},
                                                               {0.3, "spa2/waving_hair_3.png"},
                                                               {0.3, "spa2/waving_hair_1.png"}};
    // The first wait is half a frame, so the checks fall at 0.15, 0.45, 0.75 and 1.05 s, each in
    // the middle of a 0.3 s picture and well away from a change.
    for (const auto& [wait, picture] : shown) {
        seconds(wait);
        // Comparing pointers works because the cache hands back the same texture for the same
        // path.
        EXPECT_EQ(hair->getTexture(), textures->addImage(picture)) << picture;
    }
    release(at);
    // Taken after the release; the 1 s wait below spans three picture changes, so a wave still
    // running would show up as another texture.
    engine::Texture2D* stopped = hair->getTexture();
    // The drops fade out over 2 s, then hide.
    engine::Node* drops = display("drops_hair");
    seconds(1.0);
    EXPECT_EQ(hair->getTexture(), stopped);
    EXPECT_TRUE(drops->isVisible());
    // Halfway through the fade, 255 / 2 is about 128. One frame changes it by about 2, so 12
    // allows for a few frames of offset.
    EXPECT_NEAR(drops->getOpacity(), 128, 12);
    seconds(1.1);
    EXPECT_FALSE(drops->isVisible());
}

TEST_F(SpaTest, SprayFadesTheDropsInEvenRightAfterTheDryer) {
    ASSERT_TRUE(openSpa());
    engine::Node* drops = display("drops_hair");
    ASSERT_FALSE(drops->isVisible());
    drag(kSpray, {kFace});
    EXPECT_TRUE(drops->isVisible());
    // The fade-in takes 1 s, about 4 steps of opacity a frame, so under 20 means it has only just
    // begun.
    EXPECT_LT(drops->getOpacity(), 20);
    seconds(0.5);
    EXPECT_NEAR(drops->getOpacity(), 128, 12);
    seconds(0.55);
    EXPECT_EQ(drops->getOpacity(), 255);

    // Dryer, then the spray before the dryer's 2 s fade-out is over: the drops stay.
    drag(kDryer, {kFace});
    seconds(0.5);
    drag(kSpray, {kFace});
    // Long enough for the interrupted fade-out to have reached its end, so a hide left over from
    // it would be caught here.
    seconds(3.0);
    EXPECT_TRUE(drops->isVisible());
    EXPECT_EQ(drops->getOpacity(), 255);
}

TEST_F(SpaTest, PoreSerumFadesThePoresOnce) {
    ASSERT_TRUE(openSpa());
    showPage(kPage3);
    engine::Node* pores = display("pore");
    ASSERT_EQ(pores->getOpacity(), 255);
    drag(kPoreSerum, {kFace});
    seconds(0.5);
    EXPECT_NEAR(pores->getOpacity(), 128, 12);
    seconds(0.55);
    EXPECT_EQ(pores->getOpacity(), 0);
    drag(kPoreSerum, {kFace});
    // A fade started afresh from full opacity would stand near 128 at this moment.
    seconds(0.5);
    EXPECT_EQ(pores->getOpacity(), 0);
}

TEST_F(SpaTest, EyeMasksLieWhereTheyAreDraggedAndThePeelIsFinal) {
    struct Case {
        const char* name;
        // Each inner list is one stroke, from picking the tool up to letting it go.
        std::vector<std::vector<engine::Vec2>> strokes;
        // What must be visible afterwards; the bags go only when both eyes are covered.
        bool left, right, bags;
    };
    const std::vector<Case> cases = {
        {"left eye only", {{kLeftEye}}, true, false, true},
        {"both eyes in one stroke", {{kLeftEye, kRightEye}}, true, true, false},
        {"both eyes in two strokes", {{kLeftEye}, {kRightEye}}, true, true, false},
        {"across the face, no eye",
         {{engine::Vec2(320.f, 760.f), engine::Vec2(320.f, 500.f)}},
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case opens the scene anew, so no mask carries over from the one before.
        ASSERT_TRUE(openSpa());
        showPage(kPage2);
        for (const auto& stroke : c.strokes) drag(kEyeMasks, stroke);
        EXPECT_EQ(display("eyemask_2")->isVisible(), c.left);
        EXPECT_EQ(display("eyemask_1")->isVisible(), c.right);
        EXPECT_EQ(display("bags_under_eyes")->isVisible(), c.bags);
        EXPECT_EQ(_spa->getEyeMask2State(), c.left ? 1 : 0);
        EXPECT_EQ(_spa->getEyeMask1State(), c.right ? 1 : 0);
    }
}

TEST_F(SpaTest, TheHeldMaskDisappearsOnceLaid) {
    ASSERT_TRUE(openSpa());
    showPage(kPage2);
    engine::Vec2 at = pickUp(kEyeMasks);
    moveTo(engine::Vec2(20.f, at.y));
    EXPECT_TRUE(_spa->getSelTool()->isVisible());
    moveTo(kLeftEye);
    EXPECT_FALSE(_spa->getSelTool()->isVisible());
    release(kLeftEye);
}

TEST_F(SpaTest, PeelingAnEyeMaskLiftsItOffAndNeverHidesTheBagsLater) {
    ASSERT_TRUE(openSpa());
    showPage(kPage2);
    drag(kEyeMasks, {kLeftEye});
    tap(kLeftEye);
    frames(1);
    EXPECT_EQ(_spa->getEyeMask2State(), 2);
    EXPECT_FALSE(display("eyemask_2")->isVisible());
    // The peeled mask is a separate child of the scene, found by its texture, while the bone's own
    // picture is hidden at once.
    engine::Sprite* peeled = nullptr;
    for (engine::Node* child : _spa->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite &&
            sprite->getTexture() == engine::TextureCache::getInstance()->addImage("spa2/eye_mask.png")) {
            peeled = sprite;
        }
    }
    ASSERT_NE(peeled, nullptr);
    seconds(0.5);
    // The mask drops 100 points in 1 s, from 638 to 538, so half a second in it is near 588.
    EXPECT_NEAR(peeled->getPositionY(), 638.f - 50.f, 4.f);
    EXPECT_NEAR(peeled->getOpacity(), 128, 12);
    seconds(0.55);
    EXPECT_NEAR(peeled->getPositionX(), 230.f, 0.01f);
    EXPECT_NEAR(peeled->getPositionY(), 538.f, 0.01f);
    EXPECT_EQ(peeled->getOpacity(), 0);

    // The peeled eye stays peeled; the other one alone leaves the bags.
    drag(kEyeMasks, {kLeftEye, kRightEye});
    EXPECT_FALSE(display("eyemask_2")->isVisible());
    EXPECT_TRUE(display("eyemask_1")->isVisible());
    EXPECT_TRUE(display("bags_under_eyes")->isVisible());
}

TEST_F(SpaTest, NoseMaskIsLaidOncePeeledWithATapAndLeavesTheScene) {
    ASSERT_TRUE(openSpa());
    showPage(kPage2);
    EXPECT_TRUE(display("blackhead")->isVisible());
    drag(kNoseMask, {kNose, kNose + engine::Vec2(10.f, 5.f), kNose + engine::Vec2(-10.f, 0.f)});
    EXPECT_EQ(childrenAtZ(100), 1);
    engine::Sprite* strip = _spa->getNoseMaskSprite();
    ASSERT_NE(strip, nullptr);
    // The strip lies at a fixed place, not at the point touched.
    EXPECT_EQ(strip->getPosition(), engine::Vec2(329.f, 565.f));
    // A second stroke over the nose lays nothing more.
    drag(kNoseMask, {kNose});
    EXPECT_EQ(childrenAtZ(100), 1);

    tap(kNose);
    frames(1);
    // Back to 0, unlike a peeled eye mask, which stays at 2; this is why a new strip can be laid
    // at the end.
    EXPECT_EQ(_spa->getNoseMaskState(), 0);
    EXPECT_FALSE(display("blackhead")->isVisible());
    seconds(0.5);
    // Checked before strip is read again: the scene drops the sprite when the peel ends, and the
    // pointer must not be used after that.
    ASSERT_EQ(childrenAtZ(100), 1);
    EXPECT_NEAR(strip->getPositionY(), 555.f, 3.f);
    EXPECT_NEAR(strip->getOpacity(), 128, 12);
    seconds(0.6);
    EXPECT_EQ(childrenAtZ(100), 0);

    drag(kNoseMask, {kNose});
    EXPECT_EQ(childrenAtZ(100), 1);
    EXPECT_EQ(_spa->getNoseMaskState(), 1);
}
