#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/math/AffineTransform.h"

namespace engine {

// A transform record of the armature export: position, skews (radians), scales, drawing
// order and colour. Rest poses, picture skins and key frames all use it.
struct BaseData {
    float x = 0.f;
    float y = 0.f;
    int zOrder = 0;
    float skewX = 0.f;
    float skewY = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
    int a = 255, r = 255, g = 255, b = 255;

    // Maps a point of the child space into the parent space (see docs/armature-format.md).
    AffineTransform toTransform() const;
};

enum class DisplayType { Sprite };

// One entry of a bone's display list in the export: a picture and where it sits on the bone.
struct DisplayData {
    DisplayType type = DisplayType::Sprite;
    std::string displayName;  // picture path, resolved through the search paths
    BaseData skinData;
};

struct BoneData {
    std::string name;
    std::string parentName;  // empty for a root bone
    BaseData rest;           // rest transform relative to the parent; zOrder is the bone's
    std::vector<DisplayData> displays;

    // Null when `index` is out of range.
    const DisplayData* getDisplayData(int index) const;
};

// Key frame: offsets from the rest pose (x, y, skews added; scales multiplied), the alpha
// of the bone's display, and optionally a display switch.
struct FrameData {
    static constexpr int kNoDisplayChange = INT_MIN;

    int frameIndex = 0;
    BaseData offset;  // a is the alpha; x, y, skews, scales as above
    int displayIndex = kNoDisplayChange;
    bool tween = true;
};

struct MovementBoneData {
    std::string name;
    std::vector<FrameData> frames;  // sorted by frameIndex, never empty
};

struct MovementData {
    std::string name;
    int duration = 0;  // frames
    bool loop = true;
    int durationTo = 0;  // blend (tween-in) frames
    std::vector<MovementBoneData> bones;

    // Null when the movement has no track for `boneName`.
    const MovementBoneData* getMovementBoneData(const std::string& boneName) const;
};

struct ArmatureData {
    std::string name;
    float frameRate = 60.f;
    std::vector<BoneData> bones;  // every parent precedes its children
    std::vector<MovementData> movements;

    // Null when absent.
    const BoneData* getBoneData(const std::string& boneName) const;
    const MovementData* getMovementData(const std::string& movementName) const;
    // -1 when absent.
    int getMovementIndex(const std::string& movementName) const;
};

}  // namespace engine
