#include "BenchChanges.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchFrames.h"
#include "BenchWalk.h"
#include "Scene/ShowModel.h"
#include "Utils/ControlManager.h"
#include "engine/actions/TransitionFade.h"
#include "engine/app/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Scene.h"

namespace {

// Frames the scene runs before the next change, so the change starts from a settled screen.
constexpr int kSettleFrames = 30;
// A change must begin and end within this many frames of its move (20 s).
constexpr int kMaxFrames = 1200;
// A frame longer than a 60 Hz display's interval misses its refresh.
constexpr double kBudgetMs = 1000.0 / 60.0;

struct ChangeTimes {
    // The tap is the frame the fade begins in; the lead, the longest of the frames from
    // the player's move up to it, when the scene waits before it changes (0 when the move
    // starts the fade at once). The midpoint is the first frame that shows the new scene;
    // the end is the one the fade ends in.
    double lead = 0.0, tap = 0.0, midpoint = 0.0, end = 0.0, after = 0.0;
    // The new scene's build alone, part of the tap's frame (or of a lead frame's).
    double build = 0.0;
    std::vector<double> fade;
    double worst() const {
        double w = std::max({lead, tap, midpoint, end, after});
        for (double ms : fade) w = std::max(w, ms);
        return w;
    }
};

// Frames come at most as often as a 60 Hz display shows them: what the game leaves to its
// worker threads (pictures decoded, files written) gets the time it has in play, where a
// frame that ends early waits for the display.
class DisplayPace {
public:
    double frame(const std::function<void()>& input = {}) {
        std::this_thread::sleep_until(_next);
        _next = std::chrono::steady_clock::now() + kInterval;
        return timedFrame(false, input);
    }

private:
    static constexpr std::chrono::microseconds kInterval{16667};
    std::chrono::steady_clock::time_point _next = std::chrono::steady_clock::now();
};

// Runs frames from `move` until the change to `to` has finished, plus one; every frame's
// time also goes to `session`.
bool timeChange(const SceneChange& change, ChangeTimes& out, std::vector<double>& session) {
    engine::Director* director = engine::Director::getInstance();
    DisplayPace pace;
    bool started = false, swapped = false;
    for (int f = 0; f < kMaxFrames; ++f) {
        const double ms = pace.frame(f == 0 ? change.move : std::function<void()>());
        session.push_back(ms);
        auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
        if (!started) {
            if (!fade) {
                out.lead = std::max(out.lead, ms);
                continue;
            }
            started = true;
            out.tap = ms;
            out.build = ControlManager::getInstance()->lastBuildMilliseconds();
            continue;
        }
        if (!fade) {
            out.end = ms;
            out.after = pace.frame();
            session.push_back(out.after);
            return director->getShownSceneName() == change.to;
        }
        out.fade.push_back(ms);
        if (swapped && out.midpoint == 0.0) out.midpoint = ms;
        swapped = fade->getShownScene() == fade->getInScene();
    }
    return false;
}

// The camera on the show stage: the tap's frame, then the frames until the player is told
// how the photo went (the scene's own wait before the export included), and one more.
struct CameraTimes {
    double tap = 0.0, worst = 0.0;
    size_t frames = 0;
};

bool timeCamera(CameraTimes& out, std::vector<double>& session) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* stage = scene ? dynamic_cast<ShowModel*>(scene->getChildByName("ShowModel")) : nullptr;
    if (!stage) return false;
    stage->enableMenu();
    bool told = false;
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->addObserver(
        &told, [&told](engine::Ref*) { told = true; }, ShowModel::kSaveImageEnd);
    DisplayPace pace;
    out.tap = pace.frame([stage] { stage->saveAction(); });
    session.push_back(out.tap);
    for (int f = 0; f < kMaxFrames && !told; ++f) {
        const double ms = pace.frame();
        session.push_back(ms);
        out.worst = std::max(out.worst, ms);
        ++out.frames;
    }
    center->removeAllObservers(&told);
    if (!told) return false;
    const double after = pace.frame();
    session.push_back(after);
    out.worst = std::max(out.worst, after);
    return true;
}

bool settle(const char* name) {
    engine::Director* director = engine::Director::getInstance();
    for (int f = 0; f < kMaxFrames && director->isInTransition(); ++f) director->mainLoop();
    for (int f = 0; f < kSettleFrames; ++f) director->mainLoop();
    return !director->isInTransition() && director->getShownSceneName() == name;
}

bool playChanges() {
    engine::Director* director = engine::Director::getInstance();
    // The launch: the intro ends by itself in the change to the title. Its first frame is
    // the launch's own (`--bench launch` times it).
    timedFrame();
    std::vector<double> session;
    ChangeTimes launch;
    if (!timeChange({"Home", [] {}}, launch, session)) {
        std::fprintf(stderr, "bench: the intro did not lead to the title\n");
        return false;
    }
    std::vector<std::pair<std::string, ChangeTimes>> results = {{"Loading>Home", launch}};
    std::string from = "Home";
    bool photographed = false;
    CameraTimes camera;
    for (const SceneChange& change : gameSceneChanges()) {
        if (!settle(from.c_str())) {
            std::fprintf(stderr, "bench: %s is not running (%s is)\n", from.c_str(),
                         director->getShownSceneName().c_str());
            return false;
        }
        ChangeTimes times;
        if (!timeChange(change, times, session)) {
            std::fprintf(stderr, "bench: the change from %s to %s did not happen\n", from.c_str(), change.to);
            return false;
        }
        results.emplace_back(from + ">" + change.to, times);
        from = change.to;
        // One photo, the first time the stage shows: the album the walk visits later
        // then holds it.
        if (from == "ShowModel" && !photographed) {
            photographed = true;
            if (!settle("ShowModel") || !timeCamera(camera, session)) {
                std::fprintf(stderr, "bench: the photo on the show stage was not taken\n");
                return false;
            }
        }
    }
    const std::pair<std::string, ChangeTimes>* worst = nullptr;
    double buildMax = 0.0;
    for (const auto& entry : results) {
        const ChangeTimes& t = entry.second;
        std::printf(
            "RESULT name=change:%s build_ms=%.2f lead_ms_max=%.2f tap_ms=%.2f fade_ms_median=%.2f "
            "fade_ms_p99=%.2f fade_ms_max=%.2f midpoint_ms=%.2f end_ms=%.2f after_ms=%.2f frames=%zu\n",
            entry.first.c_str(), t.build, t.lead, t.tap, percentile(t.fade, 0.5), percentile(t.fade, 0.99),
            percentile(t.fade, 1.0), t.midpoint, t.end, t.after, t.fade.size());
        if (!worst || t.worst() > worst->second.worst()) worst = &entry;
        buildMax = std::max(buildMax, t.build);
    }
    std::printf("RESULT name=camera tap_ms=%.2f frame_ms_max=%.2f frames=%zu\n", camera.tap, camera.worst,
                camera.frames + 2);
    const auto over = std::count_if(session.begin(), session.end(), [](double ms) { return ms > kBudgetMs; });
    std::printf(
        "RESULT name=changes worst_ms=%.2f worst=%s build_ms_max=%.2f frames=%zu frames_over_budget=%ld "
        "frame_ms_p99=%.2f rss_mb=%.1f\n",
        worst->second.worst(), worst->first.c_str(), buildMax, session.size(), static_cast<long>(over),
        percentile(session, 0.99), residentMegabytes());
    std::fflush(stdout);
    return true;
}

}  // namespace

bool runChangesBenchmark() {
    return playLaunchedGame(playChanges);
}
