#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an interval action with its progress reshaped by an easing curve. Every curve
// maps 0 to 0 and 1 to 1; "back" and "elastic" overshoot in between. Each create()
// returns null for a null action and retains the action.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    // The curve: progress of the inner action for plain progress t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(ActionInterval* inner);

    ActionInterval* _inner;
};

// t^rate: starts slowly.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    float ease(float t) const override;

private:
    EaseIn(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}
    float _rate;
};

// t^(1/rate): ends slowly.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    float ease(float t) const override;

private:
    EaseOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}
    float _rate;
};

// Slow at both ends: EaseIn over the first half, mirrored over the second.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    float ease(float t) const override;

private:
    EaseInOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}
    float _rate;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Overshoots the end a little, then settles on it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Reaches the end and bounces back from it three times, each bounce lower.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Springs past the end and oscillates into it; `period` is the oscillation length in
// units of the action's duration.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    float ease(float t) const override;

private:
    EaseElasticOut(ActionInterval* action, float period) : ActionEase(action), _period(period) {}
    float _period;
};

}  // namespace engine
