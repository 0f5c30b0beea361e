/*
 * Keeps the album's picture files and its table rows in step. Adding stages the encoded PNG, opens
 * a write transaction, finds an id free in both the table and the folder, places the picture, then
 * inserts the row and commits. Deleting goes the other way, row first and picture second, so an
 * interruption leaves a picture without a row rather than the reverse. The sweep later removes
 * such leftovers, recognising them by file name alone. The direct and the deferred way of adding
 * share addEncodedPhoto and differ in where the encoding happens.
 */
#include "Db/DressPhotoStore.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "Db/DataManager.h"
#include "Db/DbConn.h"
#include "Db/SqlText.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureWriter.h"

namespace {

constexpr char kPrefix[] = "pp";
constexpr char kSuffix[] = ".png";
// Ids already taken by a picture left without a row are skipped, not overwritten;
// this many in a row means something else is wrong.
constexpr int kIdAttempts = 1000;

std::string rowCountFor(int id) {
    return "select count(*) from dressphoto where id = " + std::to_string(id);
}

// True only when the table answered and holds no row with `id`.
bool definitelyNoRow(DbConn* db, int id) {
    long long rows = 0;
    // A failed query gives false as well, so a database error is never taken as leave to use an id
    // or remove a picture.
    return db->queryValue(rowCountFor(id), rows) && rows == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    // lstat does not follow symbolic links, so a link with an album name is not taken for a
    // picture.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The staged picture goes whatever happens; once linked it also has its album name.
class StagedPicture {
public:
    explicit StagedPicture(std::string path) : _path(std::move(path)) {}
    ~StagedPicture() {
        // An empty path means nothing was staged. After a link the data lives on under the album
        // name; after a rename the staged name is already gone and this unlink does nothing.
        if (!_path.empty()) ::unlink(_path.c_str());
    }
    StagedPicture(const StagedPicture&) = delete;
    StagedPicture& operator=(const StagedPicture&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

void rollback(DbConn* db) {
    db->statement("rollback");
}

// Gives the staged picture its album name without replacing a file already there: 0,
// or the errno. A file system without hard links (the browser's) gets the name checked
// first and the picture renamed; only this process writes that folder.
int placeWithoutOverwrite(const std::string& staged, const std::string& target) {
    if (::link(staged.c_str(), target.c_str()) == 0) return 0;
    const int linkError = errno;
    // These errors mean that a hard link cannot be made here, so the rename is tried. Others go
    // back to the caller, among them EEXIST, which makes it try the next id.
    if (linkError != EMLINK && linkError != EPERM && linkError != ENOSYS && linkError != EOPNOTSUPP)
        return linkError;
    struct stat info;
    // rename would silently replace an existing target, hence the check first.
    if (::lstat(target.c_str(), &info) == 0) return EEXIST;
    return ::rename(staged.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string DressPhotoStore::fileNameFor(int id) {
    if (id < 1) return std::string();
    return SqlText::fill(SqlText::kPhotoFileName, id);
}

int DressPhotoStore::photoIdOf(const std::string& fileName) {
    const size_t prefix = std::strlen(kPrefix);
    const size_t suffix = std::strlen(kSuffix);
    // The `<=` demands at least one character between prefix and suffix, so `digits[0]` below
    // exists: "pp.png" is refused, "pp7.png" leaves "7".
    if (fileName.size() <= prefix + suffix || fileName.compare(0, prefix, kPrefix) != 0 ||
        fileName.compare(fileName.size() - suffix, suffix, kSuffix) != 0) {
        return 0;
    }
    const std::string digits = fileName.substr(prefix, fileName.size() - prefix - suffix);
    // Ten digits are enough for the largest int and cannot overflow the long long. Refusing a
    // leading zero leaves one name per id: "pp7.png" gives 7, but "pp07.png" gives 0.
    if (digits.size() > 10 || digits[0] == '0') return 0;
    long long id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        id = id * 10 + (c - '0');
    }
    // Ten digits can still exceed an int: 2147483647 is accepted, 2147483648 gives 0.
    return id <= INT_MAX ? static_cast<int>(id) : 0;
}

std::string DressPhotoStore::picturePath(int id, const std::string& name) {
    // The row's name must match the one built from its id, so a name with a path in it cannot lead
    // outside the album's pictures.
    if (name.empty() || name != fileNameFor(id)) return std::string();
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

int DressPhotoStore::addPhoto(engine::Image* image) {
    std::vector<unsigned char> png;
    // A null image leaves `png` empty, which addEncodedPhoto reports and answers with 0.
    if (image) image->encodeForFile(true, png, stagingName());
    return addEncodedPhoto(png);
}

void DressPhotoStore::addPhotoLater(engine::Image* image, std::function<void(int id)> done) {
    engine::PictureWriter::instance().encode(image, stagingName(), true,
                                             [done](std::vector<unsigned char>& png) {
                                                 const int id = addEncodedPhoto(png);
                                                 // `done` may be empty; the photo is added all the
                                                 // same.
                                                 if (done) done(id);
                                             });
}

std::string DressPhotoStore::stagingName() {
    // The bare "pp.png" has no digits, so photoIdOf gives 0 for it and the sweep does not take
    // that name for a photo.
    return engine::FileUtils::getInstance()->getWritablePath() + "pp.png";
}

int DressPhotoStore::addEncodedPhoto(const std::vector<unsigned char>& png) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    if (png.empty()) {
        engine::logError("ALBUM: no picture to add to the album");
        return 0;
    }
    // Its destructor removes the staged file on every return below, whether the photo was added or
    // not.
    StagedPicture staged(files->writeTemporaryFile(png, stagingName()));
    if (staged.path().empty()) {
        engine::logError("ALBUM: cannot write the album picture in %s; the photo stays out of the album",
                         folder.c_str());
        return 0;
    }

    DbConn* db = DbConn::getInstance();
    // Immediate: the write lock is taken now, so no other window can take the same id.
    if (db->statement("begin immediate") < 0) {
        engine::logError("ALBUM: the album cannot be written; the photo stays out of it");
        return 0;
    }
    long long largest = 0;
    // Leaving out 2147483647 keeps the +1 below within an int. An empty table gives 0, so the
    // first photo gets id 1; with a largest id of 41 the search starts at 42.
    if (!db->queryValue("select ifnull(max(id), 0) from dressphoto where id > 0 and id < 2147483647",
                        largest)) {
        rollback(db);
        engine::logError("ALBUM: the photo table cannot be read; the photo stays out of the album");
        return 0;
    }
    int id = static_cast<int>(largest) + 1;
    std::string path;
    // After the largest int the id becomes 0, which ends the loop instead of overflowing.
    for (int attempt = 0; attempt < kIdAttempts && id > 0; ++attempt, id = id < INT_MAX ? id + 1 : 0) {
        if (!definitelyNoRow(db, id)) continue;
        const std::string candidate = folder + fileNameFor(id);
        const int placed = placeWithoutOverwrite(staged.path(), candidate);
        if (placed == 0) {
            path = candidate;
            break;
        }
        // Only a taken name is worth another id; any other error ends the search with `path` still
        // empty.
        if (placed != EEXIST) {
            engine::logError("ALBUM: cannot place the album picture %s: %s", candidate.c_str(),
                             std::strerror(placed));
            break;
        }
    }
    if (path.empty()) {
        rollback(db);
        engine::logError("ALBUM: no free place for the photo; it stays out of the album");
        return 0;
    }
    // Done before the commit, so the picture's folder entry is dealt with before a row can refer
    // to it.
    engine::FileUtils::syncFolderOf(path);
    // The name is built from the id alone, so it needs no quoting.
    const std::string insert =
        "insert into dressphoto (id, name) values (" + std::to_string(id) + ", '" + fileNameFor(id) + "')";
    // The commit is reached only when the insert changed exactly one row; a failure of either goes
    // to the rollback.
    if (db->statement(insert) != 1 || db->statement("commit") < 0) {
        rollback(db);
        // The picture is this call's own; it goes unless the row made it after all.
        if (definitelyNoRow(db, id)) ::unlink(path.c_str());
        engine::logError("ALBUM: cannot add photo %d to the album", id);
        return 0;
    }
    engine::Trace::instance().record("file", {{"op", "write"}, {"path", path}});
    return id;
}

bool DressPhotoStore::removePhoto(int id) {
    const int changed = DataManager::getInstance()->remove(SqlText::fill(SqlText::kDeleteDressPhoto, id));
    if (changed < 0) {
        engine::logError("ALBUM: cannot delete photo %d: the album cannot be written", id);
        return false;
    }
    if (changed == 0) {
        engine::logWarning("ALBUM: no photo %d to delete", id);
        return false;
    }
    const std::string name = fileNameFor(id);
    // An id below 1 has no picture, so deleting its row was the whole job.
    if (name.empty()) return true;
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    struct stat info;
    // A picture that is already missing is no failure and gives no warning.
    if (::lstat(path.c_str(), &info) == 0 && !engine::FileUtils::getInstance()->removeFile(path))
        engine::logWarning("ALBUM: the picture of deleted photo %d stays until the next launch", id);
    return true;
}

int DressPhotoStore::sweepUnlistedPictures() {
    DbConn* db = DbConn::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    // With the connection on another file, the rows would say nothing about this folder's
    // pictures, and wanted ones could be removed.
    if (!db->isOnCopy(folder + "dress.db")) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> unlisted;
    while (const dirent* entry = ::readdir(dir)) {
        const int id = photoIdOf(entry->d_name);
        // The name is tested first and the database last, so a query runs only for regular files
        // with an album name. Removal waits until the folder is closed, because deleting during
        // readdir could disturb the listing.
        if (id > 0 && isRegularFile(folder + entry->d_name) && definitelyNoRow(db, id))
            unlisted.push_back(folder + entry->d_name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& path : unlisted) {
        if (files->removeFile(path)) ++removed;
    }
    if (removed > 0) engine::logInfo("ALBUM: removed %d picture(s) of deleted photos", removed);
    return removed;
}
