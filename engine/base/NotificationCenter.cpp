/*
 * Keeps a list of observers, each a target, a name and a callback, and calls those matching a
 * posted name in the order they were added. Entries are shared between the list and the snapshot
 * of a running post; the active flag tells that snapshot about removals.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

bool NotificationCenter::addObserver(void* target, Callback callback, const std::string& name) {
    // A target can observe a name once; a second registration is refused and the first callback
    // stays.
    if (!callback || hasObserver(target, name)) return false;
    _observers.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback), true}));
    return true;
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    auto removed =
        std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
            if (o->target != target || o->name != name) return false;
            // Erasing from the list does not reach a snapshot already taken, so the flag is
            // cleared too.
            o->active = false;
            return true;
        });
    _observers.erase(removed, _observers.end());
}

void NotificationCenter::removeAllObservers(void* target) {
    auto removed =
        std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
            if (o->target != target) return false;
            o->active = false;
            return true;
        });
    _observers.erase(removed, _observers.end());
}

void NotificationCenter::removeAll() {
    for (const std::shared_ptr<Observer>& o : _observers) o->active = false;
    _observers.clear();
}

int NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A snapshot, so that callbacks can change the list; the shared entries keep a
    // callback alive while it runs even if its observer is removed meanwhile.
    std::vector<std::shared_ptr<Observer>> listeners;
    for (const auto& o : _observers) {
        if (o->name == name) listeners.push_back(o);
    }
    int called = 0;
    for (const auto& o : listeners) {
        // If the first of two callbacks removes the second, that one is skipped and the result is
        // 1. Observers added during a post are first called by a later one.
        if (!o->active) continue;
        o->callback(object);
        ++called;
    }
    return called;
}

bool NotificationCenter::hasObserver(void* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
}

}  // namespace engine
