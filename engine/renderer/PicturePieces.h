#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/renderer/PixelRect.h"
#include "engine/renderer/VisibleOutline.h"

namespace engine {

// One rectangle of a picture to draw: texels counted from the top-left corner, y downwards.
struct PicturePiece {
    PixelRect texels;
    // Every texel a linear filter reads inside it has alpha 255: it may be drawn without
    // blending, and then hides whatever it covers.
    bool opaque = false;
};

// A large picture with transparent parts (hair around a face, a figure on a clear ground)
// cut into rectangles that leave out what is transparent. Sprites drawn upright draw these
// instead of the whole rectangle or the octagon, so a software rasterizer neither shades
// the empty parts nor blends the solid ones.
struct PicturePieces {
    // Pieces do not overlap; together they hold every texel whose alpha is not 0, with a
    // texel of margin for the linear filter's fringe.
    std::vector<PicturePiece> pieces;
    // Area of the pieces as a fraction of the picture's rectangle.
    float coverage = 1.f;
};

// Cuts RGBA pixels (top row first) into pieces. Returns false for pictures too small to
// be worth it or without a visible pixel.
bool computePicturePieces(const unsigned char* rgba, int width, int height, PicturePieces& out);

// What the rasterizer pays, in shaded pixels, to draw the pieces of a `width` x `height`
// picture whose u and v edges run along `across` and `down` on the target (the model of
// wholeDrawCost, piece by piece).
float piecesDrawCost(const PicturePieces& pieces, int width, int height, const Vec2& across,
                     const Vec2& down);

}  // namespace engine
