#pragma once

#include "nodes/Layer.h"

namespace engine {
class Event;
}

// Base of the popup layers: a dark veil over the whole screen, the back key delivered
// to onKeyReleasedCallBack, and a button lock that popups set on their first press.
class ParentLayer : public engine::Layer {
public:
    // The engine layer, the veil (black at 180 of 255) and the key listener. False
    // only when the engine layer cannot be set up.
    bool init() override;

    // Every released key; does nothing here.
    virtual void onKeyReleasedCallBack(int keyCode, engine::Event* event);

    // Clears the button lock after 1.0 s (it does not set it).
    void stopMenuTouch();
    void enableMenu() { _buttonLocked = false; }
    bool isButtonLocked() const { return _buttonLocked; }

protected:
    ParentLayer() = default;

    bool _buttonLocked = false;
};
