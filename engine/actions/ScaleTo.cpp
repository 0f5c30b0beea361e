/*
 * Scales a node in a straight line on each axis, from the scales read at the start; both actions
 * share one update and differ in how the deltas are derived.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/nodes/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return finishCreate(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // Negative when shrinking: from 2 to 0.5 the delta is -1.5, and halfway the scale is 1.25.
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float progress) {
    if (_target) _target->setScale(_startX + _deltaX * progress, _startY + _deltaY * progress);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return finishCreate(new ScaleBy(duration, factorX, factorY));
}

// Passes on the factors, not a computed scale, so the copy multiplies whatever scale its own
// target has.
ScaleBy* ScaleBy::clone() const {
    return create(_duration, _endX, _endY);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // _endX/_endY hold the factors.
    _deltaX = _startX * _endX - _startX;
    // A start scale of 2 with a factor of 1.5 gives a delta of 1, so the scale ends at 3.
    _deltaY = _startY * _endY - _startY;
}

}  // namespace engine
