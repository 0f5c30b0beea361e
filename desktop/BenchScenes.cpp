#include "BenchScenes.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchDress.h"
#include "BenchShow.h"
#include "GameApplication.h"
#include "Scene/Home.h"
#include "Scene/Loading.h"
#include "Scene/Select.h"
#include "audio/AudioEngine.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "nodes/Scene.h"
#include "nodes/SpriteFrameCache.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

namespace {

constexpr int kViewW = 720, kViewH = 1280;

engine::Scene* loadingScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Loading* layer = Loading::scene()) scene->addChild(layer);
    return scene;
}

// Every scene the benchmark measures, in the order of a play-through.
const std::vector<SceneEntry>& sceneEntries() {
    static const std::vector<SceneEntry> entries = {
        {"Loading", loadingScene},
        {"Home", [] { return Home::createScene(); }},
        {"Select", [] { return Select::scene(); }},
        {"Dress", dressBenchScene},
    };
    return entries;
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
    return values[index];
}

// One frame, waited for: reading a pixel back makes the rasterizer finish it.
double timedFrame(engine::Director* director) {
    const auto start = std::chrono::steady_clock::now();
    director->mainLoop();
    engine::Renderer::getInstance()->readScreen(0, 0, 1, 1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

bool benchScene(const SceneEntry& entry, int frames, int warmup) {
    engine::Director* director = engine::Director::getInstance();
    // A cold build, as the player meets it: the previous scene and its pictures go first.
    director->replaceScene(engine::Scene::create());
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
    std::vector<double> times;
    times.reserve(frames);
    for (int f = 0; f < warmup + frames; ++f) {
        const double ms = timedFrame(director);
        if (f >= warmup) times.push_back(ms);
    }
    std::printf("RESULT name=scene:%s build_ms=%.2f frame_ms_median=%.2f frame_ms_p99=%.2f rss_mb=%.1f\n",
                entry.name, buildMs, percentile(times, 0.5), percentile(times, 0.99), residentMegabytes());
    std::fflush(stdout);
    return true;
}

bool runScenesBenchmark(int frames, int warmup) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::GLView* view = engine::GLView::createOffscreen(kViewW, kViewH);
    if (!view) return false;
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    director->setFixedTimeStep(1.0 / 60.0);

    // The launch writes the database copy and the settings: keep them out of the
    // player's folder.
    std::string folder = (std::filesystem::temp_directory_path() / "lumora-bench-XXXXXX").string();
    if (!mkdtemp(&folder[0])) return false;
    engine::FileUtils::getInstance()->setWritablePath(folder);
    engine::UserDefault::getInstance()->reload();

    bool ok = true;
    {
        GameApplication app;
        ok = app.applicationDidFinishLaunching();
        for (const SceneEntry& entry : sceneEntries()) ok = ok && benchScene(entry, frames, warmup);
        ok = ok && runShowBenchmarks(frames, warmup);
        director->replaceScene(engine::Scene::create());
        engine::AutoreleasePool::instance().drain();
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return ok;
}
