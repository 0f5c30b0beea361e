#pragma once

#include <string>

#include "Utils/SpriteCallback.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// A tool that can be pulled out of a sideways-scrolling page. The first three move
// events of a touch are ignored; after that a mostly horizontal move is left to the
// page view beneath, while a mostly vertical one (|dy| >= |dx| from where the finger
// went down) starts a drag: the sprite swallows the rest of the touch and reports the
// start (click), every further move (moved) and the release or cancel (ended). Each
// callback finds the touch in the sender's user object.
class ButtonSprite2 : public engine::Sprite {
public:
    // The picture `fileName` (a missing one is logged and leaves the sprite empty).
    // Auto-released; never null.
    static ButtonSprite2* create(const std::string& fileName);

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

    // Kept for the owner; nothing here depends on it.
    virtual bool getIsMoveShow() const { return _isMoveShow; }
    virtual void setIsMoveShow(bool value) { _isMoveShow = value; }

    bool isDragging() const { return _dragging; }

protected:
    ButtonSprite2() = default;

private:
    void installListener();
    void shareTarget(engine::Ref* target);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void report(const SpriteCallback& callback, engine::Touch* touch);

    bool _isMoveShow = false;
    SpriteCallback _click;
    SpriteCallback _moved;
    SpriteCallback _ended;
    int _moveCount = 0;
    bool _dragging = false;
    bool _horizontal = false;
    engine::Vec2 _startPoint;
    engine::Vec2 _currentPoint;
    engine::EventListenerTouchOneByOne* _listener = nullptr;  // owned by the dispatcher
};
