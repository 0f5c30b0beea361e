/*
 * Builds the two listener kinds, whose constructors are private, and passes each new object
 * through finishCreate on its way out.
 */
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return finishCreate(new EventListenerTouchOneByOne());
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return finishCreate(new EventListenerKeyboard());
}

}  // namespace engine
