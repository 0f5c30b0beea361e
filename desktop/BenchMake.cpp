#include "BenchMake.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "BenchFrames.h"
#include "Db/ToolBar.h"
#include "GameApplication.h"
#include "Scene/Make.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "engine/app/Director.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace {

constexpr int kFacePaint = 5;
// The painter lays a dab every quarter of the 64-point brush.
constexpr int kDabStep = 16;
constexpr float kSlowMove = 12.f, kFastMove = 64.f;
constexpr int kFastMovesPerFrame = 50;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Dabs the painter lays on a segment of `length` points (from the segment's start, a
// dab every kDabStep points short of its end).
int dabsOn(float length) {
    const int whole = static_cast<int>(length);
    return whole > 0 ? (whole + kDabStep - 1) / kDabStep : 0;
}

// The finger's path: a sweep left and right over the face, slowly up and down, so the
// tip of the held brush stays on the face-paint canvas.
class FaceSweep {
public:
    FaceSweep(const engine::Vec2& faceCentre, const engine::Vec2& fingerToTip)
        : _centre(faceCentre - fingerToTip) {}
    // The next finger point, `step` points along the sweep from the last.
    engine::Vec2 next(float step) {
        _x += _dir * step;
        if (_x > kHalfWidth || _x < -kHalfWidth) {
            _dir = -_dir;
            _x += 2.f * _dir * step;
        }
        _phase += 0.01f;
        return _centre + engine::Vec2(_x, kHalfHeight * std::sin(_phase));
    }

private:
    static constexpr float kHalfWidth = 170.f, kHalfHeight = 150.f;
    engine::Vec2 _centre;
    float _x = 0.f, _dir = 1.f, _phase = 0.f;
};

bool canvasHoldsPaint(ScribbleArmatureNode* canvas) {
    engine::Image* image = canvas ? canvas->getCanvas()->newImage() : nullptr;
    if (!image) return false;
    const size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
    for (size_t i = 0; i < count; ++i)
        if (image->getData()[4 * i + 3] != 0) return true;
    return false;
}

struct Figures {
    double buildMs = 0;
    std::vector<double> frameMs, wholeFrameMs;
    long dabs = 0;
    double dabSeconds = 0;
};

bool measure(Figures& out, int frames, int warmup) {
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(engine::Scene::create());
    engine::AutoreleasePool::instance().drain();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();

    auto start = Clock::now();
    engine::Scene* scene = Make::scene();
    Make* make = scene ? dynamic_cast<Make*>(scene->getChildren().front()) : nullptr;
    if (!make) return false;
    director->replaceScene(scene);
    timedFrame();
    out.buildMs = millisSince(start);

    engine::Sprite* button = make->getToolButton(kFacePaint);
    if (!button || !make->getArmature()) return false;
    make->onToolClick(button);
    for (int f = 0; f < 40; ++f) timedFrame();  // the nudge and the box slide
    ToolBar* tool = make->getSelToolBar();
    if (!make->getSelTool() || !tool) return false;
    const engine::Vec2 fingerToTip(-static_cast<float>(tool->getPaddingX()),
                                   static_cast<float>(tool->getPaddingY()));
    // The face-paint picture's window is centred 140 points above the armature's origin.
    FaceSweep sweep(make->getArmature()->getPosition() + engine::Vec2(10.f, 140.f), fingerToTip);

    engine::Vec2 finger = make->getToolHome();
    director->injectTouch(engine::TouchPhase::Began, finger);
    // Onto the face in moves the held picture reports, then the timed slow stroke.
    for (int f = 0; f < warmup + frames; ++f) {
        // Every other frame is drawn whole: both kinds see the same stroke.
        const bool whole = f % 2 == 1;
        const double ms = timedFrame(whole, [&] {
            finger = sweep.next(kSlowMove);
            director->injectTouch(engine::TouchPhase::Moved, finger);
        });
        if (f >= warmup) (whole ? out.wholeFrameMs : out.frameMs).push_back(ms);
    }
    // The fast stroke: a steady stream of long moves, each a segment of four dabs.
    const auto t = Clock::now();
    for (int f = 0; f < frames; ++f) {
        for (int m = 0; m < kFastMovesPerFrame; ++m) {
            const engine::Vec2 next = sweep.next(kFastMove);
            out.dabs += dabsOn(next.distance(finger));
            finger = next;
            director->injectTouch(engine::TouchPhase::Moved, finger);
        }
        timedFrame();
    }
    out.dabSeconds = std::chrono::duration<double>(Clock::now() - t).count();
    director->injectTouch(engine::TouchPhase::Ended, finger);
    timedFrame();
    return canvasHoldsPaint(make->getCanvas(tool->getName()));
}

}  // namespace

bool runMakeBenchmark(int frames, int warmup) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!benchGameView()) return false;
    engine::Director* director = engine::Director::getInstance();

    Figures figures;
    bool ok = false;
    {
        BenchDataFolder folder;
        if (!folder.ready()) return false;
        GameApplication app;
        ok = app.applicationDidFinishLaunching() && measure(figures, frames, warmup);
        director->replaceScene(engine::Scene::create());
        engine::AutoreleasePool::instance().drain();
        engine::AudioEngine::getInstance()->stopAllEffects();
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    if (!ok) {
        std::fprintf(stderr, "bench: the make-up scene could not be built or its strokes painted nothing\n");
        return false;
    }
    std::printf("RESULT name=scene:Make build_ms=%.2f %s rss_mb=%.1f dabs=%ld dabs_per_sec=%.0f\n",
                figures.buildMs, frameFields(figures.frameMs, figures.wholeFrameMs).c_str(),
                residentMegabytes(), figures.dabs,
                figures.dabSeconds > 0 ? static_cast<double>(figures.dabs) / figures.dabSeconds : 0.0);
    std::fflush(stdout);
    return true;
}
