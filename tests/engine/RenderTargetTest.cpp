#include <gtest/gtest.h>

#include <cstring>

#include "GLTestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::Color4F;
using engine::Rect;
using engine::Renderer;
using engine::RenderTarget;
using gltest::colorNear;
using gltest::pixelAt;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Color4B kClear{0, 0, 0, 0};

class RenderTargetTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // Every pixel of `image` equals what `expected(x, y)` says.
    template <typename F>
    void expectPixels(engine::Image* image, F expected) {
        ASSERT_NE(image, nullptr);
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                ASSERT_TRUE(colorNear(pixelAt(image, x, y), expected(x, y)))
                    << "at (" << x << ", " << y << ")";
            }
        }
    }
};

TEST_F(RenderTargetTest, StartsTransparentAndClearsToAColour) {
    RenderTarget* target = RenderTarget::create(8, 6);
    ASSERT_NE(target, nullptr);
    expectPixels(target->readPixels(), [](int, int) { return kClear; });
    target->clear(Color4F(1.f, 0.f, 0.f, 1.f));
    expectPixels(target->readPixels(), [](int, int) { return kRed; });
    EXPECT_EQ(target->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(target->getTexture()->getPixelsHigh(), 6);
}

TEST_F(RenderTargetTest, RefusesSizesThatAreNotPositive) {
    EXPECT_EQ(RenderTarget::create(0, 4), nullptr);
    EXPECT_EQ(RenderTarget::create(4, -1), nullptr);
}

// A 2 x 2 picture (red, green over blue, white) stretched over a 4 x 4 target must come
// back upright: red at the top-left of the read-back image.
TEST_F(RenderTargetTest, QuadOfAKnownTextureReadsBackUpright) {
    engine::Texture2D* picture = gltest::texture(2, 2, {kRed, kGreen, kBlue, kWhite});
    ASSERT_NE(picture, nullptr);
    RenderTarget* target = RenderTarget::create(4, 4);
    target->begin();
    Renderer::getInstance()->addQuad(gltest::quad(Rect(0, 0, 4, 4)), picture, nullptr, BlendFunc::DISABLE);
    target->end();
    expectPixels(target->readPixels(), [](int x, int y) {
        if (y < 2) return x < 2 ? kRed : kGreen;
        return x < 2 ? kBlue : kWhite;
    });
}

TEST_F(RenderTargetTest, QuadLandsWhereItsWorldRectangleSays) {
    // Content scale 2: the 8 x 8 pixel target is 4 x 4 points.
    RenderTarget* target = RenderTarget::create(8, 8, 2.f);
    target->begin();
    Renderer::getInstance()->addQuad(gltest::quad(Rect(1, 0, 2, 1), kGreen), nullptr, nullptr,
                                     BlendFunc::DISABLE);
    target->end();
    // Points (1..3, 0..1) are pixels x 2..5 of the two bottom rows (image rows 6 and 7).
    expectPixels(target->readPixels(),
                 [](int x, int y) { return (x >= 2 && x < 6 && y >= 6) ? kGreen : kClear; });
}

TEST_F(RenderTargetTest, NestedTargetsRestoreTheOuterTargetAndProjection) {
    Renderer* renderer = Renderer::getInstance();
    engine::Mat4 screenProjection = renderer->getProjection();
    RenderTarget* outer = RenderTarget::create(4, 4);
    RenderTarget* inner = RenderTarget::create(2, 2);
    outer->begin();
    renderer->addQuad(gltest::quad(Rect(0, 0, 2, 4), kRed), nullptr, nullptr, BlendFunc::DISABLE);
    inner->begin();
    renderer->addQuad(gltest::quad(Rect(0, 0, 2, 2), kBlue), nullptr, nullptr, BlendFunc::DISABLE);
    inner->end();
    // Drawn after the inner target ended: must land in the outer one, in its own space.
    renderer->addQuad(gltest::quad(Rect(2, 0, 2, 4), kGreen), nullptr, nullptr, BlendFunc::DISABLE);
    outer->end();
    expectPixels(outer->readPixels(), [](int x, int) { return x < 2 ? kRed : kGreen; });
    expectPixels(inner->readPixels(), [](int, int) { return kBlue; });
    EXPECT_EQ(std::memcmp(renderer->getProjection().m, screenProjection.m, sizeof screenProjection.m), 0);
    EXPECT_TRUE(renderer->isScreenTarget());
}

TEST_F(RenderTargetTest, BlendingDisabledReplacesWhilePremultipliedBlends) {
    // Half-transparent red, straight alpha: uploaded as (128, 0, 0, 128).
    engine::Texture2D* halfRed = gltest::texture(1, 1, {{255, 0, 0, 128}}, false);
    struct Case {
        BlendFunc blend;
        Color4B expected;
    } cases[] = {
        {BlendFunc::DISABLE, {128, 0, 0, 128}},
        {BlendFunc::ALPHA_PREMULTIPLIED, {128, 0, 127, 255}},
    };
    for (const Case& c : cases) {
        RenderTarget* target = RenderTarget::create(2, 2);
        target->clear(Color4F(0.f, 0.f, 1.f, 1.f));
        target->begin();
        Renderer::getInstance()->addQuad(gltest::quad(Rect(0, 0, 2, 2)), halfRed, nullptr, c.blend);
        target->end();
        expectPixels(target->readPixels(), [&](int, int) { return c.expected; });
    }
}

// Within a window of single writes the first draw over a pixel keeps it; every later
// window draws over it again, also after more windows than a 16-bit depth buffer has
// values, and after the GL objects are made again.
TEST_F(RenderTargetTest, SingleWritesKeepTheFirstDrawOverAPixelUntilTheWindowEnds) {
    Renderer* renderer = Renderer::getInstance();
    RenderTarget* target = RenderTarget::create(4, 2);
    const auto window = [&](const Color4B& first, const Color4B& second) {
        target->begin();
        ASSERT_TRUE(target->beginSingleWrites());
        renderer->addQuad(gltest::quad(Rect(0, 0, 3, 2), first), nullptr, nullptr, BlendFunc::DISABLE);
        renderer->addQuad(gltest::quad(Rect(1, 0, 3, 2), second), nullptr, nullptr, BlendFunc::DISABLE);
        target->endSingleWrites();
        // Outside a window every draw lands.
        renderer->addQuad(gltest::quad(Rect(3, 1, 1, 1), kWhite), nullptr, nullptr, BlendFunc::DISABLE);
        target->end();
    };
    const auto expectWindow = [&](const Color4B& first, const Color4B& second) {
        expectPixels(target->readPixels(), [&](int x, int y) {
            return x < 3 ? first : y == 0 ? kWhite : second;
        });
    };
    window(kRed, kGreen);
    expectWindow(kRed, kGreen);
    target->begin();
    for (int i = 0; i < 66000; ++i) {
        ASSERT_TRUE(target->beginSingleWrites());
        target->endSingleWrites();
    }
    target->end();
    window(kBlue, kGreen);
    expectWindow(kBlue, kGreen);
    gltest::loseContext();
    ASSERT_EQ(Renderer::getInstance()->remakeGLObjects(), 0);
    window(kGreen, kBlue);
    expectWindow(kGreen, kBlue);
    // A target being drawn keeps its buffer; one released makes a new one on first use.
    target->begin();
    RenderTarget::releaseDepthBuffers();
    EXPECT_GE(RenderTarget::depthBytes(), 4u * 2u * 2u);
    target->end();
    RenderTarget::releaseDepthBuffers();
    EXPECT_EQ(RenderTarget::depthBytes(), 0u);
    window(kRed, kBlue);
    expectWindow(kRed, kBlue);
    EXPECT_GE(RenderTarget::depthBytes(), 4u * 2u * 2u);
}

// Ordering a frame's draws clears the part it draws first, so targets of one size do it in
// one depth buffer between them; another size, or single writes, which build on what the
// earlier windows wrote, take a buffer of their own. Released, none is left.
TEST_F(RenderTargetTest, TargetsOfOneSizeOrderTheirDrawsInOneDepthBuffer) {
    RenderTarget::releaseDepthBuffers();
    const size_t none = RenderTarget::depthBytes();
    RenderTarget* first = RenderTarget::create(6, 4);
    RenderTarget* second = RenderTarget::create(6, 4);
    RenderTarget* other = RenderTarget::create(5, 4);
    const auto order = [](RenderTarget* target) {
        target->begin();
        const bool ordered = target->clearDepthForOrdering({0, 0, 6, 4});
        target->end();
        return ordered;
    };
    const size_t one = 6 * 4 * 2;
    ASSERT_TRUE(order(first));
    EXPECT_EQ(RenderTarget::depthBytes(), none + one);
    ASSERT_TRUE(order(second));
    EXPECT_EQ(RenderTarget::depthBytes(), none + one);
    ASSERT_TRUE(order(other));
    EXPECT_EQ(RenderTarget::depthBytes(), none + one + 5 * 4 * 2);
    second->begin();
    ASSERT_TRUE(second->beginSingleWrites());
    second->endSingleWrites();
    second->end();
    EXPECT_EQ(RenderTarget::depthBytes(), none + 2 * one + 5 * 4 * 2);
    // Still ordering in the shared buffer, the other in its own.
    ASSERT_TRUE(order(first));
    ASSERT_TRUE(order(second));
    EXPECT_EQ(RenderTarget::depthBytes(), none + 2 * one + 5 * 4 * 2);
    RenderTarget::releaseDepthBuffers();
    EXPECT_EQ(RenderTarget::depthBytes(), none);
    ASSERT_TRUE(order(second));
    EXPECT_EQ(RenderTarget::depthBytes(), none + one);
    // A lost context takes the shared buffer with it, and its bytes out of the count.
    ASSERT_TRUE(order(first));
    gltest::loseContext();
    ASSERT_EQ(Renderer::getInstance()->remakeGLObjects(), 0);
    RenderTarget::releaseDepthBuffers();
    EXPECT_EQ(RenderTarget::depthBytes(), 0u);
    ASSERT_TRUE(order(first));
    ASSERT_TRUE(order(second));
    EXPECT_EQ(RenderTarget::depthBytes(), one);
}

TEST_F(RenderTargetTest, PreservedContentComesBackAfterTheGLObjectsAreRemade) {
    RenderTarget* target = RenderTarget::create(4, 2);
    target->begin();
    Renderer::getInstance()->addQuad(gltest::quad(Rect(0, 0, 2, 2), kRed), nullptr, nullptr,
                                     BlendFunc::DISABLE);
    target->end();
    target->preserveContent();
    // After a lost context: new, blank objects.
    gltest::loseContext();
    ASSERT_EQ(Renderer::getInstance()->remakeGLObjects(), 0);
    expectPixels(target->readPixels(), [](int, int) { return kClear; });
    ASSERT_TRUE(target->restoreContent());
    expectPixels(target->readPixels(), [](int x, int) { return x < 2 ? kRed : kClear; });
}

TEST_F(RenderTargetTest, ScissorClipsToNestedRectangles) {
    Renderer* renderer = Renderer::getInstance();
    RenderTarget* target = RenderTarget::create(8, 8);
    target->begin();
    renderer->pushScissor(Rect(0, 0, 6, 6));
    renderer->pushScissor(Rect(4, 4, 4, 4));
    renderer->addQuad(gltest::quad(Rect(0, 0, 8, 8), kRed), nullptr, nullptr, BlendFunc::DISABLE);
    renderer->popScissor();
    // Back to the outer clip only.
    renderer->addQuad(gltest::quad(Rect(0, 0, 2, 2), kGreen), nullptr, nullptr, BlendFunc::DISABLE);
    renderer->popScissor();
    target->end();
    // World (4..6, 4..6) is image rows 2..3; world (0..2, 0..2) is image rows 6..7.
    expectPixels(target->readPixels(), [](int x, int y) {
        if (x >= 4 && x < 6 && y >= 2 && y < 4) return kRed;
        if (x < 2 && y >= 6) return kGreen;
        return kClear;
    });
}

TEST_F(RenderTargetTest, TargetBegunInsideAClipDrawsUnclipped) {
    Renderer* renderer = Renderer::getInstance();
    RenderTarget* target = RenderTarget::create(4, 4);
    renderer->pushScissor(Rect(0, 0, 1, 1));
    target->begin();
    renderer->addQuad(gltest::quad(Rect(0, 0, 4, 4), kBlue), nullptr, nullptr, BlendFunc::DISABLE);
    target->end();
    renderer->popScissor();
    expectPixels(target->readPixels(), [](int, int) { return kBlue; });
}

TEST_F(RenderTargetTest, ScreenReadsBackUpright) {
    Renderer* renderer = Renderer::getInstance();
    const int w = GLTestEnvironment::kFrameWidth, h = GLTestEnvironment::kFrameHeight;
    renderer->clear(Color4F(0.f, 0.f, 0.f, 1.f));
    // The top quarter of the screen, in world points (design size = frame size).
    renderer->addQuad(gltest::quad(Rect(0, h * 0.75f, w, h * 0.25f), kRed), nullptr, nullptr,
                      BlendFunc::DISABLE);
    engine::Image* shot = renderer->readScreen(0, 0, w, h);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(shot, 10, 10), kRed));
    EXPECT_TRUE(colorNear(pixelAt(shot, 10, h - 10), {0, 0, 0, 255}));
    EXPECT_EQ(renderer->readScreen(0, 0, w + 1, h), nullptr);
}

}  // namespace
