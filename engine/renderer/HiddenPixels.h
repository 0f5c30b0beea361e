#pragma once

#include <vector>

#include "engine/renderer/PixelRect.h"

namespace engine {

// Estimates how many pixels of a run of draws the solid middles hide from those below
// them, on a grid of cells over the area drawn: what drawing the middles first saves.
// Each draw spreads its pixels evenly over its bounds; a middle hides, cell by cell,
// what the draws before it put there, up to its own pixels there.
class HiddenPixels {
public:
    explicit HiddenPixels(const PixelRect& area);
    // Draws come back to front: each one's middle (if any) before the draw itself.
    void addMiddle(const PixelRect& bounds, double pixels);
    void addDraw(const PixelRect& bounds, double pixels);
    double hidden() const { return _hidden; }

    static constexpr int kCells = 16;  // a side

private:
    // Calls `each(cell index, pixels of bounds in it)` for the cells `bounds` overlaps,
    // `pixels` spread over its bounds.
    template <typename Each>
    void spread(const PixelRect& bounds, double pixels, Each each);

    PixelRect _area;
    std::vector<double> _below;  // pixels drawn and not yet hidden, a cell
    double _hidden = 0.0;
};

}  // namespace engine
