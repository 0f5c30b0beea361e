#pragma once

#include <functional>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/nodes/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

// Where a widget's pictures come from: a file through the texture cache, or a frame
// name in the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

// Base of the touchable UI nodes. A widget with touch enabled owns a one-by-one touch
// listener with scene-graph priority (swallowing by default) and claims a touch that
// begins inside its content rectangle (and inside every clipping ancestor) while it and
// its widget ancestors are enabled and visible. It highlights while the finger is on
// it and reports BEGAN, MOVED, then ENDED when lifted on it, or
// CANCELED when lifted elsewhere, cancelled, or taken over by a scrolling ancestor.
// Touch events are also offered to the widget ancestors (see interceptTouchEvent), so
// a scroll view can scroll when the drag starts on a button inside it.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    // The ENDED event is reported before the click callback. Replaces the callback
    // set before; an empty function removes it.
    void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // A disabled widget claims no touch; a touch in progress is cancelled.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Bright widgets show their normal look, dark ones their disabled look.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // Whether this widget offers its touch events to its widget ancestors (on by default).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // True when `worldPoint` lies inside the content rectangle (edges included); an
    // empty rectangle is never hit.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True unless a clipping ancestor leaves `worldPoint` outside its rectangle.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // World locations of the current (or last) touch.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // True for layouts that clip their children to their rectangle.
    virtual bool isClippingContent() const { return false; }

    // Called by a descendant widget for each of its touch events (`sender` is the
    // widget that claimed the touch). The default passes the event on to the next
    // widget ancestor; scroll views use it to scroll and to take a drag away from the
    // child.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // Touch handlers installed on the listener; overridable by subclasses.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Called by a scrolling ancestor: the rest of this touch cannot end in a tap.
    void cancelTapByAncestor();

    // Removes the children added by the caller; the widget's own pictures stay.
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    Widget();
    ~Widget() override;

    // Look changes; the base does nothing.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    // Sends the event to the callback, and the click after ENDED.
    void fireTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    Widget* getWidgetParent() const;
    bool isAncestorsEnabledAndVisible() const;

    // The widget's own pictures and labels are children below everything else
    // (z-order kRendererZOrder + offset) that removeAllChildren leaves in place.
    static constexpr int kRendererZOrder = -(1 << 30);
    void addRendererChild(Node* renderer, int zOffset = 0);
    void removeRendererChild(Node* renderer);

private:
    void refreshPressState();
    void installListener();
    void removeListener();

    std::vector<Node*> _renderers;  // children, not retained separately
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    EventListenerTouchOneByOne* _listener = nullptr;
    bool _touchEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _propagateTouchEvents = true;
    bool _tapCancelled = false;
    bool _touching = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
};

}  // namespace engine
