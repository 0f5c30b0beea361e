/*
 * Picks an unused file name for a photo, hands the picture to PictureWriter and reports the
 * outcome through a single callback. saveToAlumn gets its path from photoPath, which builds on
 * exportFolder and so on the storage path of whichever host is held at that moment. Early failures
 * and finished writes end in the same lambda, so logging, the gallery refresh and the caller's
 * callback stay in one order.
 */
#include "platform/AlumnAdapter.h"

#include <sys/time.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureWriter.h"
#include "platform/ZRFileUtility.h"
#include "platform/ZRSystemFunction.h"

namespace {

// A photo is never written over an earlier one; this many later milliseconds are
// tried when the stamp's name is taken.
constexpr int kNameAttempts = 1000;

// Where the photo goes, or empty (logged) when there is no usable folder.
std::string photoPath() {
    std::string folder = AlumnAdapter::exportFolder();
    if (folder.empty()) {
        engine::logError("ALBUM: the host has no storage folder for photos");
        return std::string();
    }
    // createDirectory logs its own failure, and it also succeeds for a folder that already exists,
    // so it can run for every photo.
    if (!ZRFileUtility::createDirectory(folder)) return std::string();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    int64_t stamp = AlumnAdapter::currentTimeMillis();
    // The name moves on with the stamp: when 5000.jpg exists, 5001.jpg is tried next, up to
    // 5999.jpg.
    for (int i = 0; i < kNameAttempts; ++i, ++stamp) {
        std::string path = folder + "/" + std::to_string(stamp) + ".jpg";
        if (!files->isFileExist(path)) return path;
    }
    engine::logError("ALBUM: no free photo name in %s", folder.c_str());
    return std::string();
}

}  // namespace

std::string AlumnAdapter::exportFolder() {
    std::string storage = ZRFileUtility::getStoragePath();
    // Empty is passed on as it is; appending to it would give "/Lumora", a folder at the file
    // system root.
    return storage.empty() ? storage : storage + "/" + kFolderName;
}

std::string AlumnAdapter::resultMessage(bool exported, bool inAlbum) {
    if (exported) return kSavedMessage;
    if (!inAlbum) return kFailedMessage;
    const std::string folder = exportFolder();
    return "Your image could not be saved to " + (folder.empty() ? std::string("your pictures") : folder) +
           ", but it is in the game's album.";
}

int64_t AlumnAdapter::currentTimeMillis() {
    struct timeval now;
    ::gettimeofday(&now, nullptr);
    // Seconds are widened to 64 bits before the multiplication, which would overflow a 32-bit
    // type. 12 s and 345678 us give 12345.
    return static_cast<int64_t>(now.tv_sec) * 1000 + static_cast<int64_t>(now.tv_usec) / 1000;
}

void AlumnAdapter::saveToAlumn(engine::Image* image, std::function<void(bool saved)> done) {
    const std::string path = photoPath();
    // Captures are by value because the writer runs this after saveToAlumn has returned.
    const auto finished = [path, done](bool saved) {
        if (saved) {
            engine::logInfo("ALBUM: photo saved to %s", path.c_str());
            ZRSystemFunction().refreshDCIM(path);
        } else {
            engine::logError("ALBUM: the photo was not saved%s%s", path.empty() ? "" : " to ", path.c_str());
        }
        if (done) done(saved);
    };
    if (path.empty() || !image) {
        finished(false);
        return;
    }
    engine::logDebug("Android: AlumnAdapter::saveToAlumn at %s", path.c_str());
    // Encoded as JPEG at the writer's quality (Image's default, 90).
    engine::PictureWriter::instance().write(image, path, false, finished);
}
