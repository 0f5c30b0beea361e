/*
 * Measures the stage and album scenes on pictures made along the way. The dress scene first draws
 * the princess picture, the stage is timed and then exports photos, and the album is timed last,
 * with those photos already on disk. runShowBenchmarks() points the pictures path at a folder
 * under the writable path before any of this, and benchExport() counts the files it finds there.
 * The steps depend on each other, so a failed one skips those after it.
 */
#include "BenchShow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchScenes.h"
#include "Scene/AlbumScene.h"
#include "Scene/Dress.h"
#include "Scene/ShowModel.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/PictureWriter.h"

namespace {

// Runs the dress scene for a moment and lets its next draw "modelshow111.png".
bool drawDressedPrincess() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = Dress::createScene();
    auto* dress = scene ? dynamic_cast<Dress*>(scene->getChildByName("Dress")) : nullptr;
    if (!dress) return false;
    director->replaceScene(scene);
    // A few frames let the scene start running before it is asked to move on.
    for (int f = 0; f < 5; ++f) director->mainLoop();
    dress->nextAction();
    director->replaceScene(engine::Scene::create());
    engine::AutoreleasePool::instance().drain();
    // The picture is written on a worker; the stage would wait for it, this check must too.
    engine::PictureWriter::instance().waitForAll();
    // Success is judged by the file alone, which is why the wait for the writer has to come before
    // this check.
    return engine::FileUtils::getInstance()->isFileExist(engine::FileUtils::getInstance()->getWritablePath() +
                                                         Dress::kShowPicture);
}

// The stage on screen: captures and exports `exports` photos, each timed from the
// capture to the file on disk (the scene's 0.1 s wait between the two left out).
bool benchExport(int exports) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = ShowModel::createScene();
    auto* stage = scene ? dynamic_cast<ShowModel*>(scene->getChildByName("ShowModel")) : nullptr;
    if (!stage) return false;
    director->replaceScene(scene);
    for (int f = 0; f < 40; ++f) director->mainLoop();

    const std::string gallery = engine::FileUtils::getInstance()->getPicturesPath() + "Lumora";
    std::vector<double> times;
    for (int i = 0; i < exports; ++i) {
        stage->enableMenu();
        const auto start = std::chrono::steady_clock::now();
        stage->saveAction();
        // Called directly with zero elapsed time, so the sample holds the capture and the export
        // back to back.
        stage->savePhoto(0.f);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Runs after the sample is stored, so the frame between two photos is not counted.
        director->mainLoop();
    }
    std::error_code error;
    uintmax_t bytes = 0;
    int files = 0;
    // With an error code given, a gallery that cannot be opened yields an empty loop and not an
    // exception; the count below then reports it.
    for (const auto& entry : std::filesystem::directory_iterator(gallery, error)) {
        bytes += entry.file_size(error);
        ++files;
    }
    // The count must match exactly, so the gallery has to be empty beforehand. For one export or
    // more, it also ensures that the division by `files` and times.back() below have something to
    // work on.
    if (files != exports) {
        std::fprintf(stderr, "bench: %d of %d photos were exported\n", files, exports);
        return false;
    }
    std::sort(times.begin(), times.end());
    // After sorting, five samples give index 2 as the median; an even number gives the upper
    // middle one. The size is a mean: 614400 bytes in 3 files print as 200 KB.
    std::printf("RESULT name=export ms=%.2f ms_max=%.2f jpeg_kb=%.0f\n", times[times.size() / 2],
                times.back(), static_cast<double>(bytes) / files / 1024.0);
    std::fflush(stdout);
    director->replaceScene(engine::Scene::create());
    engine::AutoreleasePool::instance().drain();
    return true;
}

}  // namespace

bool runShowBenchmarks(int frames, int warmup, int exports) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setPicturesPath(files->getWritablePath() + "pictures/");
    bool ok = drawDressedPrincess();
    if (!ok) std::fprintf(stderr, "bench: the dress scene drew no princess for the stage\n");
    // Runs only once the princess picture exists, and before the exports, so the frame times are
    // taken with no photo being saved.
    ok = ok && benchScene({"ShowModel", [] { return ShowModel::createScene(); }}, frames, warmup);
    ok = ok && benchExport(exports);
    ok = ok && benchScene({"AlbumScene", [] { return AlbumScene::createScene(); }}, frames, warmup);
    // Reached on failure too, because a failed step only clears `ok` and does not return early.
    files->setPicturesPath("");
    return ok;
}
