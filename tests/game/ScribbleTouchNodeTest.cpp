/*
 * Drives a ScribbleTouchNode with injected touches and checks both what it paints and what it lets
 * past. The fixture gives the node a dot brush and a green target covering its whole canvas, so
 * each separate dab leaves a 2 x 2 green block that can be located and counted. A second listener
 * logs the phases that reach it, which shows whether the node swallowed a touch. Touch positions
 * are given as offsets from the node's centre.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Scribble/ScribbleTouchNode.h"
#include "ScribbleTestSupport.h"
#include "engine/EngineFixture.h"
#include "engine/app/Director.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Sprite.h"

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using namespace scribbletest;

namespace {

constexpr int kSide = 128;
const Color4B kGreen(0, 255, 0, 255), kClear(0, 0, 0, 0);
const Vec2 kCentre(320, 480);

// A touch canvas centred on (320, 480) with a dot brush, and a listener behind it at
// fixed priority 2 that records which phases reach it.
class ScribbleTouchNodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _node = ScribbleTouchNode::create(Size(kSide, kSide));
        ASSERT_NE(_node, nullptr);
        _node->setPosition(kCentre);
        scene()->addChild(_node);
        _node->getScribble()->setBrush(texture(dotBrush()));
        // Centred on the canvas and equally large, so the target supplies green wherever a dab
        // lands.
        _node->useTarget(sprite(Picture(kSide, kSide, kGreen)), Vec2(kSide / 2.f, kSide / 2.f));

        _behind = engine::EventListenerTouchOneByOne::create();
        _behind->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            _phases.push_back(engine::TouchPhase::Began);
            // Claiming the touch is what makes the dispatcher deliver its later phases to this
            // listener.
            return true;
        };
        _behind->onTouchMoved = [this](engine::Touch*, engine::Event*) {
            _phases.push_back(engine::TouchPhase::Moved);
        };
        _behind->onTouchEnded = [this](engine::Touch*, engine::Event*) {
            _phases.push_back(engine::TouchPhase::Ended);
        };
        dispatcher()->addEventListenerWithFixedPriority(_behind, 2);
    }
    void TearDown() override {
        // The callbacks capture this, so the listener must leave the dispatcher before the fixture
        // is destroyed.
        dispatcher()->removeEventListener(_behind);
        EngineTest::TearDown();
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    static void touch(engine::TouchPhase phase, Vec2 offset) {
        engine::Director::getInstance()->injectTouch(phase, kCentre + offset);
    }
    // Painted at the canvas point that lies `offset` from the centre.
    bool paintedAt(const Picture& canvas, Vec2 offset) const {
        // A dot at offset (0, 0) covers columns and rows 63 and 64; this looks at column 64 and,
        // after the flip, row 63 from the top, one of its four pixels.
        const int x = static_cast<int>(kSide / 2 + offset.x), y = static_cast<int>(kSide / 2 + offset.y);
        return canvas.at(x, kSide - 1 - y) == kGreen;
    }
    int paintedPixels() const {
        int count = 0;
        // Counts pixels, not dabs: dabs that overlap add fewer than four each.
        for (const Color4B& p : readCanvas(_node).pixels) count += p.a != 0;
        return count;
    }

    ScribbleTouchNode* _node = nullptr;
    engine::EventListenerTouchOneByOne* _behind = nullptr;
    std::vector<engine::TouchPhase> _phases;
};

TEST_F(ScribbleTouchNodeTest, AnEnabledNodeClaimsPaintsAndSwallowsTheTouch) {
    EXPECT_TRUE(_node->isEnabled());
    touch(engine::TouchPhase::Began, {-40, 0});
    touch(engine::TouchPhase::Moved, {0, 0});
    touch(engine::TouchPhase::Ended, {10, 20});
    const Picture canvas = readCanvas(_node);
    EXPECT_TRUE(paintedAt(canvas, {-40, 0}));  // began
    EXPECT_TRUE(paintedAt(canvas, {0, 0}));    // moved: from the new point back...
    EXPECT_TRUE(paintedAt(canvas, {-16, 0}));
    EXPECT_TRUE(paintedAt(canvas, {-32, 0}));  // ...every 16 points
    EXPECT_TRUE(paintedAt(canvas, {10, 20}));  // ended
    // One dab for began, three for the move and one for ended. The nearest two, at -32 and -40,
    // are 8 apart and share no pixel. The end adds a single dab with no stroke leading to it,
    // although it lies about 22 points from the last move.
    EXPECT_EQ(paintedPixels(), 5 * 4);
    EXPECT_TRUE(_phases.empty());
}

TEST_F(ScribbleTouchNodeTest, ADisabledNodeLetsTouchesThroughUnpainted) {
    _node->disable();
    EXPECT_FALSE(_node->isEnabled());
    touch(engine::TouchPhase::Began, {0, 0});
    touch(engine::TouchPhase::Moved, {30, 0});
    touch(engine::TouchPhase::Ended, {30, 0});
    EXPECT_EQ(paintedPixels(), 0);
    EXPECT_EQ(_phases, (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                                        engine::TouchPhase::Ended}));
}

TEST_F(ScribbleTouchNodeTest, EnablingAndDisablingTakeEffectFromTheNextTouch) {
    touch(engine::TouchPhase::Began, {0, 0});
    _node->disable();
    touch(engine::TouchPhase::Moved, {0, 20});  // a claimed touch keeps painting
    touch(engine::TouchPhase::Ended, {0, 20});
    const int firstTouch = paintedPixels();
    // Dabs at (0, 0), then (0, 20) and (0, 4) from the move; the end repeats (0, 20) and adds no
    // new pixels.
    EXPECT_EQ(firstTouch, 3 * 4);

    touch(engine::TouchPhase::Began, {40, 40});
    touch(engine::TouchPhase::Ended, {40, 40});
    EXPECT_EQ(paintedPixels(), firstTouch);
    // Only the second touch is logged: the first stayed with the node through its end, even though
    // the node was disabled midway.
    EXPECT_EQ(_phases,
              (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Ended}));

    _node->enable();
    touch(engine::TouchPhase::Began, {-40, -40});
    touch(engine::TouchPhase::Ended, {-40, -40});
    EXPECT_TRUE(paintedAt(readCanvas(_node), {-40, -40}));
    // Still the two phases of the second touch, so the re-enabled node swallowed the third.
    EXPECT_EQ(_phases.size(), 2u);
}

TEST_F(ScribbleTouchNodeTest, PaintFlagsChooseThePhasesThatPaint) {
    // Only the middle flag is set, and only the move paints below.
    _node->setTouchPaints(false, true, false);
    touch(engine::TouchPhase::Began, {-40, 0});
    touch(engine::TouchPhase::Moved, {-20, 0});
    touch(engine::TouchPhase::Ended, {30, 30});
    const Picture canvas = readCanvas(_node);
    EXPECT_TRUE(paintedAt(canvas, {-20, 0}));
    // The move is 20 long and also leaves a dab at -36, whose columns 27 and 28 miss the column 24
    // read here, so paint at this point could only come from the began phase.
    EXPECT_FALSE(paintedAt(canvas, {-40, 0}));
    EXPECT_FALSE(paintedAt(canvas, {30, 30}));
}

TEST_F(ScribbleTouchNodeTest, TheListenerGoesWithTheNode) {
    const size_t before = dispatcher()->getListenerCount();
    ScribbleTouchNode* extra = ScribbleTouchNode::create(Size(16, 16));
    ASSERT_NE(extra, nullptr);
    // The listener is registered on creation, before the node joins any scene.
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    // Draining drops the pool's reference and destroys the extra node; the fixture's own node
    // survives because the scene holds it.
    engine::AutoreleasePool::instance().drain();  // nothing else holds it
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
}

}  // namespace
