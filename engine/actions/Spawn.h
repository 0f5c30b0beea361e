#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vector.h"

namespace engine {

// Runs actions at the same time; its duration is the longest of theirs.
class Spawn : public ActionInterval {
public:
    // Null entries are skipped; null when no action is left. Retains the actions.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithVector(const Vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Spawn* create(Actions*... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    Spawn() : ActionInterval(0.f) {}

    Vector<FiniteTimeAction*> _actions;
    std::vector<bool> _running;
};

}  // namespace engine
