#include "Utils/ButtonSprite3.h"

#include <new>

#include "Utils/TouchHitTest.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"

ButtonSprite3* ButtonSprite3::create(const std::string& fileName) {
    auto* sprite = new (std::nothrow) ButtonSprite3();
    if (!sprite) return nullptr;
    sprite->installListener();
    sprite->initWithFile(fileName);
    sprite->autorelease();
    return sprite;
}

void ButtonSprite3::installListener() {
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    _listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    _listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    _listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void ButtonSprite3::shareTarget(engine::Ref* target) {
    _click.target = _moved.target = _ended.target = target;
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
    _lastPoint = touch->getLocation();
    report(_moved, touch);
}

void ButtonSprite3::onTouchEnded(engine::Touch* touch) {
    retain();  // the ended handler may remove the sprite
    report(_ended, touch);
    setVisible(getIsEndShow());
    release();
}

void ButtonSprite3::report(const SpriteCallback& callback, engine::Touch* touch) {
    if (!callback.isSet()) return;
    retain();  // the handler may remove the sprite
    setUserObject(touch);
    callback(this);
    release();
}
