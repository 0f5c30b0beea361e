#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// Timers and per-frame callbacks, advanced once a frame by the Director. Every entry
// belongs to a target (any pointer, usually a Node) and is keyed by (target, key) for
// timers and by target alone for the per-frame update. Scheduling and unscheduling
// from inside a callback is safe: removed entries never run again, entries added during
// a tick first run in the next tick.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // Repeat count meaning "until unscheduled".
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `callback` after `delay` seconds (or after `interval` when `delay` is 0), then
    // every `interval` seconds (0 = every frame), `repeat` more times (0 = once). The
    // callback receives the seconds since it last ran. Scheduling an existing
    // (target, key) replaces that entry and starts its clock again. `paused` sets the
    // target's paused state. An empty callback or key is logged and ignored.
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    // Every `interval` seconds until unscheduled.
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key);

    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame update, called every tick with the frame's delta; lower priority runs
    // first, equal priorities in the order they were scheduled. One update per target:
    // scheduling again replaces it. Updates run before the timers.
    void scheduleUpdate(const Callback& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    // Removes the timers and the update of `target`, and forgets its paused state.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A paused target's entries keep their clocks and do not run.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Scales every delta given to update(); 1 by default.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Advances the clock by `dt` seconds (times the time scale): updates, then timers.
    void update(float dt);

private:
    struct Entry {
        Callback callback;
        void* target = nullptr;
        std::string key;  // empty for the per-frame update
        int priority = 0;
        double interval = 0.0;
        double firstWait = 0.0;  // delay before the first run
        double elapsed = 0.0;
        unsigned remaining = 0;  // runs left after the next one
        bool ranOnce = false;
        bool removed = false;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    EntryPtr* findTimer(const std::string& key, void* target);
    EntryPtr* findUpdate(void* target);
    void removeEntry(Entry& entry);
    void compact();
    void runTimer(const EntryPtr& entry, double dt);

    std::vector<EntryPtr> _updates;
    std::vector<EntryPtr> _timers;
    std::unordered_set<void*> _pausedTargets;
    float _timeScale = 1.f;
    int _updating = 0;
    bool _needsCompaction = false;
};

}  // namespace engine
