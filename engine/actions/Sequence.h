#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vector.h"

namespace engine {

// Runs actions one after the other; its duration is the sum of theirs. Actions of
// duration 0 run at their place in the order, in the same frame as the action before
// them ends.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; null when no action is left. Retains the actions.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithVector(const Vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Sequence* create(Actions*... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    Sequence() : ActionInterval(0.f) {}

    Vector<FiniteTimeAction*> _actions;
    std::vector<double> _ends;  // when each action ends, in seconds from the start
    size_t _current = 0;        // the action running now
    bool _currentStarted = false;
};

}  // namespace engine
