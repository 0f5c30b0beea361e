#include "platform/ZRFileUtility.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "platform/ZRSystemFunction.h"

std::string ZRFileUtility::getStoragePath() {
    std::string path = ZRSystemFunction().getSdCardPath();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool ZRFileUtility::createDirectory(const std::string& path) {
    if (path.empty()) {
        engine::logError("FILE: cannot create a folder without a name");
        return false;
    }
    // 0777 under the process's mask: clearing the mask here would make the photo folder
    // writable by every user of the machine.
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    int error = errno;
    struct stat info;
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    engine::logError("FILE: cannot create folder %s: %s", path.c_str(),
                     error == EEXIST ? "a file of that name is in the way" : std::strerror(error));
    return false;
}
