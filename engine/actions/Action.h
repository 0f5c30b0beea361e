#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The ActionManager starts it on a target
// (startWithTarget), advances it once a frame (step) until isDone(), then stops it.
// create() functions return auto-released actions, or null for bad arguments.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh, auto-released copy that can run on another node.
    virtual Action* clone() const = 0;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; the target is forgotten.
    virtual void stop();
    // Advances by `dt` seconds.
    virtual void step(float dt) {}
    // Applies the state at `progress` (0 = start, 1 = end; easing may overshoot).
    virtual void update(float progress) {}

    // The node the action runs on; null when not running.
    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    int _tag = kInvalidTag;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;

    float getDuration() const { return _duration; }

protected:
    float _duration = 0.f;
};

}  // namespace engine
