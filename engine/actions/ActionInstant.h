#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace engine {

// An action that does its work at once, on its first step (or when a Sequence reaches it).
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;

    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;

private:
    bool _done = false;
};

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float progress) override;
};

// Removes the target from its parent, cleaning it up unless told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float progress) override;

private:
    bool _cleanup = true;
};

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float progress) override;

private:
    Vec2 _position;
};

// Calls a function. The function's captures live as long as the action.
class CallFunc : public ActionInstant {
public:
    // Null for an empty function.
    static CallFunc* create(const std::function<void()>& function);
    CallFunc* clone() const override;
    void update(float progress) override;

private:
    std::function<void()> _function;
};

}  // namespace engine
