/*
 * Turns raw touches into highlight changes, touch events and clicks. The listener forwards to the
 * four onTouch handlers, where _touching marks a claimed touch and _tapCancelled records that it
 * can no longer end as a tap. Each handler offers the event to the widget ancestors before it
 * calls the widget's own callback, so an ancestor can cancel the tap in time. Look changes go
 * through refreshPressState().
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"

namespace engine {

Widget::Widget() = default;

Widget::~Widget() {
    removeListener();
}

// The lambdas capture this, so the listener must be removed before the widget is gone; the
// destructor sees to that. They call the virtual handlers, so subclass overrides are reached.
void Widget::installListener() {
    if (_listener) return;
    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Widget::removeListener() {
    if (!_listener) return;
    getEventDispatcher()->removeEventListener(_listener);
    releaseAndNull(_listener);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        installListener();
    } else {
        removeListener();
        // With the listener removed, no end event will arrive to clear the touch state, so it is
        // cleared here.
        _touching = false;
        setHighlighted(false);
    }
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        // Stays set until the next touch begins, so the current touch ends as CANCELED even if the
        // widget is enabled again before the finger lifts.
        _tapCancelled = true;
        // Written directly rather than through setHighlighted(), because setBright() below
        // refreshes the look once for both changes.
        _highlighted = false;
    }
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    refreshPressState();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    refreshPressState();
}

// The disabled look wins over the highlight: a dark widget shows it even while pressed.
void Widget::refreshPressState() {
    if (!_bright) {
        onPressStateChangedToDisabled();
    } else if (_highlighted) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return false;
    // Testing in local space makes the rectangle follow the node's own transform.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

// Checks every clipping ancestor, not just the nearest, and passes over nodes that are not
// widgets.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->isClippingContent() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
    }
    return nullptr;
}

// Covers this widget's visibility but not its own enabled flag, which onTouchBegan() tests
// separately.
bool Widget::isAncestorsEnabledAndVisible() const {
    if (!isVisible()) return false;
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    propagateTouchEvent(type, sender, touch);
}

// The original sender is kept on the way up. A widget with propagation off ends the chain, also
// for events coming from its descendants.
void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!_propagateTouchEvents) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

// The touch itself goes on: later moves are still reported but no longer highlight, and lifting
// gives CANCELED.
void Widget::cancelTapByAncestor() {
    _tapCancelled = true;
    setHighlighted(false);
}

void Widget::addRendererChild(Node* renderer, int zOffset) {
    if (!renderer) return;
    addChild(renderer, kRendererZOrder + zOffset);
    _renderers.push_back(renderer);
}

void Widget::removeRendererChild(Node* renderer) {
    auto it = std::find(_renderers.begin(), _renderers.end(), renderer);
    if (it == _renderers.end()) return;
    // The list holds plain pointers, so the entry goes before removeChild() may destroy the node.
    _renderers.erase(it);
    removeChild(renderer);
}

void Widget::removeAllChildrenWithCleanup(bool cleanup) {
    // Gathered first because removing a child changes the list being walked.
    std::vector<Node*> added;
    for (Node* child : getChildren()) {
        if (std::find(_renderers.begin(), _renderers.end(), child) == _renderers.end())
            added.push_back(child);
    }
    for (Node* child : added) removeChild(child, cleanup);
}

void Widget::fireTouchEvent(TouchEventType type) {
    // A handler may remove this widget; keep it alive until the click is sent too.
    retain();
    if (_touchCallback) {
        // Runs a copy, since the handler may replace or clear the stored callback while it is
        // executing.
        TouchCallback callback = _touchCallback;
        callback(this, type);
    }
    if (type == TouchEventType::ENDED && _clickCallback) {
        ClickCallback callback = _clickCallback;
        callback(this);
    }
    release();
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _touching = false;
    // Returning false leaves the touch unclaimed, and _touching stays false so later handlers
    // ignore it.
    if (!_enabled || !_touchEnabled || !isAncestorsEnabledAndVisible()) return false;
    const Vec2 location = touch->getLocation();
    if (!hitTest(location) || !isClippingParentContainsPoint(location)) return false;
    _touching = true;
    _tapCancelled = false;
    _touchBeganPosition = _touchMovePosition = _touchEndPosition = location;
    setHighlighted(true);
    // Held across both calls, because an ancestor's handler or the callback may remove this
    // widget.
    retain();
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!_touching) return;
    _touchMovePosition = touch->getLocation();
    retain();
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    // Evaluated after the ancestors have seen the move, as one of them may just have cancelled the
    // tap. Sliding off the widget drops the highlight and sliding back restores it.
    setHighlighted(!_tapCancelled && _enabled && hitTest(_touchMovePosition));
    fireTouchEvent(TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!_touching) return;
    _touching = false;
    _touchEndPosition = touch->getLocation();
    retain();
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Decided after propagation for the same reason. Lifting outside the rectangle, or after a
    // cancelled tap, reports CANCELED and sends no click.
    const bool tap = !_tapCancelled && _enabled && hitTest(_touchEndPosition);
    setHighlighted(false);
    fireTouchEvent(tap ? TouchEventType::ENDED : TouchEventType::CANCELED);
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!_touching) return;
    _touching = false;
    _touchEndPosition = touch->getLocation();
    retain();
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
    release();
}

}  // namespace engine
