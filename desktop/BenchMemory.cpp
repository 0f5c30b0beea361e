#include "BenchMemory.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "BenchFrames.h"
#include "BenchWalk.h"
#include "ProcessMemory.h"
#include "engine/app/Director.h"

namespace {

// A change must begin and end within this many frames of its move (20 s).
constexpr int kMaxFrames = 1200;
// Frames each scene runs before the next change: a second, as a player looks first.
constexpr int kSceneFrames = 60;
// Frames on the title at the end before the settled figures.
constexpr int kSettleFrames = 120;

class MemoryWalk {
public:
    bool run() {
        if (!change({"Home", [] {}}, "Loading")) {
            std::fprintf(stderr, "bench: the intro did not lead to the title\n");
            return false;
        }
        std::string from = "Home";
        for (const SceneChange& next : gameSceneChanges()) {
            if (!change(next, from)) {
                std::fprintf(stderr, "bench: the change from %s to %s did not happen\n", from.c_str(),
                             next.to);
                return false;
            }
            from = next.to;
        }
        frames(kSettleFrames);
        const ProcessMemory settled = ProcessMemory::measure(true);
        std::printf(
            "RESULT name=memory peak_rss_mb=%.1f settled_rss_mb=%.1f peak_frame_rss_mb=%.1f peak_at=%s\n",
            settled.residentPeak, settled.resident, _peak.resident, _peakAt.c_str());
        std::printf("RESULT name=memory:peak %s\n", _peak.fields().c_str());
        std::printf("RESULT name=memory:settled %s\n", settled.fields().c_str());
        std::fflush(stdout);
        return true;
    }

private:
    // Plays `next` from the scene `from` to its end, then the scene's first second.
    bool change(const SceneChange& next, const std::string& from) {
        engine::Director* director = engine::Director::getInstance();
        _now = from + ">" + next.to;
        bool started = false;
        for (int f = 0; f < kMaxFrames; ++f) {
            frame(f == 0 ? next.move : std::function<void()>());
            if (director->isInTransition()) {
                started = true;
            } else if (started) {
                break;
            }
        }
        if (!started || director->isInTransition() || director->getShownSceneName() != next.to) return false;
        _now = next.to;
        frames(kSceneFrames);
        return true;
    }

    void frames(int count) {
        for (int f = 0; f < count; ++f) frame();
    }

    void frame(const std::function<void()>& input = {}) {
        timedFrame(false, input);
        const double resident = ProcessMemory::residentNow();
        // Only a clearly higher frame is looked at closely: reading every mapping takes a while.
        if (resident < _peak.resident + 0.5) return;
        _peak = ProcessMemory::measure(true);
        _peakAt = _now;
    }

    ProcessMemory _peak;
    std::string _peakAt = "-";
    std::string _now = "Loading";
};

}  // namespace

bool runMemoryBenchmark() {
    MemoryWalk walk;
    return playLaunchedGame([&walk] { return walk.run(); });
}
