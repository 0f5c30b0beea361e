#pragma once

#include "math/Color.h"
#include "math/Vec2.h"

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

}  // namespace engine
