#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "EngineFixture.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PicturePieces.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using engine::Color4B;
using engine::PicturePiece;
using engine::PicturePieces;

namespace {

constexpr int kWide = 320, kHigh = 448;

// Hair around a face, `scale` times kWide x kHigh: two side locks and a crown, solid
// inside, with a soft rim, clear between the locks and outside. Colour varies so misplaced
// texels show, the same on both sides of the middle column so that flipped it is the same
// picture.
std::vector<Color4B> hair(int scale = 1) {
    const auto inside = [](float x, float y, float x0, float y0, float x1, float y1) {
        return std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
    };
    const int wide = kWide * scale, high = kHigh * scale;
    std::vector<Color4B> px(static_cast<size_t>(wide) * high, Color4B{0, 0, 0, 0});
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            const float fx = (x + 0.5f) / scale, fy = (y + 0.5f) / scale;
            const float depth = std::max({inside(fx, fy, 16, 64, 100, 436), inside(fx, fy, 220, 64, 304, 436),
                                          inside(fx, fy, 16, 16, 304, 100)});
            if (depth <= 0.f) continue;
            const auto a = static_cast<uint8_t>(depth >= 8.f ? 255 : depth * 31.f);
            const int column = std::min(x, wide - 1 - x);
            // Premultiplied: no channel above alpha.
            px[static_cast<size_t>(y) * wide + x] = {static_cast<uint8_t>(a * (column % 7) / 7),
                                                     static_cast<uint8_t>(a * (y % 5) / 5), a, a};
        }
    }
    return px;
}

}  // namespace

// What the linear filter can read must be inside a piece, and a piece drawn without
// blending must read only opaque texels: for a picture of the sd set and one of the hd
// set, which is cut on a coarser grid.
TEST(PicturePieces, CoverEveryVisibleTexelAndItsFringeAndNothingTwice) {
    for (const int scale : {1, 3}) {
        const int wide = kWide * scale, high = kHigh * scale;
        const std::vector<Color4B> px = hair(scale);
        PicturePieces pieces;
        ASSERT_TRUE(engine::computePicturePieces(&px.front().r, wide, high, pieces));
        EXPECT_LT(pieces.coverage, 0.8f) << "the clear middle and sides are left out";
        const auto at = [&](int x, int y) { return static_cast<size_t>(y) * wide + x; };
        std::vector<int> hits(px.size(), 0);
        bool anyOpaque = false;
        for (const PicturePiece& p : pieces.pieces) {
            anyOpaque = anyOpaque || p.opaque;
            for (int y = p.texels.y; y < p.texels.top(); ++y)
                for (int x = p.texels.x; x < p.texels.right(); ++x) ++hits[at(x, y)];
            if (!p.opaque) continue;
            for (int y = std::max(p.texels.y - 1, 0); y < std::min(p.texels.top() + 1, high); ++y)
                for (int x = std::max(p.texels.x - 1, 0); x < std::min(p.texels.right() + 1, wide); ++x)
                    ASSERT_EQ(px[at(x, y)].a, 255)
                        << "scale " << scale << ": opaque piece reads " << x << "," << y;
        }
        EXPECT_TRUE(anyOpaque);
        for (int y = 0; y < high; ++y) {
            for (int x = 0; x < wide; ++x) {
                ASSERT_LE(hits[at(x, y)], 1) << x << "," << y;
                if (px[at(x, y)].a == 0) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = std::clamp(x + dx, 0, wide - 1), ny = std::clamp(y + dy, 0, high - 1);
                        ASSERT_EQ(hits[at(nx, ny)], 1) << "scale " << scale << ": " << nx << "," << ny
                                                       << " beside visible " << x << "," << y;
                    }
            }
        }
    }
}

TEST(PicturePieces, NoneForSmallOrBlankPictures) {
    const std::vector<Color4B> blank(static_cast<size_t>(kWide) * kHigh, Color4B{0, 0, 0, 0});
    const std::vector<Color4B> small(64 * 64, Color4B{255, 255, 255, 255});
    PicturePieces pieces;
    EXPECT_FALSE(engine::computePicturePieces(&blank.front().r, kWide, kHigh, pieces));
    EXPECT_FALSE(engine::computePicturePieces(&small.front().r, 64, 64, pieces));
}

namespace {

class PicturePiecesDrawTest : public EngineTest {
protected:
    // Draws a striped opaque ground and the hair over it into a fresh canvas; `whole`
    // flips the hair (the same picture), which draws it as one quad.
    engine::Image* render(float scale, engine::Vec2 at, bool whole, unsigned* quads) {
        engine::Node* root = engine::Node::create();
        std::vector<Color4B> stripes(16 * 16);
        for (size_t i = 0; i < stripes.size(); ++i)
            stripes[i] = i % 3 ? Color4B{30, 90, 160, 255} : Color4B{220, 200, 40, 255};
        engine::Texture2D* groundPicture = gltest::texture(16, 16, stripes);
        groundPicture->setAntiAliasTexParameters();
        engine::Sprite* ground = engine::Sprite::createWithTexture(groundPicture);
        ground->setScale(40.f);
        ground->setPosition(240, 320);
        root->addChild(ground);
        engine::Texture2D* picture = gltest::texture(kWide, kHigh, hair());
        picture->setAntiAliasTexParameters();
        engine::Sprite* sprite = engine::Sprite::createWithTexture(picture);
        sprite->setScale(scale);
        sprite->setPosition(at);
        sprite->setFlippedX(whole);
        root->addChild(sprite);
        engine::RenderTexture* canvas = engine::RenderTexture::create(480, 640);
        if (!canvas) return nullptr;
        engine::Renderer* renderer = engine::Renderer::getInstance();
        renderer->resetStats();
        canvas->begin();
        root->visit();
        canvas->end();
        *quads = renderer->quadsLastFrame();
        return canvas->newImage();
    }
};

}  // namespace

// The pieces give the pixels the whole rectangle gives, magnified, 1:1 and minified, at
// whole and fractional positions, over a ground that shows any texel blended or left out.
TEST_F(PicturePiecesDrawTest, PiecesDrawTheSamePixelsAsTheWholeRectangle) {
    struct Case {
        float scale;
        engine::Vec2 at;
    } cases[] = {{1.f, {240.f, 320.f}},
                 {1.125f, {241.3f, 318.6f}},
                 {1.3f, {236.f, 322.25f}},
                 {0.8f, {240.5f, 320.5f}}};
    for (const Case& c : cases) {
        unsigned pieceQuads = 0, wholeQuads = 0;
        engine::Image* pieces = render(c.scale, c.at, false, &pieceQuads);
        engine::Image* whole = render(c.scale, c.at, true, &wholeQuads);
        ASSERT_TRUE(pieces && whole);
        EXPECT_GT(pieceQuads, 4u) << "scale " << c.scale << ": drawn in pieces";
        EXPECT_EQ(wholeQuads, 2u) << "scale " << c.scale << ": the ground and the hair, whole";
        ASSERT_EQ(pieces->getDataLen(), whole->getDataLen());
        // A flipped picture is sampled at mirrored coordinates, which may round a filter
        // weight the other way: one step of difference is allowed, no more.
        size_t differing = 0;
        for (size_t i = 0; i < pieces->getDataLen(); ++i)
            differing += std::abs(pieces->getData()[i] - whole->getData()[i]) > 1;
        EXPECT_EQ(differing, 0u) << "scale " << c.scale;
    }
}
