#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Image;
}

// Exports photos into the device's picture gallery: a JPEG named by the millisecond
// time stamp in the folder "Lumora" under the host's storage path. The gallery is told
// about the file only when it was written; the caller tells the player (resultMessage),
// since the photo may still have reached the game's album.
class AlumnAdapter {
public:
    static constexpr char kSavedMessage[] = "Your image was saved to your Camera Roll!";
    static constexpr char kFailedMessage[] =
        "Your image was unable to be saved. Please check your device storage and try again.";
    static constexpr char kFolderName[] = "Lumora";

    // Writes `image` (not owned; null counts as a failure). True when the whole file is
    // on disk; a failed write leaves no file behind.
    static bool saveToAlumn(engine::Image* image);
    // The folder photos are exported into, empty when the host has no storage folder.
    static std::string exportFolder();
    // What the player is told after a photo: saved; not saved in the gallery but kept in
    // the album (naming the folder that could not be written); or not saved at all.
    static std::string resultMessage(bool exported, bool inAlbum);

    // Milliseconds since 1970-01-01 by the system clock.
    static int64_t currentTimeMillis();

    AlumnAdapter() = delete;
};
