/*
 * Keeps a 16 x 16 grid of pixel counts over one area and turns draws and middles into a running
 * total of hidden pixels. Both add methods go through spread(), which shares a pixel count among
 * the overlapped cells; a draw raises those cells and a middle takes from them.
 */
#include "engine/renderer/HiddenPixels.h"

#include <algorithm>

namespace engine {

HiddenPixels::HiddenPixels(const PixelRect& area)
    : _area(area), _below(static_cast<size_t>(kCells) * kCells, 0.0) {}

template <typename Each>
void HiddenPixels::spread(const PixelRect& bounds, double pixels, Each each) {
    const PixelRect r = bounds.intersect(_area);
    if (r.empty() || _area.empty() || pixels <= 0.0) return;
    // Divides by the full bounds, not the clipped part, so pixels outside the area drop out: 50
    // pixels in 10 x 10 bounds lying half outside give a density of 0.5 and at most 25 counted.
    const double density = pixels / static_cast<double>(bounds.area());
    const auto cellOf = [](int offset, int size) { return std::min(kCells - 1, offset * kCells / size); };
    const int cx0 = cellOf(r.x - _area.x, _area.w), cx1 = cellOf(r.right() - 1 - _area.x, _area.w);
    const int cy0 = cellOf(r.y - _area.y, _area.h), cy1 = cellOf(r.top() - 1 - _area.y, _area.h);
    for (int cy = cy0; cy <= cy1; ++cy) {
        const int y0 = _area.y + cy * _area.h / kCells, y1 = _area.y + (cy + 1) * _area.h / kCells;
        for (int cx = cx0; cx <= cx1; ++cx) {
            const int x0 = _area.x + cx * _area.w / kCells, x1 = _area.x + (cx + 1) * _area.w / kCells;
            const long inCell = r.intersect({x0, y0, x1 - x0, y1 - y0}).area();
            if (inCell > 0)
                each(static_cast<size_t>(cy) * kCells + static_cast<size_t>(cx), density * inCell);
        }
    }
}

void HiddenPixels::addMiddle(const PixelRect& bounds, double pixels) {
    spread(bounds, pixels, [this](size_t cell, double covered) {
        // Taking hidden pixels out of the cell keeps them from being counted twice: with 30 below,
        // a middle of 20 hides 20 and a second one hides the remaining 10.
        const double hidden = std::min(covered, _below[cell]);
        _below[cell] -= hidden;
        _hidden += hidden;
    });
}

void HiddenPixels::addDraw(const PixelRect& bounds, double pixels) {
    spread(bounds, pixels, [this](size_t cell, double covered) { _below[cell] += covered; });
}

}  // namespace engine
