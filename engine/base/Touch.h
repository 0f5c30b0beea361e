#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

// Where a finger is in its touch, as the view and scripted input deliver it.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger on the screen, in world points (origin bottom-left, y up). The same
// object travels through a touch's began, moved and ended events.
class Touch : public Ref {
public:
    // Auto-released; the first setTouchInfo sets all three locations.
    static Touch* create(int id);

    // Records a new location; the old one becomes the previous location.
    void setTouchInfo(const Vec2& location);

    int getID() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    // Location minus previous location.
    Vec2 getDelta() const { return _location - _previous; }

private:
    explicit Touch(int id) : _id(id) {}

    int _id;
    bool _started = false;
    Vec2 _location, _previous, _start;
};

}  // namespace engine
