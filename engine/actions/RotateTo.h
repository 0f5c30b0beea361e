#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an angle in degrees (clockwise), the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), _angle(degrees) {}

    float _angle;
    float _start = 0.f;
    float _delta = 0.f;
};

// Turns the target by an angle in degrees (clockwise for positive angles).
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    RotateBy(float duration, float degrees) : RotateTo(duration, degrees) {}
};

}  // namespace engine
