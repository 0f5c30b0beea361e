/*
 * Turns one touch into at most one click. create() installs a one-by-one listener whose lambdas
 * forward to the touch methods: the began phase claims the touch and stores its start point, the
 * moved phase may set _moved, and the ended phase reads that flag to decide whether _click runs.
 */
#include "Utils/ButtonSprite.h"

#include "Utils/TouchHitTest.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"

ButtonSprite* ButtonSprite::create(const std::string& fileName) {
    auto* sprite = new ButtonSprite();
    sprite->installListener();
    // A missing picture is logged and leaves an empty sprite, never hit.
    return engine::finishCreate(sprite, sprite->initWithFile(fileName) || sprite->init());
}

void ButtonSprite::installListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool ButtonSprite::onTouchBegan(engine::Touch* touch) {
    // Returning false leaves the touch unclaimed, so its later phases do not come here.
    if (!isTouchOnNode(this, touch->getLocation())) return false;
    _startPoint = touch->getLocation();
    _moved = false;
    return true;
}

void ButtonSprite::onTouchMoved(engine::Touch* touch) {
    // The flag is not cleared until the next touch: a finger that goes 10 points away and comes
    // back still gives no click.
    if (isTouchMoveFar(_startPoint, touch->getLocation())) _moved = true;
}

void ButtonSprite::onTouchEnded(engine::Touch* touch) {
    if (_moved) return;
    retain();  // the handler may remove the sprite
    _click(this);
    release();
}
