#pragma once

#include <functional>

#include "engine/base/EventListener.h"

namespace engine {

class Event;

// Key listener; every registered keyboard listener sees each key event unless one
// stops its propagation.
class EventListenerKeyboard : public EventListener {
public:
    // Auto-released.
    static EventListenerKeyboard* create();

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
