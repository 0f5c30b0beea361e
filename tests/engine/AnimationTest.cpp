/*
 * Checks how a grid sheet is cut into cells and how a sprite plays those cells over time. The
 * rectangle arithmetic is tested without a scene; the AnimateTest cases then run the action on
 * sprites, step the clock with frames() and compare the texture rectangle, and in one case the
 * drawn pixel, with the cell due at that moment. The sheet from makeSheet() gives each cell its
 * own red value, so one pixel tells which cell was drawn. The last case covers absent files, a
 * null animation and the cache keyed by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/renderer/Image.h"

using engine::Animate;
using engine::Animation;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

TEST(AnimationGrid, CutsCellsRowByRowFromTheTopLeft) {
    // 4 columns x 3 rows over 400 x 300, 10 frames: two full rows, then two cells.
    std::vector<Rect> cells = Animation::gridCellRects(Size(400, 300), 3, 4, 10);
    const Rect expected[] = {
        {0, 0, 100, 100},   {100, 0, 100, 100},   {200, 0, 100, 100},   {300, 0, 100, 100},
        {0, 100, 100, 100}, {100, 100, 100, 100}, {200, 100, 100, 100}, {300, 100, 100, 100},
        {0, 200, 100, 100}, {100, 200, 100, 100},
    };
    // Asserted before the loop, which indexes the ten entries of expected[] by the size of cells.
    ASSERT_EQ(cells.size(), 10u);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_TRUE(cells[i].equals(expected[i])) << i;

    struct Case {
        Size sheet;
        int rows, columns, frames;
        size_t count;
        Rect last;
    };
    // The last cell checks size and position together. For 130 x 97 in 2 rows and 8 columns a cell
    // is 16.25 x 48.5, and index 14 is row 1, column 6, so it starts at (97.5, 48.5). Zero rows or
    // zero frames must give an empty list.
    const Case cases[] = {
        {{130, 97}, 2, 8, 15, 15, {6 * 16.25f, 48.5f, 16.25f, 48.5f}},  // fractional cells, none dropped
        {{300, 300}, 3, 6, 18, 18, {250, 200, 50, 100}},
        {{100, 100}, 2, 2, 9, 4, {50, 50, 50, 50}},  // no more frames than cells
        {{100, 100}, 0, 2, 4, 0, {}},
        {{100, 100}, 2, 2, 0, 0, {}},
    };
    for (const Case& c : cases) {
        cells = Animation::gridCellRects(c.sheet, c.rows, c.columns, c.frames);
        ASSERT_EQ(cells.size(), c.count) << c.rows << "x" << c.columns;
        // back() is undefined on an empty vector, so the two zero cases end with the count.
        if (c.count) {
            EXPECT_TRUE(cells.back().equals(c.last)) << c.rows << "x" << c.columns;
        }
    }
}

class AnimateTest : public UiTest {
protected:
    // A 4 x 3 sheet of 40 x 40 cells, each cell a different colour.
    std::string makeSheet() {
        std::vector<engine::Color4B> pixels(160 * 120);
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 160; ++x) {
                // Integer division gives the row, then the column: x 50, y 90 is 2 * 4 + 1 = cell
                // 9, red 180. Cell 11 gets red 220, which still fits a byte.
                const int cell = (y / 40) * 4 + x / 40;
                pixels[static_cast<size_t>(y) * 160 + x] = {static_cast<uint8_t>(20 * cell), 100, 200, 255};
            }
        }
        return writePicture("ui/sheet.png", 160, 120, pixels);
    }
};

TEST_F(AnimateTest, PlaysEachFrameForItsTimeAndKeepsTheLast) {
    Animation* animation = Animation::createWithGridSheet(makeSheet(), 3, 4, 10, 0.1f);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getFrames().size(), 10u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.0f);
    engine::Sprite* sprite = engine::Sprite::create(picture(engine::Color4B(255, 255, 255, 255), 40, 40));
    sprite->setPosition(Vec2(320, 480));
    scene->addChild(sprite);
    int ended = 0;
    sprite->runAction(
        engine::Sequence::create(Animate::create(animation), engine::CallFunc::create([&] { ++ended; })));
    // Frame k shows from k x 0.1 s: check a moment inside each frame.
    for (int k = 0; k < 10; ++k) {
        // Three ticks of 1/60 s, then six per round, land at 0.05, 0.15 and so on to 0.95 s, the
        // middle of each frame.
        frames(k == 0 ? 3 : 6);
        const Rect rect = sprite->getTextureRect();
        EXPECT_TRUE(rect.equals(Rect((k % 4) * 40.f, (k / 4) * 40.f, 40.f, 40.f))) << "frame " << k;
        engine::Image* image = shot("animate_frame");
        // Neighbouring cells differ by 20 in red, so a tolerance of 3 cannot hide a wrong cell.
        EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 480),
                                      engine::Color4B(static_cast<uint8_t>(20 * k), 100, 200, 255), 3))
            << "frame " << k;
    }
    // 57 ticks have passed; ten more go beyond the 1 s end. The callback behind the animation has
    // then run once, and the sprite still shows index 9: column 1, row 2.
    frames(10);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(sprite->getTextureRect().equals(Rect(40, 80, 40, 40)));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameAndRepeats) {
    Animation* animation = Animation::createWithGridSheet(makeSheet(), 3, 4, 4, 0.05f);
    ASSERT_NE(animation, nullptr);
    animation->setRestoreOriginalFrame(true);
    // 30 x 30 differs from the 40 x 40 cells, so both the rectangle and the content size show
    // whether the original came back.
    const std::string plain = picture(engine::Color4B(255, 255, 255, 255), 30, 30);
    engine::Sprite* once = engine::Sprite::create(plain);
    engine::Sprite* forever = engine::Sprite::create(plain);
    scene->addChild(once);
    scene->addChild(forever);
    once->runAction(Animate::create(animation));
    forever->runAction(engine::RepeatForever::create(Animate::create(animation)));
    // Two loops take 24 ticks; the 4 left, at 3 ticks a frame, reach index 1, x = 40.
    frames(28);  // 0.47 s: a third of the way into the third loop of 0.2 s
    EXPECT_TRUE(once->getTextureRect().equals(Rect(0, 0, 30, 30)));
    EXPECT_EQ(once->getContentSize(), Size(30, 30));
    EXPECT_TRUE(forever->getTextureRect().equals(Rect(40, 0, 40, 40)));
}

TEST_F(AnimateTest, FramesFromFilesAndTheCache) {
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile(picture(engine::Color4B(10, 20, 30, 255), 20, 20));
    animation->addSpriteFrameWithFile(picture(engine::Color4B(40, 50, 60, 255), 24, 24));
    int errors = 0;
    // The observer holds a reference to the local counter, so it has to be cleared before the test
    // returns.
    engine::setLogObserver([&](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    animation->addSpriteFrameWithFile("ui/missing-frame.png");
    EXPECT_EQ(Animation::createWithGridSheet("ui/missing-sheet.png", 2, 2, 4, 0.1f), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    engine::setLogObserver(nullptr);
    EXPECT_EQ(errors, 3);  // one line for each bad input
    EXPECT_EQ(animation->getFrames().size(), 2u);

    engine::AnimationCache::getInstance()->addAnimation(animation, "blink");
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("blink"), animation);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("wink"), nullptr);
    engine::AnimationCache::getInstance()->removeAnimation("blink");
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("blink"), nullptr);
}

}  // namespace
