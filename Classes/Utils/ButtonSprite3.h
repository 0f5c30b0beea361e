#pragma once

#include <string>

#include "Utils/SpriteCallback.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// A handle that follows the finger: it reports the press at once (click), then each
// time the finger has gone 10 points or more on either axis from the last report
// (moved), then the release or cancel (ended). From its first press on it swallows
// touches. Each callback finds the touch in the sender's user object. When the finger
// is lifted the sprite takes the visibility getIsEndShow() says.
class ButtonSprite3 : public engine::Sprite {
public:
    // The picture `fileName` (a missing one is logged and leaves the sprite empty).
    // Auto-released; never null.
    static ButtonSprite3* create(const std::string& fileName);

    // The three setters share one target, not retained: it must outlive the sprite.
    template <class T>
    void setOnClickListener(T* target, void (T::*selector)(engine::Ref*)) {
        _click.set(target, selector);
        shareTarget(_click.target);
    }
    template <class T>
    void setOnMovedListener(T* target, void (T::*selector)(engine::Ref*)) {
        _moved.set(target, selector);
        shareTarget(_moved.target);
    }
    template <class T>
    void setOnEndedListener(T* target, void (T::*selector)(engine::Ref*)) {
        _ended.set(target, selector);
        shareTarget(_ended.target);
    }

    // Visibility after a touch ends; true unless the owner clears it.
    virtual bool getIsEndShow() const { return _isEndShow; }
    virtual void setIsEndShow(bool value) { _isEndShow = value; }
    // While false the sprite takes no new touches; they reach what lies below.
    virtual bool getIsAllowTouch() const { return _isAllowTouch; }
    virtual void setIsAllowTouch(bool value) { _isAllowTouch = value; }

protected:
    ButtonSprite3() = default;

private:
    void installListener();
    void shareTarget(engine::Ref* target);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void report(const SpriteCallback& callback, engine::Touch* touch);

    bool _isEndShow = true;
    bool _isAllowTouch = true;
    SpriteCallback _click;
    SpriteCallback _moved;
    SpriteCallback _ended;
    engine::Vec2 _lastPoint;
    engine::EventListenerTouchOneByOne* _listener = nullptr;  // owned by the dispatcher
};
