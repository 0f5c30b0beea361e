#pragma once

#include <functional>
#include <vector>

#include "engine/base/EventListener.h"

namespace engine {

class Event;
class Touch;

// Single-touch listener. onTouchBegan returns true to claim the touch; only a claiming
// listener receives that touch's moved, ended and cancelled events. A claiming listener
// that swallows touches keeps the event from later listeners, in every phase. Swallowing
// may be switched on or off in the middle of a touch, even inside a callback: it is
// read when the callback returns.
class EventListenerTouchOneByOne : public EventListener {
public:
    // Auto-released.
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool _swallow = false;
    std::vector<int> _claimedTouches;  // touch ids
};

}  // namespace engine
