#pragma once

#include <string>

#include "Utils/ReportingSprite.h"

// A handle that follows the finger: it reports the press at once (click), then each
// time the finger has gone 10 points or more on either axis from the last report
// (moved), then the release or cancel (ended). From its first press on it swallows
// touches. Each callback finds the touch in the sender's user object. When the finger
// is lifted the sprite takes the visibility getIsEndShow() says.
class ButtonSprite3 : public ReportingSprite {
public:
    // The picture `fileName` (a missing one is logged and leaves the sprite empty).
    // Auto-released; never null.
    static ButtonSprite3* create(const std::string& fileName);

    // Visibility after a touch ends; true unless the owner clears it.
    virtual bool getIsEndShow() const { return _isEndShow; }
    virtual void setIsEndShow(bool value) { _isEndShow = value; }
    // While false the sprite takes no new touches; they reach what lies below.
    virtual bool getIsAllowTouch() const { return _isAllowTouch; }
    virtual void setIsAllowTouch(bool value) { _isAllowTouch = value; }

protected:
    ButtonSprite3() = default;

private:
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    bool _isEndShow = true;
    bool _isAllowTouch = true;
    engine::Vec2 _lastPoint;
};
