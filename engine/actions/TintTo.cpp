/*
 * Changes a node's colour channel by channel, as a start value plus a delta scaled by progress.
 * The actions share update() and differ in whether the delta is the distance to an end colour or
 * the given amount.
 */
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

namespace {
// Computes in wider types and clamps before narrowing: 200 + 100 at progress 1 is 300 and gives
// 255 instead of wrapping to 44.
uint8_t channel(int start, int delta, float progress) {
    return static_cast<uint8_t>(std::clamp(std::lround(start + delta * progress), 0L, 255L));
}
}  // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return finishCreate(new TintTo(duration, red, green, blue));
}

TintTo* TintTo::clone() const {
    // The casts lose nothing, since these values came in as uint8_t; the fields are int because
    // TintBy keeps signed changes in them.
    return create(_duration, static_cast<uint8_t>(_red), static_cast<uint8_t>(_green),
                  static_cast<uint8_t>(_blue));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
    _deltaRed = _red - _start.r;
    _deltaGreen = _green - _start.g;
    _deltaBlue = _blue - _start.b;
}

void TintTo::update(float progress) {
    if (!_target) return;
    _target->setColor(Color3B(channel(_start.r, _deltaRed, progress),
                              channel(_start.g, _deltaGreen, progress),
                              channel(_start.b, _deltaBlue, progress)));
}

TintBy* TintBy::create(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
    return finishCreate(new TintBy(duration, deltaRed, deltaGreen, deltaBlue));
}

TintBy* TintBy::clone() const {
    return create(_duration, _red, _green, _blue);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
    // Left unclamped, so a channel at 200 with +100 reaches 255 a little past halfway and stays
    // there.
    _deltaRed = _red;
    _deltaGreen = _green;
    _deltaBlue = _blue;
}

}  // namespace engine
