#pragma once

#include <string>
#include <vector>

namespace engine {

// File services: relative asset paths resolve through the search-path list (first
// hit wins) under the resource root; the writable directory always ends in "/".
// Successful writes and removals are recorded in the trace
// ({"event":"file","op":"write"|"remove","path":...}).
class FileUtils {
public:
    static FileUtils* getInstance();

    // Folder that holds the packaged assets (the search paths are relative to it).
    // Defaults to the folder "assets" next to the running executable; a missing
    // trailing "/" is added. A relative root is taken from the current directory.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return _resourceRoot; }

    // Replaces the list. Entries are folders relative to the resource root ("sd/")
    // or absolute; a missing trailing "/" is added. The default list is {""}.
    // The resource root itself is always tried after the list, so files at the top
    // of the assets folder ("dress.db") resolve whatever the list holds.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Absolute path of the first existing file for `filename`; `filename` itself when
    // it is absolute; empty when nothing exists.
    std::string fullPathForFilename(const std::string& filename) const;
    // The path of `filename` relative to the folder of `relativeFile` ("a/b.json" and
    // "c.png" give "a/c.png"); `filename` alone when `relativeFile` has no folder or
    // `filename` is absolute.
    std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;

    static bool isAbsolutePath(const std::string& path);

    // True when `filename` resolves (relative) or exists (absolute).
    bool isFileExist(const std::string& filename) const;
    // Absolute paths are tested as they are; relative ones through the search paths.
    bool isDirectoryExist(const std::string& path) const;
    // Creates every missing folder of `path`; false on failure.
    bool createDirectory(const std::string& path) const;
    // False (and logged) when the file cannot be removed; a missing file is false too.
    bool removeFile(const std::string& path) const;

    // Whole file, resolved like fullPathForFilename; empty when missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // Writes to a temporary file in the same folder, then renames it over `path`, so a
    // failed write never leaves a truncated file. False (and logged) on any failure;
    // the folder must exist.
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;

    // The first half of writeDataToFile: `data` written and flushed to a new file
    // "<path>.tmp-XXXXXX" beside `path`, whose name is returned for the caller to
    // rename or link into place. Empty (logged, nothing left behind) on failure.
    std::string writeTemporaryFile(const std::vector<unsigned char>& data, const std::string& path) const;
    // Flushes the folder holding `path`, so a rename or link into it survives a crash.
    static void syncFolderOf(const std::string& path);
    // True for the names of the temporary files above ("<name>.tmp-" and six letters
    // or digits).
    static bool isTemporaryName(const std::string& name);
    // Removes the temporary files a crashed write left in `folder` (not below it);
    // returns how many. Only for a folder no other write is going on in.
    int removeTemporaryFiles(const std::string& folder) const;

    // Ends in "/". Created on first use when missing. Defaults to
    // $XDG_DATA_HOME/lumora/, else ~/.local/share/lumora/. An empty path restores
    // the default; a relative one is taken from the current directory.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Where exported photos go. Ends in "/", created on first use. Defaults to
    // $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of ~/.config/user-dirs.dirs,
    // else ~/Pictures/. An empty path restores the default; a relative one is taken
    // from the current directory.
    std::string getPicturesPath() const;
    void setPicturesPath(const std::string& path);

    // Every path back to its default.
    void reset();

private:
    FileUtils();

    static constexpr char kTemporaryInfix[] = ".tmp-";

    bool writeBytes(const void* data, size_t size, const std::string& path) const;
    std::string writeTemporary(const void* data, size_t size, const std::string& path) const;
    // Returns `path`, creating it (once) when missing.
    const std::string& ensureFolder(const std::string& path, bool& ready, const char* what) const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    std::string _picturesPath;
    mutable bool _writableReady = false;
    mutable bool _picturesReady = false;
};

}  // namespace engine
