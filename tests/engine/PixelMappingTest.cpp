/*
 * Checks when a textured quad shows exactly one texel per pixel, how much of a quad lies within a
 * clip rectangle, and that the renderer draws exact quads unfiltered. The first two are pure
 * arithmetic on corners and texture coordinates and need no drawing. The last draws a striped
 * picture on and off the pixel grid and reads the screen back. Corners are passed in the order
 * top-left, bottom-left, top-right, bottom-right throughout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PixelMapping.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using engine::PixelRect;
using engine::Quad;
using engine::Vec2;

namespace {

// A quad over pixels (x0, y0)-(x1, y1) showing texture coordinates (u0, v0) at its
// top-left and (u1, v1) at its bottom-right; `corners` gets its pixels (tl, bl, tr, br).
Quad quadOver(float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1, Vec2 corners[4]) {
    // Only texture coordinates go into the quad; the pixel positions travel separately in corners,
    // as mapsTexelsOntoPixels takes them.
    Quad q{};
    q.tl.texCoords = uv0;
    q.bl.texCoords = {uv0.x, uv1.y};
    q.tr.texCoords = {uv1.x, uv0.y};
    q.br.texCoords = uv1;
    // Pixel y grows upwards while v grows downwards, so the top corners take the larger y together
    // with the smaller v.
    corners[0] = {x0, y1};
    corners[1] = {x0, y0};
    corners[2] = {x1, y1};
    corners[3] = {x1, y0};
    return q;
}

}  // namespace

// An exact draw needs as many texels as pixels along each axis and no fractional offset. From x =
// 10 to 74, u from 0 to 1 puts 64 texels on 64 pixels; ending at 82 spreads them over 72.
// Mirroring only reverses the order, so it still counts, and a part of the picture counts too: u
// from 0.25 to 0.75 is 32 texels on 32 pixels. A shift of 0.5 / 64 in u keeps the scale but moves
// texel centres onto pixel edges.
TEST(PixelMapping, OnlyTexelForPixelWithCentresOnCentresCounts) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        Vec2 uv0, uv1;
        bool exact;
    } cases[] = {
        {"a 64 x 32 picture at its own size on whole pixels", 10, 20, 74, 52, {0, 0}, {1, 1}, true},
        {"the same half a pixel to the right", 10.5f, 20, 74.5f, 52, {0, 0}, {1, 1}, false},
        {"the same magnified 1.125 times", 10, 20, 82, 56, {0, 0}, {1, 1}, false},
        {"the same mirrored left to right", 10, 20, 74, 52, {1, 0}, {0, 1}, true},
        {"the same upside down", 10, 20, 74, 52, {0, 1}, {1, 0}, true},
        {"the middle half of the picture at its size", 0, 0, 32, 16, {0.25f, 0.25f}, {0.75f, 0.75f}, true},
        {"a sub-rectangle starting half a texel in",
         0,
         0,
         32,
         16,
         {0.25f + 0.5f / 64, 0.25f},
         {0.75f + 0.5f / 64, 0.75f},
         false},
        {"squeezed to half its height", 10, 20, 74, 36, {0, 0}, {1, 1}, false},
        {"drawn within float rounding of whole pixels",
         10.0001f,
         19.9999f,
         74.0001f,
         51.9999f,
         {0, 0},
         {1, 1},
         true},
    };
    for (const Case& c : cases) {
        Vec2 corners[4];
        const Quad q = quadOver(c.x0, c.y0, c.x1, c.y1, c.uv0, c.uv1, corners);
        EXPECT_EQ(engine::mapsTexelsOntoPixels(q, corners, 64, 32), c.exact) << c.what;
    }
}

TEST(PixelMapping, TurnedSkewedOrBentQuadsAreNotTexelForPixel) {
    Vec2 corners[4];
    // The quad is 32 wide and 64 high, so the turned 64 x 32 picture fits it texel for pixel in
    // size. Only the swapped axes can make the answer false.
    Quad turned = quadOver(0, 0, 32, 64, {0, 0}, {1, 1}, corners);
    // Turned a quarter: the picture's rows run up the screen.
    turned.tl.texCoords = {0, 1};
    turned.tr.texCoords = {0, 0};
    turned.bl.texCoords = {1, 1};
    turned.br.texCoords = {1, 0};
    EXPECT_FALSE(engine::mapsTexelsOntoPixels(turned, corners, 64, 32)) << "turned";

    Quad bent = quadOver(0, 0, 64, 32, {0, 0}, {1, 1}, corners);
    // The other three corners still describe an exact map, so the answer depends on the fourth
    // being checked as well.
    corners[3].x += 3.f;
    EXPECT_FALSE(engine::mapsTexelsOntoPixels(bent, corners, 64, 32)) << "fourth corner off the map";

    Quad skewed = quadOver(0, 0, 64, 32, {0, 0}, {1, 1}, corners);
    // Moving both top corners by the same 4 pixels keeps every edge pair parallel and the top 64
    // pixels long, but x now also depends on the height.
    corners[0].x += 4.f;
    corners[2].x += 4.f;
    EXPECT_FALSE(engine::mapsTexelsOntoPixels(skewed, corners, 64, 32)) << "skewed";

    // u is 0 on both sides, so 64 pixels share no texels at all and the map has no inverse.
    Quad flat = quadOver(0, 0, 64, 32, {0, 0}, {0, 1}, corners);
    EXPECT_FALSE(engine::mapsTexelsOntoPixels(flat, corners, 64, 32)) << "no texels across";
}

// A piece of a trimmed sprite (a trapezoid) keeps the sprite's map.
TEST(PixelMapping, APieceOfAnExactQuadIsExact) {
    // All four corners obey u = x / 64 and v = 1 - y / 32, for instance 16 / 64 at the top-left,
    // although the top edge is half as long as the bottom one. The test must therefore rest on the
    // map, not on the shape being a rectangle.
    Quad piece{};
    const Vec2 corners[4] = {{16, 32}, {0, 0}, {48, 32}, {64, 0}};
    piece.tl.texCoords = {16.f / 64, 0};
    piece.bl.texCoords = {0, 1};
    piece.tr.texCoords = {48.f / 64, 0};
    piece.br.texCoords = {1, 1};
    EXPECT_TRUE(engine::mapsTexelsOntoPixels(piece, corners, 64, 32));
}

// The areas can be worked out by hand: 30 * 20 = 600 inside, 10 * 20 = 200 for the half left of
// the edge, and 100 * 100 once the quad exceeds the clip. The diamond has area 2 * 10 * 10 = 200,
// and one quarter of it, 50, lies in the clip.
TEST(PixelMapping, CoveredAreaIsClippedToTheRectangle) {
    struct Case {
        const char* what;
        Vec2 corners[4];  // tl, bl, tr, br
        PixelRect clip;
        double area;
    } cases[] = {
        {"inside", {{10, 30}, {10, 10}, {40, 30}, {40, 10}}, {0, 0, 100, 100}, 600.0},
        {"half outside on the left", {{-10, 30}, {-10, 10}, {10, 30}, {10, 10}}, {0, 0, 100, 100}, 200.0},
        {"over the whole clip", {{-50, 150}, {-50, -50}, {150, 150}, {150, -50}}, {0, 0, 100, 100}, 10000.0},
        {"outside", {{200, 230}, {200, 210}, {240, 230}, {240, 210}}, {0, 0, 100, 100}, 0.0},
        {"a diamond on the clip's corner", {{0, 10}, {-10, 0}, {10, 0}, {0, -10}}, {0, 0, 100, 100}, 50.0},
        {"an empty clip", {{10, 30}, {10, 10}, {40, 30}, {40, 10}}, {0, 0, 0, 0}, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(engine::coveredArea(c.corners, c.clip), c.area, 1e-3) << c.what;
}

namespace {

class ExactSamplingTest : public EngineTest {};

// Columns alternate black and white, one texel each: linear filtering between texel
// centres gives greys, nearest never does.
engine::Texture2D* stripes() {
    std::vector<engine::Color4B> px(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            px[y * 16 + x] = x % 2 ? engine::Color4B{255, 255, 255, 255} : engine::Color4B{0, 0, 0, 255};
    engine::Texture2D* t = gltest::texture(16, 8, px);
    // The picture asks for linear filtering, so pure black and white columns on screen show that
    // the draw itself was sampled differently.
    t->setAntiAliasTexParameters();
    return t;
}

}  // namespace

// A picture shown texel for pixel is drawn as its texels; the same picture half a pixel
// off (drawn in the same frame, then alone) still blends its neighbours, so linear
// filtering stays wherever the draw is not exact.
TEST_F(ExactSamplingTest, ExactDrawsShowTheirTexelsAndOthersStayFiltered) {
    engine::Texture2D* picture = stripes();
    engine::Sprite* exact = engine::Sprite::createWithTexture(picture);
    // Anchored at its corner, the picture covers pixels 100 to 115 across, with column x at 100 +
    // x.
    exact->setAnchorPoint({0, 0});
    exact->setPosition(100, 100);
    scene()->addChild(exact);
    engine::Sprite* off = engine::Sprite::createWithTexture(picture);
    off->setAnchorPoint({0, 0});
    off->setPosition(200.5f, 100);
    scene()->addChild(off);
    // Both sprites share one texture. The second pass hides the exact one, so a sampling state
    // left over from its draw would show up on the other.
    for (bool alone : {false, true}) {
        exact->setVisible(!alone);
        frames(1);
        engine::Director::getInstance()->drawSceneWhole();
        engine::Image* shot = engine::Renderer::getInstance()->readScreen(0, 0, 640, 960);
        ASSERT_NE(shot, nullptr);
        // Rows of the shot count from the top; row 856 lies at height 103, inside the sprites' 100
        // to 107.
        const int row = 960 - 104;
        if (!alone) {
            for (int x = 0; x < 16; ++x) {
                const uint8_t want = x % 2 ? 255 : 0;
                EXPECT_TRUE(
                    gltest::colorNear(gltest::pixelAt(shot, 100 + x, row), {want, want, want, 255}, 0))
                    << "exact column " << x;
            }
        }
        // Pixel 201 + x has its centre at 201.5 + x, which is 1 + x texels into the picture: the
        // border of a black and a white column, so about half grey. The loop ends at 14 because
        // the next centre, 216.5, falls on the picture's right edge.
        for (int x = 1; x < 15; ++x) {
            const engine::Color4B c = gltest::pixelAt(shot, 201 + x, row);
            EXPECT_TRUE(c.r > 60 && c.r < 195) << "column " << x << " half a pixel off is " << int(c.r)
                                               << (alone ? " (drawn alone)" : " (beside an exact draw)");
        }
    }
    // Choosing the sampling for one draw must not change the setting the texture reports.
    EXPECT_TRUE(picture->isAntiAliased());
}
