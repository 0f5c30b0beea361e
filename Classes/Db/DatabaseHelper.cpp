/*
 * Decides at launch whether the database copy in the writable directory is placed, kept or
 * renewed. createDatabase() checks the packaged file first, then the copy, and hands a copy with
 * content to renewCopy() if replacing is allowed. renewCopy() leaves the judging and building to
 * DatabaseCopy and does the file work itself. Only createDatabase() sets the failure state;
 * trouble during a renewal is just logged, because the old copy is still there to play from.
 */
#include "Db/DatabaseHelper.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "Db/DressPhotoStore.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

// A missing file or a folder gives false, so true means that a regular file of zero bytes exists.
bool isEmptyFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

}  // namespace

DatabaseHelper* DatabaseHelper::getInstance() {
    static DatabaseHelper* instance = new DatabaseHelper();
    return instance;
}

std::string DatabaseHelper::fileName(const std::string& path) const {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns false so that a caller can record the reason and leave in one statement.
bool DatabaseHelper::fail(Failure failure, const std::string& why) {
    _lastFailure = failure;
    _lastError = why;
    return false;
}

bool DatabaseHelper::createDatabase(const std::string& path, bool mayReplaceCopy) {
    _lastError.clear();
    _lastFailure = Failure::None;
    auto* files = engine::FileUtils::getInstance();
    std::string name = fileName(path);
    std::string writable = files->getWritablePath();
    // Plain joining works only because the writable path ends with a slash; addUnlistedPictures()
    // relies on the same.
    std::string destination = writable + name;
    std::string source = files->fullPathFromRelativeFile(name, path);

    if (!files->isFileExist(source)) {
        return fail(Failure::PackageMissing,
                    "DB: the packaged database \"" + source + "\" is missing from the game's assets");
    }
    // The package is read even when a copy exists, since its bytes are needed to judge that copy.
    // A missing or empty package therefore fails the call whatever the copy is like.
    std::vector<unsigned char> data = files->getDataFromFile(source);
    if (data.empty()) {
        return fail(Failure::PackageUnreadable,
                    "DB: the packaged database \"" + source + "\" is empty or unreadable");
    }
    if (files->isFileExist(destination)) {
        if (!isEmptyFile(destination)) {
            // The outcome of the renewal doesn't change the result: a copy with content exists
            // either way.
            if (mayReplaceCopy) renewCopy(destination, data);
            return true;
        }
        engine::logWarning("DB: the copy %s is empty; placing the packaged database again",
                           destination.c_str());
    }
    if (!files->writeDataToFile(data, destination)) {
        return fail(Failure::CopyNotWritten, "DB: cannot write \"" + destination +
                                                 "\": the writable directory \"" + writable +
                                                 "\" cannot be written");
    }
    return true;
}

void DatabaseHelper::renewCopy(const std::string& copy, const std::vector<unsigned char>& packaged) {
    using DatabaseCopy::Verdict;
    DatabaseCopy::Inspection inspection = DatabaseCopy::inspect(copy, packaged);
    if (inspection.verdict == Verdict::Sound) return;
    if (inspection.verdict == Verdict::Unknown) {
        engine::logError("DB: keeping %s as it is: %s", copy.c_str(), inspection.why.c_str());
        return;
    }
    bool complete = false;
    // The album rows must be read before the file is overwritten, as the old copy is their source.
    std::vector<DatabaseCopy::PhotoRow> rows = DatabaseCopy::readPhotoRows(copy, complete);
    // Counted before pictures are added, for the log: 5 rows read and 2 pictures found give "7
    // album photo(s) (5 from its rows)".
    const size_t readRows = rows.size();
    // A damaged album table may have lost rows whose pictures are still there; those
    // photos come back rather than being swept as deleted ones.
    if (inspection.verdict == Verdict::Damaged) addUnlistedPictures(rows);
    std::vector<unsigned char> fresh;
    std::string error;
    // The new copy is built wholly in memory first, so a failure here returns before the old file
    // or its journal is touched.
    if (!DatabaseCopy::build(packaged, rows, fresh, error)) {
        engine::logError("DB: cannot build a new copy for %s (%s): %s", copy.c_str(), inspection.why.c_str(),
                         error.c_str());
        return;
    }
    // A journal left beside the old copy belongs to it, never to the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) ::unlink((copy + suffix).c_str());
    if (!engine::FileUtils::getInstance()->writeDataToFile(fresh, copy)) {
        engine::logError("DB: cannot replace %s (%s); keeping it", copy.c_str(), inspection.why.c_str());
        return;
    }
    // Sound and Unknown have returned above, so the other branch is the Damaged case.
    if (inspection.verdict == Verdict::Outdated) {
        engine::logInfo(
            "DB: new content (version %d) placed in %s, replacing version %d; %zu album photo(s) kept",
            inspection.packagedVersion, copy.c_str(), inspection.copyVersion, rows.size());
    } else {
        engine::logWarning(
            "DB: the copy %s was damaged (%s); placed a fresh copy with %zu album photo(s) (%zu from its "
            "rows%s)",
            copy.c_str(), inspection.why.c_str(), rows.size(), readRows,
            complete ? "" : ", which could not all be read");
    }
}

void DatabaseHelper::addUnlistedPictures(std::vector<DatabaseCopy::PhotoRow>& rows) {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    std::set<int> listed;
    for (const auto& row : rows) listed.insert(row.id);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        // Only names that give an id above 0 are considered, which passes over the database and
        // other files in the folder.
        const int id = DressPhotoStore::photoIdOf(entry->d_name);
        struct stat info;
        // lstat doesn't follow links, so a symbolic link fails the regular-file test, and an empty
        // picture is left out as well.
        if (id > 0 && !listed.count(id) && ::lstat((folder + entry->d_name).c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_size > 0) {
            rows.push_back({id, entry->d_name});
            // Keeps one row per id even if a second file name yields the same id.
            listed.insert(id);
        }
    }
    ::closedir(dir);
    // readdir gives no fixed order. Rows 2 and 5 plus a found picture 3 end up as 2, 3, 5, the id
    // order that readPhotoRows() also gives.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
}

std::string DatabaseHelper::databasePath(const std::string& path) const {
    std::string result = engine::FileUtils::getInstance()->getWritablePath() + fileName(path);
    ENGINE_ASSERT(engine::FileUtils::getInstance()->isFileExist(result), "lDatabaseExist");
    return result;
}
