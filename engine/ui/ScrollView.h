#pragma once

#include <deque>
#include <functional>

#include "engine/ui/Layout.h"

namespace engine {

class ScrollView;

// Receiver of scroll notifications in the content-offset style of use.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every move of the content.
    virtual void scrollViewDidScroll(ScrollView* view) {}
    // Zooming is not supported; never called by the engine.
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

// A clipping view (its content size is the view size) over an inner container that the
// finger drags. The container's position is the content offset: (0, 0) puts its
// bottom-left corner on the view's; it ranges from (view - container size) to (0, 0),
// so a vertical list shows its top when y = view height - container height. Children
// added to the scroll view go into the container.
//
// Dragging follows the finger along the allowed direction once it has moved
// kTouchSlop points from where it went down; past the ends it meets resistance when
// bouncing is on and stops at them when it is off. On release the content coasts on
// (inertia) and, when bouncing, springs back inside the ends. A drag that starts on a
// widget inside the view takes the touch over once past the slop: that widget's tap
// is cancelled. Animated scrolls ("auto scroll") run on the frame clock and stop when a
// new touch begins. Positions set directly (setInnerContainerPosition,
// setContentOffset) are not limited to the range.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Points the finger must travel before the content follows it.
    static constexpr float kTouchSlop = 10.f;

    // A vertical view of the given size, clipping, touch enabled, bouncing off, inertia
    // on. Auto-released; never null.
    static ScrollView* create(const Size& viewSize);

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    // Owned by the view.
    Layout* getInnerContainer() const { return _inner; }
    // Never smaller than the view; growing or shrinking keeps the top edge where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    virtual void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    // Animated scrolls over `seconds`; `attenuated` eases out (slowing at the end),
    // otherwise the speed is constant. Percent 0 is the top, 100 the bottom.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToPercentVertical(float percent);
    // Where the content is, in the same percent terms; 0 when it cannot scroll.
    float getScrolledPercentVertical() const;
    void stopAutoScroll();
    bool isAutoScrolling() const { return _autoScrolling; }

    // Replaces the callback set before.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    // Content-offset vocabulary: the container, the view size and the offset.
    Layout* getContainer() const { return _inner; }
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    const Vec2& getContentOffset() const { return getInnerContainerPosition(); }
    // Moves the content at once (stopping an animated scroll), or over 0.15 s when
    // `animated`.
    virtual void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves the content at constant speed over `seconds`.
    virtual void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2(0.f, 0.f); }
    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }
    // A touch is down on the view and has moved past the slop.
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _dragging; }

    // Children go into the inner container.
    using Layout::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setContentSize(const Size& size) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    ScrollView() = default;
    ~ScrollView() override;
    bool init() override;
    // init() with the view size; for subclasses made with their own view size.
    bool initWithViewSize(const Size& viewSize);

    // The drag, seen the same way whether the touch is the view's own or a child's.
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // The finger left after a press; `velocity` (points per second) is 0 when it did
    // not drag. The base coasts or springs back.
    virtual void onReleased(const Vec2& velocity, bool dragged);
    // After every move of the container: reports SCROLLING and the edge events, tells
    // the delegate. Subclasses that follow the content (tables) extend it.
    virtual void onContainerMoved();
    // Release velocity in points per second, from the last moments of the drag.
    Vec2 releaseVelocity() const;
    // Moves the container, without limits.
    void moveContainerTo(const Vec2& position);
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    Vec2 clampToRange(const Vec2& position) const;
    // Only the components the direction lets move.
    Vec2 allowedDelta(const Vec2& delta) const;
    void fireEvent(EventType type);
    // The frame clock (seconds) as the view has seen it.
    double clock() const { return _clock; }

private:
    struct Sample {
        double time;
        Vec2 delta;
    };

    Vec2 percentPosition(float horizontal, float vertical) const;
    void reportEdges(const Vec2& previous, const Vec2& now);

    Layout* _inner = nullptr;  // a child of the view
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;
    EventCallback _eventCallback;
    ScrollViewDelegate* _delegate = nullptr;

    bool _pressed = false;
    bool _dragging = false;
    Vec2 _pressLocation;
    double _pressClock = -1.0;
    Vec2 _lastLocation;
    std::deque<Sample> _samples;
    double _clock = 0.0;

    bool _autoScrolling = false;
    Vec2 _autoStart;
    Vec2 _autoTarget;
    float _autoDuration = 0.f;
    float _autoElapsed = 0.f;
    bool _autoAttenuated = false;
    bool _bouncingBack = false;
};

}  // namespace engine
