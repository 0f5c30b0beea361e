#pragma once

#include <string>
#include <vector>

namespace engine {

// File services: relative asset paths resolve through the search-path list (first
// hit wins) under the resource root; the writable directory always ends in "/".
class FileUtils {
public:
    static FileUtils* getInstance();

    // Folder that holds the packaged assets (the search paths are relative to it).
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return _resourceRoot; }

    // Replaces the list. Entries are folders relative to the resource root ("sd/")
    // or absolute; a missing trailing "/" is added. The default list is {""}.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Absolute path of the first existing file for `filename`; `filename` itself when
    // it is absolute; empty when nothing exists.
    std::string fullPathForFilename(const std::string& filename) const;
    // The path of `filename` relative to the folder of `relativeFile` ("a/b.json" and
    // "c.png" give "a/c.png"); `filename` alone when `relativeFile` has no folder.
    std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;

    // True when `filename` resolves (relative) or exists (absolute).
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    // Creates every missing folder of `path`; false on failure.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;

    // Whole file, resolved like fullPathForFilename; empty when missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // Writes to a temporary file in the same folder, then renames it over `path`, so a
    // failed write never leaves a truncated file. False (and logged) on any failure.
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;

    // Ends in "/". Created on first use when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils();

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace engine
