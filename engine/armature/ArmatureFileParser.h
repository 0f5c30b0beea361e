#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Reads the armature export document (docs/armature-format.md). Knows nothing of files,
// GL or the log, so it can be fuzzed on its own.
class ArmatureFileParser {
public:
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr size_t kMaxBones = 1024;
    static constexpr size_t kMaxDisplays = 64;
    static constexpr size_t kMaxFrames = 100000;
    static constexpr int kMaxDuration = 1000000;

    // Parses `text`. On success fills `armatures` and returns true. On any fault returns
    // false, leaves `armatures` empty and puts the reason, with where it was found, in
    // `error` (for example "armatures[0].bones[2].parent: unknown bone \"arm\"").
    static bool parse(const std::string& text, std::vector<ArmatureData>& armatures, std::string& error);
};

}  // namespace engine
