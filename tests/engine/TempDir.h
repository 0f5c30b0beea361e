#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder under the system temp folder, removed with everything in it when
// the test ends. path() ends in "/".
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-test-XXXXXX").string();
        if (::mkdtemp(&pattern[0])) _path = pattern + "/";
    }
    ~TempDir() {
        if (_path.empty()) return;
        std::error_code ignored;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    // `name` inside the folder.
    std::string file(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

// Creates `path` (and its folders) holding `text`.
inline void writeTextFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

inline std::string readTextFile(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return text;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, count);
    std::fclose(file);
    return text;
}

// True when chmod cannot stop this process from writing (root, or a file system
// that ignores modes): tests that need a failing write then use another way.
inline bool modesAreIgnored(const std::string& folder) {
    std::string probe = folder + "mode-probe/";
    std::filesystem::create_directories(probe);
    std::filesystem::permissions(probe,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::FILE* file = std::fopen((probe + "x").c_str(), "wb");
    bool ignored = file != nullptr;
    if (file) std::fclose(file);
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(probe);
    return ignored;
}
