#pragma once

#include <cstdint>
#include <functional>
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

    // Writes `image` (held until written; null counts as a failure) on PictureWriter's
    // worker; `done` is called on the main thread a few frames later (at once when there is
    // no folder or picture) with true when the whole file is on disk. A failed write leaves
    // no file behind.
    static void saveToAlumn(engine::Image* image, std::function<void(bool saved)> done);
    // The folder photos are exported into, empty when the host has no storage folder.
    static std::string exportFolder();
    // What the player is told after a photo: saved; not saved in the gallery but kept in
    // the album (naming the folder that could not be written); or not saved at all.
    static std::string resultMessage(bool exported, bool inAlbum);

    // Milliseconds since 1970-01-01 by the system clock.
    static int64_t currentTimeMillis();

    AlumnAdapter() = delete;
};
