// libFuzzer target: the armature export parser must reject or accept any bytes without
// crashing, leaking or reading out of bounds, and a document it accepts must be usable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/armature/ArmatureFileParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::ArmatureData> armatures;
    std::string error;
    if (!engine::ArmatureFileParser::parse(text, armatures, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // What the runtime relies on: parents precede children, tracks name known bones,
    // frames are sorted and inside the movement.
    for (const engine::ArmatureData& armature : armatures) {
        for (size_t i = 0; i < armature.bones.size(); ++i) {
            const std::string& parent = armature.bones[i].parentName;
            if (parent.empty()) continue;
            bool before = false;
            for (size_t j = 0; j < i; ++j) before |= armature.bones[j].name == parent;
            if (!before) __builtin_trap();
        }
        for (const engine::MovementData& movement : armature.movements) {
            for (const engine::MovementBoneData& track : movement.bones) {
                if (!armature.getBoneData(track.name) || track.frames.empty()) __builtin_trap();
                for (size_t k = 0; k < track.frames.size(); ++k) {
                    int f = track.frames[k].frameIndex;
                    if (f < 0 || f > movement.duration) __builtin_trap();
                    if (k > 0 && track.frames[k - 1].frameIndex >= f) __builtin_trap();
                }
            }
        }
    }
    return 0;
}
