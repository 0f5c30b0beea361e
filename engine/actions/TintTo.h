#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/math/Color.h"

namespace engine {

// Changes the target's colour to a value from what it was at the start.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    TintTo(float duration, int red, int green, int blue)
        : ActionInterval(duration), _red(red), _green(green), _blue(blue) {}

    // The end colour for TintTo, the change for TintBy.
    int _red, _green, _blue;
    Color3B _start;
    int _deltaRed = 0, _deltaGreen = 0, _deltaBlue = 0;
};

// Changes the target's colour by signed amounts per channel (clamped to 0..255).
class TintBy : public TintTo {
public:
    static TintBy* create(float duration, int deltaRed, int deltaGreen, int deltaBlue);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    TintBy(float duration, int red, int green, int blue) : TintTo(duration, red, green, blue) {}
};

}  // namespace engine
