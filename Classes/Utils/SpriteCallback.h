#pragma once

#include "engine/nodes/MenuItem.h"

// One callback slot of a touch sprite: a target and a member function of it taking the
// sender. The target is not retained: the owner of the sprite is the target and an
// ancestor of it, so both go away together.
struct SpriteCallback {
    engine::Ref* target = nullptr;
    engine::SEL_MenuHandler selector = nullptr;

    template <class T>
    void set(T* owner, void (T::*handler)(engine::Ref*)) {
        target = owner;
        selector = static_cast<engine::SEL_MenuHandler>(handler);
    }
    bool isSet() const { return target && selector; }
    // Calls the handler with `sender` when the slot is set.
    void operator()(engine::Ref* sender) const {
        if (isSet()) (target->*selector)(sender);
    }
};
