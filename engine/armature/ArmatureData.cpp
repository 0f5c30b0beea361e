/*
 * Converts transform records to matrices and looks up parts of the export data by name or index.
 * The lookups scan in file order, so the first of several equal names wins, and the pointers they
 * return go straight into the vectors, valid only while those are unchanged.
 */
#include "engine/armature/ArmatureData.h"

#include <cmath>

namespace engine {

AffineTransform BaseData::toTransform() const {
    // skewY turns the x axis and skewX the y axis. Unit scales with skewY = t and skewX = -t give
    // cos t, sin t, -sin t, cos t, a plain rotation.
    return AffineTransform::make(scaleX * std::cos(skewY), scaleX * std::sin(skewY), scaleY * std::sin(skewX),
                                 scaleY * std::cos(skewX), x, y);
}

const DisplayData* BoneData::getDisplayData(int index) const {
    if (index < 0 || index >= static_cast<int>(displays.size())) return nullptr;
    return &displays[static_cast<size_t>(index)];
}

const MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) const {
    for (const MovementBoneData& track : bones) {
        if (track.name == boneName) return &track;
    }
    return nullptr;
}

const BoneData* ArmatureData::getBoneData(const std::string& boneName) const {
    for (const BoneData& bone : bones) {
        if (bone.name == boneName) return &bone;
    }
    return nullptr;
}

const MovementData* ArmatureData::getMovementData(const std::string& movementName) const {
    int index = getMovementIndex(movementName);
    return index < 0 ? nullptr : &movements[static_cast<size_t>(index)];
}

int ArmatureData::getMovementIndex(const std::string& movementName) const {
    for (size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movementName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
