#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/renderer/ScreenDamage.h"

namespace engine {

// One step of pairing a frame's items with the frame before's, in order.
struct ItemStep {
    enum class Kind {
        Same,      // drawn the same in both frames
        Added,     // only in this frame
        Removed,   // only in the frame before
        Replaced,  // drawn differently at the same place in the order
    };
    Kind kind = Kind::Same;
    // Where the step stands in each list: the item it takes from that list, or (where it
    // takes none) the next one still to be taken.
    size_t before = 0;
    size_t now = 0;
};

// How far past a changed item the matching looks for the next one drawn the same. A
// picture drawn in pieces that gives way to another cut differently (her open eyes, 23
// pieces, for her closed ones, 8) adds or removes dozens of items at one place; beyond
// the look-ahead every item after them would count as changed.
constexpr size_t kMatchLookAhead = 256;

// Pairs the first `beforeCount` items of `before` with the first `nowCount` of `now`:
// items drawn the same are matched in order, and a few added or removed ones are
// skipped over by looking up to kMatchLookAhead items ahead in either list, so one piece
// more or less leaves the rest matched. Every item of both lists is taken by exactly one
// step, in order; what is left of either list at the end is Removed or Added.
void matchItems(const std::vector<ScreenItem>& before, size_t beforeCount, const std::vector<ScreenItem>& now,
                size_t nowCount, const std::function<void(const ItemStep&)>& step);

}  // namespace engine
