#pragma once

#include "engine/math/Vec2.h"
#include "engine/renderer/PixelRect.h"
#include "engine/renderer/Quad.h"

namespace engine {

// The largest rectangle of a picture's texels that all have alpha 255, counted from the
// top-left corner, y downwards, as texture coordinates run; empty when no texel is solid.
PixelRect largestSolidRect(const unsigned char* rgba, int width, int height);

// The solid middle of a draw: the part of `quad` (corners on the target at `pixels`: tl,
// bl, tr, br) whose every pixel it paints over whatever lay there. That is all of it when
// `replacesAll` (drawn without blending), else where a linear filter reads only the
// texture's `solidTexels` (of a `texW` x `texH` texture; the caller knows the blend mixes
// by alpha and nothing lowers it). It keeps an eighth of a pixel inside the quad's edges
// and the solid texels' reach, so no rounding lets it cover a pixel the quad does not
// paint solidly. False when there is none worth drawing, or the quad is not a
// parallelogram showing an upright or quarter-turned rectangle of the texture.
bool solidMiddle(const Quad& quad, const Vec2 pixels[4], bool replacesAll, const PixelRect& solidTexels,
                 int texW, int texH, Quad& middle);

}  // namespace engine
