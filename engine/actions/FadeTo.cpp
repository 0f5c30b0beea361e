/*
 * Fades opacity in a straight line from the value read at the start to a fixed end, which the in
 * and out variants set to 255 and 0.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return finishCreate(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _end);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (!_target) return;
    const float value = _start + (static_cast<float>(_end) - _start) * progress;
    // Rounded, then clamped before the cast so that an out-of-range progress cannot wrap around:
    // from 255 to 0 at progress 0.25, 191.25 becomes 191.
    _target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
    return finishCreate(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return finishCreate(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}

}  // namespace engine
