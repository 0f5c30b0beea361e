#pragma once

#include "engine/renderer/PixelRect.h"
#include "engine/renderer/Quad.h"

namespace engine {

// True when `quad`, whose corners land on the framebuffer positions `pixels` (tl, bl,
// tr, br), shows a `texW` x `texH` texture texel for pixel: one texel a pixel on each
// axis (mirrored or not, never turned) and every texel centre on a pixel centre. There
// nearest and linear filtering give the same colour, and nearest costs far less.
bool mapsTexelsOntoPixels(const Quad& quad, const Vec2 pixels[4], int texW, int texH);

// Pixels the quad with corners `pixels` (tl, bl, tr, br; a convex shape) covers inside
// `clip`, as an area: what drawing it costs in fill.
double coveredArea(const Vec2 pixels[4], const PixelRect& clip);

}  // namespace engine
