#include "Db/DatabaseHelper.h"

#include <sys/stat.h>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace {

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

bool DatabaseHelper::fail(Failure failure, const std::string& why) {
    _lastFailure = failure;
    _lastError = why;
    return false;
}

bool DatabaseHelper::createDatabase(const std::string& path) {
    _lastError.clear();
    _lastFailure = Failure::None;
    auto* files = engine::FileUtils::getInstance();
    std::string name = fileName(path);
    std::string writable = files->getWritablePath();
    std::string destination = writable + name;
    std::string source = files->fullPathFromRelativeFile(name, path);

    if (!files->isFileExist(source)) {
        return fail(Failure::PackageMissing,
                    "DB: the packaged database \"" + source + "\" is missing from the game's assets");
    }
    if (files->isFileExist(destination)) {
        if (!isEmptyFile(destination)) return true;
        engine::logWarning("DB: the copy %s is empty; placing the packaged database again",
                           destination.c_str());
    }

    std::vector<unsigned char> data = files->getDataFromFile(source);
    if (data.empty()) {
        return fail(Failure::PackageUnreadable,
                    "DB: the packaged database \"" + source + "\" is empty or unreadable");
    }
    if (!files->writeDataToFile(data, destination)) {
        return fail(Failure::CopyNotWritten, "DB: cannot write \"" + destination +
                                                 "\": the writable directory \"" + writable +
                                                 "\" cannot be written");
    }
    return true;
}

std::string DatabaseHelper::databasePath(const std::string& path) const {
    std::string result = engine::FileUtils::getInstance()->getWritablePath() + fileName(path);
    ENGINE_ASSERT(engine::FileUtils::getInstance()->isFileExist(result), "lDatabaseExist");
    return result;
}
