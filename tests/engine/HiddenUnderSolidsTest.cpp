/*
 * Checks the hiding of pixels under solid parts of later draws, from its parts up to whole frames.
 * largestSolidRect is compared with a search of every rectangle, solidMiddle with the geometry and
 * texels its result must keep to, and HiddenPixels with sums worked out by hand. The scene test
 * then draws the same frames with hiding on and off and allows no differing byte. It also requires
 * that something was depth ordered, since equal pictures alone would pass if hiding never took
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "EngineFixture.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/HiddenPixels.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/SolidTexels.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Layout.h"

using engine::Color4B;
using engine::PixelRect;
using engine::Quad;
using engine::Vec2;

namespace {

// Alpha of a grid drawn as text: '#' solid, '.' clear, '+' half.
std::vector<unsigned char> grid(const std::vector<const char*>& rows) {
    // Each character becomes four equal bytes, white premultiplied by its alpha. The callers take
    // the width from the first row, so all rows must be equally long.
    std::vector<unsigned char> rgba;
    for (const char* row : rows)
        for (const char* c = row; *c; ++c) {
            const unsigned char a = *c == '#' ? 255 : *c == '+' ? 128 : 0;
            rgba.insert(rgba.end(), {a, a, a, a});
        }
    return rgba;
}

// Solid means alpha 255 exactly; 128 counts as clear. right() and top() are one past the last
// texel, and an empty rectangle passes because no texel in it can fail.
bool allSolid(const std::vector<unsigned char>& rgba, int width, const PixelRect& r) {
    for (int y = r.y; y < r.top(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 255) return false;
    return true;
}

// Every rectangle tried: the area of the largest solid one.
long largestByTrying(const std::vector<unsigned char>& rgba, int width, int height) {
    // Starts at 0, so a picture without a solid texel gives 0. The four loops over corners suit
    // only tiny pictures; the area test comes first, to skip the texel scan for rectangles that
    // cannot win.
    long best = 0;
    for (int y0 = 0; y0 < height; ++y0)
        for (int x0 = 0; x0 < width; ++x0)
            for (int y1 = y0 + 1; y1 <= height; ++y1)
                for (int x1 = x0 + 1; x1 <= width; ++x1) {
                    // x1 and y1 are exclusive, so the smallest rectangle tried is 1 x 1 and the
                    // largest is the whole picture.
                    const PixelRect r{x0, y0, x1 - x0, y1 - y0};
                    if (r.area() > best && allSolid(rgba, width, r)) best = r.area();
                }
    return best;
}

}  // namespace

// Only areas are compared, as several rectangles may tie. In the third picture the whole middle
// row and the two middle columns of the upper rows both have area 4.
TEST(SolidTexels, TheLargestSolidRectangleIsSolidAndNoneIsLarger) {
    const std::vector<std::vector<const char*>> pictures = {
        {"####", "####", "####"},
        {"....", "....", "...."},
        {"+##+", "####", "#+##"},
        {"..##....", "..######", "########", "....##..", "....##.."},
        {".######.", "##....##", "##....##", ".######."},
        {"#.#.#.", ".#.#.#", "#.#.#."},
        {"########"},
    };
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& rows = pictures[i];
        const int width = static_cast<int>(std::strlen(rows[0])), height = static_cast<int>(rows.size());
        const std::vector<unsigned char> rgba = grid(rows);
        const PixelRect r = engine::largestSolidRect(rgba.data(), width, height);
        EXPECT_TRUE(allSolid(rgba, width, r)) << "picture " << i;
        // The rectangle must lie within the picture. An empty one is excused, since its position
        // means nothing.
        EXPECT_TRUE(r.intersect({0, 0, width, height}) == r || r.empty()) << "picture " << i;
        EXPECT_EQ(r.area(), largestByTrying(rgba, width, height)) << "picture " << i;
    }
    // Pseudo-random pictures, mostly solid, against every rectangle.
    unsigned seed = 12345;
    for (int picture = 0; picture < 40; ++picture) {
        // Widths run from 3 to 9 and heights from 2 to 6. As 7 and 5 share no factor, the first 35
        // pictures go through every pair of them.
        const int width = 3 + picture % 7, height = 2 + picture % 5;
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 255);
        // Steps through the alpha bytes only, the fourth of each texel.
        for (size_t p = 3; p < rgba.size(); p += 4) {
            // A linear congruential generator that relies on unsigned wrap-around. The fixed seed
            // makes a failing picture come back on the next run, and the shift skips the low bits,
            // which repeat after short periods. About one texel in five becomes clear.
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 5 == 0) rgba[p] = 0;
        }
        EXPECT_EQ(engine::largestSolidRect(rgba.data(), width, height).area(),
                  largestByTrying(rgba, width, height))
            << "random picture " << picture;
    }
}

namespace {

// One quad, given as a corner and two edge vectors in both pixels and texture coordinates, with
// the answer solidMiddle should give. With replacesAll the draw overwrites its target whatever its
// alpha, so such cases can leave solid empty and still have a middle.
struct MiddleCase {
    const char* name;
    Vec2 tl, across, down;           // pixels (world and target alike here)
    Vec2 texTl, texAcross, texDown;  // texture coordinates
    Vec2 farFix;                     // moved onto br, to spoil the parallelogram
    bool replacesAll;
    PixelRect solid;  // of a 64 x 64 texture
    bool expected;
};

Quad makeQuad(const MiddleCase& c) {
    Quad q;
    q.tl = {c.tl, {255, 255, 255, 255}, c.texTl};
    q.tr = {c.tl + c.across, {255, 255, 255, 255}, c.texTl + c.texAcross};
    q.bl = {c.tl + c.down, {255, 255, 255, 255}, c.texTl + c.texDown};
    // farFix moves only the position of br; its texture coordinate still fits the parallelogram.
    q.br = {c.tl + c.across + c.down + c.farFix, {255, 255, 255, 255}, c.texTl + c.texAcross + c.texDown};
    return q;
}

// (s, t) of point p in the parallelogram tl + s * across + t * down.
Vec2 parameters(const MiddleCase& c, const Vec2& p) {
    // Solves d = s * across + t * down by Cramer's rule. With tl (10, 10), across (128, 0) and
    // down (0, 128), point (74, 42) gives d (64, 32), det 16384, s 0.5 and t 0.25. The edges must
    // not be parallel, as det divides.
    const Vec2 d = p - c.tl;
    const float det = c.across.x * c.down.y - c.across.y * c.down.x;
    return {(d.x * c.down.y - d.y * c.down.x) / det, (c.across.x * d.y - c.across.y * d.x) / det};
}

}  // namespace

// A middle lies inside its quad by an eighth of a pixel, and where the texture is sampled
// there a linear filter reads only solid texels.
TEST(SolidTexels, AMiddleCoversOnlyWhatItsDrawPaintsSolidly) {
    const PixelRect whole{0, 0, 64, 64};
    // Columns 8 to 47 and rows 16 to 47: clear of the texture's border on each side, so all four
    // limits apply.
    const PixelRect inner{8, 16, 40, 32};
    const float c = std::cos(0.6f), s = std::sin(0.6f);
    // The refusals have different causes. Showing a tenth of the texture reaches texel 6.4, short
    // of the first solid column at 8. A 6 x 6 quad is refused for its size though it replaces
    // everything. A moved corner breaks the parallelogram, and texAcross (1, 0.2) runs along
    // neither texture axis, so a solid rectangle does not line up with the quad's sides.
    const std::vector<MiddleCase> cases = {
        {"unblended upright", {10, 10}, {128, 0}, {0, 128}, {0, 0}, {1, 0}, {0, 1}, {}, true, {}, true},
        {"solid texels, magnified",
         {10, 10},
         {128, 0},
         {0, 128},
         {0, 0},
         {1, 0},
         {0, 1},
         {},
         false,
         inner,
         true},
        {"solid texels, turned",
         {300, 40},
         {96 * c, 96 * s},
         {-96 * s, 96 * c},
         {0, 0},
         {1, 0},
         {0, 1},
         {},
         false,
         inner,
         true},
        {"flipped", {10, 10}, {100, 0}, {0, 100}, {1, 0}, {-1, 0}, {0, 1}, {}, false, inner, true},
        {"quarter-turned frame",
         {10, 10},
         {100, 0},
         {0, 60},
         {0, 1},
         {0, -1},
         {1, 0},
         {},
         false,
         inner,
         true},
        {"part of the texture",
         {10, 10},
         {80, 0},
         {0, 80},
         {0.25f, 0.25f},
         {0.5f, 0},
         {0, 0.5f},
         {},
         false,
         whole,
         true},
        {"nothing solid", {10, 10}, {128, 0}, {0, 128}, {0, 0}, {1, 0}, {0, 1}, {}, false, {}, false},
        {"shows none of the solid texels",
         {10, 10},
         {64, 0},
         {0, 64},
         {0, 0},
         {0.1f, 0},
         {0, 0.1f},
         {},
         false,
         inner,
         false},
        {"too small to pay", {10, 10}, {6, 0}, {0, 6}, {0, 0}, {1, 0}, {0, 1}, {}, true, {}, false},
        {"not a parallelogram",
         {10, 10},
         {100, 0},
         {0, 100},
         {0, 0},
         {1, 0},
         {0, 1},
         {7, 3},
         true,
         {},
         false},
        {"skewed texture", {10, 10}, {100, 0}, {0, 100}, {0, 0}, {1, 0.2f}, {0, 1}, {}, false, whole, false},
    };
    for (const MiddleCase& mc : cases) {
        const Quad q = makeQuad(mc);
        // The corners go in as tl, bl, tr, br, not round the outline. World and target pixels are
        // the same here, so the vertices serve as both.
        const Vec2 pixels[4] = {q.tl.vertices, q.bl.vertices, q.tr.vertices, q.br.vertices};
        Quad middle;
        const bool found = engine::solidMiddle(q, pixels, mc.replacesAll, mc.solid, 64, 64, middle);
        ASSERT_EQ(found, mc.expected) << mc.name;
        if (!found) continue;
        // The edge lengths turn the fractions s and t into distances in pixels from the quad's
        // sides, which holds for turned quads too.
        const float acrossLength = std::hypot(mc.across.x, mc.across.y);
        const float downLength = std::hypot(mc.down.x, mc.down.y);
        for (const Vec2& corner :
             {middle.tl.vertices, middle.bl.vertices, middle.tr.vertices, middle.br.vertices}) {
            const Vec2 st = parameters(mc, corner);
            // The margin is 0.125 pixel; 0.124 leaves room for rounding.
            EXPECT_GE(st.x * acrossLength, 0.124f) << mc.name;
            EXPECT_GE((1.f - st.x) * acrossLength, 0.124f) << mc.name;
            EXPECT_GE(st.y * downLength, 0.124f) << mc.name;
            EXPECT_GE((1.f - st.y) * downLength, 0.124f) << mc.name;
            // Without blending, the texels' alpha has no say in what is covered, so there is no
            // texel limit to check.
            if (mc.replacesAll) continue;
            // The texture coordinate there, in texels: half a texel inside the solid ones.
            const Vec2 tex = mc.texTl + mc.texAcross * st.x + mc.texDown * st.y;
            const float u = tex.x * 64.f, v = tex.y * 64.f;
            // A linear filter mixes the texels whose centres surround the sample. With solid
            // starting at column 8, u = 8.5 reads column 8 alone, while 8.4 would mix in column 7.
            // Where the solid rectangle reaches the texture's border there is no such neighbour,
            // and the limit of 1e9 amounts to none.
            const float edge = 0.5f - 1e-3f, open = 1e9f;
            EXPECT_GE(u, mc.solid.x > 0 ? mc.solid.x + edge : -open) << mc.name;
            EXPECT_LE(u, mc.solid.right() < 64 ? mc.solid.right() - edge : open) << mc.name;
            EXPECT_GE(v, mc.solid.y > 0 ? mc.solid.y + edge : -open) << mc.name;
            EXPECT_LE(v, mc.solid.top() < 64 ? mc.solid.top() - edge : open) << mc.name;
        }
    }
}

namespace {

// A disc with a soft rim and a highlight off centre, premultiplied, `size` texels across.
engine::Texture2D* disc(int size, Color4B colour) {
    std::vector<Color4B> px(static_cast<size_t>(size) * size);
    const float c = (size - 1) * 0.5f, radius = size * 0.5f - 2.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - c, y - c);
            // The rim fades over 1.5 texels centred on the radius. For size 64 the radius is 30:
            // alpha is 1 up to distance 29.25, one half at 30 and 0 from 30.75.
            const float a = std::clamp((radius - d) / 1.5f + 0.5f, 0.f, 1.f);
            // The highlight falls from 1 at its centre to 0 nine texels away, and its centre is
            // shifted towards the low x and y corner. This makes a turned disc look different.
            const float light = std::max(0.f, 1.f - std::hypot(x - c + size / 6.f, y - c + size / 5.f) / 9.f);
            // Moves the channel towards 255 by the light, then multiplies by alpha, which makes
            // the texel premultiplied.
            const auto channel = [&](int v) { return static_cast<uint8_t>((v + (255 - v) * light) * a); };
            px[static_cast<size_t>(y) * size + x] = {channel(colour.r), channel(colour.g), channel(colour.b),
                                                     static_cast<uint8_t>(a * 255.f + 0.5f)};
        }
    engine::Texture2D* texture = gltest::texture(size, size, px);
    texture->setAntiAliasTexParameters();
    return texture;
}

// An opaque picture with stripes, so every misplaced texel shows.
engine::Texture2D* stripes(int width, int height, bool linear) {
    std::vector<Color4B> px(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px[static_cast<size_t>(y) * width + x] = {static_cast<uint8_t>(x * 7),
                                                      static_cast<uint8_t>(y * 5),
                                                      static_cast<uint8_t>((x + y) % 3 * 100), 255};
    engine::Texture2D* texture = gltest::texture(width, height, px);
    if (linear) texture->setAntiAliasTexParameters();
    return texture;
}

// A large figure on a clear ground: solid body, soft edge; drawn upright it goes out as
// pieces, some of them without blending.
engine::Texture2D* figure() {
    const int width = 300, height = 360;
    std::vector<Color4B> px(static_cast<size_t>(width) * height, Color4B{0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distance to the nearest side of the body, which spans x 60 to 240 and y 20 to 340;
            // zero or less is outside it.
            const float inside = std::min({x - 60.f, 240.f - x, y - 20.f, 340.f - y});
            if (inside <= 0.f) continue;
            // The edge climbs by 42 a texel, from 42 at distance 1 to 210 at 5, and is 255 from 6
            // on. The colours below are fractions of this alpha, so they stay premultiplied.
            const auto a = static_cast<uint8_t>(inside >= 6.f ? 255 : inside * 42.f);
            px[static_cast<size_t>(y) * width + x] = {static_cast<uint8_t>(a * (x % 9) / 9),
                                                      static_cast<uint8_t>(a * (y % 4) / 4), a, a};
        }
    engine::Texture2D* texture = gltest::texture(width, height, px);
    texture->setAntiAliasTexParameters();
    return texture;
}

}  // namespace

class HiddenUnderSolidsTest : public EngineTest {
protected:
    void TearDown() override {
        // The switch belongs to the shared renderer. It is put back here so that a test ended
        // early by a failed ASSERT does not leave hiding off.
        engine::Renderer::getInstance()->setHidesUnderSolids(true);
        EngineTest::TearDown();
    }

    static std::vector<unsigned char> screen() {
        engine::Image* shot = engine::Renderer::getInstance()->readScreen(
            0, 0, GLTestEnvironment::kFrameWidth, GLTestEnvironment::kFrameHeight);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void. The empty result keeps a missing image from being read.
        EXPECT_NE(shot, nullptr);
        if (!shot) return {};
        return std::vector<unsigned char>(shot->getData(), shot->getData() + shot->getDataLen());
    }

    // The frame drawn whole from its items, the kept base picture made again too.
    static std::vector<unsigned char> screenDrawnWhole(bool hides) {
        engine::Renderer* renderer = engine::Renderer::getInstance();
        renderer->setHidesUnderSolids(hides);
        // The base must be forgotten after the switch is set and before drawing; otherwise a
        // picture made under the other setting could stand in for the one being tested.
        renderer->forgetBase();
        engine::Director::getInstance()->drawSceneWhole();
        return screen();
    }
};

// Drawn hiding what solid middles cover, each frame has the pixels of the same frame drawn
// back to front: discs turned and scaled over each other, opaque pictures drawn without
// blending, tinted, translucent, additive and unpremultiplied ones (never solid), a figure
// drawn in pieces, a clipped panel, a canvas shown turned, and colour layers.
TEST_F(HiddenUnderSolidsTest, EveryFrameHasThePixelsOfDrawingBackToFront) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::LayerColor* back = engine::LayerColor::create({30, 20, 50, 255});
    scene()->addChild(back);
    engine::Sprite* backdrop = engine::Sprite::createWithTexture(stripes(64, 96, true));
    backdrop->setPosition(320, 480);
    // 64 x 96 texels times 10 cover the 640 x 960 screen, so there is something to hide under each
    // disc.
    backdrop->setScale(10.f);
    scene()->addChild(backdrop);

    engine::Texture2D* pink = disc(64, {255, 200, 230, 255});
    engine::Texture2D* blue = disc(48, {60, 90, 240, 255});
    engine::Texture2D* opaque = stripes(40, 24, false);
    std::vector<engine::Sprite*> discs;
    for (int i = 0; i < 120; ++i) {
        // Every fifth sprite is the opaque picture. The rest alternate between the two discs by
        // the parity of i.
        engine::Sprite* s = engine::Sprite::createWithTexture(i % 5 == 4 ? opaque : i % 2 ? blue : pink);
        s->setPosition(static_cast<float>(40 + (i * 97) % 560), static_cast<float>(60 + (i * 61) % 840));
        s->setScale(1.2f + static_cast<float>(i % 7) * 0.45f);
        s->setRotation(static_cast<float>(i * 23));
        // The different moduli let the states meet: disc 91 is translucent and additive, 57 tinted
        // and additive, 83 tinted and unpremultiplied. No i below 120 meets both blend conditions,
        // so the second setBlendFunc never replaces the first.
        if (i % 11 == 3) s->setOpacity(200);
        if (i % 13 == 5) s->setColor({255, 120, 40});
        if (i % 17 == 6) s->setBlendFunc(engine::BlendFunc::ADDITIVE);
        if (i % 19 == 7) s->setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
        scene()->addChild(s, 1 + i % 3);
        discs.push_back(s);
    }
    engine::Sprite* body = engine::Sprite::createWithTexture(figure());
    body->setPosition(300, 420);
    scene()->addChild(body, 2);

    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize({260, 200});
    // The first sprite reaches past the panel's left side and the last past its right, so clipping
    // really cuts draws that could hide others.
    panel->setClippingEnabled(true);
    panel->setPosition({300, 640});
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* inside = engine::Sprite::createWithTexture(i % 2 ? pink : opaque);
        inside->setPosition(static_cast<float>(40 + 70 * i), 100);
        inside->setScale(2.5f);
        inside->setRotation(static_cast<float>(10 * i));
        panel->addChild(inside);
    }
    scene()->addChild(panel, 2);

    engine::RenderTexture* canvas = engine::RenderTexture::create(128, 96);
    ASSERT_NE(canvas, nullptr);
    canvas->clear(0.9f, 0.8f, 0.7f, 1.f);
    canvas->setPosition(200, 250);
    canvas->setScale(1.5f);
    canvas->setRotation(15.f);
    scene()->addChild(canvas, 2);
    engine::LayerColor* veil = engine::LayerColor::create({0, 0, 0, 90}, 300, 300);
    veil->setPosition(100, 100);
    scene()->addChild(veil, 3);
    engine::Sprite* top = engine::Sprite::createWithTexture(pink);
    top->setPosition(250, 250);
    top->setScale(3.f);
    scene()->addChild(top, 4);

    // Every other frame only a few discs move, so the frame drawn in part hides in a
    // corner of the screen too.
    int partsHidden = 0;
    for (int frame = 0; frame < 8; ++frame) {
        // Even frames move all 120 discs, odd ones just the first three.
        const size_t moving = frame % 2 ? 3 : discs.size();
        for (size_t i = 0; i < moving; ++i) {
            discs[i]->setRotation(discs[i]->getRotation() + static_cast<float>(7 + i % 5));
            discs[i]->setPosition(discs[i]->getPosition() + Vec2(static_cast<float>(i % 3) * 3.f, 2.f));
        }
        frames(1);
        const std::vector<unsigned char> partly = screen();
        // Read before the next draw, which replaces the count with its own.
        const unsigned orderedInPart = renderer->depthOrderedItemsLastFrame();
        // The reference picture. A count of zero shows that nothing was reordered in it.
        const std::vector<unsigned char> backToFront = screenDrawnWhole(false);
        EXPECT_EQ(renderer->depthOrderedItemsLastFrame(), 0u);
        // Drawn last on purpose: it leaves hiding switched on for the next pass of the loop, whose
        // frames(1) draws with the current setting.
        const std::vector<unsigned char> hidden = screenDrawnWhole(true);
        ASSERT_GT(renderer->depthOrderedItemsLastFrame(), 0u) << "frame " << frame << ": nothing was hidden";
        // Frame 0 is the scene's first picture, so it does not count as one drawn in part.
        if (frame > 0) partsHidden += orderedInPart > 0 ? 1 : 0;
        ASSERT_EQ(hidden.size(), backToFront.size());
        ASSERT_EQ(partly.size(), backToFront.size());
        // Differing bytes are counted, so that a failure prints one number instead of whole
        // screens.
        size_t differing = 0, differingInPart = 0;
        for (size_t i = 0; i < hidden.size(); ++i) {
            differing += hidden[i] != backToFront[i];
            differingInPart += partly[i] != backToFront[i];
        }
        ASSERT_EQ(differing, 0u) << "frame " << frame;
        ASSERT_EQ(differingInPart, 0u) << "frame " << frame << " drawn in part";
    }
    // Checked over all frames together, as a single small redraw may find nothing worth hiding.
    EXPECT_GT(partsHidden, 0) << "no frame drawn in part hid anything";
}

// What the middles hide: the pixels drawn before them under them, each pixel once.
TEST(HiddenPixels, AMiddleHidesWhatWasDrawnBeforeItUnderItOnce) {
    const PixelRect area{0, 0, 320, 320};
    const PixelRect left{0, 0, 160, 320}, quarter{0, 0, 160, 160}, outside{400, 0, 100, 100};
    // In pixels: 102400, 51200 and 25600.
    const double whole = 320.0 * 320.0, half = whole / 2, fourth = whole / 4;
    // One call on the estimate: a middle or an ordinary draw, its bounds, and the pixels it
    // paints, which may be fewer than the bounds hold.
    struct Step {
        bool middle;
        PixelRect bounds;
        double pixels;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double hidden;
    };
    // Order decides: a middle hides what earlier steps drew, never what follows. With two middles
    // on the left half, the first hides 51200 pixels of the backdrop and the second the 51200 of
    // the draw between them, while the backdrop there is not counted again. In the last case 51200
    // pixels spread over 102400 give a density of one half, so the left half hides 25600.
    const std::vector<Case> cases = {
        {"a middle at the bottom hides nothing", {{true, area, whole}, {false, area, whole}}, 0.0},
        {"over a backdrop", {{false, area, whole}, {true, left, half}, {false, left, half}}, half},
        {"under a backdrop", {{true, left, half}, {false, left, half}, {false, area, whole}}, 0.0},
        {"two middles over one backdrop hide it once, and the lower draw",
         {{false, area, whole},
          {true, left, half},
          {false, left, half},
          {true, left, half},
          {false, left, half}},
         whole},
        {"a smaller middle hides only its part", {{false, area, whole}, {true, quarter, fourth}}, fourth},
        {"outside the area counts for nothing", {{false, outside, 1e4}, {true, outside, 1e4}}, 0.0},
        {"a draw spreads its pixels over its bounds", {{false, area, half}, {true, left, half}}, fourth},
    };
    for (const Case& c : cases) {
        engine::HiddenPixels estimate(area);
        for (const Step& step : c.steps) {
            if (step.middle) {
                estimate.addMiddle(step.bounds, step.pixels);
            } else {
                estimate.addDraw(step.bounds, step.pixels);
            }
        }
        // One pixel of tolerance for sums kept in floating point.
        EXPECT_NEAR(estimate.hidden(), c.hidden, 1.0) << c.name;
    }
}
