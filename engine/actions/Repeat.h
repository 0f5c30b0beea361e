#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    // Null for a null action or `times` of 0. Retains the action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* _inner;
    unsigned _times;
    unsigned _completed = 0;
    bool _innerStarted = false;
};

// Runs an action again and again until it is stopped; never done.
class RepeatForever : public ActionInterval {
public:
    // Null for a null action. Retains the action.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    explicit RepeatForever(ActionInterval* action);

    ActionInterval* _inner;
};

}  // namespace engine
