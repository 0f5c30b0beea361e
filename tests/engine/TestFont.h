#pragma once

#include <unistd.h>
#include <string>

// The game's font from the generated assets when they hold it, else the system's copy
// of the same face.
inline std::string testFontPath() {
    const char* candidates[] = {
        LUMORA_ASSETS "/data/roboto-slab.bold.ttf",
        "/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Bold.otf",
    };
    for (const char* path : candidates) {
        if (access(path, R_OK) == 0) return path;
    }
    return candidates[0];
}
