/*
 * Checks how a 640 x 960 design is fitted to screens of other shapes, and how points, rectangles
 * and backdrops are adapted to the result. setupVisibleRect() stores the scale, the real design
 * size and the offset as static state, and the other calls compute from it. Each test therefore
 * runs the setup before it asks for anything, and a later setup replaces the earlier one.
 */
#include <gtest/gtest.h>

#include "Utils/ZRVisibleRect.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"

#include <vector>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

const Size kDesign(640, 960);

// The scale is the smaller of the two frame-to-design ratios, the real size is the frame divided
// by it, and the offset is half of what exceeds the design. For 960 x 1920 the ratios are 1.5 and
// 2, so the scale is 1.5, the real size 640 x 1280 and the offset (0, 160).
TEST(ZRVisibleRect, SetupForScreenShapes) {
    struct Case {
        Size frame;
        float scale;
        Size real;
        Vec2 offset;
        // In these cases it is 1 for frames up to 1440 wide and 0.5 from 1536 on. Both values are
        // exact in binary, so the check needs no tolerance.
        float hd;
    };
    const std::vector<Case> cases = {
        {{640, 960}, 1.0f, {640, 960}, {0, 0}, 1.0f},
        {{1280, 1920}, 2.0f, {640, 960}, {0, 0}, 1.0f},
        {{960, 1920}, 1.5f, {640, 1280}, {0, 160}, 1.0f},
        {{1440, 1920}, 2.0f, {720, 960}, {40, 0}, 1.0f},
        {{1080, 1920}, 1.6875f, {640, 1137.7778f}, {0, 88.8889f}, 1.0f},
        {{1536, 2048}, 2.1333333f, {720, 960}, {40, 0}, 0.5f},
        {{2000, 1200}, 1.25f, {1600, 960}, {480, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        ZRVisibleRect::setupVisibleRect(c.frame, kDesign);
        EXPECT_NEAR(ZRVisibleRect::getRealDesignScale(), c.scale, 1e-5);
        EXPECT_NEAR(ZRVisibleRect::getRealDesignSize().width, c.real.width, 1e-3);
        EXPECT_NEAR(ZRVisibleRect::getRealDesignSize().height, c.real.height, 1e-3);
        EXPECT_NEAR(ZRVisibleRect::getDesignOffset().x, c.offset.x, 1e-3);
        EXPECT_NEAR(ZRVisibleRect::getDesignOffset().y, c.offset.y, 1e-3);
        EXPECT_EQ(ZRVisibleRect::getHdDesignScale(), c.hd);
        EXPECT_EQ(ZRVisibleRect::getDesignSize(), kDesign);
        EXPECT_EQ(ZRVisibleRect::getFrameSize(), c.frame);
    }
}

constexpr ScreenEdge kTop = ScreenEdge::Top, kBottom = ScreenEdge::Bottom, kLeft = ScreenEdge::Left,
                     kRight = ScreenEdge::Right, kNone = ScreenEdge::None;

// Both frames have the design's 2:3 shape, so the offset is zero and no edge can shift a point.
// Masks 0 to 15 run through every combination of four flag bits.
TEST(ZRVisibleRect, DesignAspectLeavesEveryPointAlone) {
    for (Size frame : {Size(640, 960), Size(1280, 1920)}) {
        ZRVisibleRect::setupVisibleRect(frame, kDesign);
        for (unsigned mask = 0; mask < 16; ++mask) {
            Vec2 p = ZRVisibleRect::getPosition(60, 900, static_cast<ScreenEdge>(mask));
            EXPECT_EQ(p, Vec2(60, 900)) << "edges " << mask;
        }
    }
}

// Without an edge a point moves by the offset; tied to the bottom or left it stays, and tied to
// the top or right it moves by twice the offset. With offset (0, 160), y 900 becomes 1060, 900 or
// 1220. Opposite edges differ by axis: left with right gives the centred x, while top with bottom
// acts as top.
TEST(ZRVisibleRect, EdgesKeepDistanceFromTheirEdges) {
    struct Case {
        Size frame;
        ScreenEdge edges;
        Vec2 expected;
    };
    const Vec2 point(60, 900);
    const std::vector<Case> cases = {
        // 960 x 1920: offset (0, 160)
        {{960, 1920}, kNone, {60, 1060}},
        {{960, 1920}, kTop | kLeft, {60, 1220}},
        {{960, 1920}, kBottom, {60, 900}},
        {{960, 1920}, kTop | kBottom, {60, 1220}},  // top wins
        // 1440 x 1920: offset (40, 0)
        {{1440, 1920}, kNone, {100, 900}},
        {{1440, 1920}, kLeft, {60, 900}},
        {{1440, 1920}, kRight, {140, 900}},
        {{1440, 1920}, kLeft | kRight, {100, 900}},  // centred
        {{1440, 1920}, kTop | kBottom | kLeft | kRight, {100, 900}},
    };
    for (const Case& c : cases) {
        ZRVisibleRect::setupVisibleRect(c.frame, kDesign);
        Vec2 p = ZRVisibleRect::getPosition(point.x, point.y, c.edges);
        EXPECT_EQ(p, c.expected) << c.frame.width << "x" << c.frame.height << " edges "
                                 << static_cast<unsigned>(c.edges);
    }
    // A right-edge point lies twice the offset right of a left-edge one.
    ZRVisibleRect::setupVisibleRect({1440, 1920}, kDesign);
    EXPECT_EQ(ZRVisibleRect::getPosition(300, 100, kRight).x - ZRVisibleRect::getPosition(300, 100, kLeft).x,
              80.0f);
}

TEST(ZRVisibleRect, SetPositionPlacesTheNodeAtTheAdaptedPoint) {
    ZRVisibleRect::setupVisibleRect({960, 1920}, kDesign);
    engine::Node* node = engine::Node::create();
    ASSERT_NE(node, nullptr);
    ZRVisibleRect::setPosition(node, Vec2(60, 900), kTop | kLeft);
    EXPECT_EQ(node->getPosition(), Vec2(60, 1220));
    // Without the edges argument the point is treated as tied to none, so y is 900 + 160.
    ZRVisibleRect::setPosition(node, Vec2(60, 900));
    EXPECT_EQ(node->getPosition(), Vec2(60, 1060));
    // A null node must be ignored; the test passes simply by getting past this call.
    ZRVisibleRect::setPosition(nullptr, Vec2(1, 2));
    engine::AutoreleasePool::instance().drain();
}

// The origin moves as a point without edges does: x 10 + 40 on the wide screen, y 20 + 160 on the
// tall one.
TEST(ZRVisibleRect, RectMovesByTheOffsetAndKeepsItsSize) {
    ZRVisibleRect::setupVisibleRect({1440, 1920}, kDesign);
    Rect r = ZRVisibleRect::getRect(10, 20, 300, 400);
    EXPECT_EQ(r.origin, Vec2(50, 20));
    EXPECT_EQ(r.size, Size(300, 400));
    ZRVisibleRect::setupVisibleRect({960, 1920}, kDesign);
    r = ZRVisibleRect::getRect(10, 20, 300, 400);
    EXPECT_EQ(r.origin, Vec2(10, 180));
    EXPECT_EQ(r.size, Size(300, 400));
}

// The scale is the largest of 1, real width over picture width, and real height over picture
// height, so a picture is never shrunk. A 720 x 1600 frame has scale 1.125 and a real height of
// 1422.2, which needs 1422.2 / 1400 of the backdrop. A picture with zero width gets 1 instead of a
// division by zero.
TEST(ZRVisibleRect, CoverScaleGrowsABackdropOnlyWhereTheScreenOutrunsIt) {
    struct Case {
        Size frame;
        Size picture;
        float scale;
    };
    const Size backdrop(720, 1400);
    const std::vector<Case> cases = {
        {{640, 960}, backdrop, 1.0f},                // the design area: as drawn
        {{360, 780}, backdrop, 1.0f},                // 640 x 1386.7 fits inside
        {{720, 1600}, backdrop, 1422.2222f / 1400},  // taller than the picture
        {{1080, 2400}, backdrop, 1422.2222f / 1400},
        {{2000, 1200}, backdrop, 1600.0f / 720},  // far wider than the picture
        {{640, 960}, {320, 480}, 2.0f},
        {{640, 960}, {0, 480}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height << " picture "
                                        << c.picture.width << " x " << c.picture.height);
        ZRVisibleRect::setupVisibleRect(c.frame, kDesign);
        const float scale = ZRVisibleRect::getCoverScale(c.picture);
        EXPECT_NEAR(scale, c.scale, 1e-5);
        // A picture without width cannot cover anything, so the cover check is left out for it.
        // The small slack absorbs float rounding.
        if (c.picture.width > 0) {
            EXPECT_GE(c.picture.width * scale + 1e-3f, ZRVisibleRect::getRealDesignSize().width);
            EXPECT_GE(c.picture.height * scale + 1e-3f, ZRVisibleRect::getRealDesignSize().height);
        }
    }
}

// A zero frame, a zero design width and a negative frame width must each leave the values of the
// valid setup before the loop untouched. Those values are exact in float, so they are compared
// without tolerance.
TEST(ZRVisibleRect, ImpossibleSizesAreRefusedAndKeepTheState) {
    ZRVisibleRect::setupVisibleRect({960, 1920}, kDesign);
    for (auto [frame, design] :
         {std::pair<Size, Size>{{0, 0}, kDesign}, {{960, 1920}, {0, 960}}, {{-5, 100}, kDesign}}) {
        ZRVisibleRect::setupVisibleRect(frame, design);
        EXPECT_EQ(ZRVisibleRect::getRealDesignScale(), 1.5f);
        EXPECT_EQ(ZRVisibleRect::getRealDesignSize(), Size(640, 1280));
        EXPECT_EQ(ZRVisibleRect::getDesignOffset(), Vec2(0, 160));
    }
}

}  // namespace
