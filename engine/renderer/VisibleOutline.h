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

// The three convex pieces the octagon is drawn as, as corner indices (bl, tl, tr, br of
// each quad; the batcher splits a quad along bl-tr).
inline constexpr int kOutlinePieces[3][4] = {{0, 1, 2, 3}, {0, 3, 4, 7}, {4, 5, 6, 7}};

// True when drawing the outline's pieces costs the rasterizer less than the whole
// rectangle, for a picture whose u and v edges run along `across` and `down` on the
// target, in pixels. A rasterizer shades blocks of pixels: every edge shades the blocks
// it crosses in part, and an edge between two triangles shades them twice, so a small
// picture is cheaper whole even though its corners are transparent.
bool trimmingPays(const VisibleOutline& outline, const Vec2& across, const Vec2& down);

// The same model's figures, in shaded pixels: the whole rectangle, and its outline's pieces.
float wholeDrawCost(const Vec2& across, const Vec2& down);
float outlineDrawCost(const VisibleOutline& outline, const Vec2& across, const Vec2& down);

}  // namespace engine
