/*
 * Keeps per-frame updates and timers in two lists of shared entries, and update() walks a copy of
 * each list. Removal only flags an entry, which the running walk sees because the copies share it;
 * compact() erases flagged entries once no update() is running. The lookups skip flagged entries,
 * so a key can be scheduled again before its old entry is erased. Pausing is stored per target,
 * apart from the entries.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Fixed-step clocks add 1/60 in floats; without a little slack a 0.5 s timer would
// wait for the 31st frame instead of the 30th.
constexpr double kSlack = 1e-6;
}  // namespace

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || key.empty()) {
        logError("SCHEDULER: schedule needs a callback and a key");
        return;
    }
    // The old entry is only flagged here; the next compact() outside a tick erases it. The pointer
    // leads into _timers, so it must not be used after the push_back below.
    if (EntryPtr* old = findTimer(key, target)) removeEntry(**old);
    auto entry = std::make_shared<Entry>();
    entry->callback = callback;
    entry->target = target;
    entry->key = key;
    entry->interval = std::max(0.f, interval);
    entry->firstWait = delay > 0.f ? delay : entry->interval;
    entry->remaining = repeat;
    _timers.push_back(std::move(entry));
    // The paused state is shared by the whole target: scheduling one timer with `paused` false
    // also resumes the target's other timers and its update.
    if (paused)
        _pausedTargets.insert(target);
    else
        _pausedTargets.erase(target);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (EntryPtr* entry = findTimer(key, target)) removeEntry(**entry);
    compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    // The cast only reuses the non-const lookup, which changes nothing.
    return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(const Callback& callback, void* target, int priority, bool paused) {
    if (!callback) return;
    if (EntryPtr* old = findUpdate(target)) removeEntry(**old);
    auto entry = std::make_shared<Entry>();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    // upper_bound finds the place after the last equal priority: adding 0 to the priorities -1, 0,
    // 5 puts it just before 5. This relies on the list staying sorted, flagged entries included.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const EntryPtr& e) { return p < e->priority; });
    _updates.insert(at, std::move(entry));
    if (paused)
        _pausedTargets.insert(target);
    else
        _pausedTargets.erase(target);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (EntryPtr* entry = findUpdate(target)) removeEntry(**entry);
    compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // Flagging leaves the vectors intact while they are walked; erasing waits for compact().
    for (EntryPtr& e : _timers)
        if (e->target == target) removeEntry(*e);
    for (EntryPtr& e : _updates)
        if (e->target == target) removeEntry(*e);
    _pausedTargets.erase(target);
    compact();
}

void Scheduler::unscheduleAll() {
    for (EntryPtr& e : _timers) removeEntry(*e);
    for (EntryPtr& e : _updates) removeEntry(*e);
    _pausedTargets.clear();
    compact();
}

void Scheduler::pauseTarget(void* target) {
    _pausedTargets.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(void* target) const {
    return _pausedTargets.count(target) != 0;
}

void Scheduler::update(float dt) {
    const double step = static_cast<double>(dt) * _timeScale;
    // A counter rather than a flag, so that an update() nested in a callback does not allow
    // compaction before the outermost one has ended.
    ++_updating;
    // Snapshots: callbacks may add or remove entries; removed ones are flagged and
    // skipped, new ones wait for the next tick.
    std::vector<EntryPtr> updates = _updates;
    // The copied shared_ptr also keeps an entry and its callback alive while that callback
    // unschedules itself.
    for (const EntryPtr& e : updates) {
        if (e->removed || isTargetPaused(e->target)) continue;
        e->callback(static_cast<float>(step));
    }
    std::vector<EntryPtr> timers = _timers;
    for (const EntryPtr& e : timers) {
        // Tested before runTimer() adds to the clock, so paused time does not count towards the
        // wait.
        if (e->removed || isTargetPaused(e->target)) continue;
        runTimer(e, step);
    }
    --_updating;
    compact();
}

void Scheduler::runTimer(const EntryPtr& entry, double dt) {
    entry->elapsed += dt;
    const double wait = entry->ranOnce ? entry->interval : entry->firstWait;
    if (entry->elapsed + kSlack < wait) return;
    const double sinceLast = entry->elapsed;
    // Keeping the overshoot stops a timer from drifting: with an interval of 0.1, a run at 0.11
    // carries 0.01 into the next wait, while a run at 0.25 would leave 0.15, a whole interval, and
    // is reset to 0.
    entry->elapsed -= wait;
    // A long frame runs a timer once, not in a burst.
    if (entry->elapsed < 0.0 || entry->elapsed + kSlack >= entry->interval) entry->elapsed = 0.0;
    // With `repeat` 2 the callback runs three times: the first two runs count `remaining` down to
    // 1 and 0, and the third finds 0 and removes the entry.
    entry->ranOnce = true;
    // Flagged before the call so that the callback may schedule the same key again.
    if (entry->remaining == 0)
        removeEntry(*entry);
    else if (entry->remaining != kRepeatForever)
        --entry->remaining;
    entry->callback(static_cast<float>(sinceLast));
}

Scheduler::EntryPtr* Scheduler::findTimer(const std::string& key, void* target) {
    for (EntryPtr& e : _timers)
        if (!e->removed && e->target == target && e->key == key) return &e;
    return nullptr;
}

Scheduler::EntryPtr* Scheduler::findUpdate(void* target) {
    for (EntryPtr& e : _updates)
        if (!e->removed && e->target == target) return &e;
    return nullptr;
}

void Scheduler::removeEntry(Entry& entry) {
    entry.removed = true;
    _needsCompaction = true;
}

void Scheduler::compact() {
    if (_updating || !_needsCompaction) return;
    auto gone = [](const EntryPtr& e) { return e->removed; };
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), gone), _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), gone), _updates.end());
    _needsCompaction = false;
}

}  // namespace engine
