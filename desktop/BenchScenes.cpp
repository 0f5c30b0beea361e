/*
 * Measures the game's scenes inside one launched GameApplication, timing each scene's build
 * function and then its frames. runScenesBenchmark() sets up the view, the data folder and the
 * application in that order, then passes each entry to benchScene(), which the stage and album
 * benchmarks also use. Steps are joined with &&, so the first failure skips the remaining
 * measurements while the teardown still runs.
 */
#include "BenchScenes.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BenchAlbum.h"
#include "BenchDataFolder.h"
#include "BenchDress.h"
#include "BenchFrames.h"
#include "BenchShow.h"
#include "GameApplication.h"
#include "Scene/Home.h"
#include "Scene/Loading.h"
#include "Scene/Select.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace {

// Loading::scene() gives a layer and not a scene, so it is wrapped here. Without a layer the bare
// scene is returned and left to the name check in benchScene().
engine::Scene* loadingScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Loading* layer = Loading::scene()) scene->addChild(layer);
    return scene;
}

// Every scene the benchmark measures, in the order of a play-through.
const std::vector<SceneEntry>& sceneEntries() {
    // Each name must equal the built scene's trace name, or benchScene() rejects the entry.
    static const std::vector<SceneEntry> entries = {
        {"Loading", loadingScene},
        {"Home", [] { return Home::createScene(); }},
        {"Select", [] { return Select::scene(); }},
        {"Dress", dressBenchScene},
    };
    return entries;
}

}  // namespace

bool benchScene(const SceneEntry& entry, int frames, int warmup) {
    engine::Director* director = engine::Director::getInstance();
    // A cold build, as the player meets it: the previous scene and its pictures go first.
    director->replaceScene(engine::Scene::create());
    // The order matters: the replaced scene's objects are released first, so that the two caches
    // then find its frames and textures unused.
    engine::AutoreleasePool::instance().drain();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    const auto start = std::chrono::steady_clock::now();
    engine::Scene* scene = entry.build();
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!scene || scene->getTraceName() != entry.name) {
        std::fprintf(stderr, "bench: the scene %s could not be built\n", entry.name);
        return false;
    }
    director->replaceScene(scene);
    // Every other frame is drawn whole: both kinds see the same activity.
    std::vector<double> times, wholeTimes;
    // With 10 warm-up and 180 measured frames, f runs from 10 to 189 in the samples: 90 partial
    // frames and 90 whole ones.
    for (int f = 0; f < warmup + frames; ++f) {
        const bool whole = f % 2 == 1;
        const double ms = timedFrame(whole);
        if (f >= warmup) (whole ? wholeTimes : times).push_back(ms);
    }
    std::printf("RESULT name=scene:%s build_ms=%.2f %s rss_mb=%.1f\n", entry.name, buildMs,
                frameFields(times, wholeTimes).c_str(), residentMegabytes());
    std::fflush(stdout);
    return true;
}

bool runScenesBenchmark(int frames, int warmup) {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!benchGameView()) return false;
    engine::Director* director = engine::Director::getInstance();

    // Declared outside the block below, so the folder outlives the application that uses it.
    BenchDataFolder folder;
    if (!folder.ready()) return false;
    bool ok = true;
    {
        GameApplication app;
        ok = app.applicationDidFinishLaunching();
        for (const SceneEntry& entry : sceneEntries()) ok = ok && benchScene(entry, frames, warmup);
        ok = ok && runShowBenchmarks(frames, warmup);
        ok = ok && runAlbumBenchmark();
        // The last scene is dropped and the pool drained while the application still exists.
        director->replaceScene(engine::Scene::create());
        engine::AutoreleasePool::instance().drain();
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    return ok;
}
