#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

// Plays an Animation on a Sprite target: frame i shows from i x delay until the next.
// The last frame stays shown at the end unless the animation restores the original.
// A target that is not a sprite is left alone.
class Animate : public ActionInterval {
public:
    // Null (logged) for a null animation or one without frames. Retains the animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    Animation* getAnimation() const { return _animation; }

private:
    explicit Animate(Animation* animation);

    Animation* _animation;
    SpriteFrame* _originalFrame = nullptr;
    long _shownIndex = -1;
};

}  // namespace engine
