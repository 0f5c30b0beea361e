#pragma once

#include "base/Ref.h"
#include "base/Vector.h"

namespace engine {

class SpriteFrame;

// A list of sprite frames shown one after the other, each for the same time, a
// number of times in a row.
class Animation : public Ref {
public:
    // Retains the frames. Auto-released; never null.
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    // Null frames are ignored.
    void addSpriteFrame(SpriteFrame* frame);
    const Vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // Whether the sprite goes back to the frame it showed before, when the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // Frames x delay x loops.
    float getDuration() const;

private:
    Animation() = default;

    Vector<SpriteFrame*> _frames;
    float _delayPerUnit = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
