// Costs of the renderer's quad path on this machine: queueing a quad, one dab-sized
// begin/draw/end cycle, and a frame of 2,000 blended, rotating 64 x 64 sprites at
// 720 x 1280 (the work of the sprites_sdl peer). Run under SDL_VIDEODRIVER=offscreen;
// compare with the peer in the same run, e.g. LP_NUM_THREADS=2 taskset -c 0,1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using namespace engine;

namespace {

constexpr int kWidth = 720, kHeight = 1280, kTex = 64;

// The peer's sprite: a pink disc with a soft edge and a transparent outside.
Texture2D* discTexture() {
    std::vector<unsigned char> px(kTex * kTex * 4);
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
    texture->retain();
    return texture;
}

struct Sprite {
    float x, y, vx, vy, angle, spin, scale;
};

unsigned gSeed = 0x2545F491u;
float frand() {
    gSeed = gSeed * 1664525u + 1013904223u;
    return static_cast<float>(gSeed >> 8) * (1.f / 16777216.f);
}

Quad spriteQuad(const Sprite& s) {
    float half = kTex * s.scale * 0.5f;
    float rad = s.angle * 3.14159265f / 180.f, cs = std::cos(rad) * half, sn = std::sin(rad) * half;
    Color4B white{255, 255, 255, 255};
    Quad q;
    q.tl = {{s.x - cs - sn, s.y - sn + cs}, white, {0, 0}};
    q.bl = {{s.x - cs + sn, s.y - sn - cs}, white, {0, 1}};
    q.tr = {{s.x + cs - sn, s.y + sn + cs}, white, {1, 0}};
    q.br = {{s.x + cs + sn, s.y + sn - cs}, white, {1, 1}};
    return q;
}

Texture2D* gDisc = nullptr;

void BM_AddQuad(benchmark::State& state) {
    Renderer* renderer = Renderer::getInstance();
    RenderTarget* target = RenderTarget::create(8, 8);
    target->retain();
    // Zero-area quads: the rasterizer rejects them at once, so this is the batcher's own
    // cost plus the driver's per-vertex work.
    Quad q = spriteQuad({4, 4, 0, 0, 30, 0, 0.f});
    target->begin();
    for (auto _ : state) {
        renderer->addQuad(q, gDisc, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    }
    target->end();
    target->release();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddQuad);

// One brush dab as painting does it: a uniform changes, begin, one quad, end (flush).
void BM_DabCycle(benchmark::State& state) {
    Renderer* renderer = Renderer::getInstance();
    RenderTarget* canvas = RenderTarget::create(kWidth, kHeight);
    canvas->retain();
    GLProgram* program = GLProgram::createWithFragment(R"(
precision highp float;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D u_texture;
uniform vec2 v_texCoord_target;
void main() {
    vec4 b = texture2D(u_texture, v_texCoord);
    if (b.a <= 0.0) discard;
    gl_FragColor = v_fragmentColor * b + vec4(v_texCoord_target * 0.0, 0.0, 0.0);
}
)");
    GLProgramState* brush = GLProgramState::create(program);
    brush->retain();
    float x = 100;
    Color4B white{255, 255, 255, 255};
    for (auto _ : state) {
        x = x > 600 ? 100 : x + 4;
        brush->setUniformVec2("v_texCoord_target", Vec2(x, 300));
        canvas->begin();
        Quad q;
        q.tl = {{x, 332}, white, {0, 0}};
        q.bl = {{x, 268}, white, {0, 1}};
        q.tr = {{x + 64, 332}, white, {1, 0}};
        q.br = {{x + 64, 268}, white, {1, 1}};
        renderer->addQuad(q, gDisc, brush, BlendFunc::DISABLE);
        canvas->end();
    }
    canvas->readPixels();
    brush->release();
    canvas->release();
    AutoreleasePool::instance().drain();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DabCycle);

// A whole frame of the sprite peer's work, forced to completion by a 1 x 1 read.
void BM_SpriteFrame(benchmark::State& state) {
    Renderer* renderer = Renderer::getInstance();
    // Second argument: 0 linear filtering (as the peer), 1 nearest.
    if (state.range(1)) {
        gDisc->setAliasTexParameters();
    } else {
        gDisc->setAntiAliasTexParameters();
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<Sprite> sprites(count);
    for (Sprite& s : sprites) {
        s = {frand() * kWidth, frand() * kHeight,    (frand() - 0.5f) * 6, (frand() - 0.5f) * 6,
             frand() * 360,    (frand() - 0.5f) * 8, 0.5f + frand()};
    }
    for (auto _ : state) {
        renderer->resetStats();
        renderer->clear(Color4F(24 / 255.f, 20 / 255.f, 40 / 255.f, 1.f));
        for (Sprite& s : sprites) {
            s.x += s.vx;
            s.y += s.vy;
            if (s.x < 0 || s.x > kWidth - 1) {
                s.vx = -s.vx;
                s.x += 2 * s.vx;
            }
            if (s.y < 0 || s.y > kHeight - 1) {
                s.vy = -s.vy;
                s.y += 2 * s.vy;
            }
            s.angle += s.spin;
            renderer->addQuad(spriteQuad(s), gDisc, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
        }
        Image* pixel = renderer->readScreen(kWidth / 2, kHeight / 2, 1, 1);
        benchmark::DoNotOptimize(pixel);
        AutoreleasePool::instance().drain();
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpriteFrame)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    GLView* view = GLView::createOffscreen(kWidth, kHeight);
    if (!view) {
        std::fprintf(stderr, "renderer_bench: no GL context\n");
        return 1;
    }
    view->retain();
    gDisc = discTexture();
    AutoreleasePool::instance().drain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
