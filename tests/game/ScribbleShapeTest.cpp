/*
 * Tests the painter that clips its dabs with a second picture, the shape, using the same
 * comparison of canvas and reference model. The fixture's helpers hand shape, target, colour and
 * dab to both sides, while solid output and brush type are set twice by the tests. A dab needs a
 * shape and a source of colour, either a target picture or a plain colour, and the one given last
 * is used. The shape also decides where the target picture lies.
 */
#include <gtest/gtest.h>

#include "Scribble/ScribbleShape.h"
#include "Scribble/ScribbleShapeNode.h"
#include "ScribbleTestSupport.h"
#include "engine/GLTestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using namespace scribbletest;

namespace {

constexpr int kSide = 128;
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kOpaque(255, 255, 255, 255), kClear(0, 0, 0, 0);

// A 128 x 128 shape canvas at the world origin's corner: its picture point p is world p.
class ScribbleShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(GLTestEnvironment::view(), nullptr);
        _node = ScribbleShapeNode::create(Size(kSide, kSide));
        ASSERT_NE(_node, nullptr);
        _node->retain();
        // Half the canvas size in both directions puts the picture's corner at world (0, 0), so
        // dab() can pass the same point to node and model. No shape is set yet, so each test has
        // to give one before it expects paint.
        _node->setPosition(kSide / 2.f, kSide / 2.f);
        _expected = Picture(kSide, kSide);
        _model.brush = softBrush();
        painter()->setBrush(texture(_model.brush));
    }
    void TearDown() override {
        if (_node) _node->release();
        engine::AutoreleasePool::instance().drain();
    }

    ScribbleShape* painter() const { return _node->getScribble(); }
    void setShape(const Picture& shape, Vec2 position) {
        _shape = shape;
        // The model holds a pointer, so the shape is copied into a member that lives as long as
        // the model. Pointing at the parameter would leave it dangling.
        _model.shape = &_shape;
        _model.shapePosition = position;
        engine::Sprite* sprite = scribbletest::sprite(shape);
        // setShape takes no position, so the sprite has to carry it.
        sprite->setPosition(position);
        painter()->setShape(sprite);
    }
    void setTarget(const Picture& target) {
        _model.target = target;
        // A picture ends the use of a plain colour, in the model as in the painter. setColor()
        // switches back and leaves the model's picture alone.
        _model.useColor = false;
        _node->useTarget(scribbletest::sprite(target), Vec2(kSide / 2.f, kSide / 2.f));
    }
    void setColor(engine::Color4F color) {
        _model.useColor = true;
        _model.color = color;
        _node->useTargetColor(color);
    }
    void dab(Vec2 p) {
        _node->paint(p);
        _model.dab(_expected, p);
    }
    Color4B pixel(const Picture& picture, int x, int yUp) const { return picture.at(x, kSide - 1 - yUp); }

    ScribbleShapeNode* _node = nullptr;
    DabModel _model;
    Picture _shape;
    Picture _expected;
};

TEST_F(ScribbleShapeTest, TheShapeClipsDabsToItsOpaqueTexels) {
    setShape(halves(kSide, kSide, kOpaque, kClear), {64, 64});
    setTarget(quadrants(kSide, kSide, kRed, kGreen, kBlue, kYellow));
    dab({64, 64});
    const Picture result = readCanvas(_node);
    EXPECT_TRUE(picturesNear(result, _expected));
    // The shape is opaque on its left half only. The probes lie 6 pixels from the dab's centre on
    // both axes, so only the shape can explain the difference between left and right.
    EXPECT_TRUE(colorNear(pixel(result, 58, 70), kRed));
    EXPECT_TRUE(colorNear(pixel(result, 58, 58), kBlue));
    EXPECT_TRUE(colorNear(pixel(result, 70, 70), kClear));
    EXPECT_TRUE(colorNear(pixel(result, 70, 58), kClear));
}

TEST_F(ScribbleShapeTest, ASolidColourStandsInForTheTargetUntilAPictureIsGivenAgain) {
    setShape(Picture(kSide, kSide, kOpaque), {64, 64});
    setTarget(Picture(kSide, kSide, kGreen));
    // The qualified call asks the base class for its target. The sprite must survive the switch to
    // a colour, which only takes precedence over it.
    const engine::Sprite* target = painter()->Scribble::getTarget();
    setColor({0.2f, 0.4f, 0.6f, 1.f});
    dab({40, 40});
    EXPECT_EQ(painter()->Scribble::getTarget(), target);
    setTarget(Picture(kSide, kSide, kRed));
    dab({90, 90});
    const Picture result = readCanvas(_node);
    EXPECT_TRUE(picturesNear(result, _expected));
    // 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153. The dabs overlap between 58 and 72, and
    // both probes stay clear of that area.
    EXPECT_TRUE(colorNear(pixel(result, 40, 40), Color4B(51, 102, 153, 255)));
    EXPECT_TRUE(colorNear(pixel(result, 90, 90), kRed));
}

TEST_F(ScribbleShapeTest, TheShapePlacesTheTargetAndTheBrushAlike) {
    // A shape smaller than the canvas: the target's top-left corner lines up with the
    // shape's, wherever the target sprite itself sits.
    setTarget(quadrants(kSide, kSide, kRed, kGreen, kBlue, kYellow));
    // The target was placed at (64, 64), but the position reported below is the shape's.
    setShape(Picture(48, 48, kOpaque), {40, 80});
    EXPECT_EQ(painter()->getTarget()->getPosition(), Vec2(40, 80));
    dab({40, 80});
    const Picture result = readCanvas(_node);
    EXPECT_TRUE(picturesNear(result, _expected));
    // Shape corner (16, 104): target texel (x - 16, 104 - y). Placed by the target
    // sprite, (60, 60) would show the blue bottom-left quadrant.
    EXPECT_TRUE(colorNear(pixel(result, 20, 100), kRed));
    // This pixel maps to texel (44, 44) counted from the shape's corner, still in the red
    // quadrant. Counted from the target's own corner (0, 128) it would be in row 67, in the lower
    // half.
    EXPECT_TRUE(colorNear(pixel(result, 60, 60), kRed));
}

TEST_F(ScribbleShapeTest, GradedOutputAndErasingWorkThroughTheShape) {
    setShape(halves(kSide, kSide, kOpaque, kClear), {64, 64});
    setColor({1.f, 1.f, 1.f, 1.f});
    painter()->setTargetSolid(false);
    _model.solid = false;
    dab({40, 64});
    _node->getCanvas()->clear(1.f, 1.f, 1.f, 1.f);
    _expected = Picture(kSide, kSide, kOpaque);
    // Graded output stays on while erasing. The shape ends at x = 64, so the dab clears (60, 64)
    // and leaves the white at (68, 64).
    painter()->setBrushType(Scribble::Erase);
    _model.type = 1;
    dab({64, 64});
    const Picture result = readCanvas(_node);
    EXPECT_TRUE(picturesNear(result, _expected));
    EXPECT_TRUE(colorNear(pixel(result, 60, 64), kClear));
    EXPECT_TRUE(colorNear(pixel(result, 68, 64), kOpaque));
}

TEST_F(ScribbleShapeTest, PaintingNeedsAShapeAndAColourSource) {
    AssertRecorder asserts;
    setColor({1.f, 0.f, 0.f, 1.f});
    _node->paint(Vec2(64, 64));  // no shape yet
    setShape(Picture(kSide, kSide, kOpaque), {64, 64});
    EXPECT_TRUE(picturesNear(readCanvas(_node), Picture(kSide, kSide)));
    // A colour alone is not enough: the paint call without a shape gives the one report, and
    // setting the shape afterwards adds none and paints nothing belatedly.
    EXPECT_EQ(asserts.messages().size(), 1u);
}

TEST_F(ScribbleShapeTest, TheCanvasShowsWithPremultipliedBlending) {
    // With this blending the canvas colour is added as it is, without being multiplied by its
    // alpha again.
    EXPECT_EQ(_node->getCanvas()->getSprite()->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace
