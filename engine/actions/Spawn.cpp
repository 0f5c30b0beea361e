/*
 * Runs a group of actions side by side on one target, all started together. The progress of the
 * whole becomes a time in seconds, which each action turns into progress over its own length.
 * Shorter actions end early, and _running records which still need updates or a stop.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : actions) list.pushBack(action);
    return createWithVector(list);
}

Spawn* Spawn::createWithVector(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    auto* spawn = new Spawn();
    for (FiniteTimeAction* action : actions) {
        spawn->_actions.pushBack(action);
        // The longest action sets the length, so at progress 1 none has time left.
        spawn->_duration = std::max(spawn->_duration, action->getDuration());
    }
    spawn->_running.assign(actions.size(), false);
    return finishCreate(spawn);
}

Spawn* Spawn::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) copies.pushBack(action->clone());
    return createWithVector(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < _actions.size(); ++i) {
        _actions.at(i)->startWithTarget(target);
        _running[i] = true;
    }
}

void Spawn::stop() {
    // Actions that already ended were stopped by update(), and the flag keeps them from being
    // stopped twice.
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_running[i]) _actions.at(i)->stop();
        _running[i] = false;
    }
    ActionInterval::stop();
}

void Spawn::update(float progress) {
    const double now = progress >= 1.f ? _duration : static_cast<double>(progress) * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        FiniteTimeAction* action = _actions.at(i);
        const double duration = action->getDuration();
        // With actions of 1 s and 4 s at progress 0.5, now is 2: the first is completed and the
        // second gets 2 / 4 = 0.5. A duration of 0 does not reach the division.
        if (progress < 1.f && now + kTimeSlack < duration) {
            action->update(static_cast<float>(now / duration));
            continue;
        }
        action->update(1.f);
        // An action may have stopped the whole group, and stop() has then dealt with the rest.
        if (!_target) return;
        action->stop();
        _running[i] = false;
    }
}

}  // namespace engine
