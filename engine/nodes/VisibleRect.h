#pragma once

#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"

namespace engine {

// The world rectangle an orthographic projection maps onto the whole target (clip
// space -1..1 on both axes): what a frame on that target can show.
Rect visibleWorldRect(const Mat4& projection);

}  // namespace engine
