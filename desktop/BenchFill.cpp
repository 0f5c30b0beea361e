/*
 * Times full-screen fills by drawing one textured quad per pass, flushing it and reading one pixel
 * back, so that a sample covers the drawing itself and not just its submission. Each kind's
 * samples become a median through percentile() and are appended as one field to a string. The
 * RESULT line is printed only after the last kind and the render-target copy have succeeded, so a
 * failure leaves no partial line. benchView() has to succeed first, because the textures and
 * render targets are made after it.
 */
#include "BenchFill.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "engine/nodes/VisibleRect.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace {

constexpr int kViewW = 720, kViewH = 1280;

// A picture with smooth colour and, unless opaque, alpha varying over it.
engine::Texture2D* picture(int w, int h, bool opaque) {
    // Four bytes a pixel; the cast comes first so that the whole product is computed in size_t and
    // not in int.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Integer division keeps the ramp just below full: at w = 640 the last column gives
            // 639 * 255 / 640 = 254.
            p[0] = static_cast<unsigned char>(x * 255 / w);
            p[1] = static_cast<unsigned char>(y * 255 / h);
            p[2] = 160;
            // Varying alpha stays within 64 to 223, so no pixel is fully clear or fully opaque; x
            // + y = 200 gives 64 + 40 = 104.
            p[3] = opaque ? 255 : static_cast<unsigned char>(64 + (x + y) % 160);
        }
    engine::Image* image = engine::Image::create();
    if (!image->initWithRawData(px.data(), w, h, false)) return nullptr;
    return engine::Texture2D::createWithImage(image);
}

}  // namespace

bool runFillBenchmark(int frames) {
    if (!benchView(kViewW, kViewH)) return false;
    engine::Renderer* renderer = engine::Renderer::getInstance();
    struct Kind {
        const char* name;
        engine::Texture2D* texture;
        engine::BlendFunc blend;
        bool nearest;
    } kinds[] = {
        {"opaque_ms", picture(kViewW, kViewH, true), engine::BlendFunc::DISABLE, true},
        {"opaque_magnified_ms", picture(640, 960, true), engine::BlendFunc::DISABLE, false},
        {"blended_magnified_ms", picture(640, 960, false), engine::BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"blended_magnified_nearest_ms", picture(640, 960, false), engine::BlendFunc::ALPHA_PREMULTIPLIED,
         true},
    };
    std::string fields;
    for (Kind& kind : kinds) {
        if (!kind.texture) return false;
        if (kind.nearest) kind.texture->setAliasTexParameters();
        const engine::Quad quad =
            engine::rectQuad(engine::visibleWorldRect(renderer->getProjection()), {255, 255, 255, 255});
        std::vector<double> times;
        // The first five passes warm up and are dropped below, which leaves exactly `frames`
        // samples.
        for (int f = 0; f < frames + 5; ++f) {
            const auto start = std::chrono::steady_clock::now();
            renderer->addQuad(quad, kind.texture, nullptr, kind.blend);
            renderer->flush();
            renderer->readScreen(0, 0, 1, 1);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (f >= 5) times.push_back(ms);
        }
        char field[96];
        std::snprintf(field, sizeof field, " %s=%.2f", kind.name, percentile(times, 0.5));
        fields += field;
    }
    // A screen's worth of pixels copied from one render target into another's texture:
    // how a frame drawn whole shows its kept base picture.
    engine::RenderTarget* from = engine::RenderTarget::create(kViewW, kViewH);
    engine::RenderTarget* into = engine::RenderTarget::create(kViewW, kViewH);
    if (!from || !into) return false;
    std::vector<double> copies;
    for (int f = 0; f < frames + 5; ++f) {
        const auto start = std::chrono::steady_clock::now();
        // The copy has no read-back to wait on, so finish() does the waiting before the clock is
        // read.
        if (!into->getTexture()->copyFromFramebuffer(from->getFramebuffer())) return false;
        renderer->finish();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (f >= 5) copies.push_back(ms);
    }
    char field[64];
    std::snprintf(field, sizeof field, " copy_ms=%.2f", percentile(copies, 0.5));
    fields += field;
    // The quads were drawn outside the Director's loop, so the next frame must not rely on what
    // the screen held before.
    renderer->invalidateScreen();
    std::printf("RESULT name=fill%s\n", fields.c_str());
    std::fflush(stdout);
    return true;
}
