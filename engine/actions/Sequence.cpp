/*
 * Plays its actions in order by mapping the progress of the whole onto the action due at that
 * time. Creation records the running total of durations as end times, and update() walks through
 * them from the current action on. Each action is started only when its turn comes, so it reads
 * the target as the earlier ones left it.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : actions) list.pushBack(action);
    return createWithVector(list);
}

Sequence* Sequence::createWithVector(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    auto* sequence = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        sequence->_actions.pushBack(action);
        // Summed in double so that many short actions do not pile up float rounding in the end
        // times.
        total += action->getDuration();
        sequence->_ends.push_back(total);
    }
    sequence->_duration = static_cast<float>(total);
    return finishCreate(sequence);
}

Sequence* Sequence::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) copies.pushBack(action->clone());
    return createWithVector(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only an action that was started and has not ended needs stopping; after the last one,
    // _current equals the size.
    if (_currentStarted && _current < _actions.size()) _actions.at(_current)->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float progress) {
    const double now = progress >= 1.f ? _duration : static_cast<double>(progress) * _duration;
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions.at(_current);
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        const double end = _ends[_current];
        // With actions of 1 s and 2 s at progress 0.5, now is 1.5: the first is completed and the
        // second gets (1.5 - 1) / 2 = 0.25. At progress 1 the test is skipped, so rounding cannot
        // leave an action unfinished.
        if (progress < 1.f && now + kTimeSlack < end) {
            const double start = end - action->getDuration();
            action->update(static_cast<float>(std::clamp((now - start) / action->getDuration(), 0.0, 1.0)));
            return;
        }
        action->update(1.f);
        // The action may have stopped this sequence (a callback that removes the node).
        if (!_target) return;
        action->stop();
        _currentStarted = false;
        ++_current;
    }
}

}  // namespace engine
