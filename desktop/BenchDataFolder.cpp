/*
 * Makes a uniquely named folder under the system's temporary directory, points the engine's paths
 * at it and deletes it on destruction. An empty _path marks a folder that could not be made, and
 * the destructor then does nothing.
 */
#include "BenchDataFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

BenchDataFolder::BenchDataFolder(bool withPictures) : _withPictures(withPictures) {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / "lumora-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        engine::logError("FILES: cannot make a folder for the benchmark: %s", pattern.c_str());
        return;
    }
    _path = pattern;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(_path);
    if (_withPictures) files->setPicturesPath(files->getWritablePath() + "pictures/");
    engine::UserDefault::getInstance()->reload();
}

BenchDataFolder::~BenchDataFolder() {
    if (_path.empty()) return;
    if (_withPictures) engine::FileUtils::getInstance()->setPicturesPath("");
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}
