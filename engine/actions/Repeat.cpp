/*
 * Replays one inner action by restarting it on the same target for each round, either a set number
 * of times or without end. The counted form turns its own progress into a time, and that into a
 * round and the progress within it. The endless form has no use for progress and hands the frame
 * time straight to the inner action's step.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) return nullptr;
    return finishCreate(new Repeat(action, times));
}

// Needs a non-null action, which create() ensures, because the initialiser list already asks it
// for its duration.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), _inner(action), _times(times) {
    _inner->retain();
}

Repeat::~Repeat() {
    _inner->release();
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _inner->startWithTarget(target);
    _innerStarted = true;
}

void Repeat::stop() {
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float progress) {
    const double each = _inner->getDuration();
    const double now = progress >= 1.f ? _duration : static_cast<double>(progress) * _duration;
    // With three rounds of 0.5 s at progress 0.5, now is 0.75: the first round is completed and
    // the second gets (0.75 - 0.5) / 0.5 = 0.5. A long frame can complete several rounds here.
    while (_completed < _times) {
        const double end = each * (_completed + 1);
        if (progress < 1.f && now + kTimeSlack < end) {
            _inner->update(static_cast<float>(std::clamp((now - each * _completed) / each, 0.0, 1.0)));
            return;
        }
        _inner->update(1.f);
        // The inner action may have led to stop(), which has then stopped it already.
        if (!_target) return;
        _inner->stop();
        _innerStarted = false;
        if (++_completed < _times) {
            // A fresh start lets a relative action such as MoveBy go on from where the last round
            // left the target.
            _inner->startWithTarget(_target);
            _innerStarted = true;
        }
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return finishCreate(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : ActionInterval(0.f), _inner(action) {
    _inner->retain();
}

RepeatForever::~RepeatForever() {
    _inner->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    if (!_target || !_inner->isDone()) return;
    // Carry the part of the frame past the end into the next round, so the rounds
    // keep their length instead of drifting by a frame each.
    const double carry = _inner->getElapsed() - _inner->getDuration();
    _inner->stop();
    _inner->startWithTarget(_target);
    _inner->step(static_cast<float>(std::max(0.0, carry)));
}

}  // namespace engine
