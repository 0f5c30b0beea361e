#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/renderer/ScreenDamage.h"

namespace engine {

// The settled bottom of the screen's frame (a background and whatever lies on it
// unchanged frame after frame) kept as one picture, so a frame drawn whole draws that
// picture, one plain copy, instead of every layer of it. This class keeps the record:
// how long each leading item of the frame has stayed the same, and which items the
// picture holds.
class ScreenBase {
public:
    // Frames an item must stay the same before the picture takes it: what changes now
    // and then would otherwise have the picture drawn again and again.
    static constexpr uint32_t kSettledFrames = 30;
    // Only this many leading items are followed (a close-up drawn in pieces is a few
    // hundred).
    static constexpr size_t kMaxItems = 1024;

    // Called with every screen frame and the frame before it: ages the items that stayed
    // the same (same drawing, texture unchanged), and when one the picture holds changed,
    // the picture holds nothing any more.
    void follow(const std::vector<ScreenItem>& frame, const std::vector<ScreenItem>& previous);
    // How many leading items of the last frame followed have stayed the same for
    // kSettledFrames and may be held (blending that reads only colours).
    size_t settledItems(const std::vector<ScreenItem>& frame) const;
    // Items the picture holds: the first ones of the frame, in order.
    size_t count() const { return _held; }
    // The picture now holds the first `count` items.
    void hold(size_t count) { _held = count; }
    void forget() {
        _held = 0;
        _ages.clear();
    }

private:
    std::vector<uint32_t> _ages;
    size_t _held = 0;
};

}  // namespace engine
