/*
 * Paints a set number of brush dabs a frame on a scribble canvas, reads one screen pixel back and
 * reports the time per frame and the dabs per second. The brush and the paint are computed in
 * memory and Stroke yields the same points on each run, so the workload depends on the arguments
 * alone. Warm-up frames do the same work as the others but are left out of the time. The benchmark
 * fails when no pixel read back shows paint.
 */
#include "BenchDabs.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchFrames.h"
#include "Scribble/ScribbleNode.h"
#include "engine/app/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace {

constexpr int kViewW = 720, kViewH = 1280, kBrush = 64;
constexpr double kStep = 4.0;
const unsigned char kPaper[4] = {250, 246, 240, 255};
const unsigned char kPaint[4] = {214, 46, 110, 255};

// The peers' stroke: a finger sweeping fast left and right and slowly up and down,
// dabs every kStep points along its touch-move segments.
class Stroke {
public:
    // The first segment runs from touch 0 to touch 1. _toNext starts at 0, so the first dab falls
    // on touch 0 itself.
    Stroke() {
        touchPoint(0, _ax, _ay);
        touchPoint(1, _bx, _by);
        _length = std::hypot(_bx - _ax, _by - _ay);
    }
    engine::Vec2 next() {
        // Moves on to the segment that holds the next dab, taking the rest of the current one off
        // the distance. With a length of 10, _pos 8 and _toNext 4, 2 points are used up here and
        // the dab lands 2 into the next segment. Segments shorter than what is left are passed
        // over whole.
        while (_pos + _toNext > _length) {
            _toNext -= _length - _pos;
            _ax = _bx;
            _ay = _by;
            touchPoint(++_touch, _bx, _by);
            _length = std::hypot(_bx - _ax, _by - _ay);
            _pos = 0.0;
        }
        _pos += _toNext;
        _toNext = kStep;
        // A segment of length 0 would divide by zero; its dab is put on its start.
        const double t = _length > 0.0 ? _pos / _length : 0.0;
        // The peers' y axis points down; mirrored here so both paint the same picture.
        return {static_cast<float>(_ax + (_bx - _ax) * t),
                static_cast<float>(kViewH - (_ay + (_by - _ay) * t))};
    }

private:
    // x swings between 60 and 660 and y between 80 and 1200, so a 64-point brush centred there
    // stays inside the canvas and the pixel read back lies on the screen.
    static void touchPoint(long k, double& x, double& y) {
        x = kViewW * 0.5 + 300.0 * std::sin(k * 0.050);
        y = kViewH * 0.5 + 560.0 * std::sin(k * 0.0123 + 0.3);
    }

    // Index of the touch that ends the current segment; next() raises it before asking for a new
    // end point.
    long _touch = 1;
    double _ax = 0, _ay = 0, _bx = 0, _by = 0, _length = 0, _pos = 0, _toNext = 0;
};

// `rgba` must hold width * height * 4 bytes. Null when the image cannot be made from them.
engine::Texture2D* makeTexture(int width, int height, const std::vector<unsigned char>& rgba) {
    engine::Image* image = engine::Image::create();
    if (!image->initWithRawData(rgba.data(), width, height, false)) return nullptr;
    return engine::Texture2D::createWithImage(image);
}

// The peers' soft round brush: white, alpha falling smoothly to zero at the rim.
engine::Texture2D* softBrush() {
    std::vector<unsigned char> px(kBrush * kBrush * 4);
    // The centre lies between the two middle pixels, at 31.5, which keeps the brush symmetric.
    const double c = (kBrush - 1) * 0.5, radius = kBrush * 0.5;
    for (int y = 0; y < kBrush; ++y) {
        for (int x = 0; x < kBrush; ++x) {
            const double d = std::hypot(x - c, y - c) / radius;
            double a = d < 1.0 ? 1.0 - d : 0.0;
            // Smoothstep flattens the falloff at the centre and the rim: 0.5 stays 0.5 (alpha
            // 128), while 0.25 becomes 0.156 (alpha 40).
            a = a * a * (3.0 - 2.0 * a);
            unsigned char* p = &px[4 * (y * kBrush + x)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * 255.0 + 0.5);
        }
    }
    return makeTexture(kBrush, kBrush, px);
}

// The colour the stroke reveals, laid over the whole canvas.
engine::Texture2D* paintPicture() {
    std::vector<unsigned char> px(static_cast<size_t>(kViewW) * kViewH * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        for (int c = 0; c < 4; ++c) px[i + c] = kPaint[c];
    }
    return makeTexture(kViewW, kViewH, px);
}

}  // namespace

bool runDabsBenchmark(int dabs, int frames, int warmup) {
    engine::GLView* view = benchView(kViewW, kViewH);
    if (!view) return false;
    engine::Director* director = engine::Director::getInstance();
    // The design size equals the size asked of the view, so a stroke point can serve as a pixel
    // position in the read-back.
    view->setDesignResolutionSize(kViewW, kViewH, engine::ResolutionPolicy::EXACT_FIT);

    engine::Texture2D* brush = softBrush();
    engine::Texture2D* paint = paintPicture();
    ScribbleNode* canvas = ScribbleNode::create(engine::Size(kViewW, kViewH));
    if (!brush || !paint || !canvas) return false;
    canvas->setPosition(kViewW / 2.f, kViewH / 2.f);
    canvas->getScribble()->setBrush(brush);
    brush->setAntiAliasTexParameters();
    if (!canvas->useTarget(engine::Sprite::createWithTexture(paint),
                           engine::Vec2(kViewW / 2.f, kViewH / 2.f)))
        return false;
    // The probe below compares with this same colour to tell bare paper from paint.
    canvas->getCanvas()->clear(kPaper[0] / 255.f, kPaper[1] / 255.f, kPaper[2] / 255.f, 1.f);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(canvas);
    director->runWithScene(scene);

    Stroke stroke;
    // `dabs` must be at least 1, because the loop reads points.back().
    std::vector<engine::Vec2> points(static_cast<size_t>(dabs));
    bool painted = false;
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < warmup + frames; ++f) {
        // The clock starts over at the first counted frame; with a warm-up of 10, frames 0 to 9
        // stay out of the figure.
        if (f == warmup) start = std::chrono::steady_clock::now();
        for (engine::Vec2& p : points) p = stroke.next();
        canvas->paint(points);
        director->mainLoop();
        // Reading a pixel waits for the frame's drawing; it lies under the last dab.
        const engine::Vec2 last = points.back();
        engine::Image* probe = engine::Renderer::getInstance()->readScreen(static_cast<int>(last.x),
                                                                           static_cast<int>(last.y), 1, 1);
        if (probe) {
            const unsigned char* rgb = probe->getData();
            const bool paper = rgb[0] == kPaper[0] && rgb[1] == kPaper[1] && rgb[2] == kPaper[2];
            // Black is ruled out as well, so a blank black screen does not pass for paint.
            const bool black = rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
            if (!paper && !black) painted = true;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!painted) {
        std::fprintf(stderr, "bench: the dabs never reached the screen\n");
        return false;
    }
    // 3 seconds for 300 frames of 200 dabs give 10.000 ms a frame and 20000 dabs a second,
    // read-back included.
    std::printf("RESULT name=dabs frames=%d dabs=%d ms_per_frame=%.3f dabs_per_sec=%.0f\n", frames, dabs,
                seconds * 1000.0 / frames, static_cast<double>(dabs) * frames / seconds);
    std::fflush(stdout);
    return true;
}
