#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float seconds) {
    auto* action = new DelayTime(seconds);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

}  // namespace engine
