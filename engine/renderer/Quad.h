#pragma once

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace engine {

// One vertex as the standard vertex stage reads it.
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Vec2 texCoords;
};

// A textured quad, positions already in world (or render-target) space.
struct Quad {
    V2F_C4B_T2F tl, bl, tr, br;
};

// A quad over `rect` showing the whole texture: texture row 0 at the top for pictures, or
// at the bottom (`rowsUp`) for render targets, whose rows run bottom-up like the screen's.
inline Quad rectQuad(const Rect& rect, Color4B color, bool rowsUp = false) {
    const float top = rowsUp ? 1.f : 0.f, bottom = 1.f - top;
    Quad quad;
    quad.tl = {{rect.getMinX(), rect.getMaxY()}, color, {0.f, top}};
    quad.bl = {{rect.getMinX(), rect.getMinY()}, color, {0.f, bottom}};
    quad.tr = {{rect.getMaxX(), rect.getMaxY()}, color, {1.f, top}};
    quad.br = {{rect.getMaxX(), rect.getMinY()}, color, {1.f, bottom}};
    return quad;
}

}  // namespace engine
