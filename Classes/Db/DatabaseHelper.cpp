#include "Db/DatabaseHelper.h"

#include "base/FileUtils.h"
#include "base/Log.h"

DatabaseHelper* DatabaseHelper::getInstance() {
    static DatabaseHelper* instance = new DatabaseHelper();
    return instance;
}

std::string DatabaseHelper::fileName(const std::string& path) const {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool DatabaseHelper::createDatabase(const std::string& path) {
    _lastError.clear();
    auto* files = engine::FileUtils::getInstance();
    std::string name = fileName(path);
    std::string writable = files->getWritablePath();
    std::string destination = writable + name;
    std::string source = files->fullPathFromRelativeFile(name, path);

    if (!files->isFileExist(source)) {
        _lastError = "DB: the packaged database \"" + source + "\" is missing from the game's assets";
        return false;
    }
    if (files->isFileExist(destination)) return true;

    std::vector<unsigned char> data = files->getDataFromFile(source);
    if (data.empty()) {
        _lastError = "DB: the packaged database \"" + source + "\" is empty or unreadable";
        return false;
    }
    if (!files->writeDataToFile(data, destination)) {
        _lastError = "DB: cannot write \"" + destination + "\": the writable directory \"" + writable +
                     "\" cannot be written";
        return false;
    }
    return true;
}

std::string DatabaseHelper::databasePath(const std::string& path) const {
    std::string result = engine::FileUtils::getInstance()->getWritablePath() + fileName(path);
    ENGINE_ASSERT(engine::FileUtils::getInstance()->isFileExist(result), "lDatabaseExist");
    return result;
}
