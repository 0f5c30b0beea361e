#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action spread over its duration: each step advances the elapsed time and calls
// update() with the progress elapsed / duration, clamped to [0, 1]. An action of
// duration 0 completes on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    // Seconds since the action started; may pass the duration by part of a frame.
    double getElapsed() const { return _elapsed; }

    // Fixed-step clocks add 1/60 in floats; the slack keeps a 0.5 s action from
    // needing a 31st frame.
    static constexpr double kTimeSlack = 1e-6;

protected:
    explicit ActionInterval(float duration);

    double _elapsed = 0.0;
};

}  // namespace engine
