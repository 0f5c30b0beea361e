#pragma once

#include <string>

#include "Utils/ReportingSprite.h"

// A tool that can be pulled out of a sideways-scrolling page. The first three move
// events of a touch are ignored; after that a mostly horizontal move is left to the
// page view beneath, while a mostly vertical one (|dy| >= |dx| from where the finger
// went down) starts a drag: the sprite swallows the rest of the touch and reports the
// start (click), every further move (moved) and the release or cancel (ended). Each
// callback finds the touch in the sender's user object.
class ButtonSprite2 : public ReportingSprite {
public:
    // The picture `fileName` (a missing one is logged and leaves the sprite empty).
    // Auto-released; never null.
    static ButtonSprite2* create(const std::string& fileName);

    // Kept for the owner; nothing here depends on it.
    virtual bool getIsMoveShow() const { return _isMoveShow; }
    virtual void setIsMoveShow(bool value) { _isMoveShow = value; }

    bool isDragging() const { return _dragging; }

protected:
    ButtonSprite2() = default;

private:
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    bool _isMoveShow = false;
    int _moveCount = 0;
    bool _dragging = false;
    bool _horizontal = false;
    engine::Vec2 _startPoint;
    engine::Vec2 _currentPoint;
};
