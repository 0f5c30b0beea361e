/*
 * Fills the dressphoto table up to the wanted number of photos, times the album scene's build, its
 * first frame and a run of frames after it, then deletes what was added. The largest id found at
 * the start divides old rows from new ones: added ids begin just above it, and the clean-up
 * deletes the rows above it. The added picture files are listed by path as they are made, so they
 * can be removed whatever happened to their rows.
 */
#include "BenchAlbum.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "Db/DataManager.h"
#include "Db/DressPhotoStore.h"
#include "Scene/AlbumScene.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"

namespace {

constexpr int kFrames = 30;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Rows from `first` to `last`, each with a hard link to `picture` as its own file.
bool addRows(int first, int last, const std::string& picture, std::vector<std::string>& made) {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    DataManager* data = DataManager::getInstance();
    // One transaction holds the inserts, so a rollback takes back the rows; the linked files are
    // outside it and are left to the caller.
    if (data->update("begin") < 0) return false;
    for (int id = first; id <= last; ++id) {
        const std::string name = DressPhotoStore::fileNameFor(id);
        std::error_code error;
        std::filesystem::create_hard_link(picture, folder + name, error);
        if (error) break;
        // Noted before the insert, so the file is still removed when its row is refused.
        made.push_back(folder + name);
        if (data->insert("insert into dressphoto (id, name) values (" + std::to_string(id) + ", '" + name +
                         "')") != 1)
            break;
    }
    const bool complete = static_cast<int>(made.size()) == last - first + 1;
    data->update(complete ? "commit" : "rollback");
    return complete;
}

}  // namespace

bool runAlbumBenchmark(int photos) {
    DataManager* data = DataManager::getInstance();
    const int existing = data->count("select count(*) from dressphoto");
    // max(id) is null on an empty table; ifnull makes that 0.
    const int largest = data->count("select ifnull(max(id), 0) from dressphoto");
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    const std::string picture = folder + DressPhotoStore::fileNameFor(largest);
    if (existing < 1 || !std::filesystem::exists(picture)) {
        std::fprintf(stderr, "bench: the album has no photo to copy\n");
        return false;
    }
    std::vector<std::string> made;
    // Gaps in the old ids do not matter: with 3 photos, a largest id of 5 and 1000 wanted, ids 6
    // to 1002 are added, which is 997 rows.
    bool ok = addRows(largest + 1, largest + photos - existing, picture, made);
    if (!ok) std::fprintf(stderr, "bench: cannot fill the album with %d photos\n", photos);

    engine::Director* director = engine::Director::getInstance();
    if (ok) {
        director->replaceScene(engine::Scene::create());
        // What waits in the pool is released before the clock starts, so the build time does not
        // include it.
        engine::AutoreleasePool::instance().drain();
        const auto start = std::chrono::steady_clock::now();
        engine::Scene* scene = AlbumScene::createScene();
        const double buildMs = msSince(start);
        ok = scene != nullptr;
        if (ok) {
            director->replaceScene(scene);
            const double firstFrameMs = timedFrame(true);
            std::vector<double> times;
            for (int f = 0; f < kFrames; ++f) times.push_back(timedFrame());
            std::sort(times.begin(), times.end());
            // The times are sorted, so index 15 of 30 gives the median, which one slow frame
            // hardly moves.
            std::printf(
                "RESULT name=album photos=%d open_ms=%.2f build_ms=%.2f first_frame_ms=%.2f "
                "ms_per_frame=%.3f\n",
                photos, buildMs + firstFrameMs, buildMs, firstFrameMs, times[times.size() / 2]);
            std::fflush(stdout);
        }
        director->replaceScene(engine::Scene::create());
        engine::AutoreleasePool::instance().drain();
    }
    // Reached after a failed fill too, since some files may have been linked before it stopped.
    data->remove("delete from dressphoto where id > " + std::to_string(largest));
    std::error_code ignored;
    for (const std::string& path : made) std::filesystem::remove(path, ignored);
    return ok;
}
