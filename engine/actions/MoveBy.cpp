/*
 * Moves a node along a straight line, each position being worked out from the start point so that
 * rounding does not build up over the frames.
 */
#include "engine/actions/MoveBy.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return finishCreate(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float progress) {
    if (_target) _target->setPosition(_start + _delta * progress);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return finishCreate(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Known only now: from (10, 0) to (40, 0) the offset is (30, 0), which MoveBy::update then
    // applies.
    _delta = _end - _start;
}

}  // namespace engine
