/*
 * Clips the outline of the quad by one side of the rectangle after another and measures what is
 * left with the shoelace formula. Each pass reads `shape`, collects the surviving corners in
 * `kept` and swaps the two, so the next side works on the polygon already cut; an outline that
 * vanishes ends the loop early with area 0.
 */
#include "engine/renderer/CoveredArea.h"

#include <cmath>
#include <vector>

namespace engine {

double coveredArea(const Vec2 pixels[4], const PixelRect& clip) {
    if (clip.empty()) return 0.0;
    // Around the outline, then clipped against each side of the rectangle in turn.
    std::vector<Vec2> shape = {pixels[0], pixels[1], pixels[3], pixels[2]};
    const float edges[4] = {static_cast<float>(clip.x), static_cast<float>(clip.right()),
                            static_cast<float>(clip.y), static_cast<float>(clip.top())};
    std::vector<Vec2> kept;
    for (int side = 0; side < 4 && !shape.empty(); ++side) {
        const bool vertical = side < 2, keepAbove = side % 2 == 0;
        const float edge = edges[side];
        auto inside = [&](const Vec2& p) {
            const float v = vertical ? p.x : p.y;
            return keepAbove ? v >= edge : v <= edge;
        };
        kept.clear();
        for (size_t i = 0; i < shape.size(); ++i) {
            const Vec2& from = shape[i];
            const Vec2& to = shape[(i + 1) % shape.size()];
            if (inside(from)) kept.push_back(from);
            if (inside(from) != inside(to)) {
                const float f0 = vertical ? from.x : from.y, f1 = vertical ? to.x : to.y;
                // The two ends lie on different sides, so f1 - f0 is not zero. From x = 2 to x =
                // 10 with the edge at 4, the fraction is 2 / 8 = 0.25.
                kept.push_back(from + (to - from) * ((edge - f0) / (f1 - f0)));
            }
        }
        shape.swap(kept);
    }
    double twice = 0.0;
    for (size_t i = 0; i < shape.size(); ++i) {
        const Vec2& p = shape[i];
        const Vec2& q = shape[(i + 1) % shape.size()];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // The sum is negative for a clockwise outline, so the sign is dropped.
    return std::abs(twice) * 0.5;
}

}  // namespace engine
