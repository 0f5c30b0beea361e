#include "engine/renderer/PixelMapping.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

// Positions come from float matrices: a hundredth of a pixel is far below what moves a
// sample to another texel, far above float rounding at screen sizes.
constexpr float kTolerance = 0.01f;

bool near(float value, float target) {
    return std::abs(value - target) <= kTolerance;
}

bool nearInteger(float value) {
    return near(value, std::round(value));
}

}  // namespace

bool mapsTexelsOntoPixels(const Quad& quad, const Vec2 pixels[4], int texW, int texH) {
    if (texW <= 0 || texH <= 0) return false;
    const Vec2 scale(static_cast<float>(texW), static_cast<float>(texH));
    auto texel = [&scale](const Vec2& uv) { return Vec2(uv.x * scale.x, uv.y * scale.y); };
    const Vec2 t0 = texel(quad.tl.texCoords), t1 = texel(quad.tr.texCoords) - t0,
               t2 = texel(quad.bl.texCoords) - t0;
    const Vec2 p0 = pixels[0], p1 = pixels[2] - p0, p2 = pixels[1] - p0;
    const float det = t1.x * t2.y - t1.y * t2.x;
    if (!(std::abs(det) > 1e-6f)) return false;
    // The linear map taking texel steps to pixel steps: [a b; c d] * (du, dv).
    const float a = (p1.x * t2.y - p2.x * t1.y) / det, b = (p2.x * t1.x - p1.x * t2.x) / det;
    const float c = (p1.y * t2.y - p2.y * t1.y) / det, d = (p2.y * t1.x - p1.y * t2.x) / det;
    if (!near(std::abs(a), 1.f) || !near(b, 0.f) || !near(c, 0.f) || !near(std::abs(d), 1.f)) return false;
    // Texel centre k + 0.5 lands on pixel centre p + 0.5 exactly when the offset is whole,
    // mirrored or not.
    const float offsetX = p0.x - a * t0.x, offsetY = p0.y - d * t0.y;
    if (!nearInteger(offsetX) || !nearInteger(offsetY)) return false;
    // The fourth corner must follow the same map, or the quad is no parallelogram.
    const Vec2 t3 = texel(quad.br.texCoords);
    return near(pixels[3].x, a * t3.x + offsetX) && near(pixels[3].y, d * t3.y + offsetY);
}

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
    return std::abs(twice) * 0.5;
}

}  // namespace engine
