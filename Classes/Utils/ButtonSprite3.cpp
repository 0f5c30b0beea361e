/*
 * Reports a touch as a press, a series of steps and an end. _lastPoint carries the state between
 * the phases: it holds the place of the last report, from which the next step is measured.
 */
#include "Utils/ButtonSprite3.h"

#include "Utils/TouchHitTest.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"

ButtonSprite3* ButtonSprite3::create(const std::string& fileName) {
    auto* sprite = new ButtonSprite3();
    sprite->installListener();
    // A missing picture is logged and leaves an empty sprite, never hit.
    return engine::finishCreate(sprite, sprite->initWithFile(fileName) || sprite->init());
}

bool ButtonSprite3::onTouchBegan(engine::Touch* touch) {
    if (!getIsAllowTouch()) return false;
    _listener->setSwallowTouches(true);
    if (!isTouchOnNode(this, touch->getLocation())) return false;
    _lastPoint = touch->getLocation();
    report(_click, touch);
    return true;
}

void ButtonSprite3::onTouchMoved(engine::Touch* touch) {
    if (!isTouchMoveFar(_lastPoint, touch->getLocation())) return;
    // Moving the reference lets slow movement add up: from x = 100, 106 is silent and 111 reports;
    // after that 120 is silent and 121 reports.
    _lastPoint = touch->getLocation();
    report(_moved, touch);
}

void ButtonSprite3::onTouchEnded(engine::Touch* touch) {
    // The reference report() takes is gone when it returns, and setVisible() still needs the
    // sprite.
    retain();  // the ended handler may remove the sprite
    report(_ended, touch);
    setVisible(getIsEndShow());
    release();
}
