#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ProcessMemory.h"
#include "engine/math/Geometry.h"

namespace engine {
class Node;
}

// `lumora --soak N --seed S`: plays N random inputs against the running game, in
// process, on the fixed clock: taps, drags and long presses aimed mostly at what can
// be touched on screen (buttons, tools, menu items, dialogs), some anywhere, back keys
// and trips to the background. The same seed plays the same session. Every 1,000
// events it prints a line "SOAK: events=N frames=F scene=NAME rss_kb=K"; at the end
// "SOAK: done events=N frames=F ended=0|1", the scenes shown
// ("SOAK: scenes Home=3 Select=2 ...") and the highest resident set a frame ended with,
// where and while doing what, and what held it ("SOAK: peak rss_mb=.. scene=.. doing=..
// driver_files_mb=.. ...", as the memory benchmark splits it). A frame whose partial redraw left the screen
// other than a whole redraw would make it prints "SOAK: redraw differs ...".
class Soak {
public:
    Soak(long events, uint32_t seed);

    // Runs until the events are played or the game ends itself (its exit question).
    // Returns the exit status: 0.
    int run();

    static constexpr long kReportEvery = 250;
    // Every this many frames the screen is compared with the same frame drawn whole;
    // a difference prints "SOAK: redraw differs ...".
    static constexpr unsigned long kCheckRedrawEvery = 10;
    // Frame step for waits and fades, when the session skips ahead.
    static constexpr double kCoarseStep = 1.0 / 12.0;

private:
    struct Target {
        engine::Rect box;  // world points, clipped to the screen
        float weight = 1.f;
    };

    void playEvent();
    void tap(const engine::Vec2& at);
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps);
    void longPress(const engine::Vec2& at);
    void backKey();
    void backgroundTrip();

    // One frame; the scene shown is counted when it changes.
    void frame();
    void checkRedraw();
    // A hash of each row of pixels on the screen.
    std::vector<size_t> screenRowHashes();
    void frames(int count);
    // Input is ignored while scenes fade into each other: let the fade finish.
    void skipTransition();
    bool ended() const;

    bool pickTarget(Target& out);
    void collectTargets(engine::Node* node, std::vector<Target>& out) const;
    engine::Vec2 pointIn(const engine::Rect& box);
    engine::Vec2 anywhere();
    engine::Vec2 near(const engine::Vec2& p, float radius);
    int between(int lo, int hi);
    float chance();

    void report() const;
    static long residentKilobytes();
    // Called after every frame: a frame clearly above the highest so far is split up.
    void notePeak();

    long _events;
    long _played = 0;
    unsigned long _frames = 0;
    std::mt19937 _random;
    engine::Rect _screen;
    std::string _scene;
    std::map<std::string, int> _shown;
    const char* _doing = "launch";  // the kind of event being played
    ProcessMemory _peak;
    std::string _peakScene = "-";
    const char* _peakDoing = "-";
};
