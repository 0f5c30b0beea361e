/*
 * Scaling actions that keep the wanted result apart from the start and delta values, which are
 * read or computed anew at each start.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target to given x and y scales.
class ScaleTo : public ActionInterval {
public:
    // Uses the same scale for both axes.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), _endX(scaleX), _endY(scaleY) {}

    // Set once by the constructor; the multiplying subclass stores its factors here instead of end
    // scales.
    float _endX, _endY;
    float _startX = 1.f, _startY = 1.f;
    // What update() adds to the start scales at progress 1, computed in startWithTarget().
    float _deltaX = 0.f, _deltaY = 0.f;
};

// Multiplies the target's scales by given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float factorX, float factorY) : ScaleTo(duration, factorX, factorY) {}
};

}  // namespace engine
