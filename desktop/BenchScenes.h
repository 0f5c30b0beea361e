#pragma once

#include <functional>

namespace engine {
class Scene;
}

// Builds each scene of the game at 720 x 1280 (or the --size given) headless and runs it for a few seconds;
// prints one `RESULT name=scene:<Name> build_ms=N frame_ms_median=N frame_ms_p99=N
// full_frame_ms_median=N full_frame_ms_p99=N rss_mb=N` line a scene: the frames as the
// game draws them (only what changed) and, every other frame, drawn whole (as after a
// scene change or in a window). The launch sequence runs first, in a temporary writable
// folder. False on failure.
bool runScenesBenchmark(int frames = 180, int warmup = 10);

// One scene of that benchmark: built cold (the previous scene and unused pictures go
// first), run for `warmup` + `frames` frames, one RESULT line printed. False when the
// scene cannot be built or is not the named one.
struct SceneEntry {
    const char* name;
    std::function<engine::Scene*()> build;
};
bool benchScene(const SceneEntry& entry, int frames, int warmup);
