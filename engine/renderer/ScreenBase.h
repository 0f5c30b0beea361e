#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/renderer/PixelRect.h"
#include "engine/renderer/ScreenDamage.h"

namespace engine {

// The settled bottom of the screen's frame (a background and whatever lies on it
// unchanged frame after frame) kept as one picture, so a frame drawn whole draws that
// picture, one plain copy, instead of every layer of it. This class keeps the record:
// how long each leading item of the frame has stayed in place, which items the picture
// holds, and where the picture no longer shows them as the frame draws them now (a
// canvas painted, a picture moved): there it is brought up to date at the next frame
// drawn whole, instead of being drawn again.
class ScreenBase {
public:
    // Frames an item must stay in place before the picture takes it: one that moves
    // every frame would only make the picture stale where it goes. A change after that
    // costs little (the picture is redrawn where it changed), while an item not yet
    // taken keeps every item above it out of the picture. Two frames, not one: an
    // animation stepping every other frame would have its pictures taken and left
    // stale again and again.
    static constexpr uint32_t kSettledFrames = 2;
    // Only this many leading items are followed (a close-up drawn in pieces is a few
    // hundred).
    static constexpr size_t kMaxItems = 1024;

    // Called with every screen frame and the frame before it (`screen` the screen's
    // pixels): ages the items drawn as before (their texture's content may have changed),
    // and notes where the picture's items changed.
    void follow(const std::vector<ScreenItem>& frame, const std::vector<ScreenItem>& previous,
                const PixelRect& screen);
    // How many leading items of the last frame followed have stayed in place for
    // kSettledFrames and may be held (blending that reads only colours).
    size_t settledItems(const std::vector<ScreenItem>& frame) const;
    // Items the picture holds: the first ones of the frame, in order.
    size_t count() const { return _held; }
    // Where the picture differs from its items as the last frame followed draws them.
    std::vector<PixelRect> stale() const { return _stale.rects(); }
    // The picture now holds the first `count` items as the last frame followed draws them.
    void hold(size_t count) {
        _held = count;
        _stale.clear();
    }
    // The picture holds nothing; the items keep their ages.
    void drop() { hold(0); }
    void forget() {
        drop();
        _ages.clear();
    }

private:
    std::vector<uint32_t> _ages;
    size_t _held = 0;
    DamageRegion _stale;
};

}  // namespace engine
