/*
 * Turns frame times into progress: step() adds to the elapsed time and passes the finished
 * fraction to update().
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

ActionInterval::ActionInterval(float duration) {
    _duration = std::max(0.f, duration);
}

bool ActionInterval::isDone() const {
    return _elapsed + kTimeSlack >= _duration;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    float progress = 1.f;
    // Testing isDone() first makes the last progress exactly 1 and keeps a zero duration out of
    // the division.
    if (!isDone()) progress = std::clamp(static_cast<float>(_elapsed / _duration), 0.f, 1.f);
    update(progress);
}

}  // namespace engine
