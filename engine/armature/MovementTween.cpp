/*
 * Computes a bone's pose from a movement track: keyIndexAt finds the key at or before a frame,
 * offsetAt blends it with the next through lerp, and applyOffset joins an offset to the rest pose.
 * The track's keys must be sorted by strictly ascending index.
 */
#include "engine/armature/MovementTween.h"

#include <algorithm>
#include <cmath>

namespace engine {

BaseData MovementTween::identityOffset() {
    return BaseData();
}

int MovementTween::keyIndexAt(const MovementBoneData& track, float frame) {
    const std::vector<FrameData>& frames = track.frames;
    // Finds the first key after the frame, so one step back is the wanted key. For keys 0, 10 and
    // 20, frame 10 gives 1 and frame -1 gives -1.
    auto after = std::upper_bound(frames.begin(), frames.end(), frame, [](float f, const FrameData& key) {
        return f < static_cast<float>(key.frameIndex);
    });
    return static_cast<int>(after - frames.begin()) - 1;
}

BaseData MovementTween::offsetAt(const MovementBoneData& track, float frame) {
    const std::vector<FrameData>& frames = track.frames;
    if (frames.empty()) return identityOffset();
    int k = keyIndexAt(track, frame);
    if (k < 0) return frames.front().offset;
    const FrameData& key = frames[static_cast<size_t>(k)];
    if (static_cast<size_t>(k) + 1 >= frames.size() || !key.tween) return key.offset;
    const FrameData& next = frames[static_cast<size_t>(k) + 1];
    float span = static_cast<float>(next.frameIndex - key.frameIndex);
    // Keys at 10 and 20 with frame 12.5 give t = 0.25.
    return lerp(key.offset, next.offset, (frame - static_cast<float>(key.frameIndex)) / span);
}

BaseData MovementTween::lerp(const BaseData& from, const BaseData& to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    BaseData out = from;
    out.x = mix(from.x, to.x);
    out.y = mix(from.y, to.y);
    out.skewX = mix(from.skewX, to.skewX);
    out.skewY = mix(from.skewY, to.skewY);
    out.scaleX = mix(from.scaleX, to.scaleX);
    out.scaleY = mix(from.scaleY, to.scaleY);
    // Alpha is an int, so it is rounded: halfway from 0 to 255 gives 128.
    out.a = static_cast<int>(std::lround(mix(static_cast<float>(from.a), static_cast<float>(to.a))));
    return out;
}

BaseData MovementTween::applyOffset(const BaseData& rest, const BaseData& offset) {
    BaseData out = rest;
    out.x += offset.x;
    out.y += offset.y;
    out.skewX += offset.skewX;
    out.skewY += offset.skewY;
    out.scaleX *= offset.scaleX;
    out.scaleY *= offset.scaleY;
    out.a = offset.a;
    return out;
}

}  // namespace engine
