// Costs of the scene graph on top of the renderer: a frame of 2,000 rotating, blended
// 64 x 64 Sprite nodes drawn by the Director at 720 x 1280 (the sprites_sdl peer's
// work, compare with renderer_bench's BM_SpriteFrame for the raw quad path), the
// traversal alone with every sprite culled, and a frame of 2,000 running actions.
// Run under SDL_VIDEODRIVER=offscreen, e.g. LP_NUM_THREADS=2 taskset -c 0,1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using namespace engine;

namespace {

constexpr int kWidth = 720, kHeight = 1280, kTex = 64;

Texture2D* discTexture() {
    std::vector<unsigned char> px(kTex * kTex * 4);
    // With 64 pixels the centre is 31.5 and the radius 30. Alpha falls from 1 to 0 across 1.5
    // pixels at the rim, from a distance of 29.25 to 30.75, while the colour goes from (255, 200,
    // 230) at the centre to (215, 60, 170) at the rim.
    const float c = (kTex - 1) * 0.5f, radius = kTex * 0.5f - 2.f;
    for (int y = 0; y < kTex; ++y) {
        for (int x = 0; x < kTex; ++x) {
            float d = std::hypot(x - c, y - c), t = std::fmin(d / radius, 1.f);
            float a = std::fmin(std::fmax((radius - d) / 1.5f + 0.5f, 0.f), 1.f);
            unsigned char* p = &px[(y * kTex + x) * 4];
            p[0] = static_cast<unsigned char>(255 - 40 * t);
            p[1] = static_cast<unsigned char>(200 - 140 * t);
            p[2] = static_cast<unsigned char>(230 - 60 * t);
            p[3] = static_cast<unsigned char>(a * 255 + 0.5f);
        }
    }
    Image* image = Image::create();
    image->initWithRawData(px.data(), kTex, kTex, false);
    Texture2D* texture = Texture2D::createWithImage(image);
    // Each stage() call builds sprites from this texture, so it has to outlive the pool drains in
    // main and stage().
    texture->retain();
    return texture;
}

// Shared by all stage() calls and never reset, so a layout depends on how many were made before
// it.
unsigned gSeed = 0x2545F491u;
float frand() {
    gSeed = gSeed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, and dividing by 2 to the 24th gives a value from 0 up
    // to but not including 1.
    return static_cast<float>(gSeed >> 8) * (1.f / 16777216.f);
}

Texture2D* gDisc = nullptr;

// One sprite's speed in pixels a frame, from -3 to 3, and its turn in degrees a frame, from -4 to
// 4. The sprite pointer is borrowed from the scene and must not be used once that scene is gone.
struct Motion {
    Sprite* sprite;
    float vx, vy, spin;
};

// A running scene with `count` sprites spread over the screen (or, with `offScreen`,
// beside it).
std::vector<Motion> stage(int count, bool offScreen) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    std::vector<Motion> motions;
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(gDisc);
        float x = frand() * kWidth;
        // Off screen, x lies from -1440 to -720. The largest half diagonal, 32 * 1.5 * 1.414 or
        // about 68 pixels, therefore stays far from the screen's left edge.
        sprite->setPosition(offScreen ? x - 2 * kWidth : x, frand() * kHeight);
        sprite->setRotation(frand() * 360);
        sprite->setScale(0.5f + frand());
        layer->addChild(sprite);
        motions.push_back({sprite, (frand() - 0.5f) * 6, (frand() - 0.5f) * 6, (frand() - 0.5f) * 8});
    }
    Director::getInstance()->replaceScene(scene);
    AutoreleasePool::instance().drain();
    return motions;
}

void move(std::vector<Motion>& motions) {
    for (Motion& m : motions) {
        Vec2 p = m.sprite->getPosition() + Vec2(m.vx, m.vy);
        // Only the speed turns here; the sprite stays outside for one frame. At x = 718 with vx =
        // 3 it goes to 721, and the next step takes it back to 718.
        if (p.x < 0 || p.x > kWidth - 1) m.vx = -m.vx;
        if (p.y < 0 || p.y > kHeight - 1) m.vy = -m.vy;
        m.sprite->setPosition(p);
        m.sprite->setRotation(m.sprite->getRotation() + m.spin);
    }
}

void BM_SpriteNodesFrame(benchmark::State& state) {
    std::vector<Motion> motions = stage(static_cast<int>(state.range(0)), false);
    Renderer* renderer = Renderer::getInstance();
    for (auto _ : state) {
        move(motions);
        Director::getInstance()->drawScene();
        // The read-back makes the iteration wait for the drawing, and the drain then releases its
        // image, so images don't pile up.
        Image* pixel = renderer->readScreen(kWidth / 2, kHeight / 2, 1, 1);
        benchmark::DoNotOptimize(pixel);
        AutoreleasePool::instance().drain();
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpriteNodesFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(100);

// Traversal, transforms and culling only: every sprite lies beside the screen.
void BM_SpriteNodesCulled(benchmark::State& state) {
    std::vector<Motion> motions = stage(static_cast<int>(state.range(0)), true);
    Renderer* renderer = Renderer::getInstance();
    for (auto _ : state) {
        for (Motion& m : motions) m.sprite->setRotation(m.sprite->getRotation() + m.spin);
        renderer->resetStats();
        Director::getInstance()->getRunningScene()->visit(*renderer, AffineTransform::identity(), true);
        renderer->flush();
    }
    // A count above 0 would mean that sprites got past the culling.
    state.counters["quads"] = renderer->quadsLastFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpriteNodesCulled)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ActionsFrame(benchmark::State& state) {
    std::vector<Motion> motions = stage(static_cast<int>(state.range(0)), true);
    // The two moves cancel out, so a sprite is back where it began after each second and doesn't
    // drift.
    for (Motion& m : motions) {
        m.sprite->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
        m.sprite->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    }
    ActionManager* actions = Director::getInstance()->getActionManager();
    // The manager is stepped directly, with no drawing. Two actions run per sprite, which is why
    // the items below are doubled: 4,000 an iteration for 2,000 sprites.
    for (auto _ : state) actions->update(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_ActionsFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    GLView* view = GLView::createOffscreen(kWidth, kHeight);
    if (!view) {
        std::fprintf(stderr, "nodes_bench: no GL context\n");
        return 1;
    }
    Director::getInstance()->setOpenGLView(view);
    // Making the texture needs the GL context, so the view comes first; the benchmarks read gDisc
    // and so run after it.
    gDisc = discTexture();
    AutoreleasePool::instance().drain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
