/*
 * Composes, inverts and applies 2-D affine transforms, building each result as a new value.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>

namespace engine {

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return make(a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty);
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A determinant of zero means the transform flattens the plane and has no inverse, so callers
    // get identity instead of a division by zero.
    if (det == 0.f) return identity();
    float inv = 1.f / det;
    // With a = d = 2 and tx = 10, det is 4, giving a = 0.5 and tx = -5: x = 3 maps to 16 and back
    // to 3.
    return make(d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv);
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are needed, since rotation can make any of them the extreme. The result is
    // the axis-aligned box around them: a quarter turn of (0, 0, 2, 1) gives (-1, 0, 1, 2).
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
