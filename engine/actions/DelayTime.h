/*
 * An interval action with no update or state of its own, so its duration is all it contributes.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits; used in sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    DelayTime* clone() const override;

private:
    explicit DelayTime(float seconds) : ActionInterval(seconds) {}
};

}  // namespace engine
