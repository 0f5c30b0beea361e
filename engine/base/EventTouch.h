#pragma once

#include <vector>

#include "engine/base/Event.h"

namespace engine {

class Touch;

// A touch event; the phase is its event code.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

    EventTouch(EventCode code, Touch* touch) : Event(Type::Touch), _code(code), _touches{touch} {}

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

}  // namespace engine
