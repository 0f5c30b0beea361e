/*
 * Measures how fast the engine draws many moving, rotating, blended sprites that share one
 * generated texture. runSpritesBenchmark paints the texture with discPixels, scatters the sprites
 * with a fixed-seed generator, and lets a scheduled callback move them once per frame. The main
 * loop runs warm-up and timed frames alike, reading one pixel under the last sprite after each.
 * Those reads decide whether a result may be printed at all.
 */
#include "BenchSprites.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchFrames.h"
#include "engine/app/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace {

constexpr int kViewW = 720, kViewH = 1280, kTexSize = 64;

// Same generator and picture as the peer, so both draw the same sprites.
struct PeerRandom {
    // The fixed seed makes runs repeat exactly.
    uint32_t state = 0x2545F491u;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result runs from 0 up to 16777215/16777216
        // and never reaches 1.
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
};

std::vector<unsigned char> discPixels() {
    std::vector<unsigned char> px(kTexSize * kTexSize * 4);
    // For a 64-pixel side the centre is 31.5 and the radius 30, which leaves a clear margin at the
    // edges.
    const float c = (kTexSize - 1) * 0.5f, radius = kTexSize * 0.5f - 2.0f;
    for (int y = 0; y < kTexSize; ++y) {
        for (int x = 0; x < kTexSize; ++x) {
            float dx = x - c, dy = y - c;
            float d = std::sqrt(dx * dx + dy * dy);
            float t = std::min(d / radius, 1.0f);
            // The edge fades over 1.5 pixels: alpha is full up to d = 29.25, half at 30 (stored as
            // 128) and zero from 30.75.
            float a = std::clamp((radius - d) / 1.5f + 0.5f, 0.0f, 1.0f);
            float hx = dx + 10.0f, hy = dy + 12.0f;
            // A highlight centred 10 left and 12 up in array order; h falls from 1 there to 0 nine
            // pixels away, pulling the colour towards white.
            float h = std::max(0.0f, 1.0f - std::sqrt(hx * hx + hy * hy) / 9.0f);
            float r = 255.0f - 40.0f * t, g = 200.0f - 140.0f * t, b = 230.0f - 60.0f * t;
            unsigned char* p = &px[4 * (y * kTexSize + x)];
            p[0] = static_cast<unsigned char>(r + (255.0f - r) * h);
            p[1] = static_cast<unsigned char>(g + (255.0f - g) * h);
            p[2] = static_cast<unsigned char>(b + (255.0f - b) * h);
            p[3] = static_cast<unsigned char>(a * 255.0f + 0.5f);
        }
    }
    return px;
}

// Position and speed are kept in the peer's downward y; only setPosition flips them.
struct Mover {
    engine::Sprite* sprite;
    float x, y, vx, vy, angle, spin;
};

}  // namespace

bool runSpritesBenchmark(int count, int frames, int warmup) {
    engine::GLView* view = benchView(kViewW, kViewH);
    if (!view) return false;
    engine::Director* director = engine::Director::getInstance();
    // Design units match the 720 x 1280 view, so a sprite's position can serve directly as the
    // pixel to probe.
    view->setDesignResolutionSize(kViewW, kViewH, engine::ResolutionPolicy::EXACT_FIT);

    std::vector<unsigned char> pixels = discPixels();
    engine::Image* image = engine::Image::create();
    if (!image->initWithRawData(pixels.data(), kTexSize, kTexSize, false)) return false;
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    if (!texture) return false;
    texture->setAntiAliasTexParameters();

    engine::Scene* scene = engine::Scene::create();
    PeerRandom rng;
    std::vector<Mover> movers;
    movers.reserve(count);
    for (int i = 0; i < count; ++i) {
        Mover m;
        m.sprite = engine::Sprite::createWithTexture(texture);
        // Seven numbers are drawn per sprite, and their order is part of the picture: moving,
        // adding or dropping a call shifts the values of the sprites that follow.
        m.x = rng.next() * kViewW;
        m.y = rng.next() * kViewH;
        m.vx = (rng.next() - 0.5f) * 6.0f;
        m.vy = (rng.next() - 0.5f) * 6.0f;
        m.angle = rng.next() * 360.0f;
        m.spin = (rng.next() - 0.5f) * 8.0f;
        m.sprite->setScale(0.5f + rng.next());
        scene->addChild(m.sprite);
        movers.push_back(m);
    }
    // The elapsed time is ignored: a step is a fixed distance per frame, so the picture depends on
    // the frame number and not on the machine's speed.
    scene->schedule(
        [&movers](float) {
            for (Mover& m : movers) {
                m.x += m.vx;
                m.y += m.vy;
                if (m.x < 0.0f || m.x > kViewW - 1) {
                    m.vx = -m.vx;
                    // Undoes the step and takes one back: from x = 718 with vx = 2.5, x reaches
                    // 720.5, vx turns to -2.5 and x ends at 715.5.
                    m.x += 2.0f * m.vx;
                }
                if (m.y < 0.0f || m.y > kViewH - 1) {
                    m.vy = -m.vy;
                    m.y += 2.0f * m.vy;
                }
                m.angle += m.spin;
                // The peer's y axis points down; mirror it so both paint the same picture.
                m.sprite->setPosition(m.x, kViewH - m.y);
                m.sprite->setRotation(m.angle);
            }
        },
        "bench-move");
    director->runWithScene(scene);

    bool painted = false;
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < warmup + frames; ++f) {
        // Restarting the clock here leaves the warm-up frames out of the time.
        if (f == warmup) start = std::chrono::steady_clock::now();
        director->mainLoop();
        const Mover& last = movers.back();
        int px = std::clamp(static_cast<int>(last.x), 0, kViewW - 1);
        int py = std::clamp(static_cast<int>(kViewH - last.y), 0, kViewH - 1);
        engine::Image* probe = engine::Renderer::getInstance()->readScreen(px, py, 1, 1);
        // The disc's red is 215 or more, so a non-zero red byte shows the sprite over a black
        // background; one such frame is enough.
        if (probe && probe->getData()[0] != 0) painted = true;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!painted) {
        std::fprintf(stderr, "bench: the sprites never reached the screen\n");
        return false;
    }
    // For example, 2000 sprites over 300 frames in 1.5 s give 5.000 ms a frame and 400000 sprites
    // a second.
    std::printf("RESULT name=sprites frames=%d sprites=%d ms_per_frame=%.3f sprites_per_sec=%.0f\n", frames,
                count, seconds * 1000.0 / frames, static_cast<double>(count) * frames / seconds);
    std::fflush(stdout);
    return true;
}
