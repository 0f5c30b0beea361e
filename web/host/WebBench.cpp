/*
 * Measures scene build and frame times as a state machine that moves one step per call of advance.
 * The first call launches the game; after that, each scene takes one call to build and one for
 * each warm-up and measured frame, and its last frame prints the result. With the default counts
 * the five scenes take 1 + 5 * 131 = 656 calls, the last of which returns false.
 */
#include "WebBench.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>

#include "GameApplication.h"
#include "PageBridge.h"
#include "Scene/Home.h"
#include "Scene/Loading.h"
#include "Scene/Make.h"
#include "Scene/Select.h"
#include "Scene/Spa.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Application.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace {

// Picks the nearest rank without interpolating; the list is taken by value, so sorting leaves the
// caller's order alone. For 60 values, 0.5 gives index 30 and 0.99 gives 58, the second largest.
// An empty list gives 0.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
    return values[index];
}

}  // namespace

WebBench::WebBench(int frames, int warmup) : _frames(frames), _warmup(warmup) {
    _entries = {
        {"Loading",
         [] {
             engine::Scene* scene = engine::Scene::create();
             if (Loading* layer = Loading::scene()) scene->addChild(layer);
             return scene;
         }},
        {"Home", [] { return Home::createScene(); }},
        {"Select", [] { return Select::scene(); }},
        {"Spa", [] { return Spa::scene(); }},
        {"Make", [] { return Make::scene(); }},
    };
}

bool WebBench::startScene() {
    engine::Director* director = engine::Director::getInstance();
    // A cold build, as the player meets it: the previous scene and its pictures go first.
    director->replaceScene(engine::Scene::create());
    engine::AutoreleasePool::instance().drain();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    const Entry& entry = _entries[_index];
    // Only the builder is timed, not the clearing before it or the scene switch after it.
    const double start = emscripten_get_now();
    engine::Scene* scene = entry.build();
    _buildMs = emscripten_get_now() - start;
    if (!scene || scene->getTraceName() != entry.name) {
        page::addResult(std::string("bench: the scene ") + entry.name + " could not be built");
        return false;
    }
    director->replaceScene(scene);
    _times.clear();
    _wholeTimes.clear();
    _frame = 0;
    return true;
}

void WebBench::report() {
    char line[256];
    std::snprintf(line, sizeof line,
                  "RESULT name=scene:%s build_ms=%.2f frame_ms_median=%.2f frame_ms_p99=%.2f "
                  "full_frame_ms_median=%.2f full_frame_ms_p99=%.2f",
                  _entries[_index].name, _buildMs, percentile(_times, 0.5), percentile(_times, 0.99),
                  percentile(_wholeTimes, 0.5), percentile(_wholeTimes, 0.99));
    page::addResult(line);
}

bool WebBench::advance() {
    if (!_launched) {
        _launched = true;
        _ok = engine::Application::getInstance()->applicationDidFinishLaunching();
        return _ok;
    }
    if (_index >= _entries.size()) return false;
    if (_frame < 0) {
        if (!startScene()) {
            _ok = false;
            return false;
        }
        return true;
    }
    engine::Renderer* renderer = engine::Renderer::getInstance();
    // Odd frames are redrawn whole and even ones are not, and the two kinds are timed apart. With
    // 10 warm-up and 120 measured frames, each list gets 60 times.
    const bool whole = _frame % 2 == 1;
    const double start = emscripten_get_now();
    if (whole) renderer->invalidateScreen();
    engine::Director::getInstance()->mainLoop();
    // A one-pixel read waits until the frame is drawn.
    renderer->readScreen(0, 0, 1, 1);
    const double ms = emscripten_get_now() - start;
    // Warm-up frames are drawn like the others but their times are dropped.
    if (_frame >= _warmup) (whole ? _wholeTimes : _times).push_back(ms);
    if (++_frame < _warmup + _frames) return true;
    report();
    ++_index;
    // Makes the next call build the following scene instead of drawing a frame.
    _frame = -1;
    return _index < _entries.size();
}
