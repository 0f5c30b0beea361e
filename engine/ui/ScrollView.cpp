/*
 * Moves an inner container behind a clipped view, by touch, by timed scrolling or by direct
 * positioning. Children added to the view go into _inner, and scrolling changes only that
 * container's position, through moveContainerTo, which also sends the notifications. Touches pass
 * through press, move and release handlers whether they start on the view or on a child widget; a
 * release may start an auto scroll, which update then advances frame by frame. Container y runs
 * from view height minus content height, showing the top, up to 0, showing the bottom.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Touch.h"

namespace engine {

namespace {

// How far back the release velocity looks, and the slowest drag that still coasts.
constexpr double kVelocityWindow = 0.1;
constexpr float kMinInertiaSpeed = 100.f;
// A flick coasts about this many seconds' worth of its release speed.
constexpr float kInertiaTimeConstant = 0.3f;
constexpr float kBounceBackSeconds = 0.3f;
constexpr float kAnimatedOffsetSeconds = 0.15f;
// Dragging past an end moves the content this much per point of finger travel.
constexpr float kOverscrollResistance = 0.5f;
// Slack in points within which the container counts as at an end, since float arithmetic can stop
// it a hair short.
constexpr float kEdgeTolerance = 0.01f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize) {
    auto* view = new ScrollView();
    return finishCreate(view, view->initWithViewSize(viewSize));
}

bool ScrollView::initWithViewSize(const Size& viewSize) {
    // The container must exist before the size is set, so that it is fitted to the view too.
    if (!init()) return false;
    setContentSize(viewSize);
    return true;
}

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    // With the anchor at the bottom-left, the container's position is its corner, which the offset
    // arithmetic here assumes.
    _inner->setAnchorPoint(Vec2(0.f, 0.f));
    // The qualified call attaches the container to the view itself; the view's own addChild would
    // forward to _inner.
    Layout::addChild(_inner, 0, INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    // update advances _clock as well as auto scrolls, so touch timing depends on this too.
    scheduleUpdate();
    return true;
}

void ScrollView::addChild(Node* child) {
    _inner->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    _inner->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    _inner->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _inner->addChild(child, localZOrder, name);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    // Children live in the container, so the view's own child list would not contain them.
    // Anything else, null included, goes to the base.
    if (child && child->getParent() == _inner) {
        _inner->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}
// Empties the container but keeps it, as the other methods use _inner without checking it.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _inner->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setContentSize(const Size& size) {
    // Covers size changes made by the base classes' init, before the container is created.
    if (!_inner) {
        Layout::setContentSize(size);
        return;
    }
    // The top of the content stays the same distance above the view's top edge.
    const Vec2 position = _inner->getPosition();
    // Needs the old view height, so it is taken before the base call. With view 300, container 500
    // and y -200, fromTop is 0; growing the view to 400 gives y = 0 + 400 - 500 = -100, still the
    // top.
    const float fromTop = position.y + _inner->getContentSize().height - getContentSize().height;
    Layout::setContentSize(size);
    const Size inner = _inner->getContentSize();
    // Grows the container to fill the view but never shrinks it; setInnerContainerSize does that.
    const Size fitted(std::max(inner.width, size.width), std::max(inner.height, size.height));
    _inner->setContentSize(fitted);
    moveContainerTo(Vec2(position.x, fromTop + size.height - fitted.height));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = _inner->getContentSize();
    if (fitted == old) return;
    // Keep the top edge where it was: the position moves by the change in height.
    Vec2 position = _inner->getPosition();
    // At the top of a view 300 high, growing the container from 500 to 600 moves y from -200 to
    // -300, the new top.
    position.y += old.height - fitted.height;
    _inner->setContentSize(fitted);
    moveContainerTo(position);
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

// Stops a running scroll first, or the next update would overwrite the position. The position is
// not limited to the scroll range.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    stopAutoScroll();
    moveContainerTo(position);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

// The container position that shows the top and right ends; 0 shows the bottom and left. A view
// 300 high with 500 of content gives y = -200.
Vec2 ScrollView::minContainerOffset() const {
    const Size view = getContentSize();
    const Size inner = _inner->getContentSize();
    return Vec2(view.width - inner.width, view.height - inner.height);
}

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    const Vec2 low = minContainerOffset();
    // The min with 0 keeps the lower bound from exceeding the upper one, as std::clamp requires.
    return Vec2(std::clamp(position.x, std::min(low.x, 0.f), 0.f),
                std::clamp(position.y, std::min(low.y, 0.f), 0.f));
}

Vec2 ScrollView::allowedDelta(const Vec2& delta) const {
    switch (_direction) {
        case Direction::VERTICAL:
            return Vec2(0.f, delta.y);
        case Direction::HORIZONTAL:
            return Vec2(delta.x, 0.f);
        case Direction::BOTH:
            return delta;
        case Direction::NONE:
            break;
    }
    return Vec2();
}

// Sends edge events first, then SCROLLING, then the delegate call; an unchanged position sends
// nothing. Sizes must be up to date beforehand, because the edges are worked out from them.
void ScrollView::moveContainerTo(const Vec2& position) {
    const Vec2 previous = _inner->getPosition();
    if (position == previous) return;
    _inner->setPosition(position);
    // The notifications may remove the view.
    retain();
    reportEdges(previous, position);
    onContainerMoved();
    release();
}

void ScrollView::onContainerMoved() {
    fireEvent(EventType::SCROLLING);
    // Read after the event, so a delegate cleared by the callback is not called.
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// Reports an end only on the step that reaches it. With a lowest y of -200, moving from -150 to
// -200 fires SCROLL_TO_TOP, and going on to -210 does not repeat it. Content that fits the view
// has both ends at the same place and reports neither.
void ScrollView::reportEdges(const Vec2& previous, const Vec2& now) {
    const Vec2 low = minContainerOffset();
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    auto arrived = [](bool before, bool after) { return after && !before; };
    if (vertical && low.y < 0.f) {
        if (arrived(previous.y <= low.y + kEdgeTolerance, now.y <= low.y + kEdgeTolerance)) {
            fireEvent(EventType::SCROLL_TO_TOP);
        }
        if (arrived(previous.y >= -kEdgeTolerance, now.y >= -kEdgeTolerance))
            fireEvent(EventType::SCROLL_TO_BOTTOM);
    }
    if (horizontal && low.x < 0.f) {
        if (arrived(previous.x >= -kEdgeTolerance, now.x >= -kEdgeTolerance))
            fireEvent(EventType::SCROLL_TO_LEFT);
        if (arrived(previous.x <= low.x + kEdgeTolerance, now.x <= low.x + kEdgeTolerance)) {
            fireEvent(EventType::SCROLL_TO_RIGHT);
        }
    }
}

void ScrollView::fireEvent(EventType type) {
    if (_eventCallback) {
        // The callback may replace _eventCallback; running a copy keeps the function alive until
        // it returns.
        EventCallback callback = _eventCallback;
        callback(this, type);
    }
}

// Vertical percentages count from the top, where y is lowest, hence 1 - v. With a lowest y of
// -200, 25 percent gives -200 * 0.75 = -150.
Vec2 ScrollView::percentPosition(float horizontal, float vertical) const {
    const Vec2 low = minContainerOffset();
    const float h = std::clamp(horizontal, 0.f, 100.f) / 100.f;
    const float v = std::clamp(vertical, 0.f, 100.f) / 100.f;
    return Vec2(std::min(low.x, 0.f) * h, std::min(low.y, 0.f) * (1.f - v));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0.f, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100.f, seconds, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const Vec2 target = percentPosition(0.f, percent);
    // Keeps the current x, so only the vertical position is animated.
    startAutoScroll(Vec2(_inner->getPosition().x, target.y), seconds, attenuated);
}

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0.f);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100.f);
}
void ScrollView::jumpToPercentVertical(float percent) {
    setInnerContainerPosition(Vec2(_inner->getPosition().x, percentPosition(0.f, percent).y));
}

// Inverse of the vertical part of percentPosition: y -150 of -200 gives 25. While the content is
// dragged past an end the result leaves 0 to 100, for example -5 at y -210.
float ScrollView::getScrolledPercentVertical() const {
    const float low = minContainerOffset().y;
    if (low >= 0.f) return 0.f;
    return (1.f - _inner->getPosition().y / low) * 100.f;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        startAutoScroll(offset, kAnimatedOffsetSeconds, false);
    } else {
        setInnerContainerPosition(offset);
    }
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    startAutoScroll(offset, seconds, false);
}

// Replaces a running scroll without an AUTOSCROLL_ENDED for the old one. A duration of zero or
// less moves and reports at once, which also keeps update from dividing by zero.
void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated) {
    _bouncingBack = false;
    if (seconds <= 0.f) {
        stopAutoScroll();
        moveContainerTo(target);
        fireEvent(EventType::AUTOSCROLL_ENDED);
        return;
    }
    _autoScrolling = true;
    _autoStart = _inner->getPosition();
    _autoTarget = target;
    _autoDuration = seconds;
    _autoElapsed = 0.f;
    _autoAttenuated = attenuated;
}

void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
    _bouncingBack = false;
}

void ScrollView::update(float dt) {
    // Advances even when nothing scrolls, because presses and drag samples are timed by it.
    _clock += dt;
    if (!_autoScrolling) return;
    _autoElapsed += dt;
    const float progress = std::min(_autoElapsed / _autoDuration, 1.f);
    // Attenuated scrolls start fast and slow down: at half the time, 1 - 0.5 cubed = 0.875 of the
    // way is covered.
    const float eased = _autoAttenuated ? 1.f - std::pow(1.f - progress, 3.f) : progress;
    const bool done = progress >= 1.f;
    // Cleared before the notifications, so a scroll started from one of them is not switched off
    // here.
    if (done) _autoScrolling = false;
    retain();
    // The last step uses the target itself, so the scroll ends exactly there and not at a rounded
    // value.
    moveContainerTo(done ? _autoTarget : _autoStart + (_autoTarget - _autoStart) * eased);
    if (done) {
        _bouncingBack = false;
        fireEvent(EventType::AUTOSCROLL_ENDED);
    }
    release();
}

void ScrollView::handlePressLogic(Touch* touch) {
    // A finger put down catches moving content where it is; no AUTOSCROLL_ENDED is sent.
    stopAutoScroll();
    _pressed = true;
    _pressClock = _clock;
    _dragging = false;
    _pressLocation = _lastLocation = touch->getLocation();
    _samples.clear();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!_pressed) return;
    const Vec2 location = touch->getLocation();
    if (!_dragging) {
        // The distance counts in any direction, even across the scrolling one. With
        // Direction::NONE a drag never begins.
        if (location.distance(_pressLocation) < kTouchSlop || _direction == Direction::NONE) return;
        // Follow from here on, so the content does not jump by the slop.
        _dragging = true;
        _lastLocation = location;
        fireEvent(EventType::SCROLLING_BEGAN);
        return;
    }
    Vec2 delta = allowedDelta(location - _lastLocation);
    _lastLocation = location;
    // Samples hold the finger's movement along the allowed axes before any resistance, so the
    // release speed is the finger's, not the content's.
    _samples.push_back({_clock, delta});
    while (!_samples.empty() && _samples.front().time < _clock - kVelocityWindow) _samples.pop_front();

    const Vec2 position = _inner->getPosition();
    Vec2 next = position + delta;
    // Tells whether the step would end outside the range. With the lowest y at -200, a move of -10
    // from there aims at -210, which differs from the clamped -200, so the content goes only to
    // -205. Moving back while still outside is slowed as well.
    const Vec2 clamped = clampToRange(next);
    if (_bounceEnabled) {
        // Past an end, the content moves slower than the finger.
        if (next.x != clamped.x) next.x = position.x + delta.x * kOverscrollResistance;
        if (next.y != clamped.y) next.y = position.y + delta.y * kOverscrollResistance;
    } else {
        next = clamped;
    }
    moveContainerTo(next);
}

Vec2 ScrollView::releaseVelocity() const {
    // Old samples are dropped only on moves, so a finger that rested longer than the window before
    // lifting is caught here and gives no speed.
    if (_samples.empty() || _samples.back().time < _clock - kVelocityWindow) return Vec2();
    Vec2 travelled;
    for (const Sample& sample : _samples) travelled += sample.delta;
    // At least one frame, so moves that all came within one frame do not divide by 0.
    const double span = std::max(_clock - _samples.front().time, 1.0 / 60.0);
    // Movement of 30 points over 0.05 seconds gives 600 points per second.
    return travelled / static_cast<float>(span);
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    if (!_pressed) return;
    const bool dragged = _dragging;
    // Taken before the samples are cleared below.
    const Vec2 velocity = dragged ? releaseVelocity() : Vec2();
    // The touch state is reset before onReleased, so callbacks and overrides see the drag as over.
    // SCROLLING_ENDED therefore follows any bounce event.
    _pressed = false;
    _dragging = false;
    _samples.clear();
    retain();
    onReleased(velocity, dragged);
    if (dragged) fireEvent(EventType::SCROLLING_ENDED);
    release();
}

// Content outside its range returns to the nearest end whatever the speed; otherwise a fast enough
// drag coasts. It also runs after a plain press, so a bounce-back stopped by a tap starts again.
void ScrollView::onReleased(const Vec2& velocity, bool dragged) {
    const Vec2 position = _inner->getPosition();
    const Vec2 inside = clampToRange(position);
    if (_bounceEnabled && inside != position) {
        if (position.y < inside.y) fireEvent(EventType::BOUNCE_TOP);
        if (position.y > inside.y) fireEvent(EventType::BOUNCE_BOTTOM);
        if (position.x > inside.x) fireEvent(EventType::BOUNCE_LEFT);
        if (position.x < inside.x) fireEvent(EventType::BOUNCE_RIGHT);
        startAutoScroll(inside, kBounceBackSeconds, true);
        // Set after startAutoScroll, which clears it.
        _bouncingBack = true;
        return;
    }
    const Vec2 allowed = allowedDelta(velocity);
    const float speed = allowed.length();
    if (!_inertiaEnabled || speed < kMinInertiaSpeed) return;
    // The target is limited to the range, so coasting stops at an end. At 1000 points per second
    // it is 300 points away, and the time below becomes 3 * 300 / 1000 = 0.9 seconds.
    const Vec2 target = clampToRange(position + allowed * kInertiaTimeConstant);
    const float distance = target.distance(position);
    // Already at the end, or nearly, so no scroll is started and no AUTOSCROLL_ENDED follows.
    if (distance < 0.5f) return;
    // Ease-out cubic starts at 3 x average speed: choose the time that matches the flick.
    const float seconds = std::clamp(3.f * distance / speed, 0.1f, 1.5f);
    // Must stay attenuated: the factor 3 above holds only for the cubic easing in update.
    startAutoScroll(target, seconds, true);
}

// Follows touches that began on a child widget, using the same handlers as the view's own touches.
// The view is retained because event callbacks may remove it before the base call.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    retain();
    switch (type) {
        case TouchEventType::BEGAN:
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED:
            handleMoveLogic(touch);
            // Once the content follows the finger, the child under it must not take the release as
            // a tap.
            if (_dragging && sender != this) sender->cancelTapByAncestor();
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleReleaseLogic(touch);
            break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
    release();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A child that does not swallow has just handed this very touch over.
    if (_pressed && _pressClock == _clock && touch->getLocation() == _pressLocation) return false;
    // The base decides first, so a touch it refuses does not stop a scroll or start a press.
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePressLogic(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    retain();
    handleMoveLogic(touch);
    Layout::onTouchMoved(touch, event);
    release();
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    retain();
    handleReleaseLogic(touch);
    Layout::onTouchEnded(touch, event);
    release();
}

// Handled like a normal release, so content pulled past an end still returns when the touch is
// cancelled.
void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    retain();
    handleReleaseLogic(touch);
    Layout::onTouchCancelled(touch, event);
    release();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    const Vec2 offset = _inner->getPosition();
    const Size view = getContentSize();
    // The visible part in the container's own space, renewed on each visit as the offset changes.
    // At y -200 a view 300 high shows container y 200 to 500. Without clipping, children outside
    // the view remain visible, so culling is off.
    _inner->setChildCullRect(isClippingEnabled(), Rect(-offset.x, -offset.y, view.width, view.height));
    Layout::visit(renderer, parentToWorld, parentDirty);
}

}  // namespace engine
