/*
 * Finds asset files through a list of search folders and replaces files whole, so a failed write
 * leaves the previous content in place. Reads resolve their name with fullPathForFilename, which
 * picks the first existing regular file. Writes go through writeTemporary, then a rename over the
 * target and a sync of its folder. The writable and pictures paths come from the environment at
 * construction, but their folders are created only when asked for; a ready flag for each remembers
 * success until the path is set again. Non-empty folder strings are kept with a trailing slash, so
 * paths are built by plain concatenation.
 */
#include "engine/base/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// An empty path stays empty: as a search path it stands for the resource root, while "/" would
// mean the top of the file system.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// Relative folders are taken from the current directory once, when they are set: paths
// built from them are handed on to code that resolves relative names through the
// search paths instead.
std::string absoluteFolder(const std::string& path) {
    if (path.empty() || path[0] == '/') return withSlash(path);
    char cwd[PATH_MAX];
    // Without a current directory the path stays relative, with only its slash added.
    if (!::getcwd(cwd, sizeof(cwd))) return withSlash(path);
    return withSlash(std::string(cwd) + "/" + path);
}

// Keeps the final slash, so a file name can follow directly: "a/b.json" gives "a/", "/x" gives "/"
// and a bare "x" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // The password database is asked only when HOME is unset or empty.
    if (const passwd* entry = ::getpwuid(::getuid())) {
        if (entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    }
    return "/tmp";
}

std::string executableFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return {};
    return folderOf(std::string(buffer, static_cast<size_t>(length)));
}

// Next to the program in a build tree; share/lumora/assets/ beside bin/ once installed.
std::string defaultResourceRoot() {
    std::string folder = executableFolder();
    if (folder.empty()) return "assets/";
    std::string besideProgram = folder + "assets/";
    std::string installed = folder + "../share/lumora/assets/";
    struct stat info;
    // The installed folder is chosen only when it exists and the one beside the program does not;
    // with neither present, the path beside the program is still returned.
    if (::stat(besideProgram.c_str(), &info) != 0 && ::stat(installed.c_str(), &info) == 0) return installed;
    return besideProgram;
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls through to the home
    // folder.
    if (dataHome && *dataHome == '/') return withSlash(dataHome) + "lumora/";
    return homeFolder() + "/.local/share/lumora/";
}

// The user-dirs file holds lines like XDG_PICTURES_DIR="$HOME/Pictures".
std::string picturesFromUserDirs() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config =
        (configHome && *configHome == '/') ? std::string(configHome) : homeFolder() + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line, so indented or commented-out entries are passed over.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // The size check keeps a lone quote from serving as both ends, which would make size() - 2
        // wrap around.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // With a home of /home/me, "$HOME/Pictures" becomes "/home/me" plus "/Pictures".
        if (value.compare(0, 5, "$HOME") == 0) value = homeFolder() + value.substr(5);
        // The first absolute value wins; after any other value the search goes on to the next
        // line.
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

std::string defaultPicturesPath() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && *pictures == '/') return withSlash(pictures);
    std::string fromFile = picturesFromUserDirs();
    if (!fromFile.empty()) return withSlash(fromFile);
    return homeFolder() + "/Pictures/";
}

// Permissions an ordinary new file would get. writeTemporary needs them because mkstemp creates
// its file readable and writable by the owner only.
mode_t newFileMode() {
    // umask can only be read by setting it; done once, before any threads write files.
    static const mode_t mode = [] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        // A umask of 022 gives 0666 & ~022 = 0644.
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// write may take fewer bytes than asked, so the loop advances by what was accepted until nothing
// is left. An interrupted call is retried; on another error errno is left for the caller to
// report.
bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils()
    : _resourceRoot(defaultResourceRoot()),
      _searchPaths{""},
      _writablePath(defaultWritablePath()),
      _picturesPath(defaultPicturesPath()) {}

// Assigning a fresh object reads the environment again and also clears both ready flags.
void FileUtils::reset() {
    *this = FileUtils();
}

void FileUtils::setResourceRoot(const std::string& root) {
    _resourceRoot = absoluteFolder(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const std::string& path : paths) _searchPaths.push_back(withSlash(path));
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// With root "/app/assets/" and search paths {"sd/"}, "a.png" is tried as "/app/assets/sd/a.png",
// then as "/app/assets/a.png". An absolute name comes back without a check that it exists, so
// callers that care must test it themselves.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return filename;
    bool rootListed = false;
    for (const std::string& folder : _searchPaths) {
        std::string base = isAbsolutePath(folder) ? folder : _resourceRoot + folder;
        // An empty entry yields the root itself; noting that here saves testing the same file
        // again after the loop.
        if (base == _resourceRoot) rootListed = true;
        std::string candidate = base + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    if (!rootListed && isRegularFile(_resourceRoot + filename)) return _resourceRoot + filename;
    return {};
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename,
                                                const std::string& relativeFile) const {
    if (isAbsolutePath(filename)) return filename;
    return folderOf(relativeFile) + filename;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    if (isAbsolutePath(filename)) return isRegularFile(filename);
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) return false;
    if (isAbsolutePath(path)) return isDirectory(path);
    for (const std::string& folder : _searchPaths) {
        std::string base = isAbsolutePath(folder) ? folder : _resourceRoot + folder;
        if (isDirectory(base + path)) return true;
    }
    return isDirectory(_resourceRoot + path);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string target = withSlash(path);
    // The search starts at 1 to skip a leading slash: "/a/b" becomes "/a/b/" and creates "/a",
    // then "/a/b". Parents have to come first, as mkdir makes one level at a time.
    for (size_t slash = target.find('/', 1); slash != std::string::npos;
         slash = target.find('/', slash + 1)) {
        std::string prefix = target.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            logError("FILE: cannot create folder %s: %s", prefix.c_str(), std::strerror(errno));
            return false;
        }
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so success is confirmed by
    // looking at the result.
    if (!isDirectory(target)) {
        logError("FILE: cannot create folder %s: a file is in the way", path.c_str());
        return false;
    }
    return true;
}

// The path is used as given, without the search paths, so a relative one refers to the current
// directory.
bool FileUtils::removeFile(const std::string& path) const {
    if (::unlink(path.c_str()) != 0) {
        logWarning("FILE: cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    Trace::instance().record("file", {{"op", "remove"}, {"path", path}});
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    // Absolute names come back from the lookup unchecked, hence the second test. A missing file
    // returns empty without a log line, while one that exists but cannot be opened is logged.
    if (path.empty() || !isRegularFile(path)) return {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        logWarning("FILE: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    std::vector<unsigned char> data;
    unsigned char chunk[64 * 1024];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        data.insert(data.end(), chunk, chunk + count);
    // The error flag has to be read before fclose, which ends the life of the stream.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // Whatever was read before the error is dropped, so callers do not receive part of a file.
    if (failed) {
        logWarning("FILE: cannot read %s", path.c_str());
        return {};
    }
    return data;
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const {
    return writeBytes(data.data(), data.size(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeBytes(text.data(), text.size(), path);
}

// Each step runs only if the earlier ones succeeded, and failedStep names the first that did not.
// The descriptor is closed in either case, and the file is removed on failure, so an empty result
// leaves nothing for the caller to clean up.
std::string FileUtils::writeTemporary(const void* data, size_t size, const std::string& path) const {
    if (path.empty() || path.back() == '/') {
        logError("FILE: cannot write \"%s\": not a file name", path.c_str());
        return {};
    }
    std::string temp = path + kTemporaryInfix + "XXXXXX";
    // mkstemp replaces the six X characters in place, so temp holds the real name from here on.
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0) {
        logError("FILE: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    const char* failedStep = nullptr;
    if (::fchmod(fd, newFileMode()) != 0) failedStep = "fchmod";
    if (!failedStep && !writeAll(fd, data, size)) failedStep = "write";
    // The content must reach the disk before the caller renames the file; otherwise a crash could
    // leave the final name on incomplete data.
    if (!failedStep && ::fsync(fd) != 0) failedStep = "fsync";
    // close may overwrite errno, so the value belonging to an earlier failure is saved first. An
    // error from close itself is reported only when nothing failed before it.
    int savedErrno = errno;
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        savedErrno = errno;
    }
    if (failedStep) {
        ::unlink(temp.c_str());
        logError("FILE: cannot write %s (%s): %s", path.c_str(), failedStep, std::strerror(savedErrno));
        return {};
    }
    return temp;
}

std::string FileUtils::writeTemporaryFile(const std::vector<unsigned char>& data,
                                          const std::string& path) const {
    return writeTemporary(data.data(), data.size(), path);
}

bool FileUtils::writeBytes(const void* data, size_t size, const std::string& path) const {
    std::string temp = writeTemporary(data, size, path);
    if (temp.empty()) return false;
    // The temporary file lies in the target's own folder, so the rename stays on one file system
    // and replaces an existing file in a single step.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int savedErrno = errno;
        ::unlink(temp.c_str());
        logError("FILE: cannot write %s (rename): %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    syncFolderOf(path);
    Trace::instance().record("file", {{"op", "write"}, {"path", path}});
    return true;
}

void FileUtils::syncFolderOf(const std::string& path) {
    // Makes a rename or link durable; a failure here loses nothing already written.
    std::string folder = folderOf(path);
    // A bare file name has no folder part, so the current directory is synced.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Works from the end of the name: "dress.db.tmp-aB3xY9" has 19 characters, so the infix must start
// at 19 - 6 - 5 = 8. At least one character has to precede it, so ".tmp-aB3xY9" alone is refused.
bool FileUtils::isTemporaryName(const std::string& name) {
    const size_t infix = std::strlen(kTemporaryInfix);
    const size_t suffix = 6;  // what mkstemp puts in place of "XXXXXX"
    if (name.find('/') != std::string::npos || name.size() <= infix + suffix) return false;
    const size_t at = name.size() - suffix - infix;
    if (name.compare(at, infix, kTemporaryInfix) != 0) return false;
    for (size_t i = name.size() - suffix; i < name.size(); ++i) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

int FileUtils::removeTemporaryFiles(const std::string& folder) const {
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives 0, the same as one with nothing to remove.
    if (!dir) return 0;
    int removed = 0;
    const std::string prefix = withSlash(folder);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name)) continue;
        const std::string path = prefix + name;
        struct stat info;
        // lstat does not follow links, so a symbolic link with a matching name is left alone, as
        // are folders.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (removeFile(path)) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Only success is remembered: after a failure each later call tries again and logs again, and the
// path is returned regardless. Once ready, the folder is not checked again, so one deleted later
// is not recreated until its path is set anew or everything is reset.
const std::string& FileUtils::ensureFolder(const std::string& path, bool& ready, const char* what) const {
    if (!ready) {
        ready = isDirectory(path) || createDirectory(path);
        if (!ready) logError("FILE: %s folder %s is not usable", what, path.c_str());
    }
    return path;
}

std::string FileUtils::getWritablePath() const {
    return ensureFolder(_writablePath, _writableReady, "writable");
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = path.empty() ? defaultWritablePath() : absoluteFolder(path);
    // The flag described the previous folder; clearing it makes the next getter call check or
    // create the new one.
    _writableReady = false;
}

std::string FileUtils::getPicturesPath() const {
    return ensureFolder(_picturesPath, _picturesReady, "pictures");
}

void FileUtils::setPicturesPath(const std::string& path) {
    _picturesPath = path.empty() ? defaultPicturesPath() : absoluteFolder(path);
    _picturesReady = false;
}

}  // namespace engine
