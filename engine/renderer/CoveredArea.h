#pragma once

#include "engine/renderer/PixelRect.h"
#include "engine/renderer/Quad.h"

namespace engine {

// Pixels the quad with corners `pixels` (tl, bl, tr, br; a convex shape) covers inside
// `clip`, as an area: what drawing it costs in fill.
double coveredArea(const Vec2 pixels[4], const PixelRect& clip);

}  // namespace engine
