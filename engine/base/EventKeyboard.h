#pragma once

#include "engine/base/Event.h"

namespace engine {

// A key going down or up. Key codes are the engine's: the back key (Escape on the
// desktop, the Android back button) is kKeyBack.
class EventKeyboard : public Event {
public:
    static constexpr int kKeyBack = 6;

    EventKeyboard(int keyCode, bool pressed) : Event(Type::Keyboard), _keyCode(keyCode), _pressed(pressed) {}

    int getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    int _keyCode;
    bool _pressed;
};

}  // namespace engine
