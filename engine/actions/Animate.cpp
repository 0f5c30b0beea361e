/*
 * Plays an Animation by turning progress into a frame index. Starting forgets the last index and,
 * if the animation asks for it, keeps the sprite's current frame; update() changes the sprite only
 * when the index changes; stop() puts the kept frame back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        logError("ANIMATION: Animate needs an animation with frames");
        return nullptr;
    }
    return finishCreate(new Animate(animation));
}

// The duration is fixed here, so frames added to the animation later share the same time instead
// of extending it.
Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), _animation(animation) {
    _animation->retain();
}

Animate::~Animate() {
    releaseAndNull(_originalFrame);
    _animation->release();
}

Animate* Animate::clone() const {
    return create(_animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets one.
    _shownIndex = -1;
    releaseAndNull(_originalFrame);
    if (_animation->getRestoreOriginalFrame())
        if (auto* sprite = dynamic_cast<Sprite*>(target))
            assignRetained(_originalFrame, sprite->getSpriteFrame());
}

void Animate::stop() {
    // Must come before the base stop(), which clears _target.
    if (_originalFrame)
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setSpriteFrame(_originalFrame);
    releaseAndNull(_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite) return;
    const auto& frames = _animation->getFrames();
    const long count = static_cast<long>(frames.size());
    // Counts frames over all loops. With 4 frames and 2 loops it is 8: progress 0.5 gives 4, which
    // wraps to frame 0 of the second loop.
    const long shown = count * static_cast<long>(std::max(1u, _animation->getLoops()));
    // The small bias keeps a frame boundary that lands exactly on a step from showing
    // the previous frame for one extra step.
    long index = static_cast<long>(std::floor(progress * static_cast<float>(shown) + 1e-4f));
    // Progress 1 would give 8 in that case; the clamp makes it 7, so the run ends on frame 3
    // instead of wrapping to frame 0.
    index = std::clamp(index, 0L, shown - 1) % count;
    if (index == _shownIndex) return;
    _shownIndex = index;
    sprite->setSpriteFrame(frames.at(static_cast<size_t>(index)));
}

}  // namespace engine
