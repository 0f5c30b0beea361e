#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
}

// The album's photos on disk: the row of "dressphoto" with id n has the picture
// "pp<n>.png" in the writable directory, and that is the only kind of file the album
// ever opens or removes, whatever a row's name says. A crash at any point leaves no row
// without its picture: a picture is in place before its row commits, and stays until
// after its row's delete has committed (a picture left without a row is swept at the
// next launch). Static members only.
class DressPhotoStore {
public:
    // "pp<id>.png"; empty for an id below 1, which can have no picture.
    static std::string fileNameFor(int id);
    // The id a file name of the album's own form stands for; 0 for any other name.
    static int photoIdOf(const std::string& fileName);

    // The full path of the picture of the photo `id`, whose row names `name`; empty
    // unless `name` is fileNameFor(id).
    static std::string picturePath(int id, const std::string& name);

    // Adds `image` (not owned) as the newest photo. The picture goes to a temporary file
    // first; in one transaction the next free id is taken, the picture is linked under
    // its name (never over an existing file) and the row inserted. Returns the id; 0
    // (logged) when any step fails, and then nothing of it stays behind.
    static int addPhoto(engine::Image* image);
    // addPhoto with the picture encoded on PictureWriter's worker: `done` gets the id (0
    // on failure) on the main thread a few frames later. `image` is held until then.
    static void addPhotoLater(engine::Image* image, std::function<void(int id)> done);

    // Deletes the row with `id`, then its picture. False (logged) when no row went;
    // a picture that cannot be removed is left to the sweep.
    static bool removePhoto(int id);

    // Removes the album pictures that no row names. Only for a launch that knows no
    // other window of the game uses the folder, and only while the connection is on
    // the writable copy. Returns how many went.
    static int sweepUnlistedPictures();

    DressPhotoStore() = delete;

private:
    // addPhoto of a picture already encoded as a PNG (empty: none to add).
    static int addEncodedPhoto(const std::vector<unsigned char>& png);
    // The name the picture is staged under, before it has an id.
    static std::string stagingName();
};
