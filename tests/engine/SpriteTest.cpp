/*
 * Checks what sprites, sprite frames, animations and colour layers draw, mostly by rendering a
 * node into an off-screen canvas and comparing pixels. Tiny textures with a different colour in
 * each corner make a flip, turn or offset visible in single pixels. Other tests read the
 * renderer's quad count or the GL blend state, and these depend on order: statistics are reset
 * before drawing, and queued work must be flushed before the state is read. In the images read
 * back, row 0 is the top, whereas node positions count upwards from the bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using namespace engine;
using gltest::colorNear;
using gltest::pixelAt;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
// Also the expected colour of canvas pixels that nothing was drawn on.
const Color4B kClear{0, 0, 0, 0};

class SpriteTest : public EngineTest {
protected:
    // 2 x 2: red, green on the top row; blue, white below.
    Texture2D* quadrants() { return gltest::texture(2, 2, {kRed, kGreen, kBlue, kWhite}); }

    // Draws `node` into a fresh canvas of w x h points and reads it back upright.
    Image* render(Node* node, int w, int h) {
        // The visit must fall between begin() and end(), since that is what sends the node's
        // drawing to the canvas. A canvas that cannot be made gives null, which callers may assert
        // on.
        RenderTexture* canvas = RenderTexture::create(w, h);
        if (!canvas) return nullptr;
        canvas->begin();
        node->visit();
        canvas->end();
        return canvas->newImage();
    }
};

TEST_F(SpriteTest, ShowsItsPictureUprightAndFlipped) {
    Sprite* sprite = Sprite::createWithTexture(quadrants());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    sprite->setPosition(1, 1);  // centred: covers the 2 x 2 canvas
    Image* image = render(sprite, 2, 2);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), kRed));
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 0), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 1), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 1), kWhite));

    sprite->setFlippedX(true);
    image = render(sprite, 2, 2);
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 1), kBlue));
    // Undone first so that the vertical flip is tested alone. With both flips the top-left pixel
    // would be white, not blue.
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    image = render(sprite, 2, 2);
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 0), kWhite));
}

TEST_F(SpriteTest, TextureRectPicksAPartOfThePicture) {
    // Selects the right-hand column, one wide and two high, so green sits over white.
    Sprite* sprite = Sprite::createWithTexture(quadrants(), Rect(1, 0, 1, 2));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    Image* image = render(sprite, 1, 2);
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 1), kWhite));
}

TEST_F(SpriteTest, TrimmedFrameDrawsAtItsOffsetWithinTheOriginalSize) {
    // A 2 x 2 picture that was the top-right corner of an 8 x 8 original: its centre is
    // 3 points right of and 3 points above the original's centre.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(quadrants(), Rect(0, 0, 2, 2), false, Vec2(3, 3), Size(8, 8));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    sprite->setAnchorPoint(Vec2(0, 0));
    Image* image = render(sprite, 8, 8);
    // The picture's centre is at 4 + 3 = 7 on both axes, so it covers 6 to 8. That is columns 6
    // and 7 and, counted from the top, rows 0 and 1. Column 5 is the nearest one that must stay
    // clear.
    EXPECT_TRUE(colorNear(pixelAt(image, 6, 0), kRed));
    EXPECT_TRUE(colorNear(pixelAt(image, 7, 1), kWhite));
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 7), kClear));
    EXPECT_TRUE(colorNear(pixelAt(image, 5, 0), kClear));
}

TEST_F(SpriteTest, RotatedFrameShowsUpright) {
    // The quadrants picture stored turned 90 degrees clockwise: its left column (red
    // over blue) becomes the top row, read right to left.
    Texture2D* stored = gltest::texture(2, 2, {kBlue, kRed, kWhite, kGreen});
    // The true argument marks the frame as stored turned, so drawing has to turn it back. Drawn as
    // stored, the top-left pixel would be blue instead of red.
    SpriteFrame* frame = SpriteFrame::createWithTexture(stored, Rect(0, 0, 2, 2), true, Vec2(), Size(2, 2));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(1, 1);
    Image* image = render(sprite, 2, 2);
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), kRed));
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 0), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 1), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 1), kWhite));
}

TEST_F(SpriteTest, ColourAndOpacityTintThePicture) {
    Sprite* sprite = Sprite::createWithTexture(gltest::texture(1, 1, {kWhite}));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setColor(Color3B(255, 0, 0));
    sprite->setOpacity(128);
    Image* image = render(sprite, 1, 1);
    // Premultiplied read-back of half-transparent red.
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), Color4B(128, 0, 0, 128)));
}

// Blending may be switched off only if the texture is opaque, the opacity is 255 and the blend
// function is the ordinary premultiplied one. An opacity of 254 is enough to need blending again,
// and an additive sprite keeps its own function even when opaque, because it has to add to what
// lies beneath.
TEST_F(SpriteTest, OpaqueSpritesDrawWithBlendingOff) {
    Sprite* opaque = Sprite::createWithTexture(gltest::texture(1, 1, {kRed}));
    Sprite* clear = Sprite::createWithTexture(gltest::texture(1, 1, {Color4B(0, 0, 0, 0)}));
    EXPECT_EQ(opaque->getDrawBlendFunc(), BlendFunc::DISABLE);
    EXPECT_EQ(clear->getDrawBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    opaque->setOpacity(254);
    EXPECT_EQ(opaque->getDrawBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    opaque->setOpacity(255);
    opaque->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(opaque->getDrawBlendFunc(), BlendFunc::ADDITIVE);
    // Back to the ordinary function, so the opaque sprite is again one that draws with blending
    // off.
    opaque->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);

    // What GL was left with after drawing each.
    RenderTexture* canvas = RenderTexture::create(4, 4);
    canvas->begin();
    clear->visit();
    // Visiting only queues the sprite, so GL state shows its blending only after a flush. The
    // clear sprite goes first so that the opaque one has to turn blending off, not merely find it
    // off.
    Renderer::getInstance()->flush();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    opaque->visit();
    Renderer::getInstance()->flush();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    canvas->end();
}

TEST_F(SpriteTest, SpritesOutsideTheTargetOrTransparentAreNotQueued) {
    Renderer* renderer = Renderer::getInstance();
    Sprite* sprite = Sprite::createWithTexture(gltest::texture(1, 1, {kRed}));
    // The 1 x 1 texture becomes a 10 x 10 square reaching 5 points each way from its position.
    sprite->setScale(10.f);
    RenderTexture* canvas = RenderTexture::create(20, 20);
    struct Case {
        Vec2 position;
        uint8_t opacity;
        unsigned quads;
    };
    // On the 20 x 20 canvas, x = -6 spans -11 to -1 and is skipped, while x = -4 spans -9 to 1 and
    // still shows one column. At y = 26 the sprite starts at 21, above the canvas. Zero opacity
    // queues nothing even in the middle.
    const std::vector<Case> cases = {
        {{10, 10}, 255, 1}, {{-6, 10}, 255, 0}, {{-4, 10}, 255, 1}, {{10, 26}, 255, 0}, {{10, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        sprite->setPosition(c.position);
        sprite->setOpacity(c.opacity);
        canvas->begin();
        // Sends off anything already queued before the reset, so the count belongs to this sprite
        // alone.
        renderer->flush();
        renderer->resetStats();
        sprite->visit();
        renderer->flush();
        EXPECT_EQ(renderer->quadsLastFrame(), c.quads) << c.position.x << ", " << c.position.y;
        canvas->end();
    }
}

TEST_F(SpriteTest, CoverageOfTheScreenNeedsAnOpaqueUnturnedQuad) {
    Sprite* sprite = Sprite::createWithTexture(gltest::texture(1, 1, {kRed}));
    sprite->setScale(100.f);
    const Rect screen(0, 0, 100, 100);
    // Fetches the transform afresh on each call, so it follows the position and rotation changes
    // made between checks.
    auto covers = [&] { return sprite->coversOpaquely(sprite->getNodeToParentTransform(), screen); };
    sprite->setPosition(50, 50);
    EXPECT_TRUE(covers());
    // Spans 1 to 101 and leaves a strip one point wide uncovered at the left.
    sprite->setPosition(51, 50);
    EXPECT_FALSE(covers());
    sprite->setPosition(50, 50);
    // A square turned by 90 degrees would still fill the screen, but the check accepts only
    // unturned quads and answers false.
    sprite->setRotation(90);
    EXPECT_FALSE(covers());
    sprite->setRotation(0);
    sprite->setOpacity(200);
    EXPECT_FALSE(covers());
    Sprite* translucent = Sprite::createWithTexture(gltest::texture(1, 1, {Color4B(128, 0, 0, 128)}));
    translucent->setScale(100.f);
    translucent->setPosition(50, 50);
    EXPECT_FALSE(translucent->coversOpaquely(translucent->getNodeToParentTransform(), screen));
}

// A failed lookup or a null texture gives null instead of an empty sprite, so callers must check
// the result. Creating a sprite with no arguments does succeed, and leaves it without a texture.
TEST_F(SpriteTest, MissingPictureGivesNull) {
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    empty->visit();  // draws nothing, and does not fail
}

TEST_F(SpriteTest, SpriteFrameCacheSharesAndDropsUnusedFrames) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = SpriteFrame::createWithTexture(quadrants(), Rect(0, 0, 1, 1));
    cache->addSpriteFrame(frame, "corner");
    EXPECT_EQ(cache->getSpriteFrameByName("corner"), frame);
    Sprite* sprite = Sprite::createWithSpriteFrameName("corner");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), frame->getTexture());
    // The sprite has no parent, so the drain frees it along with the pool's own hold on the frame,
    // leaving the cache as the frame's last holder. Without this the frame would still count as in
    // use. Neither pointer may be followed afterwards.
    engine::AutoreleasePool::instance().drain();
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("corner"), nullptr);
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsTime) {
    Texture2D* texture = quadrants();
    Vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i)
        frames.pushBack(SpriteFrame::createWithTexture(texture, Rect(float(i % 2), float(i / 2), 1, 1)));
    Sprite* sprite = Sprite::createWithSpriteFrame(frames.at(0));
    scene()->addChild(sprite);
    // Four pictures of 0.1 s take 0.4 s, or 24 frames, so the 30 stepped below run past the end.
    sprite->runAction(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f)));
    // Each picture shows for 6 frames of 1/60 s; the last one stays.
    std::vector<int> shown, expected;
    for (int frame = 1; frame <= 30; ++frame) {
        // The local list named frames hides the fixture's method, hence the explicit this.
        this->frames(1);
        for (int i = 0; i < 4; ++i)
            if (sprite->isFrameDisplayed(frames.at(static_cast<size_t>(i)))) shown.push_back(i);
        // Steps 1 to 5 expect picture 0, step 6 picture 1, step 12 picture 2, and step 18 onwards
        // picture 3. One entry is expected per step, so showing none or two of the pictures would
        // also break the comparison.
        expected.push_back(std::min(3, frame / 6));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(SpriteTest, LayerColorFillsItsSize) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 2, 1);
    ASSERT_NE(layer, nullptr);
    Image* image = render(layer, 3, 2);
    // A 2 x 1 layer sits at the canvas's lower left, which is the left two pixels of row 1 in the
    // image. The pixel to its right and the row above stay clear.
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 1), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 1), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(image, 2, 1), kClear));
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), kClear));
    // Without a size the layer takes that of the window, and the colour's alpha becomes its
    // opacity.
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 180));
    EXPECT_EQ(veil->getContentSize(), Director::getInstance()->getWinSize());
    EXPECT_EQ(veil->getOpacity(), 180);
}

}  // namespace

namespace {

// A centred disc, mirror-symmetric, so flipping it (which draws the whole rectangle)
// must give the same pixels as the trimmed outline.
Texture2D* symmetricDisc(int size) {
    std::vector<Color4B> px(static_cast<size_t>(size) * size, kClear);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres, so that columns x and size - 1 - x lie equally far from
            // the middle and the disc mirrors exactly.
            float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
            // The radius stops 2 pixels short of the edge, giving 30 for a size of 64. The clear
            // corners are what an outline can trim away.
            if (dx * dx + dy * dy <= (size / 2.f - 2) * (size / 2.f - 2)) {
                // Blue rises with the distance from the vertical centre line, so misplaced texture
                // coordinates show up as well as a wrong shape. At size 64 it peaks at 4 * 29.5 =
                // 118. A disc reaching 64 or more from the middle would no longer fit in 8 bits.
                px[static_cast<size_t>(y) * size + x] =
                    Color4B(250, 120, static_cast<uint8_t>(4 * std::abs(dx)), 255);
            }
        }
    }
    return gltest::texture(size, size, px);
}

}  // namespace

// Draws one disc twice, first by its outline and then flipped as a whole rectangle, and requires
// matching pixels. The quad counts prove that the two ways of drawing were really used; without
// them two identical paths would also pass.
TEST_F(SpriteTest, TrimmedOutlineDrawsTheSamePixelsAsTheWholeRectangle) {
    Texture2D* texture = symmetricDisc(64);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->getVisibleOutline(), nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(80, 80);
    sprite->setRotation(30);
    // The disc's radius becomes 30 * 2.3 = 69, which fits within the 80 points from the centre to
    // the canvas edge. The rectangle's turned corners do reach outside, but they are transparent.
    sprite->setScale(2.3f);
    Renderer* renderer = Renderer::getInstance();
    renderer->resetStats();
    Image* trimmed = render(sprite, 160, 160);
    EXPECT_EQ(renderer->quadsLastFrame(), 3u) << "drawn as the octagon's three pieces";
    sprite->setFlippedX(true);
    // Reset again so that the second count does not include the three pieces already drawn.
    renderer->resetStats();
    Image* whole = render(sprite, 160, 160);
    EXPECT_EQ(renderer->quadsLastFrame(), 1u);
    ASSERT_TRUE(trimmed && whole);
    int differing = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            // Allows a small difference per pixel for rounding and filtering, while no pixel may
            // exceed it.
            if (!colorNear(pixelAt(trimmed, x, y), pixelAt(whole, x, y), 2)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The choice depends on the drawn size, not the texture's. The same 64-pixel disc takes one quad
// at 64 and 32 points, and three at 256. Together with the test above, which gets three at scale
// 2.3, this puts the switch for this disc somewhere between 1 and 2.3.
TEST_F(SpriteTest, ASmallPictureIsDrawnWholeWhereItsOutlineWouldCostMore) {
    Texture2D* texture = symmetricDisc(64);
    ASSERT_NE(texture->getVisibleOutline(), nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture);
    Renderer* renderer = Renderer::getInstance();
    struct Case {
        float scale;
        unsigned quads;
    };
    for (const Case& c : std::vector<Case>{{1.f, 1}, {0.5f, 1}, {4.f, 3}}) {
        sprite->setScale(c.scale);
        // At scale 4 the sprite spans 0 to 256 and just fills the canvas, so no size tested is cut
        // off by its edges.
        sprite->setPosition(128, 128);
        renderer->resetStats();
        render(sprite, 256, 256);
        EXPECT_EQ(renderer->quadsLastFrame(), c.quads) << "scale " << c.scale;
    }
}
