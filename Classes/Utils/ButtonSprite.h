#pragma once

#include <string>

#include "Utils/SpriteCallback.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// A tap button made of a picture: the click callback fires when a finger that began on
// the sprite is lifted without having moved 10 points or more on either axis. It never
// swallows touches, so a scroll view beneath still scrolls with the same finger.
class ButtonSprite : public engine::Sprite {
public:
    // The picture `fileName` (a missing one is logged and leaves the sprite empty, which
    // is never hit). Auto-released; never null.
    static ButtonSprite* create(const std::string& fileName);

    // The target is not retained; it must outlive the sprite (its owner does).
    template <class T>
    void setOnClickListener(T* target, void (T::*selector)(engine::Ref*)) {
        _click.set(target, selector);
    }

protected:
    ButtonSprite() = default;

private:
    void installListener();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    engine::Vec2 _startPoint;
    SpriteCallback _click;
    bool _moved = false;
};
