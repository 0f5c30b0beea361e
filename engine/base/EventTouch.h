#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Touch.h"

namespace engine {

// A touch event in one of its phases.
class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::Touch), _phase(phase), _touches{touch} {}

    TouchPhase getPhase() const { return _phase; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    TouchPhase _phase;
    std::vector<Touch*> _touches;
};

}  // namespace engine
