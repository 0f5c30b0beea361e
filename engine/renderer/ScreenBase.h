#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/renderer/PixelRect.h"
#include "engine/renderer/ScreenDamage.h"

namespace engine {

// The settled bottom of the screen's frame (a background and whatever lies on it
// unchanged frame after frame) kept as one picture, so a frame drawn whole draws that
// picture, one plain copy, instead of every layer of it. This class keeps the record:
// how long each item of the frame has stayed in place, which items the picture holds,
// and where the picture no longer shows them as the frame draws them now (a canvas
// painted, a picture moved): there it is brought up to date at the next frame drawn
// whole, instead of being drawn again.
//
// The picture holds the first items of the frame, and settled items above them that
// touch no pixel of an item before them it does not hold (buttons beside a swaying
// figure): at every pixel of such an item, the items it does not hold are drawn after
// it in the frame's order too, so the picture and then those items, drawn in order, put
// the frame's pixels.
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
    // Which items after the first `count` the picture may hold with them: settled,
    // holdable, and touching no item between them and the first `count` that it would not
    // hold. One flag an item of `frame`.
    std::vector<bool> settledAbove(const std::vector<ScreenItem>& frame, size_t count) const;
    // The first items of the frame the picture holds, in order.
    size_t count() const { return _held; }
    // True when the picture holds the item: one of the first count(), or one above them.
    bool holds(size_t item) const { return item < _held || (item < _above.size() && _above[item]); }
    // Where the picture differs from its items as the last frame followed draws them.
    std::vector<PixelRect> stale() const { return _stale.rects(); }
    // The picture now holds the first `count` items and those flagged in `above`, as the
    // last frame followed draws them.
    void hold(size_t count, std::vector<bool> above = {}) {
        _held = count;
        _above = count > 0 ? std::move(above) : std::vector<bool>();
        _stale.clear();
    }
    // The picture was brought up to date inside `area`.
    void refreshed(const PixelRect& area) { _stale.dropInside(area); }
    // The picture holds nothing; the items keep their ages.
    void drop() { hold(0); }
    void forget() {
        drop();
        _ages.clear();
    }

private:
    // Takes out of the picture each item above the first ones that an item it does not
    // hold now comes before and touches: the picture is stale where it was.
    void dropCovered(const std::vector<ScreenItem>& frame);

    std::vector<uint32_t> _ages;
    size_t _held = 0;
    std::vector<bool> _above;  // held items after the first _held, by their place in the frame
    DamageRegion _stale;
};

}  // namespace engine
