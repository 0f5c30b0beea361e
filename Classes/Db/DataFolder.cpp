/*
 * Gets the writable directory ready before play. prepare() tries to become its sole user, lets
 * DatabaseHelper place or renew the database copy, and sweeps leftovers only when it is the sole
 * user. The sweep has to come after the copy is settled, because renewing a damaged copy may list
 * pictures again that would otherwise count as deleted.
 */
#include "Db/DataFolder.h"

#include <string>

#include "Db/DatabaseHelper.h"
#include "Db/DressPhotoStore.h"
#include "Utils/DataFolderLock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "platform/ZRFileUtility.h"

namespace DataFolder {

namespace {

void sweepLeftovers(const std::string& writable) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    int temporaries = files->removeTemporaryFiles(writable);
    const std::string storage = ZRFileUtility::getStoragePath();
    // Without this check an empty storage path would turn into "/Lumora" at the root of the file
    // system.
    if (!storage.empty()) temporaries += files->removeTemporaryFiles(storage + "/Lumora");
    if (temporaries > 0)
        engine::logInfo("DATA: removed %d unfinished file(s) of an earlier run", temporaries);
    DressPhotoStore::sweepUnlistedPictures();
}

}  // namespace

bool prepare() {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    const bool sole = DataFolderLock::acquireSole(writable);
    DatabaseHelper* database = DatabaseHelper::getInstance();
    bool lCreateRes = database->createDatabase("dress.db", sole);
    if (!lCreateRes) {
        // A full or read-only writable directory still lets the game be played from the
        // packaged content; only a game without its content cannot start.
        if (database->lastFailure() != DatabaseHelper::Failure::CopyNotWritten) {
            engine::logError("%s: the game cannot start (assertion lCreateRes)",
                             database->lastError().c_str());
            // Every way out passes through share(), a failed launch included.
            DataFolderLock::share();
            return false;
        }
        engine::logError("%s; playing from the packaged content, photos will not be kept",
                         database->lastError().c_str());
    }
    if (sole) sweepLeftovers(writable);
    DataFolderLock::share();
    return true;
}

}  // namespace DataFolder
