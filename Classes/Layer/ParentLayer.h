#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Event;
}

// Base of the popup layers: a dark veil over the whole screen, the keys delivered to
// onKeyReleasedCallBack by the scene it is open on (which then hears none of them), and a
// button lock that popups set on their first press.
class ParentLayer : public engine::Layer {
public:
    // The engine layer and the veil (black at 180 of 255). False only when the engine
    // layer cannot be set up.
    bool init() override;

    // Every key released while this popup is open; does nothing here.
    virtual void onKeyReleasedCallBack(int keyCode, engine::Event* event);

protected:
    ParentLayer() = default;

    bool _buttonLocked = false;
};
