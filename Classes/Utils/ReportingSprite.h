#pragma once

#include "Utils/SpriteCallback.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// The common part of the touch sprites that report a whole touch (ButtonSprite2 and
// ButtonSprite3): a one-by-one listener of their own at scene-graph priority, and three
// callbacks on one target (click, moved, ended), each finding the touch in the sender's
// user object. When each callback fires is the subclass's choice.
class ReportingSprite : public engine::Sprite {
public:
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

protected:
    ReportingSprite() = default;

    // Adds the listener; its phases reach the three hooks below (a cancelled touch ends
    // like a lifted one).
    void installListener();
    virtual bool onTouchBegan(engine::Touch* touch) = 0;
    virtual void onTouchMoved(engine::Touch* touch) = 0;
    virtual void onTouchEnded(engine::Touch* touch) = 0;
    // Calls `callback`, when set, with the touch in the user object; the sprite stays
    // alive while the handler runs, even when it removes the sprite.
    void report(const SpriteCallback& callback, engine::Touch* touch);

    SpriteCallback _click;
    SpriteCallback _moved;
    SpriteCallback _ended;
    engine::EventListenerTouchOneByOne* _listener = nullptr;  // owned by the dispatcher

private:
    void shareTarget(engine::Ref* target);
};
