/*
 * Turns a node from its rotation at the start by a delta fixed at that moment; the two actions
 * differ only in how they choose the delta.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return finishCreate(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _angle);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = std::fmod(target->getRotation(), 360.f);
    _delta = std::fmod(_angle, 360.f) - _start;
    // From 350 to 10 the plain difference is -340; adding 360 makes it +20, so the rotation ends
    // at 370, the same direction as 10.
    if (_delta > 180.f) _delta -= 360.f;
    if (_delta < -180.f) _delta += 360.f;
}

void RotateTo::update(float progress) {
    if (_target) _target->setRotation(_start + _delta * progress);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return finishCreate(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _angle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // Not reduced to one turn, so 720 spins the target twice.
    _delta = _angle;
}

}  // namespace engine
