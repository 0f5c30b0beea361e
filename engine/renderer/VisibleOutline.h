#pragma once

#include <array>

#include "engine/math/Vec2.h"

namespace engine {

// The smallest octagon with horizontal, vertical and 45-degree edges that holds every
// pixel of a picture whose alpha is not 0. Sprites draw this shape instead of their
// whole rectangle, so transparent corners cost no fill on a software rasterizer.
struct VisibleOutline {
    // Corners in order around the outline, as fractions of the picture (u to the right,
    // v downwards, both 0..1, the orientation of texture coordinates).
    std::array<Vec2, 8> corners;
    // Area of the octagon as a fraction of the picture's rectangle.
    float coverage = 1.f;
};

// Computes the outline of RGBA pixels (top row first). Returns false when trimming is
// not worth it (the outline covers nearly the whole rectangle) or no pixel is visible.
bool computeVisibleOutline(const unsigned char* rgba, int width, int height, VisibleOutline& out);

}  // namespace engine
