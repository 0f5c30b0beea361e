/*
 * Binds an action to its node without retaining it, and unbinds it on stop.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

}  // namespace engine
