#pragma once

#include "engine/armature/ArmatureData.h"

namespace engine {

// Key-frame arithmetic of movements: where a bone stands at a given frame, and how a
// pose offset combines with a rest transform. Free of nodes and GL.
class MovementTween {
public:
    // The identity offset: no move, no turn, scale 1, alpha 255.
    static BaseData identityOffset();

    // The offset `track` gives at `frame` (fractional frames allowed): the first key
    // frame's values before it, the last's after it, linear between tweened key frames,
    // held after a key frame with tween off.
    static BaseData offsetAt(const MovementBoneData& track, float frame);

    // Index of the last key frame at or before `frame`; -1 when `frame` comes before them all.
    static int keyIndexAt(const MovementBoneData& track, float frame);

    // Linear mix of every tweened field (position, skews, scales, alpha); t in [0, 1].
    static BaseData lerp(const BaseData& from, const BaseData& to, float t);

    // The local transform record of a bone: rest with `offset` applied (positions and skews
    // added, scales multiplied); the alpha comes from the offset.
    static BaseData applyOffset(const BaseData& rest, const BaseData& offset);
};

}  // namespace engine
