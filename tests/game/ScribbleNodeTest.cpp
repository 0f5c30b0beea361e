/*
 * Drives a canvas node through its public calls and judges it by the painter's state, the pixels
 * read back from the canvas and, once, the pixels on the screen. SetUp writes three pictures to a
 * temporary directory, so calls that take a path have real files to load, while a name never
 * written stands for a failed load. Each test creates its own node and takes the painter from it.
 * Failing calls are checked twice: for what they return and report, and for leaving the earlier
 * target or brush in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scribble/ScribbleNode.h"
#include "ScribbleTestSupport.h"
#include "engine/EngineFixture.h"
#include "engine/TempDir.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using namespace scribbletest;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

// Canvas nodes with pictures on disk for the operations that take a path.
class ScribbleNodeTest : public EngineTest {
protected:
    // The directory is checked before anything is saved, because path() only puts the name behind
    // the directory string. With an empty directory the pictures would land in the working
    // directory.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_FALSE(_dir.path().empty());
        ASSERT_TRUE(savePng(Picture(300, 200, kRed), path("red.png")));
        ASSERT_TRUE(savePng(Picture(300, 200, kGreen), path("green.png")));
        ASSERT_TRUE(savePng(dotBrush(), path("dot.png")));
    }
    std::string path(const std::string& name) const { return _dir.path() + name; }

    TempDir _dir;
};

TEST_F(ScribbleNodeTest, ANewTargetPathIsCachedAtTheCanvasCentre) {
    ScribbleNode* node = ScribbleNode::create(Size(300, 200));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getScribble()->getTarget(), nullptr);
    // Without a position the sprite goes to half the canvas size: 300 x 200 gives (150, 100).
    // Switching to green and back then compares sprite pointers, so loading red.png a second time
    // would fail the test.
    EXPECT_TRUE(node->useTarget(path("red.png")));
    engine::Sprite* red = node->getScribble()->getTarget();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getPosition(), Vec2(150, 100));
    EXPECT_TRUE(node->useTarget(path("green.png")));
    EXPECT_TRUE(node->useTarget(path("red.png")));
    EXPECT_EQ(node->getScribble()->getTarget(), red);  // the same cached sprite
}

TEST_F(ScribbleNodeTest, UseTargetWithAPositionMovesTheCachedSpriteForGood) {
    ScribbleNode* node = ScribbleNode::create(Size(300, 200));
    ASSERT_TRUE(node->addTarget(path("red.png"), Vec2(10, 20)));
    // This returns true although (99, 99) is not taken over: success means that an entry exists,
    // not that it was changed.
    ASSERT_TRUE(node->addTarget(path("red.png"), Vec2(99, 99)));  // an entry is left alone
    ASSERT_TRUE(node->useTarget(path("red.png"), Vec2(30, 40)));
    engine::Sprite* red = node->getScribble()->getTarget();
    EXPECT_EQ(red->getPosition(), Vec2(30, 40));
    ASSERT_TRUE(node->useTarget(path("green.png")));
    // The call without a position must not send a cached sprite back to the canvas centre (150,
    // 100).
    ASSERT_TRUE(node->useTarget(path("red.png")));
    EXPECT_EQ(node->getScribble()->getTarget(), red);
    EXPECT_EQ(red->getPosition(), Vec2(30, 40));
}

TEST_F(ScribbleNodeTest, ATargetThatCannotBeHadLeavesTheTargetAsItWas) {
    ScribbleNode* node = ScribbleNode::create(Size(300, 200));
    ASSERT_TRUE(node->useTarget(path("red.png")));
    engine::Sprite* red = node->getScribble()->getTarget();
    // Recording starts once red is in place, so it holds messages from the failing calls only. The
    // two texts are searched for over all four calls together, so the test does not tie a text to
    // one call.
    AssertRecorder asserts;
    EXPECT_FALSE(node->addTarget(path("missing.png")));
    EXPECT_FALSE(node->useTarget(path("missing.png"), Vec2(1, 1)));
    EXPECT_FALSE(node->useTarget(""));
    EXPECT_FALSE(node->useTarget(nullptr));
    EXPECT_EQ(node->getScribble()->getTarget(), red);
    EXPECT_TRUE(asserts.saw("target name can not be empty"));
    EXPECT_TRUE(asserts.saw("target can not be null"));
}

TEST_F(ScribbleNodeTest, UseBrushChangesBrushAndTypeOnlyForAPictureItCanLoad) {
    ScribbleNode* node = ScribbleNode::create(Size(300, 200));
    Scribble* painter = node->getScribble();
    // Erase is set first and the failing calls below ask for Paint, so a type changed before the
    // picture is loaded would show.
    ASSERT_TRUE(node->useBrush(path("dot.png"), Scribble::Erase));
    engine::Texture2D* dot = painter->getBrush()->getTexture();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(painter->getBrush()->getContentSize(), Size(64, 64));
    EXPECT_EQ(painter->getBrushType(), Scribble::Erase);

    struct Case {
        std::string path;
        bool brushIsNull;
    };
    // An empty path fails without the null brush report, while a missing file gets as far as that
    // report. The frequent-use warning is logged for both. New recorders on each pass keep the
    // messages of one case from satisfying the next.
    for (const Case& c : {Case{"", false}, Case{path("missing.png"), true}}) {
        SCOPED_TRACE(c.path);
        LogRecorder log;
        AssertRecorder asserts;
        EXPECT_FALSE(node->useBrush(c.path, Scribble::Paint));
        EXPECT_TRUE(log.saw("Warning: Dot use this function frequently"));
        EXPECT_EQ(asserts.saw("brush is null"), c.brushIsNull);
        EXPECT_EQ(painter->getBrush()->getTexture(), dot);
        EXPECT_EQ(painter->getBrushType(), Scribble::Erase);
    }
    // The overload without a path changes the type alone and needs no picture.
    EXPECT_TRUE(node->useBrush(Scribble::Paint));
    EXPECT_EQ(painter->getBrushType(), Scribble::Paint);
}

TEST_F(ScribbleNodeTest, TheCanvasHasWholePointsAndTheNodeKeepsTheSizeItWasGiven) {
    ScribbleNode* node = ScribbleNode::create(Size(80.5f, 40.5f));
    ASSERT_NE(node, nullptr);
    // Fractions are cut off, not rounded: 80.5 x 40.5 gives 80 x 40 pixels, while both size
    // getters still return the fractional values.
    EXPECT_EQ(node->getCanvas()->getRenderTarget()->getPixelsWide(), 80);
    EXPECT_EQ(node->getCanvas()->getRenderTarget()->getPixelsHigh(), 40);
    EXPECT_EQ(node->getCanvasSize(), Size(80.5f, 40.5f));
    EXPECT_EQ(node->getContentSize(), Size(80.5f, 40.5f));
    EXPECT_EQ(node->getCanvas()->getParent(), node);
    EXPECT_EQ(node->getCanvas()->getPosition(), Vec2(0, 0));
    // Each size has a side that leaves no whole point: 0, 0.9 cut to 0, and -4. One such side is
    // enough for create to return null.
    for (Size bad : {Size(0, 10), Size(0.9f, 10), Size(10, -4)}) {
        EXPECT_EQ(ScribbleNode::create(bad), nullptr);
    }
}

TEST_F(ScribbleNodeTest, ResetCanvasMakesThePictureOpaqueWhiteAndTheCanvasTransparent) {
    ScribbleNode* node = ScribbleNode::create(Size(64, 64));
    // Canvas, opacity and colour are all moved away from their reset values first, so each check
    // below proves that resetCanvas did something.
    node->getCanvas()->clear(1.f, 1.f, 1.f, 1.f);
    engine::Sprite* picture = node->getCanvas()->getSprite();
    picture->setOpacity(90);
    picture->setColor(engine::Color3B(10, 20, 30));
    EXPECT_TRUE(node->resetCanvas());
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_EQ(picture->getColor(), engine::Color3B::white());
    EXPECT_TRUE(picturesNear(readCanvas(node), Picture(64, 64)));
}

TEST_F(ScribbleNodeTest, ThePaintedCanvasShowsOnScreenWhereTheFingerWent) {
    ScribbleNode* node = ScribbleNode::create(Size(300, 200));
    node->setPosition(320, 480);
    scene()->addChild(node);
    ASSERT_TRUE(node->useBrush(path("dot.png"), Scribble::Paint));
    ASSERT_TRUE(node->useTarget(path("green.png")));
    // The 300 x 200 canvas is centred on (320, 480), so its corner is at (170, 380) and this world
    // point is canvas point (130, 120). Painting has to come before drawScene, and reading after
    // it.
    node->paint(Vec2(300, 500));
    engine::Director::getInstance()->drawScene();
    engine::Renderer* renderer = engine::Renderer::getInstance();
    // The dot covers world pixels 299..300 x 499..500 (screen rows count up from the bottom).
    engine::Image* painted = renderer->readScreen(299, 499, 2, 2);
    engine::Image* beside = renderer->readScreen(302, 499, 1, 1);
    ASSERT_NE(painted, nullptr);
    ASSERT_NE(beside, nullptr);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Four bytes per pixel in rows of two: pixel (1, 1) starts at byte (1 * 2 + 1) * 4 =
            // 12.
            const unsigned char* p = painted->getData() + (y * 2 + x) * 4;
            EXPECT_TRUE(colorNear(Color4B(p[0], p[1], p[2], p[3]), kGreen));
        }
    }
    // Only the colour beside the dot matters, so alpha is fixed at 255 on both sides.
    EXPECT_TRUE(colorNear(Color4B(beside->getData()[0], beside->getData()[1], beside->getData()[2], 255),
                          Color4B(0, 0, 0, 255)));
}

}  // namespace
