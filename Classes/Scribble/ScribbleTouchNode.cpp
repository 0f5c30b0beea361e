/*
 * Turns touches into paint calls. The listener's callbacks go to the virtual touch methods, and
 * those call the virtual paint, so a subclass can change either step.
 */
#include "Scribble/ScribbleTouchNode.h"

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"

ScribbleTouchNode* ScribbleTouchNode::create(const engine::Size& size) {
    auto* node = new ScribbleTouchNode();
    return engine::finishCreate(node, node->initWithSize(size));
}

ScribbleTouchNode::~ScribbleTouchNode() {
    if (_touchListener) {
        // The callbacks capture `this` and the dispatcher retains the listener, so it must be
        // unregistered before the node goes.
        getEventDispatcher()->removeEventListener(_touchListener);
        engine::releaseAndNull(_touchListener);
    }
}

bool ScribbleTouchNode::initWithSize(const engine::Size& size) {
    if (!ScribbleNode::initWithSize(size)) return false;
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    engine::assignRetained(_touchListener, listener);
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return touchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { touchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { touchEnded(touch, event); };
    // Fixed priority: the canvas paints wherever it is drawn, which for an armature
    // canvas is not its place in the scene graph.
    getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    return true;
}

bool ScribbleTouchNode::touchBegan(engine::Touch* touch, engine::Event* event) {
    // The only place the enabled flag is read. A claimed touch returns true even when this phase
    // paints nothing, since the later phases may still paint.
    if (!_enabled) return false;
    if (_touchBeganPaints) paint(touch->getLocation());
    return true;
}

void ScribbleTouchNode::touchMoved(engine::Touch* touch, engine::Event* event) {
    // A move from (10, 10) to (14, 10) paints from (14, 10) back to (10, 10).
    if (_touchMovedPaints) paint(touch->getLocation(), touch->getPreviousLocation());
}

void ScribbleTouchNode::touchEnded(engine::Touch* touch, engine::Event* event) {
    if (_touchEndedPaints) paint(touch->getLocation());
}
