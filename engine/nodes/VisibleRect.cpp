#include "engine/nodes/VisibleRect.h"

#include <utility>

namespace engine {

Rect visibleWorldRect(const Mat4& projection) {
    const float sx = projection.m[0], sy = projection.m[5];
    if (sx == 0.f || sy == 0.f) return {};
    // clip = s * world + t, so world = (clip - t) / s for clip = -1 and 1.
    float left = (-1.f - projection.m[12]) / sx, right = (1.f - projection.m[12]) / sx;
    float bottom = (-1.f - projection.m[13]) / sy, top = (1.f - projection.m[13]) / sy;
    if (right < left) std::swap(left, right);
    if (top < bottom) std::swap(bottom, top);
    return {left, bottom, right - left, top - bottom};
}

}  // namespace engine
