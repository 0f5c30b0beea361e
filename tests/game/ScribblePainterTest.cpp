/*
 * Paints dabs on a real GL canvas and compares every pixel read back with a reference model that
 * computes the same dabs on plain pictures. The two sides share no settings: the fixture's helpers
 * pass brush, target, fill and dab to both, but brush type, solid output and thresholds must be
 * set by each test on the painter and on the model. Once they differ, the comparison fails for the
 * wrong reason. Beside the whole-picture comparison, tests check single pixels against fixed
 * colours, which would expose a mistake that model and painter have in common. Later tests cover
 * how segments are split into dabs and which input is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Scribble/Scribble.h"
#include "Scribble/ScribbleNode.h"
#include "ScribbleTestSupport.h"
#include "engine/GLTestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using namespace scribbletest;

namespace {

constexpr int kSide = 128;
// The picture is centred here, so canvas point (0, 0) is world (136, 236) and (64, 64) is (200,
// 300). With the two spaces this far apart, mixing them up cannot go unnoticed.
const Vec2 kNodePosition(200.f, 300.f);
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);
// Partly transparent so that blending would show: laid over kCanvasFill with premultiplied
// blending, red would become about 60 + 40 * 135 / 255 = 81 instead of 60.
const Color4B kTranslucent(60, 30, 0, 120);
const Color4B kClear(0, 0, 0, 0);
const Color4B kCanvasFill(40, 80, 120, 200);

// A 128 x 128 canvas node at (200, 300), a brush, and a reference model of what the
// canvas should hold after each dab.
class ScribblePainterTest : public ::testing::Test {
protected:
    // The node is retained because the fixture uses it until TearDown, beyond what the autorelease
    // pool guarantees. The brush comes last, since setBrush reaches the painter through the node.
    // No target is set here: a test that wants paint must give one.
    void SetUp() override {
        ASSERT_NE(GLTestEnvironment::view(), nullptr);
        _node = ScribbleNode::create(Size(kSide, kSide));
        ASSERT_NE(_node, nullptr);
        _node->retain();
        _node->setPosition(kNodePosition);
        _expected = Picture(kSide, kSide);
        setBrush(softBrush());
    }
    void TearDown() override {
        // The asserts in SetUp can end it before a node exists, hence the check. The fixture's own
        // reference goes first, then the pool drops what the test left in it, so nothing is
        // carried into the next test.
        if (_node) _node->release();
        engine::AutoreleasePool::instance().drain();
    }

    Scribble* painter() const { return _node->getScribble(); }
    // World point of a canvas picture point: the picture is centred on the node.
    static Vec2 world(Vec2 local) { return local + kNodePosition - Vec2(kSide / 2.f, kSide / 2.f); }

    void setBrush(const Picture& brush) {
        _model.brush = brush;
        painter()->setBrush(texture(brush));
    }
    // The target picture placed with its centre at `position` (canvas picture space).
    engine::Sprite* setTarget(const Picture& target, Vec2 position = Vec2(kSide / 2.f, kSide / 2.f)) {
        // The model keeps the picture and its centre, while the node gets a new sprite with the
        // same pixels. The caller gets that new sprite back, whichever one the painter ends up
        // holding.
        _model.target = target;
        _model.targetPosition = position;
        engine::Sprite* sprite = scribbletest::sprite(target);
        _node->useTarget(sprite, position);
        return sprite;
    }
    void fillCanvas(Color4B color) {
        // clear() takes channels from 0 to 1, so bytes are divided by 255. The expected picture is
        // replaced as a whole, which also forgets every earlier dab.
        _node->getCanvas()->clear(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
        _expected = Picture(kSide, kSide, color);
    }
    // Paints one dab through the node and into the model.
    void dab(Vec2 local) {
        // Both sides get the same point, in world space for the node and in canvas space for the
        // model. Tests that expect a point to be refused call paint directly, so the model does
        // not draw it.
        _node->paint(world(local));
        _model.dab(_expected, local);
    }
    Picture canvas() const { return readCanvas(_node); }
    // A canvas pixel by its picture point (y up).
    Color4B pixel(const Picture& picture, int x, int yUp) const { return picture.at(x, kSide - 1 - yUp); }

    ScribbleNode* _node = nullptr;
    DabModel _model;
    Picture _expected;
};

Picture fourColours() {
    return quadrants(kSide, kSide, kRed, kGreen, kBlue, kTranslucent);
}

TEST_F(ScribblePainterTest, PaintReplacesTheCanvasPixelWithTheTargetTexelAlphaIncluded) {
    setTarget(fourColours());
    fillCanvas(kCanvasFill);
    dab({64, 64});
    // This footprint reaches from -12 to 52 across and from 68 to 132 up, so it also covers
    // clipping at the left and top edges.
    dab({20, 100});
    const Picture result = canvas();
    EXPECT_TRUE(picturesNear(result, _expected));
    // pixel() counts rows from the bottom, a Picture from the top: yUp 70 reads row 128 - 1 - 70 =
    // 57, which is in the upper half.
    EXPECT_TRUE(colorNear(pixel(result, 60, 70), kRed));          // top-left quadrant, hard core
    EXPECT_TRUE(colorNear(pixel(result, 70, 58), kTranslucent));  // no blending with the fill
    EXPECT_TRUE(colorNear(pixel(result, 89, 64), kGreen));        // soft rim paints at full strength
    EXPECT_TRUE(colorNear(pixel(result, 33, 33), kCanvasFill));   // transparent brush corner
    EXPECT_TRUE(colorNear(pixel(result, 100, 20), kCanvasFill));  // outside every dab
}

TEST_F(ScribblePainterTest, EraseClearsTheFootprintToTransparentBlack) {
    setTarget(fourColours());
    fillCanvas(kCanvasFill);
    painter()->setBrushType(Scribble::Erase);
    // The model knows the types as numbers: 1 erases and 0 paints.
    _model.type = 1;
    dab({64, 64});
    const Picture result = canvas();
    EXPECT_TRUE(picturesNear(result, _expected));
    EXPECT_TRUE(colorNear(pixel(result, 64, 64), kClear));
    // The brush is only half opaque at this point, yet the pixel is cleared completely: brush
    // alpha decides whether a pixel is touched, not how strongly.
    EXPECT_TRUE(colorNear(pixel(result, 89, 64), kClear));
    EXPECT_TRUE(colorNear(pixel(result, 33, 33), kCanvasFill));
}

TEST_F(ScribblePainterTest, GradedOutputFadesAlphaFromTheBrushTopLeftCorner) {
    const Color4B orange(200, 100, 50, 255);
    setTarget(Picture(kSide, kSide, orange));
    painter()->setTargetSolid(false);
    _model.solid = false;
    dab({64, 64});
    const Picture result = canvas();
    EXPECT_TRUE(picturesNear(result, _expected));
    // At the brush centre the rate is |(0.51, 0.51)| / 2, about 0.36; colour untouched.
    const Color4B centre = pixel(result, 64, 63);
    // 0.36 * 255 is about 92. The colour stays at 200, 100, 50 and is not multiplied by the new
    // alpha.
    EXPECT_TRUE(colorNear(centre, Color4B(200, 100, 50, 92), 2));
    // Lower right of the footprint is more opaque than upper left.
    EXPECT_GT(pixel(result, 80, 48).a, pixel(result, 48, 80).a + 40);
}

TEST_F(ScribblePainterTest, SolidOutputIsTheDefault) {
    const Color4B orange(200, 100, 50, 255);
    setTarget(Picture(kSide, kSide, orange));
    dab({64, 64});
    const Picture result = canvas();
    EXPECT_TRUE(picturesNear(result, _expected));
    // Neither side was told to be solid. Graded output would leave an alpha of about 45 at this
    // pixel near the brush's upper left, so full opacity here proves the default.
    EXPECT_TRUE(colorNear(pixel(result, 48, 80), orange));
}

TEST_F(ScribblePainterTest, SolidAndGradedDabsAlternateAndTheBrushKeepsItsOwnProgram) {
    // Fetched before the first dab, so that the last check compares with the program as it was
    // before solid and graded output took turns.
    engine::GLProgram* installed = engine::GLProgramCache::getInstance()->getGLProgram(kScribbleShaderName);
    ASSERT_NE(installed, nullptr);
    setTarget(fourColours());
    fillCanvas(kCanvasFill);
    // The three footprints overlap: a setting that reached a dab too early or too late would
    // change pixels that the others leave visible.
    dab({40, 40});
    painter()->setTargetSolid(false);
    _model.solid = false;
    dab({84, 80});
    painter()->setTargetSolid(true);
    _model.solid = true;
    dab({60, 70});
    EXPECT_TRUE(picturesNear(canvas(), _expected));
    // Whatever a dab was drawn with, the brush still carries the program it was given.
    EXPECT_EQ(painter()->getBrush()->getGLProgramState()->getGLProgram(), installed);
}

TEST_F(ScribblePainterTest, BrushAlphaTestDiscardsTexelsAtOrBelowTheThreshold) {
    struct Case {
        float threshold;
        bool reported;
        bool rimPainted;
        bool corePainted;
    };
    // The brush alpha must be greater than the threshold. The rim's 128 / 255 is about 0.5, so it
    // passes 0.0 and fails 0.6, while the core's 1.0 passes both and fails only at 1.0 and beyond.
    const Case cases[] = {
        {0.0f, false, true, true},    // only fully transparent texels are dropped
        {0.6f, false, false, true},   // the rim's alpha 128 is below
        {1.0f, false, false, false},  // alpha 255 is not above 1.0
        {1.5f, true, false, false},   // reported, then sent as it is
    };
    setTarget(Picture(kSide, kSide, kGreen));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        // Each threshold starts on a clear canvas, as paint left by the previous case would make a
        // dropped pixel look painted.
        fillCanvas(kClear);
        AssertRecorder asserts;
        painter()->setBrushAlphaTestValue(c.threshold);
        _model.brushThreshold = c.threshold;
        dab({64, 64});
        const Picture result = canvas();
        EXPECT_EQ(asserts.saw("Apha value must in [0.0,1.0]"), c.reported);
        EXPECT_TRUE(picturesNear(result, _expected));
        // The target is opaque green, so alpha 255 means painted and the clear canvas's 0 means
        // dropped.
        EXPECT_EQ(pixel(result, 89, 64).a == 255, c.rimPainted);
        EXPECT_EQ(pixel(result, 64, 64).a == 255, c.corePainted);
    }
}

TEST_F(ScribblePainterTest, TargetAlphaTestDiscardsOnlyTexelsStrictlyBelowTheThreshold) {
    // Top-left transparent, bottom-right alpha 100 (0.39).
    const Color4B alpha100(40, 0, 40, 100);
    setTarget(quadrants(kSide, kSide, kClear, kGreen, kBlue, alpha100));
    struct Case {
        float threshold;
        Color4B topLeft, bottomRight;
    };
    // Equality counts differently here than in the brush test: a target alpha equal to the
    // threshold is kept. At 0.0 a clear texel is therefore written and wipes the fill, and at 0.5
    // the alpha 0.39 is dropped and the fill stays.
    const Case cases[] = {
        {0.0f, kClear, alpha100},          // nothing is below 0: the clear texel replaces the fill
        {0.5f, kCanvasFill, kCanvasFill},  // both translucent quadrants are dropped
        {-0.5f, kClear, alpha100},         // reported and sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        fillCanvas(kCanvasFill);
        painter()->setTargetAlphaTestValue(c.threshold);
        _model.targetThreshold = c.threshold;
        dab({64, 64});
        const Picture result = canvas();
        EXPECT_TRUE(picturesNear(result, _expected));
        // The three points lie 8 pixels from the dab's centre, in different quadrants. The green
        // one is opaque and must be painted at each threshold.
        EXPECT_TRUE(colorNear(pixel(result, 56, 72), c.topLeft));
        EXPECT_TRUE(colorNear(pixel(result, 72, 56), c.bottomRight));
        EXPECT_TRUE(colorNear(pixel(result, 72, 72), kGreen));
    }
}

// The dabs of one call overlap (a stroke's lie a quarter brush apart), and the canvas must
// hold what drawing them one after another gives, whatever the brush type and thresholds:
// a dab that drops a pixel must leave it to the next. A later call paints over what an
// erase in between took away.
TEST_F(ScribblePainterTest, OverlappingDabsOfOneCallGiveWhatTheyGiveOneAfterAnother) {
    struct Step {
        Scribble::BrushType type;
        float brushThreshold, targetThreshold;
        std::vector<Vec2> dabs;
        bool solid = true;
    };
    std::vector<Vec2> stroke, across;
    // The stroke runs from (20.3, 40.6) to (95.3, 85.6) in steps of about 5.8 points, far less
    // than the 64-point brush, so many pixels are covered by several dabs. The fractions keep
    // brush texels off the canvas pixels. The second line falls from (30, 100) to (75, 45) and
    // crosses it.
    for (int i = 0; i < 16; ++i) stroke.push_back({20.3f + 5.f * i, 40.6f + 3.f * i});
    for (int i = 0; i < 6; ++i) across.push_back({30.f + 9.f * i, 100.f - 11.f * i});
    const std::vector<std::vector<Step>> cases = {
        {{Scribble::Paint, 0.f, 0.f, stroke}},
        {{Scribble::Paint, 0.6f, 0.5f, stroke}},
        {{Scribble::Erase, 0.f, 0.f, stroke}},
        {{Scribble::Paint, 0.f, 0.f, stroke, false}},
        {{Scribble::Paint, 0.f, 0.f, stroke},
         {Scribble::Erase, 0.f, 0.f, across},
         {Scribble::Paint, 0.f, 0.f, stroke}},
        {{Scribble::Paint, 0.f, 0.f, across},
         {Scribble::Paint, 0.6f, 0.f, stroke},
         {Scribble::Erase, 0.f, 0.5f, across}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Target and fill are renewed for each case, but not between its steps, because a later
        // step must work on what the earlier ones left.
        setTarget(fourColours());
        fillCanvas(kCanvasFill);
        for (const Step& step : cases[i]) {
            // The painter keeps its settings between calls, so every step writes all four, on both
            // sides, even where a value is the default.
            painter()->setBrushType(step.type);
            painter()->setBrushAlphaTestValue(step.brushThreshold);
            painter()->setTargetAlphaTestValue(step.targetThreshold);
            painter()->setTargetSolid(step.solid);
            _model.solid = step.solid;
            _model.type = step.type == Scribble::Erase ? 1 : 0;
            _model.brushThreshold = step.brushThreshold;
            _model.targetThreshold = step.targetThreshold;
            std::vector<Vec2> points;
            // The model draws the dabs one at a time in this order, while the node gets the whole
            // list in one call below. That difference is what the test compares.
            for (const Vec2& p : step.dabs) {
                points.push_back(world(p));
                _model.dab(_expected, p);
            }
            _node->paint(points);
        }
        EXPECT_TRUE(picturesNear(canvas(), _expected));
    }
}

TEST_F(ScribblePainterTest, SegmentDabsEverySixteenPointsAndLeavesTheEndPoint) {
    // The dot brush is 64 points wide, and a quarter of that gives the step of 16. Its few opaque
    // pixels keep neighbouring dabs apart, so they can be counted.
    setBrush(dotBrush());
    setTarget(Picture(kSide, kSide, kGreen));
    _node->paint(world({60, 64}), world({20, 64}));
    // From (60, 64) backwards: dabs at 60, 44 and 28; none at 20.
    for (float x : {60.f, 44.f, 28.f}) _model.dab(_expected, {x, 64});
    const Picture result = canvas();
    EXPECT_TRUE(picturesNear(result, _expected));
    int painted = 0;
    for (const Color4B& p : result.pixels) painted += p.a != 0;
    // Each dab leaves a 2 x 2 dot, so three dabs make 12 pixels. The total also catches a stray
    // dab at a place the single checks do not look at.
    EXPECT_EQ(painted, 3 * 4);
    EXPECT_TRUE(colorNear(pixel(result, 59, 63), kGreen));
    EXPECT_TRUE(colorNear(pixel(result, 27, 64), kGreen));
    EXPECT_TRUE(colorNear(pixel(result, 20, 64), kClear));
}

TEST_F(ScribblePainterTest, SegmentsShorterThanOnePointPaintNothing) {
    setTarget(Picture(kSide, kSide, kGreen));
    // Equal ends give length 0 and the second segment about 0.92, both below one point. Painting a
    // single dab takes the overload with one point, not a segment without length.
    _node->paint(world({40, 40}), world({40, 40}));
    _node->paint(world({40, 40}), world({40.6f, 40.7f}));
    EXPECT_TRUE(picturesNear(canvas(), Picture(kSide, kSide)));
}

TEST_F(ScribblePainterTest, ABrushNarrowerThanFourPointsStillAdvances) {
    // Step (2 / 4) truncates to 0; the painter steps by 1 instead of looping forever.
    setBrush(Picture(2, 2, {255, 255, 255, 255}));
    setTarget(Picture(kSide, kSide, kRed));
    _node->paint(world({10, 10}), world({15, 10}));
    // Five dabs, at x = 10 to 14. Each covers the pixel columns x - 1 and x, so paint reaches from
    // column 9 to column 14 and column 15 stays clear.
    for (float x = 10.f; x < 15.f; x += 1.f) _model.dab(_expected, {x, 10});
    const Picture result = canvas();
    EXPECT_TRUE(picturesNear(result, _expected));
    EXPECT_TRUE(colorNear(pixel(result, 9, 10), kRed));
    EXPECT_TRUE(colorNear(pixel(result, 14, 9), kRed));
    EXPECT_TRUE(colorNear(pixel(result, 15, 10), kClear));
}

TEST_F(ScribblePainterTest, PointsOutsideTheCanvasAreSkippedAndItsEdgesCount) {
    setTarget(fourColours());
    // The brush's place is noted because a skipped point must not even move the brush, which the
    // canvas alone would not reveal.
    const Vec2 brushAt = painter()->getBrush()->getPosition();
    // Each point fails in its own way: left of the canvas, above it, past both far edges, and just
    // a hundredth outside the corner.
    for (Vec2 outside : {Vec2(-1, 64), Vec2(64, 128.5f), Vec2(129, 129), Vec2(-0.01f, -0.01f)}) {
        _node->paint(world(outside));
    }
    EXPECT_TRUE(picturesNear(canvas(), Picture(kSide, kSide)));
    EXPECT_EQ(painter()->getBrush()->getPosition(), brushAt);

    // The limits themselves are inside: 0 and 128 are both accepted, although the last pixel is
    // 127. Only the quarter of the brush that lies on the canvas leaves paint.
    dab({0, 0});
    dab({128, 128});
    const Picture result = canvas();
    EXPECT_TRUE(picturesNear(result, _expected));
    EXPECT_TRUE(colorNear(pixel(result, 0, 0), kBlue));
    EXPECT_TRUE(colorNear(pixel(result, 127, 127), kGreen));
}

TEST_F(ScribblePainterTest, AnOffCentreTargetIsPlacedByItsCentre) {
    setTarget(quadrants(32, 32, kRed, kGreen, kBlue, kTranslucent), {40, 90});
    dab({40, 90});
    // This footprint starts at x = 68 and ends at y = 62, to the right of the picture (24 to 56)
    // and below it (74 to 106), so every pixel takes the bottom-right texel.
    dab({100, 30});  // far from the picture: its edge texels stretch out
    const Picture result = canvas();
    EXPECT_TRUE(picturesNear(result, _expected));
    // The picture's top-left corner sits at (24, 106).
    EXPECT_TRUE(colorNear(pixel(result, 35, 95), kRed));
    // The picture's centre (40, 90) is where the four colours meet, and the probes lie 5 points to
    // either side of it.
    EXPECT_TRUE(colorNear(pixel(result, 45, 95), kGreen));
    EXPECT_TRUE(colorNear(pixel(result, 35, 85), kBlue));
    EXPECT_TRUE(colorNear(pixel(result, 45, 85), kTranslucent));
}

TEST_F(ScribblePainterTest, ATargetShowingTheSameTextureKeepsTheFirstSpriteAndItsPlace) {
    engine::Sprite* first = setTarget(quadrants(32, 32, kRed, kGreen, kBlue, kTranslucent), {40, 90});
    engine::Sprite* twin = engine::Sprite::createWithTexture(first->getTexture());
    // The twin goes straight to the node, not through setTarget, so the model still expects the
    // first sprite's place. The painter compares textures, not sprites, and ignores the new
    // position too.
    _node->useTarget(twin, {90, 40});
    EXPECT_EQ(painter()->getTarget(), first);
    EXPECT_EQ(first->getPosition(), Vec2(40, 90));
    dab({40, 90});
    EXPECT_TRUE(picturesNear(canvas(), _expected));

    // A different texture does replace the target, so the rule above concerns the texture and not
    // the second call.
    engine::Sprite* other = setTarget(Picture(16, 16, kBlue), {90, 40});
    EXPECT_EQ(painter()->getTarget(), other);
}

TEST_F(ScribblePainterTest, PaintingWithoutATargetPaintsNothingAndSaysSo) {
    // With a fill on the canvas, a wrongly drawn clear dab would be visible as well.
    fillCanvas(kCanvasFill);
    AssertRecorder asserts;
    _node->paint(world({64, 64}));
    _node->paint(world({10, 10}), world({100, 100}));
    EXPECT_TRUE(picturesNear(canvas(), _expected));
    EXPECT_FALSE(asserts.messages().empty());
}

TEST_F(ScribblePainterTest, BrushTypesSetTheBrushBlendingAndOtherValuesAreOnlyStored) {
    engine::Sprite* brush = painter()->getBrush();
    painter()->setBrushType(Scribble::Erase);
    // Both factors are GL_ZERO, so the source and the old pixel are dropped and transparent black
    // remains.
    EXPECT_EQ(brush->getBlendFunc(), (engine::BlendFunc{0, 0}));
    // An unknown value is returned by the getter but leaves the blending of the last known type in
    // place, here that of Erase.
    painter()->setBrushType(static_cast<Scribble::BrushType>(5));
    EXPECT_EQ(painter()->getBrushType(), 5);
    EXPECT_EQ(brush->getBlendFunc(), (engine::BlendFunc{0, 0}));
    painter()->setBrushType(Scribble::Paint);
    EXPECT_EQ(brush->getBlendFunc(), engine::BlendFunc::DISABLE);
}

TEST_F(ScribblePainterTest, NullPicturesAreReportedAndIgnored) {
    engine::Sprite* target = setTarget(fourColours());
    engine::Texture2D* brushTexture = painter()->getBrush()->getTexture();
    AssertRecorder asserts;
    painter()->setTarget(nullptr);
    painter()->setBrush(nullptr);
    // One report for each null. The brush is compared by its texture and the target by its sprite.
    EXPECT_EQ(asserts.messages().size(), 2u);
    EXPECT_EQ(painter()->getTarget(), target);
    EXPECT_EQ(painter()->getBrush()->getTexture(), brushTexture);
}

TEST_F(ScribblePainterTest, InterpolateStepsFromTheStartAndNeverReachesTheEnd) {
    struct Case {
        Vec2 from, to;
        float step;
        std::vector<Vec2> points;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Points start at the first end and stop before the second: 40 points in steps of 16 give 0,
    // 16 and 32. A step loses its fraction (2.5 advances by 2), and a step of 0 or less becomes 1,
    // since the walk could not finish otherwise. A length below 1, or one that is not a number,
    // gives no points at all.
    const Case cases[] = {
        {{0, 0}, {40, 0}, 16, {{0, 0}, {16, 0}, {32, 0}}},
        {{10, 0}, {0, 0}, 4, {{10, 0}, {6, 0}, {2, 0}}},
        {{0, 0}, {3, 4}, 16, {{0, 0}}},
        {{0, 0}, {1, 0}, 16, {{0, 0}}},
        {{0, 0}, {0.5f, 0.5f}, 16, {}},
        {{5, 5}, {5, 5}, 16, {}},
        {{0, 0}, {10, 0}, 2.5f, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}}},
        {{0, 0}, {4, 0}, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {{0, 0}, {3, 0}, -3, {{0, 0}, {1, 0}, {2, 0}}},
        {{0, 0}, {nan, 0}, 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", "
                                        << c.to.y << ") step " << c.step);
        const std::vector<Vec2> points = painter()->interpolate(c.from, c.to, c.step);
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(points[i].equals(c.points[i]));
    }
    // Along a diagonal the points are fractions i / d of the way.
    const std::vector<Vec2> diagonal = painter()->interpolate({10, 10}, {40, 50}, 16);
    // The length is 50, so i takes 0, 16, 32 and 48. The last point is 48 / 50 of the way, at
    // (38.8, 48.4).
    ASSERT_EQ(diagonal.size(), 4u);
    EXPECT_TRUE(diagonal[3].equals({10 + 30 * 48 / 50.f, 10 + 40 * 48 / 50.f}));
}

}  // namespace

// A target whose texels lie on the canvas's pixels is copied texel for texel whatever the
// dab's sub-pixel position, and keeps its own linear filtering; half a pixel off the grid
// it is sampled between texels.
TEST_F(ScribblePainterTest, ATargetOnTheCanvasPixelsIsCopiedTexelForTexelAndKeepsItsFilter) {
    Picture stripes(kSide, kSide);
    // Neighbouring texels always differ, so a sample that mixes two of them shows up as purple.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) stripes(x, y) = (x + y) % 2 ? kRed : kBlue;
    engine::Texture2D* texture = setTarget(stripes)->getTexture();
    texture->setAntiAliasTexParameters();
    fillCanvas(kCanvasFill);
    // The dab's fractions shift the brush, not the target, so they must not shift or blur what is
    // copied. The comparison below allows no tolerance.
    _node->paint(world({64.37f, 63.81f}));
    Picture result = canvas();
    for (int yUp = 56; yUp < 72; ++yUp)
        for (int x = 56; x < 72; ++x)
            ASSERT_TRUE(colorNear(pixel(result, x, yUp), stripes.at(x, kSide - 1 - yUp), 0))
                << x << ", " << yUp;
    EXPECT_TRUE(texture->isAntiAliased());
    GLint filter = 0;
    // The filter is read from GL itself, as the texture's own flag could differ from what GL
    // holds. This bind goes around GLStateCache, which has to forget its record afterwards or it
    // could skip a bind that is needed.
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    engine::GLStateCache::instance().invalidate();

    // Moved by half a pixel, each canvas pixel samples midway between a red and a blue texel,
    // giving (128, 0, 128).
    setTarget(stripes, Vec2(kSide / 2.f + 0.5f, kSide / 2.f))->getTexture()->setAntiAliasTexParameters();
    _node->paint(world({64.f, 64.f}));
    result = canvas();
    EXPECT_TRUE(colorNear(pixel(result, 64, 64), Color4B(128, 0, 128, 255), 4));
}
