#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// The scene benchmark of the page (?bench=1): launches the game, then builds each scene
// cold and runs it for a number of frames, one frame per animation frame of the page,
// every other frame drawn whole. One line a scene, as the desktop's `--bench scenes`:
//   RESULT name=scene:<Name> build_ms=N frame_ms_median=N frame_ms_p99=N
//          full_frame_ms_median=N full_frame_ms_p99=N
class WebBench {
public:
    explicit WebBench(int frames = 120, int warmup = 10);
    // Makes the next frame; false once every scene is done (or one failed).
    bool advance();
    bool succeeded() const { return _ok; }

private:
    struct Entry {
        const char* name;
        std::function<engine::Scene*()> build;
    };
    bool startScene();
    void report();

    std::vector<Entry> _entries;
    int _frames;
    int _warmup;
    bool _launched = false;
    bool _ok = true;
    size_t _index = 0;
    int _frame = -1;  // -1: the scene is not built yet
    double _buildMs = 0.0;
    std::vector<double> _times;
    std::vector<double> _wholeTimes;
};
