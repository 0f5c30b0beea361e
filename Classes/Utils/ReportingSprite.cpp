/*
 * Connects a sprite's own listener to the touch hooks and runs the callbacks for its subclasses.
 * installListener() has to come before any use of _listener, which the subclasses read without a
 * null check.
 */
#include "Utils/ReportingSprite.h"

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"

void ReportingSprite::installListener() {
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    _listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    _listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    _listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void ReportingSprite::shareTarget(engine::Ref* target) {
    // All slots change together, whichever setter was called, so the handlers of one sprite must
    // belong to the same object.
    _click.target = _moved.target = _ended.target = target;
}

void ReportingSprite::report(const SpriteCallback& callback, engine::Touch* touch) {
    // Without a handler the user object keeps its earlier value.
    if (!callback.isSet()) return;
    retain();  // the handler may remove the sprite
    setUserObject(touch);
    callback(this);
    release();
}
