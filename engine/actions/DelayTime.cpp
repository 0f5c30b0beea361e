/*
 * Builds waits from a length in seconds; a clone waits equally long.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float seconds) {
    return finishCreate(new DelayTime(seconds));
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

}  // namespace engine
