/*
 * Launches the game in a data folder of its own, opens the spa scene and times frames while
 * injected touches drag tools over the face. runSpaBenchmark builds the scene once, then hands it
 * to dragTool, which finds the icon through iconPoint and plays one complete touch from press to
 * release. Frame times collect in two lists, one for frames drawn whole and one for the rest, and
 * both feed the single RESULT line. A last look at the foam canvas by foamPainted keeps numbers
 * from being reported for touches that drew nothing.
 */
#include "BenchSpa.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "BenchDataFolder.h"
#include "BenchFrames.h"
#include "GameApplication.h"
#include "Layer/RMPageView.h"
#include "Scene/Spa.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "engine/app/Director.h"
#include "engine/armature/Armature.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

namespace {

constexpr int kFoamTool = 4, kSpongeTool = 5;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Where a finger presses the tool's icon, in world points.
bool iconPoint(Spa* spa, int toolId, engine::Vec2& out) {
    // Only page 0 is searched, so a tool whose icon sits on another page gives false and leaves
    // out untouched.
    engine::Node* page = spa->getPageView() ? spa->getPageView()->getPageAtIndex(0) : nullptr;
    engine::Node* icon = page ? page->getChildByTag(toolId + Spa::kToolIconTagBase) : nullptr;
    if (!icon) return false;
    out = page->convertToWorldSpace(icon->getPosition()) + engine::Vec2(0.f, 50.f);
    return true;
}

// Picks the tool up (four upward moves start the drag), then sweeps it over the face,
// one move per timed frame, and lets go.
bool dragTool(Spa* spa, int toolId, int frames, const engine::Vec2& face, std::vector<double>* times,
              std::vector<double>* wholeTimes) {
    engine::Vec2 at;
    if (!iconPoint(spa, toolId, at)) return false;
    engine::Director* director = engine::Director::getInstance();
    director->injectTouch(engine::TouchPhase::Began, at);
    timedFrame();
    for (int i = 1; i <= 4; ++i) {
        director->injectTouch(engine::TouchPhase::Moved, at + engine::Vec2(0.f, 12.f * i));
        timedFrame();
    }
    for (int f = 0; f < frames; ++f) {
        // The path follows the frame number at 60 steps a second, not the clock, so a slow machine
        // sweeps the same points: up to 150 to either side of the face and 110 above or below it.
        float t = static_cast<float>(f) / 60.f;
        engine::Vec2 p = face + engine::Vec2(150.f * std::sin(t * 5.f), 110.f * std::sin(t * 1.3f));
        // Every other frame is drawn whole: both kinds see the same drag.
        const bool whole = f % 2 == 1;
        double ms = timedFrame(whole, [&] { director->injectTouch(engine::TouchPhase::Moved, p); });
        // Warm-up passes null for both lists: its frames run the same drag, but their times are
        // dropped.
        std::vector<double>* into = whole ? wholeTimes : times;
        if (into) into->push_back(ms);
    }
    director->injectTouch(engine::TouchPhase::Ended, face);
    timedFrame();
    return true;
}

// True when the foam canvas holds paint: the drag reached the canvas and the screen.
bool foamPainted(Spa* spa) {
    ScribbleArmatureNode* foam = spa->getCanvas("foam");
    engine::Image* image = foam ? foam->getCanvas()->newImage() : nullptr;
    if (!image) return false;
    const unsigned char* px = image->getData();
    size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
    // Pixels are four bytes with alpha last; one non-zero alpha is enough.
    for (size_t i = 0; i < count; ++i)
        if (px[4 * i + 3] != 0) return true;
    return false;
}

}  // namespace

bool runSpaBenchmark(int frames, int warmup) {
    // Declared before app and so destroyed after it: the folder outlives the game that uses it.
    BenchDataFolder folder;
    if (!folder.ready()) return false;
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    if (!benchGameView()) return false;
    engine::Director* director = engine::Director::getInstance();
    GameApplication app;
    bool ok = app.applicationDidFinishLaunching();

    Spa* spa = nullptr;
    double buildMs = 0;
    if (ok) {
        auto start = Clock::now();
        engine::Scene* scene = Spa::scene();
        if (scene) {
            director->replaceScene(scene);
            director->mainLoop();
            // The clock stops only after this read, so build_ms covers the first frame as well as
            // the scene's construction.
            engine::Renderer::getInstance()->readScreen(benchScreenWide() / 2, benchScreenHigh() / 2, 1, 1);
            buildMs = millisSince(start);
            spa = dynamic_cast<Spa*>(scene->getChildren().front());
        }
    }
    // A failed launch leaves spa null, so this one test covers the launch, the scene's creation
    // and the cast.
    ok = spa != nullptr;

    std::vector<double> times, wholeTimes;
    if (ok) {
        const engine::Vec2 face = spa->getArmature()
                                      ? spa->getArmature()->getPosition() + engine::Vec2(0.f, 140.f)
                                      : engine::Vec2(benchScreenWide() / 2.f, benchScreenHigh() / 2.f);
        // With 300 frames, foam and sponge get 150 each, 75 of them whole; with 301 the sponge
        // takes 151.
        ok = dragTool(spa, kFoamTool, warmup, face, nullptr, nullptr) &&
             dragTool(spa, kFoamTool, frames / 2, face, &times, &wholeTimes) &&
             dragTool(spa, kSpongeTool, frames - frames / 2, face, &times, &wholeTimes);
        // The sponge wipes most of the foam again; lay a little more to prove painting.
        ok = ok && dragTool(spa, kFoamTool, 20, face, nullptr, nullptr) && foamPainted(spa);
    }
    if (ok) {
        std::printf("RESULT name=scene:Spa frames=%zu build_ms=%.1f %s rss_mb=%.1f\n",
                    times.size() + wholeTimes.size(), buildMs, frameFields(times, wholeTimes).c_str(),
                    residentMegabytes());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "bench: the spa scene could not be built or its drag painted nothing\n");
    }
    return ok;
}
