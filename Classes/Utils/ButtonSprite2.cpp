/*
 * Decides for each touch whether it is a sideways scroll or a pull on the sprite, and reports only
 * the pull. onTouchBegan resets the per-touch state, onTouchMoved measures from the start point
 * until a drag begins, and onTouchEnded reports an end only if one did.
 */
#include "Utils/ButtonSprite2.h"

#include <cstdlib>

#include "Utils/TouchHitTest.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"

namespace {
// Fingers jitter as they land; the first move events say nothing about the direction.
constexpr int kIgnoredMoves = 3;
}  // namespace

ButtonSprite2* ButtonSprite2::create(const std::string& fileName) {
    auto* sprite = new ButtonSprite2();
    sprite->installListener();
    // A missing picture is logged and leaves an empty sprite, never hit.
    return engine::finishCreate(sprite, sprite->initWithFile(fileName) || sprite->init());
}

bool ButtonSprite2::onTouchBegan(engine::Touch* touch) {
    if (!isTouchOnNode(this, touch->getLocation())) return false;
    _dragging = false;
    _horizontal = false;
    _startPoint = touch->getLocation();
    _moveCount = 0;
    return true;
}

void ButtonSprite2::onTouchMoved(engine::Touch* touch) {
    // The fourth move is the first one judged, so a touch with fewer moves ends without a
    // callback.
    if (++_moveCount <= kIgnoredMoves) return;
    if (_dragging) {
        report(_moved, touch);
        return;
    }
    _currentPoint = touch->getLocation();
    const int dx = std::abs(static_cast<int>(_currentPoint.x - _startPoint.x));
    const int dy = std::abs(static_cast<int>(_currentPoint.y - _startPoint.y));
    // A sideways result is not final, as the next move is measured from the same start. From (100,
    // 100), (112, 105) gives 12 > 5 and waits, while (112, 112) gives 12 against 12 and starts the
    // drag.
    if (dx > dy) {
        _horizontal = true;
        return;
    }
    _horizontal = false;
    _listener->setSwallowTouches(true);
    _dragging = true;
    report(_click, touch);
}

void ButtonSprite2::onTouchEnded(engine::Touch* touch) {
    setVisible(true);
    _listener->setSwallowTouches(false);
    const bool wasDragging = _dragging;
    // Cleared before the callback, so the handler sees isDragging() as false; no member is used
    // after report(), which may drop the last reference.
    _dragging = false;
    if (wasDragging) report(_ended, touch);
}
