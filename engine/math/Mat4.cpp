/*
 * Builds the projection that maps the given box onto -1..1 on each axis: with left 0 and right
 * 800, x = 400 lands on 0. Opposite bounds must differ, as their differences are divisors.
 */
#include "engine/math/Mat4.h"

namespace engine {

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    r.m[0] = 2.f / (right - left);
    r.m[5] = 2.f / (top - bottom);
    r.m[10] = -2.f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

}  // namespace engine
