/*
 * Plays one-shot expressions on an armature and sends it back to movement 0 when one completes.
 * play() records the movement's name in _playing, the callback set by attach() compares
 * completions against it, and backToIdle() clears it. hold() blocks play() until release() or a
 * new attach().
 */
#include "Scene/FaceExpression.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"

FaceExpression::~FaceExpression() {
    // The callback captures `this`, so it must come off the armature before the object goes.
    attach(nullptr);
}

void FaceExpression::attach(engine::Armature* armature) {
    if (_armature) _armature->getAnimation()->setMovementEventCallFunc(nullptr);
    _armature = armature;
    _playing.clear();
    _held = false;
    if (!_armature) return;
    _armature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            // Completions of a movement other than the current expression are ignored.
            if (type == engine::MovementEventType::COMPLETE && movement == _playing) backToIdle();
        });
}

bool FaceExpression::play(const std::string& name) {
    if (!_armature || _held || !_armature->getArmatureData()->getMovementData(name)) return false;
    _playing = name;
    _armature->getAnimation()->play(name, 0, 0);
    return true;
}

void FaceExpression::hold() {
    _held = true;
    if (!_armature) return;
    backToIdle();
    _armature->getAnimation()->pause();
}

void FaceExpression::release() {
    _held = false;
    if (_armature) _armature->getAnimation()->resume();
}

void FaceExpression::backToIdle() {
    _playing.clear();
    // The idle loop's first frame carries the neutral face.
    _armature->getAnimation()->playWithIndex(0, 0);
}
