// The game's own data steps, one per run, for the fault-injection tests: the launch's
// preparation of the writable directory, and, as a window of the game that is playing,
// adding a photo to the album or deleting one.
//
//   album_driver ASSETS DATA PICTURES launch
//   album_driver ASSETS DATA PICTURES add R G B
//   album_driver ASSETS DATA PICTURES remove ID
//
// Prints "id N" for an added photo and exits 0 when the step succeeded, 1 when it
// reported a failure, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Db/DataFolder.h"
#include "Db/DressPhotoStore.h"
#include "Utils/DataFolderLock.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/Image.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: album_driver ASSETS DATA PICTURES launch|add R G B|remove ID\n", stderr);
        return 2;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(argv[1]);
    files->setWritablePath(argv[2]);
    files->setPicturesPath(argv[3]);
    const std::string step = argv[4];
    if (step == "launch") return DataFolder::prepare() ? 0 : 1;
    // A window of the game holds its shared lock while it plays.
    DataFolderLock::acquireSole(files->getWritablePath());
    DataFolderLock::share();
    if (step == "add" && argc == 8) {
        std::vector<unsigned char> pixels(32 * 48 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<unsigned char>(std::atoi(argv[5 + c]));
            pixels[i + 3] = 255;
        }
        engine::Image* image = engine::Image::create();
        image->initWithRawData(pixels.data(), 32, 48, false);
        int id = DressPhotoStore::addPhoto(image);
        if (id > 0) std::printf("id %d\n", id);
        return id > 0 ? 0 : 1;
    }
    if (step == "remove" && argc == 6) return DressPhotoStore::removePhoto(std::atoi(argv[5])) ? 0 : 1;
    std::fputs("album_driver: unknown step\n", stderr);
    return 2;
}
