#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Image;
}

// Exports photos into the device's picture gallery: a JPEG named by the millisecond
// time stamp in the folder "Lumora" under the host's storage path. The player hears of
// the result through the host's alert; the gallery is told about the file only when
// it was written.
class AlumnAdapter {
public:
    static constexpr char kSavedMessage[] = "Your image was saved to your Camera Roll!";
    static constexpr char kFailedMessage[] =
        "Your image was unable to be saved. Please check your device storage and try again.";
    static constexpr char kFolderName[] = "Lumora";

    // Writes `image` (not owned; null counts as a failure) and reports the result.
    // True when the whole file is on disk; a failed write leaves no file behind.
    static bool saveToAlumn(engine::Image* image);

    // Milliseconds since 1970-01-01 by the system clock.
    static int64_t currentTimeMillis();

    AlumnAdapter() = delete;
};
