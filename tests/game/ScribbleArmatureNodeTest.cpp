/*
 * Checks a paintable canvas that hangs on a bone of an animated armature. Each test that needs the
 * rig uses the files SetUp writes to a temporary folder, puts the armature in a scene and swaps a
 * bone's picture for a canvas. Painting is checked by working out independently where a canvas
 * point lies in the world, painting there, and reading both the canvas and the screen. Other tests
 * cover the skin placement, a null bone, touches reaching other listeners, and what remains after
 * scenes are replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Scribble/ScribbleArmatureNode.h"
#include "ScribbleTestSupport.h"
#include "engine/EngineFixture.h"
#include "engine/TempDir.h"
#include "engine/app/Director.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using namespace scribbletest;

namespace {

constexpr int kSide = 64;
constexpr float kHalfPi = 1.5707963f;
const Color4B kGreen(0, 255, 0, 255);
// Used both as the armature's position and as the position told to the canvas. The two must agree,
// because the canvas subtracts this point to get coordinates relative to the armature.
const Vec2 kArmatureAt(320, 480);

// An armature "ScribbleRig" read from an export written for the test: bone "face" with
// a 64 x 64 picture whose skin sits at (10, 5); bone "cheek" under it at (-20, 0) with
// a half-size skin turned by 0.5 rad skews; bone "plain" without pictures. Movement
// "turn" takes "face" over 60 frames to (40, 20), turned 90 degrees anticlockwise and
// scaled by 1.5, and holds it there.
class ScribbleArmatureNodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_FALSE(_dir.path().empty());
        const std::string picture = _dir.path() + "face.png";
        // The bones' own picture is brown, while the canvas paints in green, so a green pixel on
        // screen can only come from the paint.
        ASSERT_TRUE(savePng(Picture(kSide, kSide, Color4B(90, 60, 30, 255)), picture));
        ASSERT_TRUE(savePng(Picture(kSide, kSide, kGreen), _dir.path() + "green.png"));
        ASSERT_TRUE(savePng(dotBrush(), _dir.path() + "dot.png"));
        // The picture's full path is pasted into the JSON text. Frame 0 of "turn" gives no values,
        // so the face starts at its resting place; the opposite signs of skX and skY at frame 60
        // make a plain quarter turn instead of a slant.
        writeTextFile(_dir.path() + "rig.ExportJson", R"({"version": 1, "frameRate": 60, "armatures": [
          {"name": "ScribbleRig", "bones": [
            {"name": "face", "displays": [{"picture": ")" +
                                                          picture + R"(", "x": 10, "y": 5}]},
            {"name": "cheek", "parent": "face", "x": -20, "y": 0,
             "displays": [{"picture": ")" + picture + R"(", "skX": 0.5, "skY": 0.5, "scX": 0.5, "scY": 0.5}]},
            {"name": "plain"}],
           "movements": [{"name": "turn", "duration": 60, "loop": false, "blend": 0, "bones": [
             {"name": "face", "frames": [{"frame": 0},
               {"frame": 60, "x": 40, "y": 20, "skX": -1.5707963, "skY": 1.5707963, "scX": 1.5, "scY": 1.5}]}]}]}]})");
        ASSERT_TRUE(
            engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(_dir.path() + "rig.ExportJson"));
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The data manager outlives the test, so the rig is removed under the same path it was
        // added with. Otherwise the next test would add a second "ScribbleRig" from another
        // folder.
        engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(_dir.path() + "rig.ExportJson");
    }

    // Returns null if the rig is not known, which callers check before going on.
    engine::Armature* addArmature(engine::Node* parent) {
        engine::Armature* armature = engine::Armature::create("ScribbleRig");
        if (!armature) return nullptr;
        armature->setPosition(kArmatureAt);
        parent->addChild(armature);
        return armature;
    }
    // A canvas given to `bone` in the order the scenes use.
    ScribbleArmatureNode* giveCanvas(engine::Bone* bone) {
        ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kSide, kSide));
        if (!canvas) return nullptr;
        // Target and brush are set before the canvas goes on the bone, and touch painting is off,
        // so the only marks are those a test makes by calling paint().
        canvas->useTarget(_dir.path() + "green.png");
        canvas->useBrush(_dir.path() + "dot.png", Scribble::Paint);
        canvas->disable();
        canvas->setArmaturePosition(kArmatureAt);
        // The canvas is put in slot 0 and that slot is shown before setBone is called, so the bone
        // already displays the canvas when the two are linked.
        bone->addDisplay(canvas, 0);
        bone->changeDisplayWithIndex(0, true);
        canvas->setBone(bone);
        return canvas;
    }
    // Where canvas picture point `local` of the "face" canvas is in the world once the
    // movement stands at `frame`, worked out from the export's numbers.
    static Vec2 faceWorldPoint(Vec2 local, float frame) {
        // Progress stops at 1 because the movement holds its last frame. Frame 30 gives t = 0.5: a
        // turn of 45 degrees, a scale of 1.25 and a shift of (20, 10).
        const float t = std::fmin(frame / 60.f, 1.f);
        const float angle = t * kHalfPi, scale = 1.f + 0.5f * t;
        // Canvas points count from the picture's corner, but the skin is placed by its centre. The
        // point (40.3, 20.3) loses (32, 32) and gains the skin's (10, 5), which gives (18.3,
        // -6.7).
        const Vec2 inBone = local - Vec2(kSide / 2.f, kSide / 2.f) + Vec2(10, 5);
        // Scale and turn are applied about the bone's origin before the shift. At frame 60 the
        // point (18.3, -6.7) becomes (10.05, 27.45), and with the shift and the armature's
        // position it lands at (370.05, 527.45).
        const Vec2 turned(scale * (std::cos(angle) * inBone.x - std::sin(angle) * inBone.y),
                          scale * (std::sin(angle) * inBone.x + std::cos(angle) * inBone.y));
        return kArmatureAt + Vec2(40 * t, 20 * t) + turned;
    }

    TempDir _dir;
};

TEST_F(ScribbleArmatureNodeTest, PaintLandsUnderTheFingerOnAMovingScaledTurningBone) {
    engine::Armature* armature = addArmature(scene());
    ASSERT_NE(armature, nullptr);
    engine::Bone* face = armature->getBone("face");
    ScribbleArmatureNode* canvas = giveCanvas(face);
    ASSERT_NE(canvas, nullptr);
    armature->getAnimation()->play("turn");
    const Vec2 local(40.3f, 20.3f);
    // The steps add up to 0, 30 and 75 frames, so the last round is past the end of the 60-frame
    // movement and sees the held pose.
    for (int frames : {0, 30, 45}) {
        // The loop variable hides the fixture's method of the same name, hence the explicit this.
        this->frames(frames);
        // The expected point is worked out from the frame the animation reports, not from the
        // number of frames asked for.
        const float at = armature->getAnimation()->getCurrentFrame();
        SCOPED_TRACE(testing::Message() << "movement frame " << at);
        // Clears the dot of the round before, which would otherwise count as paint outside the
        // expected square.
        canvas->resetCanvas();
        const Vec2 finger = faceWorldPoint(local, at);
        canvas->paint(finger);

        // In the canvas: the dot around the point and nothing else. The brush picture is
        // filtered linearly, so at (40.3, 20.3) the 2 x 2 dot reaches into a third row and column.
        const Picture painted = readCanvas(canvas);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool inDot = x >= 39 && x <= 41 && y >= 19 && y <= 21;
                // The canvas is read with the top row first while y counts up from the bottom, so
                // y = 20 is row 43.
                EXPECT_EQ(painted.at(x, kSide - 1 - y).a != 0, inDot) << "pixel " << x << ", " << y;
            }
        }
        EXPECT_TRUE(colorNear(painted.at(40, kSide - 1 - 20), kGreen));
        // On screen: under the finger.
        engine::Director::getInstance()->drawScene();
        // Reads a single pixel of the frame just drawn. This also covers the bone's transform when
        // drawing, which the check inside the canvas cannot see.
        engine::Image* shown = engine::Renderer::getInstance()->readScreen(static_cast<int>(finger.x),
                                                                           static_cast<int>(finger.y), 1, 1);
        ASSERT_NE(shown, nullptr);
        const unsigned char* rgb = shown->getData();
        EXPECT_TRUE(colorNear(Color4B(rgb[0], rgb[1], rgb[2], 255), kGreen));
    }
    EXPECT_TRUE(armature->getAnimation()->isComplete());  // the last check stood at 90 degrees
}

TEST_F(ScribbleArmatureNodeTest, TheSkinRecordPlacesTheCanvasOnItsBone) {
    engine::Armature* armature = addArmature(scene());
    ASSERT_NE(armature, nullptr);
    ScribbleArmatureNode* cheek = giveCanvas(armature->getBone("cheek"));
    ASSERT_NE(cheek, nullptr);
    // 0.5 rad is 28.6479 degrees. The y skew changes sign on its way from the skin record to the
    // node.
    EXPECT_NEAR(cheek->getRotationSkewX(), 28.6479f, 1e-3f);
    EXPECT_NEAR(cheek->getRotationSkewY(), -28.6479f, 1e-3f);
    EXPECT_EQ(cheek->getScaleX(), 0.5f);
    EXPECT_EQ(cheek->getSkinData().skewX, 0.5f);
    // Bone "cheek" at (-20, 0) of "face" at the origin; the skin sits on the bone's origin.
    const engine::AffineTransform placed = cheek->getNodeToParentTransform();
    // No movement has been played, so "face" is still at the origin and only the cheek's own
    // offset shows.
    EXPECT_NEAR(placed.tx, -20.f, 1e-4f);
    EXPECT_NEAR(placed.ty, 0.f, 1e-4f);
    // The half-size scale multiplies the turn: 0.5 * cos 0.5 is about 0.4388 and 0.5 * sin 0.5
    // about 0.2397.
    EXPECT_NEAR(placed.a, 0.5f * std::cos(0.5f), 1e-4f);
    EXPECT_NEAR(placed.c, 0.5f * std::sin(0.5f), 1e-4f);

    // A bone without a picture in the export keeps the canvas at the bone's origin, unscaled.
    ScribbleArmatureNode* plain = giveCanvas(armature->getBone("plain"));
    ASSERT_NE(plain, nullptr);
    const engine::AffineTransform bare = plain->getNodeToParentTransform();
    EXPECT_EQ(bare.a, 1.f);
    EXPECT_EQ(bare.tx, 0.f);
    EXPECT_EQ(bare.ty, 0.f);
}

TEST_F(ScribbleArmatureNodeTest, PointsAreMadeRelativeToTheArmature) {
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kSide, kSide));
    ASSERT_NE(canvas, nullptr);
    canvas->setArmaturePosition(kArmatureAt);
    EXPECT_EQ(canvas->positionInArmature(kArmatureAt), Vec2(0, 0));
    // The armature's position is subtracted, (330 - 320, 470 - 480), and the result may be
    // negative.
    EXPECT_EQ(canvas->positionInArmature(Vec2(330, 470)), Vec2(10, -10));
}

TEST_F(ScribbleArmatureNodeTest, ANullBoneIsReportedAndChangesNothing) {
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kSide, kSide));
    ASSERT_NE(canvas, nullptr);
    AssertRecorder asserts;
    canvas->setBone(nullptr);
    canvas->updateArmatureTransform();
    // One message for each call: the second call also finds no bone, because the first stored
    // nothing.
    EXPECT_EQ(asserts.messages(), (std::vector<std::string>{"bone can not be null", "bone can not be null"}));
    EXPECT_EQ(canvas->getBone(), nullptr);
    EXPECT_EQ(canvas->getNodeToParentTransform().tx, 0.f);
}

TEST_F(ScribbleArmatureNodeTest, TouchesOnAnArmatureCanvasAreNeverSwallowed) {
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(Size(kSide, kSide));
    ASSERT_NE(canvas, nullptr);
    int behind = 0;
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Returns true each time, so this listener accepts the touch as well as counting it.
    listener->onTouchBegan = [&behind](engine::Touch*, engine::Event*) { return ++behind > 0; };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, 2);
    // The canvas is tried both enabled and disabled. Each touch is ended within its round, so the
    // next one begins afresh.
    for (bool enabled : {true, false}) {
        enabled ? canvas->enable() : canvas->disable();
        engine::Director::getInstance()->injectTouch(engine::TouchPhase::Began, kArmatureAt);
        engine::Director::getInstance()->injectTouch(engine::TouchPhase::Ended, kArmatureAt);
    }
    // One touch from each round; a canvas that swallowed either would leave the count short.
    EXPECT_EQ(behind, 2);
    // The listener's callback refers to a local counter, so it must be gone before the test
    // returns.
    dispatcher->removeEventListener(listener);
}

TEST_F(ScribbleArmatureNodeTest, ArmaturesWithCanvasesLeaveNothingBehindWhenTheirSceneGoes) {
    engine::Director* director = engine::Director::getInstance();
    // The starting count is kept because the engine may already have listeners of its own.
    const size_t listeners = director->getEventDispatcher()->getListenerCount();
    long liveAfterFirst = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        engine::Scene* scene = engine::Scene::create();
        engine::Armature* armature = addArmature(scene);
        ASSERT_NE(armature, nullptr);
        for (const char* bone : {"face", "cheek"}) ASSERT_NE(giveCanvas(armature->getBone(bone)), nullptr);
        // Each canvas adds one listener, even though giveCanvas has disabled it.
        EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), listeners + 2);
        director->replaceScene(scene);
        frames(3);
        director->replaceScene(engine::Scene::create());
        // The frames after the swap give the engine time to change scenes and release the old one
        // before anything is counted.
        frames(2);
        EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), listeners);
        // The first round sets the mark, so objects loaded once and kept do not count as left
        // behind. Its own comparison below is bound to pass; the later rounds do the real
        // checking.
        if (round == 0) liveAfterFirst = engine::Ref::liveCount();
        EXPECT_EQ(engine::Ref::liveCount(), liveAfterFirst);
    }
}

}  // namespace
