// Every test program starts with the folders the game writes to (data, pictures) and
// the caches of the libraries under it pointed at a fresh folder of its own, and with
// SDL's offscreen video and silent audio. However a test program is started, it then
// never touches the player's settings, album or photos, nor plays on a real sound card;
// the game processes the end-to-end tests start inherit the same.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestFolders {
public:
    TestFolders() {
        std::error_code ec;
        std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / "lumora-tests-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror(("tests: cannot make a private folder " + pattern).c_str());
            std::exit(1);
        }
        _root = pattern;
        setenv("XDG_DATA_HOME", (_root + "/data").c_str(), 1);
        setenv("XDG_PICTURES_DIR", (_root + "/pictures").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (_root + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (_root + "/cache").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~TestFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

private:
    std::string _root;
};

const TestFolders gFolders;

}  // namespace
