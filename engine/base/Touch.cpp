/*
 * Creates touches and shifts their locations so that the first setTouchInfo() gives a zero delta.
 */
#include "engine/base/Touch.h"

namespace engine {

Touch* Touch::create(int id) {
    return finishCreate(new Touch(id));
}

void Touch::setTouchInfo(const Vec2& location) {
    if (!_started) {
        _start = _previous = location;
        _started = true;
    } else {
        _previous = _location;
    }
    _location = location;
}

}  // namespace engine
