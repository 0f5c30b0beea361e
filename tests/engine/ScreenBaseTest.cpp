#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ScreenBase.h"
#include "engine/renderer/Texture2D.h"

using engine::PixelRect;
using engine::ScreenBase;
using engine::ScreenItem;

namespace {

ScreenItem item(uint64_t texture, int x) {
    ScreenItem i;
    i.texture = texture;
    i.state = 1;
    i.clip = {0, 0, 640, 960};
    i.bounds = {x, 0, 10, 10};
    i.quad.tl.vertices = {static_cast<float>(x), 10.f};
    return i;
}

const PixelRect kScreen{0, 0, 640, 960};

// Follows `frames` copies of `frame`, each against the one before.
void settle(ScreenBase& base, const std::vector<ScreenItem>& frame, uint32_t frames) {
    for (uint32_t f = 0; f < frames; ++f) base.follow(frame, frame, kScreen);
}

}  // namespace

TEST(ScreenBase, ItemsSettleInOrderAfterStayingTheSame) {
    const std::vector<ScreenItem> frame = {item(1, 0), item(2, 20), item(3, 40)};
    ScreenBase base;
    settle(base, frame, ScreenBase::kSettledFrames - 1);
    EXPECT_EQ(base.settledItems(frame), 0u) << "not long enough";
    settle(base, frame, 1);
    EXPECT_EQ(base.settledItems(frame), 3u);

    // The second item moves: the settled bottom ends before it, and ages again.
    std::vector<ScreenItem> moved = frame;
    moved[1] = item(2, 25);
    base.follow(moved, frame, kScreen);
    EXPECT_EQ(base.settledItems(moved), 1u);
    settle(base, moved, ScreenBase::kSettledFrames);
    EXPECT_EQ(base.settledItems(moved), 3u);

    // A canvas painted in place stays settled: the picture is redrawn where it changed.
    std::vector<ScreenItem> painted = moved;
    painted[0].changed = {{2, 2, 4, 4}};
    base.follow(painted, moved, kScreen);
    EXPECT_EQ(base.settledItems(painted), 3u);

    // Blending that reads the screen's alpha is never held, nor what lies on it.
    std::vector<ScreenItem> readsAlpha = moved;
    readsAlpha[1].blend = {GL_ONE_MINUS_DST_ALPHA, GL_ONE};
    settle(base, readsAlpha, ScreenBase::kSettledFrames + 1);
    EXPECT_EQ(base.settledItems(readsAlpha), 1u);
}

TEST(ScreenBase, AHeldItemThatChangesLeavesThePictureStaleWhereItChanged) {
    const std::vector<ScreenItem> frame = {item(1, 0), item(2, 20), item(3, 40)};
    struct Case {
        const char* what;
        void (*change)(std::vector<ScreenItem>&);
        size_t heldAfter;
        std::vector<PixelRect> staleAfter;
    } cases[] = {
        {"nothing changes", [](std::vector<ScreenItem>&) {}, 2, {}},
        {"an item above the held ones moves", [](std::vector<ScreenItem>& f) { f[2] = item(3, 45); }, 2, {}},
        {"a held item moves: where it was and where it is",
         [](std::vector<ScreenItem>& f) { f[1] = item(2, 25); },
         2,
         {{20, 0, 15, 10}}},
        {"a held item's texture changes in part",
         [](std::vector<ScreenItem>& f) {
             f[0].changed = {{0, 0, 4, 4}};
         },
         2,
         {{0, 0, 4, 4}}},
        {"a piece is put in among the held ones: where it is, and it is held",
         [](std::vector<ScreenItem>& f) { f.insert(f.begin() + 1, item(9, 60)); },
         3,
         {{60, 0, 10, 10}}},
        {"a held piece goes: where it was",
         [](std::vector<ScreenItem>& f) { f.erase(f.begin() + 1); },
         1,
         {{20, 0, 10, 10}}},
        {"the frame ends before the held items do: where the last was",
         [](std::vector<ScreenItem>& f) { f.resize(1); },
         1,
         {{20, 0, 10, 10}}},
        {"a held item now reads the screen's alpha",
         [](std::vector<ScreenItem>& f) {
             f[1].blend = {GL_ONE_MINUS_DST_ALPHA, GL_ONE};
         },
         0,
         {}},
    };
    for (const Case& c : cases) {
        ScreenBase base;
        settle(base, frame, ScreenBase::kSettledFrames);
        base.hold(2);
        std::vector<ScreenItem> next = frame;
        c.change(next);
        base.follow(next, frame, kScreen);
        EXPECT_EQ(base.count(), c.heldAfter) << c.what;
        const std::vector<PixelRect> stale = base.stale();
        ASSERT_EQ(stale.size(), c.staleAfter.size()) << c.what;
        for (size_t i = 0; i < stale.size(); ++i) EXPECT_EQ(stale[i], c.staleAfter[i]) << c.what;
        // Brought up to date, the picture is stale nowhere.
        base.hold(base.count());
        EXPECT_TRUE(base.stale().empty()) << c.what;
    }
}

// A settled item above one that moves joins the picture where no item it does not hold
// comes before it and touches it; it leaves again, stale where it was, as soon as one does.
TEST(ScreenBase, SettledItemsAboveAMovingOneAreHeldWhereNothingBeforeThemTouchesThem) {
    ScreenItem back = item(1, 0);
    back.bounds = kScreen;
    // A figure that moves every frame, a button beside it and one that it touches.
    const std::vector<ScreenItem> frame = {back, item(2, 20), item(3, 100), item(4, 25)};
    std::vector<ScreenItem> previous = frame;
    previous[1] = item(2, 22);
    ScreenBase base;
    for (uint32_t f = 0; f <= ScreenBase::kSettledFrames; ++f) {
        base.follow(frame, previous, kScreen);
        base.follow(previous, frame, kScreen);
    }
    base.follow(frame, previous, kScreen);
    EXPECT_EQ(base.settledItems(frame), 1u) << "the figure moves";
    EXPECT_EQ(base.settledAbove(frame, 1), (std::vector<bool>{false, false, true, false}))
        << "the button beside the figure, not the one it touches";
    EXPECT_EQ(base.settledAbove(frame, 0), (std::vector<bool>(4, false))) << "nothing above no picture";

    struct Case {
        const char* what;
        void (*change)(std::vector<ScreenItem>&);
        bool held;
        std::vector<PixelRect> staleAfter;
    } cases[] = {
        {"the figure moves clear of it", [](std::vector<ScreenItem>& f) { f[1] = item(2, 30); }, true, {}},
        {"the figure moves onto it",
         [](std::vector<ScreenItem>& f) { f[1] = item(2, 95); },
         false,
         {{100, 0, 10, 10}}},
        {"a piece put in before it lies on it",
         [](std::vector<ScreenItem>& f) { f.insert(f.begin() + 2, item(9, 104)); },
         false,
         {{100, 0, 10, 10}}},
        {"a piece put in after it lies on it",
         [](std::vector<ScreenItem>& f) { f.push_back(item(9, 104)); },
         true,
         {}},
        {"it moves", [](std::vector<ScreenItem>& f) { f[2] = item(3, 110); }, false, {{100, 0, 10, 10}}},
        {"it goes", [](std::vector<ScreenItem>& f) { f.erase(f.begin() + 2); }, false, {{100, 0, 10, 10}}},
        {"its texture changes in part",
         [](std::vector<ScreenItem>& f) {
             f[2].changed = {{102, 2, 3, 3}};
         },
         true,
         {{102, 2, 3, 3}}},
    };
    for (const Case& c : cases) {
        ScreenBase held = base;
        held.hold(1, held.settledAbove(frame, 1));
        ASSERT_TRUE(held.holds(2)) << c.what;
        ASSERT_FALSE(held.holds(1) || held.holds(3)) << c.what;
        std::vector<ScreenItem> next = frame;
        c.change(next);
        held.follow(next, frame, kScreen);
        EXPECT_EQ(held.count(), 1u) << c.what;
        size_t heldAbove = 0;
        for (size_t k = 1; k < next.size(); ++k) heldAbove += held.holds(k);
        EXPECT_EQ(heldAbove, c.held ? 1u : 0u) << c.what;
        if (c.held) {
            EXPECT_TRUE(held.holds(2)) << c.what;
        }
        EXPECT_EQ(held.stale(), c.staleAfter) << c.what;
    }
}

namespace {

class ScreenBaseDrawTest : public EngineTest {
protected:
    std::vector<unsigned char> screen() {
        engine::Image* shot = engine::Renderer::getInstance()->readScreen(0, 0, 640, 960);
        EXPECT_NE(shot, nullptr);
        if (!shot) return {};
        return std::vector<unsigned char>(shot->getData(), shot->getData() + shot->getDataLen());
    }
};

// Draws `count` frames, calling `step` with each frame's number before it, and checks
// that each drawn whole equals the same frame drawn in part.
void expectWholeFramesEqualPartFrames(int count, const std::function<void(int)>& step,
                                      const std::function<std::vector<unsigned char>()>& screen) {
    for (int frame = 0; frame < count; ++frame) {
        step(frame);
        engine::Director::getInstance()->mainLoop();
        const std::vector<unsigned char> partly = screen();
        engine::Director::getInstance()->drawSceneWhole();
        const std::vector<unsigned char> whole = screen();
        ASSERT_EQ(partly.size(), whole.size());
        size_t differing = 0;
        for (size_t i = 0; i < partly.size(); ++i) differing += partly[i] != whole[i];
        ASSERT_EQ(differing, 0u) << "frame " << frame;
    }
}

engine::Texture2D* filled(int w, int h, engine::Color4B colour, bool stripes = false) {
    std::vector<engine::Color4B> px(static_cast<size_t>(w) * h, colour);
    if (stripes)
        for (size_t i = 0; i < px.size(); i += 3) px[i] = {colour.r, 0, 0, colour.a};
    engine::Texture2D* t = gltest::texture(w, h, px);
    t->setAntiAliasTexParameters();
    return t;
}

// An opaque striped background over the whole screen.
engine::Sprite* addBackground(engine::Node* scene) {
    engine::Sprite* back = engine::Sprite::createWithTexture(filled(160, 240, {40, 60, 90, 255}, true));
    back->setScale(4.1f);
    back->setPosition(320, 480);
    scene->addChild(back);
    return back;
}

// A small picture going to and fro across the screen, never still.
engine::Sprite* addSwinging(engine::Node* scene, int z) {
    engine::Sprite* mover = engine::Sprite::createWithTexture(filled(32, 32, {250, 250, 250, 255}));
    mover->setPosition(60, 100);
    mover->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.3f, {300, 450}), engine::MoveBy::create(0.3f, {-300, -450}))));
    scene->addChild(mover, z);
    return mover;
}

}  // namespace

// A screen drawn whole over a settled background draws that background as one kept
// picture; whatever then changes in it (a canvas painted, a picture moved, a picture
// fading) must show at once: every whole frame equals the same frame drawn in part.
TEST_F(ScreenBaseDrawTest, WholeFramesOverAKeptBackgroundEqualFramesDrawnInPart) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    addBackground(scene());
    // A translucent veil over all of it: a frame drawn without the kept picture fills
    // the screen twice.
    engine::Sprite* veil = engine::Sprite::createWithTexture(filled(160, 240, {30, 0, 30, 120}));
    veil->setScale(4.1f);
    veil->setPosition(320, 480);
    scene()->addChild(veil);
    engine::Sprite* still = engine::Sprite::createWithTexture(filled(64, 64, {200, 200, 40, 200}));
    still->setPosition(150, 700);
    scene()->addChild(still, 2);
    engine::RenderTexture* canvas = engine::RenderTexture::create(100, 80);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(400, 300);
    canvas->setScale(1.5f);
    canvas->clear(0.f, 0.f, 0.5f, 0.5f);
    scene()->addChild(canvas, 2);
    addSwinging(scene(), 3);

    const int settled = static_cast<int>(ScreenBase::kSettledFrames) + 4;
    const double canvasArea = 150.0 * 120.0;
    // The moving picture, and the layers under it where it was and where it is (taken
    // into the kept picture on a frame it stayed in place, it leaves it stale there).
    const double moverArea = 8 * 40.0 * 40.0;
    expectWholeFramesEqualPartFrames(
        4 * settled,
        [&](int frame) {
            // The background, the veil, the still picture and the canvas were one copy
            // into the screen's texture, no fill: only the moving one added pixels.
            if (frame == settled + 1) {
                EXPECT_LT(renderer->pixelsFilledLastFrame(), moverArea);
            }
            if (frame == settled + 3) canvas->clear(0.f, 0.6f, 0.f, 1.f);
            // The canvas changed under the copy: it was brought up to date there alone.
            if (frame == settled + 4) {
                EXPECT_LT(renderer->pixelsFilledLastFrame(), 4 * canvasArea + moverArea);
            }
            if (frame == settled + 6) still->setPosition(170, 690);
            if (frame == 2 * settled + 4) still->setOpacity(90);
            // A picture put in among the held ones moves those above it in the frame's order.
            if (frame == 3 * settled) {
                engine::Sprite* added =
                    engine::Sprite::createWithTexture(filled(48, 48, {10, 220, 220, 160}));
                added->setPosition(160, 690);
                scene()->addChild(added, 1);
            }
        },
        [this] { return screen(); });
}

// Settled pictures drawn above a moving one are kept with the background where it does
// not reach them: a whole frame fills little more than the moving picture, and equals the
// frame drawn in part, also while it passes over one of them.
TEST_F(ScreenBaseDrawTest, PicturesAboveAMovingOneAreKeptWhereItDoesNotReachThem) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    addBackground(scene());
    addSwinging(scene(), 1);
    // Translucent, so a picture drawn twice or in the wrong order shows.
    engine::Sprite* panel = engine::Sprite::createWithTexture(filled(200, 200, {200, 200, 40, 160}));
    panel->setPosition(500, 780);
    scene()->addChild(panel, 2);
    engine::Sprite* crossed = engine::Sprite::createWithTexture(filled(48, 48, {10, 220, 220, 160}));
    crossed->setPosition(210, 325);
    scene()->addChild(crossed, 2);

    const int settled = static_cast<int>(ScreenBase::kSettledFrames) + 4;
    expectWholeFramesEqualPartFrames(
        5 * settled,
        [&](int frame) {
            // The moving picture, the one it crosses, and where the kept picture was brought
            // up to date; never the panel, until it changes.
            if (frame > settled && frame <= 3 * settled) {
                EXPECT_LT(renderer->pixelsFilledLastFrame(), 200.0 * 200.0) << "frame " << frame;
            }
            if (frame == 3 * settled) panel->setOpacity(120);
        },
        [this] { return screen(); });
}

// A background alone under what moves is kept too (its copy is cheaper than filtering
// it again); when its picture changes, the next whole frame shows the new one.
TEST_F(ScreenBaseDrawTest, AKeptBackgroundAloneFollowsItsPicture) {
    engine::Texture2D* picture = filled(160, 240, {40, 60, 90, 255}, true);
    engine::Sprite* back = engine::Sprite::createWithTexture(picture);
    back->setScale(4.1f);
    back->setPosition(320, 480);
    scene()->addChild(back);
    engine::Sprite* mover = engine::Sprite::createWithTexture(filled(32, 32, {250, 250, 250, 255}));
    mover->setPosition(60, 100);
    mover->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.5f, {300, 450})));
    scene()->addChild(mover);
    const int settled = static_cast<int>(ScreenBase::kSettledFrames) + 2;
    const std::vector<engine::Color4B> green(160 * 240, engine::Color4B{20, 200, 40, 255});
    expectWholeFramesEqualPartFrames(
        3 * settled,
        [&](int frame) {
            if (frame == settled + 2) picture->replacePixels(&green.front().r);
            if (frame == 2 * settled + 1) back->setPosition(322, 478);
        },
        [this] { return screen(); });
}

// A screen without alpha cannot be copied into the kept picture: the settled items are
// drawn into the picture instead, with the same pixels.
TEST_F(ScreenBaseDrawTest, AScreenWithoutAlphaKeepsItsBaseTheOtherWay) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    const int w = renderer->screenPixelsWide(), h = renderer->screenPixelsHigh();
    const GLuint viewFramebuffer = renderer->screenFramebuffer();
    const engine::Mat4 projection = renderer->getProjection();
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // RGB8 (OES_rgb8_rgba8, which Mesa has): without alpha, and without the rounding of
    // 565 that a redrawn part would not share with pixels drawn frames before.
    constexpr GLenum kRgb8 = 0x8051;
    glRenderbufferStorage(GL_RENDERBUFFER, kRgb8, w, h);
    engine::GLStateCache::instance().bindFramebuffer(framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    renderer->setScreen(w, h, projection, framebuffer);

    engine::Sprite* back = engine::Sprite::createWithTexture(filled(160, 240, {40, 60, 90, 255}, true));
    back->setScale(4.1f);
    back->setPosition(320, 480);
    scene()->addChild(back);
    engine::Sprite* still = engine::Sprite::createWithTexture(filled(64, 64, {200, 200, 40, 200}));
    still->setPosition(150, 700);
    scene()->addChild(still);
    engine::Sprite* mover = engine::Sprite::createWithTexture(filled(32, 32, {250, 250, 250, 255}));
    mover->setPosition(60, 100);
    mover->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.5f, {300, 450})));
    scene()->addChild(mover);
    const int settled = static_cast<int>(ScreenBase::kSettledFrames) + 4;
    // The moving picture, and the layers under it where it was and where it is.
    const double moverArea = 8 * 40.0 * 40.0;
    expectWholeFramesEqualPartFrames(
        3 * settled,
        [&](int frame) {
            if (frame == settled + 1) {
                EXPECT_LT(renderer->pixelsFilledLastFrame(), w * h + moverArea) << "the base is kept";
            }
            if (frame == settled + 5) still->setPosition(170, 690);
            // Moved, it was drawn into the picture again where it was and where it is.
            if (frame == settled + 6) {
                EXPECT_LT(renderer->pixelsFilledLastFrame(), w * h + 8 * 64.0 * 64.0 + moverArea)
                    << "the base is kept";
            }
        },
        [this] { return screen(); });

    renderer->setScreen(w, h, projection, viewFramebuffer);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
}
