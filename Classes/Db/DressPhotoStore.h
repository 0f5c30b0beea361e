#pragma once

#include <string>

namespace engine {
class Image;
}

// The album's photos on disk: each row of "dressphoto" names a picture file in the
// writable directory, and a photo is added or removed as row and file together.
// Static members only.
class DressPhotoStore {
public:
    // The full path of the picture a row names; empty when the name is not a plain
    // file name (a row edited to point elsewhere is never read or deleted).
    static std::string picturePath(const std::string& name);

    // Adds `image` (not owned) as the newest photo: the picture "pp<id>.png" in the
    // writable directory, then its row with the next free id. Returns the id; 0
    // (logged) when either cannot be written, and then neither is left behind.
    static int addPhoto(engine::Image* image);

    // Removes the row with `id` and the file it names, or neither: when the file
    // cannot be removed the row stays. A file already gone does not keep the row.
    // False (logged) when nothing was removed.
    static bool removePhoto(int id);

    DressPhotoStore() = delete;
};
