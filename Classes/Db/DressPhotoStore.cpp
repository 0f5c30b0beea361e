#include "Db/DressPhotoStore.h"

#include <sys/stat.h>

#include "Db/DataManager.h"
#include "Db/SqlText.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "renderer/Image.h"

namespace {

constexpr char kNextPhotoId[] = "select ifnull(max(id),0)+1 from dressphoto";
constexpr char kPhotoById[] = "select id,name from dressphoto where id = %d";
constexpr char kBegin[] = "begin";
constexpr char kCommit[] = "commit";
constexpr char kRollback[] = "rollback";

std::string insertStatement(int id, const std::string& name) {
    // The name is built from the id alone, so it needs no quoting.
    return "insert into dressphoto (id, name) values (" + std::to_string(id) + ", '" + name + "')";
}

// Whatever is there (a file, a link, a folder in the way) has to go before the row.
bool somethingAt(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string DressPhotoStore::picturePath(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos) {
        return std::string();
    }
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

int DressPhotoStore::addPhoto(engine::Image* image) {
    if (!image || !image->getData()) {
        engine::logError("ALBUM: no picture to add to the album");
        return 0;
    }
    DataManager* data = DataManager::getInstance();
    int id = data->count(kNextPhotoId);
    if (id <= 0) {
        engine::logError("ALBUM: the photo table cannot be read; the photo stays out of the album");
        return 0;
    }
    std::string name = SqlText::fill(SqlText::kPhotoFileName, id);
    std::string path = picturePath(name);
    if (!image->saveToFile(path, true)) {
        engine::logError("ALBUM: cannot write the album picture %s", path.c_str());
        return 0;
    }
    if (data->insert(insertStatement(id, name)) != 1) {
        engine::logError("ALBUM: cannot add photo %d to the album; its picture is removed", id);
        engine::FileUtils::getInstance()->removeFile(path);
        return 0;
    }
    return id;
}

bool DressPhotoStore::removePhoto(int id) {
    DataManager* data = DataManager::getInstance();
    engine::Vector<DressPhoto*> rows = data->queryDressPhotoAll(SqlText::fill(kPhotoById, id));
    if (rows.empty()) {
        engine::logWarning("ALBUM: no photo %d to delete", id);
        return false;
    }
    std::string name = rows.at(0)->getName();
    std::string path = picturePath(name);
    if (path.empty())
        engine::logWarning("ALBUM: photo %d names no file of the album (\"%s\")", id, name.c_str());

    // The row goes in a transaction that is undone when the file cannot go with it.
    if (data->update(kBegin) < 0) {
        engine::logError("ALBUM: cannot delete photo %d: the database refuses a transaction", id);
        return false;
    }
    if (data->remove(SqlText::fill(SqlText::kDeleteDressPhoto, id)) < 0) {
        engine::logError("ALBUM: cannot delete the row of photo %d", id);
        data->update(kRollback);
        return false;
    }
    if (!path.empty() && somethingAt(path) && !engine::FileUtils::getInstance()->removeFile(path)) {
        engine::logError("ALBUM: cannot delete %s; photo %d stays in the album", path.c_str(), id);
        data->update(kRollback);
        return false;
    }
    if (data->update(kCommit) < 0) {
        data->update(kRollback);
        engine::logError("ALBUM: the delete of photo %d was not stored; its row stays without a picture", id);
        return false;
    }
    return true;
}
