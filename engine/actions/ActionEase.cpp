/*
 * Wraps an interval action and reshapes the progress it sees. The wrapper runs its own clock over
 * the inner action's duration; ActionInterval::step() calls update() here, which passes the eased
 * value straight to the inner update(), so the inner step() and its clock are not used. Start and
 * stop are forwarded, because it is the inner action that changes the node. Cloning copies the
 * inner action too, so the two copies share no running state.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

// The duration is read before the body runs, so `inner` must not be null; each create() checks
// that first. The reference taken here is given back in the destructor.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), _inner(inner) {
    _inner->retain();
}

ActionEase::~ActionEase() {
    _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

// Undoes the start in reverse order: the inner action stops while the wrapper still has its
// target.
void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// The eased value is not clamped, so with the back and elastic curves the inner action gets
// progress above 1 and must be able to extrapolate.
void ActionEase::update(float progress) {
    _inner->update(ease(progress));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return action ? finishCreate(new EaseIn(action, rate)) : nullptr;
}
EaseIn* EaseIn::clone() const {
    return create(_inner->clone(), _rate);
}
// With rate 2, t = 0.5 gives 0.25; rate 1 leaves progress unchanged.
float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return action ? finishCreate(new EaseOut(action, rate)) : nullptr;
}
EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}
// With rate 2, t = 0.25 already gives 0.5.
float EaseOut::ease(float t) const {
    return std::pow(t, 1.f / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return action ? finishCreate(new EaseInOut(action, rate)) : nullptr;
}
EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}
// With rate 2, t = 0.25 is doubled to 0.5 and gives 0.125, while t = 0.75 becomes 1.5 and gives
// 0.875, its mirror image.
float EaseInOut::ease(float t) const {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, _rate);
    return 1.f - 0.5f * std::pow(2.f - t, _rate);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return action ? finishCreate(new EaseSineIn(action)) : nullptr;
}
EaseSineIn* EaseSineIn::clone() const {
    return create(_inner->clone());
}
// A quarter of a cosine wave: t = 0.5 gives about 0.29.
float EaseSineIn::ease(float t) const {
    return 1.f - std::cos(t * kPi / 2.f);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return action ? finishCreate(new EaseSineOut(action)) : nullptr;
}
EaseSineOut* EaseSineOut::clone() const {
    return create(_inner->clone());
}
// A quarter of a sine wave: t = 0.5 gives about 0.71.
float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2.f);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return action ? finishCreate(new EaseSineInOut(action)) : nullptr;
}
EaseSineInOut* EaseSineInOut::clone() const {
    return create(_inner->clone());
}
// Half a cosine wave, flat at both ends: t = 0.25 gives about 0.15.
float EaseSineInOut::ease(float t) const {
    return 0.5f * (1.f - std::cos(kPi * t));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return action ? finishCreate(new EaseBackOut(action)) : nullptr;
}
EaseBackOut* EaseBackOut::clone() const {
    return create(_inner->clone());
}
float EaseBackOut::ease(float t) const {
    // The usual overshoot constant: about 10 % past the end at the peak.
    constexpr float overshoot = 1.70158f;
    // Moves t to [-1, 0], so the cubic vanishes at the end and leaves 1; at -1 it comes to -1 and
    // leaves 0.
    t -= 1.f;
    return t * t * ((overshoot + 1.f) * t + overshoot) + 1.f;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return action ? finishCreate(new EaseBounceOut(action)) : nullptr;
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(_inner->clone());
}
float EaseBounceOut::ease(float t) const {
    // Four parabolic arcs of a ball dropped on the end value, each a quarter as high.
    constexpr float k = 7.5625f;
    // The arcs join at 1: here t = 1 / 2.75 gives exactly k / 7.5625. Each later arc is centred by
    // its subtraction and dips to the constant it adds, 0.75 for the first.
    if (t < 1.f / 2.75f) return k * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return action ? finishCreate(new EaseElasticOut(action, period)) : nullptr;
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(_inner->clone(), _period);
}
float EaseElasticOut::ease(float t) const {
    // The formula misses the end slightly: with period 0.3, t = 1 would give about 1.0005.
    if (t <= 0.f || t >= 1.f) return t;
    // A quarter period of shift puts the sine at -1 when t is 0, so the curve starts from 0.
    const float shift = _period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - shift) * 2.f * kPi / _period) + 1.f;
}

}  // namespace engine
