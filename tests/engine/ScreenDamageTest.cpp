#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/actions/TransitionFade.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/ScreenBase.h"
#include "engine/renderer/ScreenDamage.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Layout.h"

using engine::DamageRegion;
using engine::PixelRect;
using engine::ScreenDamage;
using engine::ScreenItem;

namespace {

const PixelRect kScreen{0, 0, 640, 960};

ScreenItem item(uint64_t texture, const PixelRect& bounds) {
    ScreenItem i;
    i.texture = texture;
    i.state = 1;
    i.clip = kScreen;
    i.bounds = bounds;
    i.quad.tl.vertices = {static_cast<float>(bounds.x), static_cast<float>(bounds.top())};
    i.quad.br.vertices = {static_cast<float>(bounds.right()), static_cast<float>(bounds.y)};
    return i;
}

bool covers(const std::vector<PixelRect>& rects, const PixelRect& r) {
    for (int y = r.y; y < r.top(); ++y) {
        for (int x = r.x; x < r.right(); ++x) {
            bool inside = false;
            for (const PixelRect& d : rects) inside = inside || d.intersect({x, y, 1, 1}).area() == 1;
            if (!inside) return false;
        }
    }
    return true;
}

long area(const std::vector<PixelRect>& rects) {
    long total = 0;
    for (const PixelRect& r : rects) total += r.area();
    return total;
}

// A damage computer that has seen `before`.
ScreenDamage after(std::vector<ScreenItem> before) {
    ScreenDamage damage;
    damage.keep(before, kScreen);
    return damage;
}

}  // namespace

TEST(ScreenDamage, TheFirstFrameAndAnInvalidatedOneRedrawTheWholeScreen) {
    ScreenDamage damage;
    std::vector<ScreenItem> frame = {item(1, {10, 10, 20, 20})};
    EXPECT_EQ(damage.compare(frame, kScreen), std::vector<PixelRect>{kScreen});
    damage.keep(frame, kScreen);
    std::vector<ScreenItem> same = {item(1, {10, 10, 20, 20})};
    EXPECT_TRUE(damage.compare(same, kScreen).empty());
    EXPECT_EQ(damage.compare(same, {0, 0, 320, 480}), std::vector<PixelRect>{PixelRect({0, 0, 320, 480})})
        << "a new screen size";
    damage.invalidate();
    EXPECT_EQ(damage.compare(same, kScreen), std::vector<PixelRect>{kScreen});
}

TEST(ScreenDamage, OnlyWhatChangedIsRedrawn) {
    const PixelRect a{10, 10, 40, 40}, b{300, 500, 40, 40}, c{500, 100, 30, 30};
    struct Case {
        const char* what;
        std::vector<ScreenItem> next;
        std::vector<PixelRect> mustCover;
        long mostPixels;
    };
    ScreenItem moved = item(2, {320, 520, 40, 40});
    ScreenItem recoloured = item(2, b);
    recoloured.quad.tl.colors = {255, 0, 0, 255};
    ScreenItem otherTexture = item(9, b);
    ScreenItem painted = item(2, b);
    painted.changed = {{310, 510, 8, 8}, {330, 530, 4, 4}};
    ScreenItem clipped = item(2, b);
    clipped.clip = {0, 0, 320, 960};
    const std::vector<Case> cases = {
        {"nothing", {item(1, a), item(2, b), item(3, c)}, {}, 0},
        {"moved", {item(1, a), moved, item(3, c)}, {b, moved.bounds}, 60 * 60 + 64 * 64},
        {"recoloured", {item(1, a), recoloured, item(3, c)}, {b}, 40 * 40},
        {"another texture", {item(1, a), otherTexture, item(3, c)}, {b}, 40 * 40},
        // The two spots are near: one pass over both.
        {"texture painted", {item(1, a), painted, item(3, c)}, painted.changed, 24 * 24},
        {"clip changed", {item(1, a), clipped, item(3, c)}, {b}, 40 * 40},
        {"removed", {item(1, a), item(3, c)}, {b}, 40 * 40},
        {"added",
         {item(1, a), item(2, b), item(4, {200, 200, 10, 10}), item(3, c)},
         {{200, 200, 10, 10}},
         100},
        {"added while another moved",
         {item(1, a), item(4, {200, 200, 10, 10}), item(2, b), item(3, {510, 100, 30, 30})},
         {{200, 200, 10, 10}, c, {510, 100, 30, 30}},
         100 + 40 * 30},
        {"removed while another moved",
         {item(2, b), item(3, {510, 100, 30, 30})},
         {a, c, {510, 100, 30, 30}},
         40 * 40 + 40 * 30},
    };
    for (const Case& test : cases) {
        ScreenDamage damage = after({item(1, a), item(2, b), item(3, c)});
        const std::vector<PixelRect> rects = damage.compare(test.next, kScreen);
        for (const PixelRect& r : test.mustCover) EXPECT_TRUE(covers(rects, r)) << test.what;
        EXPECT_LE(area(rects), test.mostPixels) << test.what;
    }
}

TEST(ScreenDamage, ProgramsWithInputsOfTheirOwnAreAlwaysRedrawn) {
    ScreenItem custom = item(1, {50, 50, 30, 30});
    custom.opaqueInputs = true;
    ScreenDamage damage = after({custom});
    std::vector<ScreenItem> again = {custom};
    EXPECT_TRUE(covers(damage.compare(again, kScreen), custom.bounds));
}

TEST(DamageRegion, RectanglesCoverWhatWasAddedAndMergeWhenThatWastesLittle) {
    DamageRegion region(kScreen);
    region.add({0, 0, 100, 100});
    region.add({80, 80, 100, 100});
    region.add({400, 800, 20, 20});
    std::vector<PixelRect> rects = region.rects();
    EXPECT_EQ(rects.size(), 3u) << "merging the corner-touching pair would draw 12,400 more pixels";
    EXPECT_TRUE(covers(rects, {0, 0, 100, 100}));
    EXPECT_TRUE(covers(rects, {80, 80, 100, 100}));
    EXPECT_TRUE(covers(rects, {400, 800, 20, 20}));

    DamageRegion figure(kScreen);
    figure.add({100, 100, 100, 600});
    figure.add({90, 400, 120, 300});
    figure.add({100, 300, 110, 400});
    EXPECT_EQ(figure.rects(), std::vector<PixelRect>{PixelRect({90, 100, 120, 600})})
        << "three passes over mostly the same pixels cost more than one over all of them";

    DamageRegion stroke(kScreen);
    for (int i = 0; i < 10; ++i) stroke.add({100 + 4 * i, 200, 64, 64});
    EXPECT_EQ(stroke.rects(), std::vector<PixelRect>{PixelRect({100, 200, 100, 64})}) << "dabs along a line";
    stroke.add({120, 210, 10, 10});
    EXPECT_EQ(stroke.rects().size(), 1u) << "a rectangle already covered adds nothing";

    DamageRegion scattered(kScreen);
    std::vector<PixelRect> added;
    for (int i = 0; i < 20; ++i) {
        added.push_back({(i * 97) % 600, (i * 211) % 900, 8, 8});
        scattered.add(added.back());
    }
    rects = scattered.rects();
    EXPECT_LE(rects.size(), DamageRegion::kMaxRects);
    for (const PixelRect& r : added) EXPECT_TRUE(covers(rects, r));

    DamageRegion most(kScreen);
    most.add({0, 0, 640, 700});
    most.add({-50, -50, 10, 10});
    EXPECT_EQ(most.rects(), std::vector<PixelRect>{kScreen}) << "most of the screen: one full pass";
}

namespace {

engine::Texture2D* checker(int size, engine::Color4B a, engine::Color4B b) {
    std::vector<engine::Color4B> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) px[static_cast<size_t>(y) * size + x] = ((x / 4 + y / 4) % 2) ? a : b;
    return gltest::texture(size, size, px);
}

class PartialRedrawTest : public EngineTest {
protected:
    std::vector<unsigned char> screen() {
        engine::Image* shot = engine::Renderer::getInstance()->readScreen(
            0, 0, GLTestEnvironment::kFrameWidth, GLTestEnvironment::kFrameHeight);
        EXPECT_NE(shot, nullptr);
        if (!shot) return {};
        return std::vector<unsigned char>(shot->getData(), shot->getData() + shot->getDataLen());
    }

    // Plays the running fade to its end, checking that every frame of it, and the first
    // one after, equals the same frame drawn whole; `eachFrame` looks at each fade frame
    // first. Gives the number of fade frames.
    int playFadeComparedWithWholeFrames(const std::function<void(int)>& eachFrame = {}) {
        engine::Director* director = engine::Director::getInstance();
        int fadeFrames = 0;
        for (; director->isInTransition() && fadeFrames < 60; ++fadeFrames) {
            frames(1);
            if (eachFrame) eachFrame(fadeFrames);
            const std::vector<unsigned char> partly = screen();
            director->drawSceneWhole();
            const std::vector<unsigned char> whole = screen();
            EXPECT_TRUE(partly == whole) << "fade frame " << fadeFrames;
            if (partly != whole) break;
        }
        frames(1);
        const std::vector<unsigned char> after = screen();
        director->drawSceneWhole();
        EXPECT_TRUE(after == screen()) << "the first frame after the fade";
        return fadeFrames;
    }
};

}  // namespace

// Every frame drawn in part must equal the same frame drawn whole: moving, spinning,
// fading and tinted sprites, a clipped layout, nodes coming and going, and a canvas
// shown scaled and turned while it is painted.
TEST_F(PartialRedrawTest, EveryPartlyRedrawnFrameEqualsTheWholeFrame) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::Director* director = engine::Director::getInstance();
    engine::Texture2D* tex = checker(32, {200, 40, 40, 255}, {40, 40, 200, 255});
    engine::Texture2D* soft = checker(16, {0, 120, 0, 120}, {0, 0, 0, 0});

    engine::LayerColor* back = engine::LayerColor::create({30, 30, 30, 255}, 400, 500);
    back->setPosition(100, 200);
    scene()->addChild(back);

    engine::Sprite* mover = engine::Sprite::createWithTexture(tex);
    mover->setPosition(60, 100);
    mover->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.3f, {300, 450}), engine::MoveBy::create(0.3f, {-300, -450}))));
    mover->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 90)));
    scene()->addChild(mover, 2);

    engine::Sprite* fader = engine::Sprite::createWithTexture(soft);
    fader->setPosition(400, 700);
    fader->setScale(5.f);
    fader->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.2f, 40), engine::FadeTo::create(0.2f, 255))));
    scene()->addChild(fader, 1);

    engine::Layout* clip = engine::Layout::create();
    clip->setContentSize({200, 120});
    clip->setClippingEnabled(true);
    clip->setPosition({20, 780});
    engine::Sprite* inside = engine::Sprite::createWithTexture(tex);
    inside->setScale(3.f);
    inside->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.25f, {200, 0}), engine::MoveBy::create(0.25f, {-200, 0}))));
    clip->addChild(inside);
    scene()->addChild(clip);

    engine::RenderTexture* canvas = engine::RenderTexture::create(128, 96);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(470, 300);
    canvas->setScale(1.7f);
    canvas->setRotation(20.f);
    canvas->clear(0.9f, 0.9f, 0.8f, 1.f);
    scene()->addChild(canvas, 3);
    engine::Sprite* dab = engine::Sprite::createWithTexture(soft);
    dab->retain();

    for (int frame = 0; frame < 48; ++frame) {
        if (frame % 3 == 0) {
            dab->setPosition(static_cast<float>(8 + (frame * 7) % 112),
                             static_cast<float>(8 + (frame * 5) % 80));
            canvas->begin();
            dab->visit();
            canvas->end();
        }
        if (frame % 8 == 0) {
            engine::Sprite* visitor = engine::Sprite::createWithTexture(tex);
            visitor->setPosition(static_cast<float>(100 + frame * 9), 60);
            visitor->setTag(77);
            scene()->addChild(visitor, 1);
        }
        if (frame % 8 == 5) scene()->removeChildByTag(77);
        frames(1);
        const std::vector<unsigned char> partly = screen();
        director->drawSceneWhole();
        ASSERT_EQ(renderer->pixelsRedrawnLastFrame(), 640L * 960L);
        const std::vector<unsigned char> whole = screen();
        ASSERT_EQ(partly.size(), whole.size());
        size_t differing = 0;
        for (size_t i = 0; i < partly.size(); ++i) differing += partly[i] != whole[i];
        ASSERT_EQ(differing, 0u) << "frame " << frame;
    }
    dab->release();
}

TEST_F(PartialRedrawTest, AStillFrameDrawsNothingAndAMovingSpriteOnlyItsTrail) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::Sprite* background =
        engine::Sprite::createWithTexture(checker(64, {90, 90, 90, 255}, {60, 60, 60, 255}));
    background->setScale(20.f);
    background->setPosition(320, 480);
    scene()->addChild(background);
    engine::Sprite* mover =
        engine::Sprite::createWithTexture(checker(32, {250, 250, 0, 255}, {0, 0, 0, 255}));
    mover->setPosition(100, 100);
    scene()->addChild(mover);
    frames(2);
    EXPECT_EQ(renderer->pixelsRedrawnLastFrame(), 0);
    mover->setPosition(104, 100);
    frames(1);
    const long redrawn = renderer->pixelsRedrawnLastFrame();
    EXPECT_GE(redrawn, 36L * 32L);
    EXPECT_LE(redrawn, 40L * 36L);
    frames(1);
    EXPECT_EQ(renderer->pixelsRedrawnLastFrame(), 0);
}

// Once a frame drawn whole has kept the settled bottom of the screen as one picture, a
// frame drawn in parts copies that picture's pixels where it is up to date instead of
// filling the background there again, and draws the rest as before: every such frame,
// and one where a kept item changed, equals the same frame drawn whole.
TEST_F(PartialRedrawTest, AFrameDrawnInPartsCopiesTheKeptBaseWhereItIsUpToDate) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::Director* director = engine::Director::getInstance();
    engine::Sprite* background =
        engine::Sprite::createWithTexture(checker(64, {90, 90, 90, 255}, {60, 60, 60, 255}));
    background->setScale(20.f);
    background->setPosition(320, 480);
    scene()->addChild(background);
    engine::Sprite* sign = engine::Sprite::createWithTexture(checker(32, {0, 90, 200, 200}, {0, 0, 0, 0}));
    sign->setScale(3.f);
    sign->setPosition(450, 750);
    scene()->addChild(sign);
    engine::Sprite* mover =
        engine::Sprite::createWithTexture(checker(32, {250, 250, 0, 255}, {0, 0, 0, 255}));
    mover->setPosition(100, 200);
    mover->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.2f, {192, 0}), engine::MoveBy::create(0.2f, {-192, 0}))));
    scene()->addChild(mover);
    frames(static_cast<int>(engine::ScreenBase::kSettledFrames) + 2);
    director->drawSceneWhole();
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 6) sign->setColor({255, 120, 120});
        frames(1);
        const long redrawn = renderer->pixelsRedrawnLastFrame();
        ASSERT_GT(redrawn, 0) << "frame " << frame;
        // The mover steps 16 pixels: its trail is half again its own 32 x 32, and only the
        // mover is filled there; the changed sign is drawn again with its background.
        if (frame == 6) {
            EXPECT_GT(renderer->pixelsFilledLastFrame(), 96.0 * 96.0) << "the sign changed";
        } else {
            EXPECT_LT(renderer->pixelsFilledLastFrame(), 0.8 * redrawn) << "frame " << frame;
        }
        const std::vector<unsigned char> partly = screen();
        director->drawSceneWhole();
        ASSERT_TRUE(partly == screen()) << "frame " << frame;
    }
}

// Where a kept item changes between frames drawn whole, the frame drawn in parts that
// redraws it takes its new pixels into the kept picture: a sprite passing over it later
// fills only itself there, and the screen still equals the frame drawn whole.
TEST_F(PartialRedrawTest, AFrameDrawnInPartsBringsTheKeptBaseUpToDate) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::Director* director = engine::Director::getInstance();
    engine::Sprite* background =
        engine::Sprite::createWithTexture(checker(64, {90, 90, 90, 255}, {60, 60, 60, 255}));
    background->setScale(20.f);
    background->setPosition(320, 480);
    scene()->addChild(background);
    engine::Sprite* sign = engine::Sprite::createWithTexture(checker(32, {0, 90, 200, 200}, {0, 0, 0, 0}));
    sign->setScale(4.f);
    sign->setPosition(320, 480);
    scene()->addChild(sign);
    frames(static_cast<int>(engine::ScreenBase::kSettledFrames) + 2);
    director->drawSceneWhole();
    // Comes after the picture is kept, and moves every frame: never part of it.
    engine::Sprite* mover =
        engine::Sprite::createWithTexture(checker(32, {250, 250, 0, 255}, {0, 0, 0, 255}));
    mover->setPosition(100, 200);
    scene()->addChild(mover);
    sign->setColor({255, 120, 120});
    frames(1);
    EXPECT_GT(renderer->pixelsFilledLastFrame(), 128.0 * 128.0)
        << "the sign is drawn again with its background";
    // Across the sign, 16 pixels a frame.
    for (int step = 0; step < 10; ++step) {
        mover->setPosition(static_cast<float>(240 + 16 * step), 480.f);
        frames(1);
        const long redrawn = renderer->pixelsRedrawnLastFrame();
        ASSERT_GT(redrawn, 0) << "step " << step;
        EXPECT_LT(renderer->pixelsFilledLastFrame(), 0.8 * redrawn) << "step " << step;
    }
    const std::vector<unsigned char> partly = screen();
    director->drawSceneWhole();
    EXPECT_TRUE(partly == screen());
}

// A stroke painted across a canvas in one draw is redrawn on the screen along the
// stroke, not over the box around it, and the frame still equals the frame drawn whole.
TEST_F(PartialRedrawTest, AStrokeAcrossACanvasRedrawsAlongTheStroke) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::RenderTexture* canvas = engine::RenderTexture::create(640, 960);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(320, 480);
    canvas->clear(0.9f, 0.9f, 0.8f, 1.f);
    scene()->addChild(canvas);
    frames(2);
    ASSERT_EQ(renderer->pixelsRedrawnLastFrame(), 0);

    engine::Sprite* dab = engine::Sprite::createWithTexture(checker(16, {0, 120, 0, 120}, {0, 0, 0, 0}));
    dab->retain();
    constexpr int kDabs = 240;
    canvas->begin();
    for (int i = 0; i < kDabs; ++i) {
        dab->setPosition(40.f + 560.f * i / kDabs, 40.f + 880.f * i / kDabs);
        dab->visit();
    }
    canvas->end();
    dab->release();
    frames(1);
    const long redrawn = renderer->pixelsRedrawnLastFrame();
    const std::vector<unsigned char> partly = screen();
    // The stroke covers about 30 000 pixels; the box around it about 520 000.
    EXPECT_GE(redrawn, 30000L);
    EXPECT_LE(redrawn, 150000L);
    engine::Director::getInstance()->drawSceneWhole();
    const std::vector<unsigned char> whole = screen();
    ASSERT_EQ(partly.size(), whole.size());
    size_t differing = 0;
    for (size_t i = 0; i < partly.size(); ++i) differing += partly[i] != whole[i];
    EXPECT_EQ(differing, 0u);
}

// A fade draws its shown scene through a layer of its own: every frame of it, the old
// scene's and the new one's, must equal the same frame drawn whole.
TEST_F(PartialRedrawTest, EveryFrameOfAFadeEqualsTheWholeFrame) {
    engine::Director* director = engine::Director::getInstance();
    engine::Texture2D* tex = checker(32, {200, 40, 40, 255}, {40, 40, 200, 255});
    auto busyScene = [tex](float x) {
        engine::Scene* s = engine::Scene::create();
        s->addChild(engine::LayerColor::create({20, 80, 20, 255}, 640, 960));
        engine::Sprite* mover = engine::Sprite::createWithTexture(tex);
        mover->setPosition(x, 300);
        mover->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.4f, 90)));
        s->addChild(mover);
        engine::Sprite* still = engine::Sprite::createWithTexture(tex);
        still->setPosition(500, 800);
        s->addChild(still);
        return s;
    };
    scene()->addChild(busyScene(100));
    frames(2);
    director->replaceScene(engine::TransitionFade::create(0.5f, busyScene(400)));
    EXPECT_GE(playFadeComparedWithWholeFrames(), 28);
}

// A fade's layer starts as a copy of the screen, takes the new scene drawn ahead in parts
// at the midpoint and hands its record back at the end: with still scenes, the first fade
// frame, the first to show the new scene and the one the fade ends in draw only the
// layer's quad, and the frame after that draws nothing. A short fade has fewer frames
// than the new scene has parts; a long one starts them late.
TEST_F(PartialRedrawTest, AFadeDrawsNeitherSceneWholeAtItsEndsOrItsMidpoint) {
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::Texture2D* tex = checker(32, {200, 40, 40, 255}, {40, 40, 200, 255});
    auto stillScene = [tex](float x) {
        engine::Scene* s = engine::Scene::create();
        for (int i = 0; i < 12; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(tex);
            sprite->setPosition(x + 20.f * i, 100.f + 60.f * i);
            s->addChild(sprite);
        }
        return s;
    };
    scene()->addChild(stillScene(50));
    frames(2);
    float x = 300.f;
    for (float seconds : {0.2f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(seconds);
        auto* fade = engine::TransitionFade::create(seconds, stillScene(x));
        x = 350.f - x;
        director->replaceScene(fade);
        frames(1);
        EXPECT_EQ(renderer->quadsLastFrame(), 1u) << "the first fade frame";
        while (fade->getShownScene() != fade->getInScene()) frames(1);
        frames(1);
        EXPECT_EQ(renderer->quadsLastFrame(), 1u) << "the first frame to show the new scene, drawn ahead";
        while (director->isInTransition()) frames(1);
        EXPECT_EQ(renderer->quadsLastFrame(), 1u) << "the frame the fade ends in";
        const std::vector<unsigned char> ended = screen();
        frames(1);
        EXPECT_EQ(renderer->pixelsRedrawnLastFrame(), 0) << "the frame after the fade";
        director->drawSceneWhole();
        EXPECT_TRUE(ended == screen());
    }
}

// A close-up whose figure bobs over a still background and veil: most of the screen
// changes every frame, so the fade's layer is drawn whole, and it starts from the kept
// base of what is still (one screen of copy for the two beneath her) as the screen did
// before the fade; its first frame needs no copy of the screen. At the midpoint the new
// close-up must not be drawn over the old one's base: every frame of the fade equals the
// same frame drawn whole.
TEST_F(PartialRedrawTest, AFigureBobbingThroughAFadeIsDrawnOverTheKeptBase) {
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = engine::Renderer::getInstance();
    auto closeUp = [](engine::Color4B dark, engine::Color4B light) {
        engine::Scene* s = engine::Scene::create();
        engine::Sprite* back = engine::Sprite::createWithTexture(checker(64, dark, light));
        back->setScale(20.f);
        back->setPosition(320, 480);
        s->addChild(back);
        s->addChild(engine::LayerColor::create({30, 0, 40, 90}, 640, 960));
        engine::Sprite* figure = engine::Sprite::createWithTexture(checker(32, light, {250, 220, 200, 255}));
        figure->setScale(19.f, 26.f);
        figure->setPosition(320, 470);
        figure->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.1f, {0, 7}), engine::MoveBy::create(0.1f, {0, -7}))));
        s->addChild(figure);
        return s;
    };
    scene()->addChild(closeUp({90, 90, 90, 255}, {60, 60, 60, 255}));
    frames(static_cast<int>(engine::ScreenBase::kSettledFrames) + 4);
    const double screenPixels = 640.0 * 960.0;
    auto* fade = engine::TransitionFade::create(0.5f, closeUp({20, 90, 160, 255}, {200, 60, 60, 255}));
    director->replaceScene(fade);
    EXPECT_GE(playFadeComparedWithWholeFrames([&](int fadeFrame) {
                  // The layer drawn whole over the base, then shown: the figure's pixels and at
                  // most two screens, not the three that drawing the background and veil again
                  // would fill.
                  if (fade->getShownScene() != fade->getInScene() && fade->getVeilOpacity() < 255) {
                      EXPECT_GT(renderer->pixelsFilledLastFrame(), 1.5 * screenPixels)
                          << "fade frame " << fadeFrame;
                      EXPECT_LT(renderer->pixelsFilledLastFrame(), 3.2 * screenPixels)
                          << "fade frame " << fadeFrame;
                  }
              }),
              28);
    // A corner shows the new background under the veil: (20, 90, 160) or (200, 60, 60)
    // times 165/255, plus the veil's (30, 0, 40) times 90/255.
    engine::Image* shot = renderer->readScreen(0, 0, 640, 960);
    ASSERT_NE(shot, nullptr);
    const engine::Color4B corner = gltest::pixelAt(shot, 4, 4);
    EXPECT_TRUE(gltest::colorNear(corner, {24, 58, 118, 255}, 4) ||
                gltest::colorNear(corner, {140, 39, 53, 255}, 4))
        << static_cast<int>(corner.r) << " " << static_cast<int>(corner.g) << " "
        << static_cast<int>(corner.b);
}

// A window draws into a framebuffer of its own, which keeps its pixels between frames, and
// each swap copies it onto the back buffer: the copy must be pixel for pixel.
TEST_F(PartialRedrawTest, AScreenDrawnIntoItsOwnFramebufferIsCopiedPixelForPixel) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::GLView* view = GLTestEnvironment::view();
    const int w = GLTestEnvironment::kFrameWidth, h = GLTestEnvironment::kFrameHeight;
    engine::RenderTarget* frame = engine::RenderTarget::create(w, h);
    ASSERT_NE(frame, nullptr);
    frame->retain();
    renderer->setScreen(w, h, view->getScreenProjection(), frame->getFramebuffer());
    engine::Sprite* mover =
        engine::Sprite::createWithTexture(checker(32, {250, 120, 0, 255}, {0, 90, 200, 160}));
    mover->setScale(4.f);
    mover->setPosition(200, 300);
    scene()->addChild(mover);
    frames(2);
    mover->setPosition(230, 340);
    frames(1);
    EXPECT_GT(renderer->pixelsRedrawnLastFrame(), 0);
    EXPECT_LT(renderer->pixelsRedrawnLastFrame(), static_cast<long>(w) * h / 4);
    const std::vector<unsigned char> drawn = screen();
    renderer->showFrame(frame->getTexture(), {0, 0, w, h}, 0, w, h);
    renderer->setScreen(w, h, view->getScreenProjection(), 0);
    frame->release();
    const std::vector<unsigned char> shown = screen();
    ASSERT_EQ(drawn.size(), shown.size());
    EXPECT_TRUE(drawn == shown);
    // The sprite is on both (not two blank screens).
    engine::Image* shot = renderer->readScreen(0, 0, w, h);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(shot, 232, h - 342), {250, 120, 0, 255}, 40) ||
                gltest::colorNear(gltest::pixelAt(shot, 232, h - 342), {0, 90, 200, 255}, 120));
}
