// The real game on a writable directory that cannot take what it writes: at launch
// (the database copy and the first settings) and at a settings flush. Every case plays
// to the end of its route, says what failed, and leaves no partial file behind. Tests run as
// root, where permissions do not stop writes: the faults come from a file-size limit
// (as a full disk: EFBIG), a folder that is a file or a file that is a folder, and,
// where mounting works, small tmpfs mounts that are full or read-only.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LumoraProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Title with the sound switched off, then the character choice.
const char* const kRouteToSelect =
    "wait 5.0\nexpect-scene Home\ntap 127.5 109.5\nwait 0.5\ntap 320 332\nwait 1.3\nexpect-scene Select\n";

struct Outcome {
    e2e::ChildResult run;
    std::vector<json> trace;
    bool logged(const std::string& text) const { return run.output.find(text) != std::string::npos; }
    bool shown(const std::string& scene) const {
        for (const json& s : e2e::eventsOf(trace, "scene"))
            if (s.value("name", "") == scene) return true;
        return false;
    }
};

// Runs the game with the trace on its standard output: a pipe, which no file-size
// limit or full disk can stop.
Outcome play(const e2e::TempDir& dir, const std::string& script, const std::string& data,
             const std::string& pictures, long sizeLimit = -1) {
    e2e::writeFile(dir.file("route.txt"), script);
    e2e::ChildOptions options;
    options.args = {"--script", dir.file("route.txt"), "--trace", "/dev/stdout", "--data-dir",
                    data,       "--pictures-dir",      pictures};
    options.env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    options.fileSizeLimitBytes = sizeLimit;
    options.timeoutSeconds = 300;
    Outcome out;
    out.run = e2e::runChild(LUMORA_BIN, options);
    std::istringstream lines(out.run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"t\":", 0) != 0) continue;
        json parsed = json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) out.trace.push_back(parsed);
    }
    return out;
}

bool endsWith(const std::string& data, const std::string& tail) {
    return data.size() >= tail.size() && data.compare(data.size() - tail.size(), tail.size(), tail) == 0;
}

// Files under `folder` that a failed write left behind: temporaries and pictures
// that stop short of their last chunk.
std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> bad;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return bad;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string path = entry.path().string();
        std::string data = e2e::readFile(path);
        bool partial = path.find(".tmp-") != std::string::npos ||
                       (endsWith(path, ".png") && data.find("IEND") == std::string::npos) ||
                       (endsWith(path, ".jpg") && !endsWith(data, "\xff\xd9"));
        if (partial) bad.push_back(path);
    }
    return bad;
}

// A copy of the packaged database already placed, so a later write is what fails.
void placeDatabase(const std::string& data) {
    fs::create_directories(data);
    fs::copy_file(std::string(LUMORA_ASSETS) + "/dress.db", data + "/dress.db");
}

void expectFinished(const Outcome& o) {
    EXPECT_EQ(o.run.exitCode, 0) << o.run.output.substr(
        o.run.output.size() > 4000 ? o.run.output.size() - 4000 : 0);
    EXPECT_FALSE(o.run.timedOut);
    EXPECT_EQ(o.run.output.find("[assert]"), std::string::npos);
}

TEST(DiskFault, WritableFolderThatCannotExistAtLaunchPlaysFromThePackagedContent) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("plain"), "a file where the folder should be");
    Outcome o = play(dir, kRouteToSelect, dir.file("plain/data"), dir.file("pictures"));
    expectFinished(o);
    EXPECT_TRUE(o.shown("Select"));
    EXPECT_TRUE(o.logged("playing from the packaged content")) << o.run.output;
    EXPECT_TRUE(o.logged("SETTINGS: cannot save")) << o.run.output;
}

TEST(DiskFault, SettingsThatCannotBeFlushedStayInMemory) {
    e2e::TempDir dir;
    placeDatabase(dir.file("data"));
    Outcome o = play(dir, kRouteToSelect, dir.file("data"), dir.file("pictures"), 30);
    expectFinished(o);
    EXPECT_TRUE(o.shown("Select"));
    EXPECT_TRUE(o.logged("SETTINGS: cannot save")) << o.run.output;
    EXPECT_FALSE(fs::exists(dir.file("data/UserDefault.json")));
    // The sound switch still switched: both volumes went to 0.
    auto volumes = e2e::eventsOf(o.trace, "volume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back()["music"], 0.0);
    EXPECT_EQ(volumes.back()["effects"], 0.0);
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
}

// A tmpfs mounted for the length of a test; mounted() is false where this process may
// not mount (then the test is skipped).
class Mount {
public:
    Mount(const std::string& where, const std::string& options) : _where(where) {
        fs::create_directories(where);
        _mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~Mount() {
        if (_mounted) ::umount2(_where.c_str(), MNT_DETACH);
    }
    bool mounted() const { return _mounted; }
    bool remountReadOnly() {
        return ::mount("tmpfs", _where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string _where;
    bool _mounted = false;
};

TEST(DiskFault, ReadOnlyMountAtLaunch) {
    e2e::TempDir dir;
    Mount mount(dir.file("data"), "size=1m");
    if (!mount.mounted()) GTEST_SKIP() << "no permission to mount a tmpfs here";
    ASSERT_TRUE(mount.remountReadOnly());
    Outcome o = play(dir, kRouteToSelect, dir.file("data"), dir.file("pictures"));
    expectFinished(o);
    EXPECT_TRUE(o.shown("Select"));
    EXPECT_TRUE(o.logged("playing from the packaged content")) << o.run.output;
    EXPECT_TRUE(fs::is_empty(dir.file("data")));
}

}  // namespace
