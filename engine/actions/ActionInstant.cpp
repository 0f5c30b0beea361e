/*
 * Actions that finish in one step: step() marks the action done and calls update(), where each
 * subclass does its work. The work ignores the progress value, so a direct call to update()
 * performs it too, without setting the done flag. Starting again clears the flag.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/nodes/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    // Set first, so isDone() already holds while update() runs code such as a CallFunc's function.
    _done = true;
    update(1.f);
}

Show* Show::create() {
    return finishCreate(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return finishCreate(action);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    return finishCreate(action);
}
Place* Place::clone() const {
    return create(_position);
}
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    // Refusing an empty function here lets update() call it unchecked; calling an empty
    // std::function throws.
    if (!function) return nullptr;
    auto* action = new CallFunc();
    action->_function = function;
    return finishCreate(action);
}
CallFunc* CallFunc::clone() const {
    return create(_function);
}
void CallFunc::update(float) {
    _function();
}

}  // namespace engine
