// The real game on a writable directory or pictures folder that cannot take what it
// writes: at launch (the database copy and the first settings), at a settings flush,
// at the capture of "modelshow111.png" and at the photo export. Every case plays to the
// end of its route, says what failed, and leaves no partial file behind. Tests run as
// root, where permissions do not stop writes: the faults come from a file-size limit
// (as a full disk: EFBIG), a folder that is a file or a file that is a folder, and,
// where mounting works, small tmpfs mounts that are full or read-only.
#include <gtest/gtest.h>
#include <sqlite3.h>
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

const char* const kSaved = "Your image was saved to your Camera Roll!";
const char* const kNotSaved =
    "Your image was unable to be saved. Please check your device storage and try again.";

int pagesOf(const char* table) {
    sqlite3* db = nullptr;
    int pages = 0;
    std::string sql = std::string("select max(pagenum) from ") + table;
    if (sqlite3_open_v2((std::string(LUMORA_ASSETS) + "/dress.db").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            pages = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return pages;
}

std::string nextThroughPages(int pages) {
    std::string s;
    for (int i = 0; i < pages; ++i) s += "tap 580 900\nwait 1.0\n";
    return s;
}

// Title, the first princess, every page of the spa and of make-up, dress-up, its next
// (the capture), and the show's photo button (the export); 640 x 960 points.
std::string routeToShow() {
    return "wait 5.0\nexpect-scene Home\ntap 320 332\nwait 1.3\nexpect-scene Select\ntap 300 400\nwait 1.3\n"
           "expect-scene Spa\n" +
           nextThroughPages(pagesOf("toolbarspa")) + "wait 0.3\nexpect-scene Make\n" +
           nextThroughPages(pagesOf("toolbar")) +
           "wait 1.0\nexpect-scene Dress\ntap 580 900\nwait 2.2\nexpect-scene ShowModel\n"
           "tap 512 101\nwait 1.2\ntap 512 101\nwait 0.6\nexpect-scene ShowModel\n";
}

// Title with the sound switched off, then the character choice.
const char* const kRouteToSelect =
    "wait 5.0\nexpect-scene Home\ntap 127.5 109.5\nwait 0.5\ntap 320 332\nwait 1.3\nexpect-scene Select\n";

struct Outcome {
    e2e::ChildResult run;
    std::vector<json> trace;
    bool logged(const std::string& text) const { return run.output.find(text) != std::string::npos; }
    std::vector<std::string> alerts() const {
        std::vector<std::string> texts;
        for (const json& p : e2e::eventsOf(trace, "platform"))
            if (p.value("call", "") == "alert") texts.push_back(p.value("message", ""));
        return texts;
    }
    bool shown(const std::string& scene) const {
        for (const json& s : e2e::eventsOf(trace, "scene"))
            if (s.value("name", "") == scene) return true;
        return false;
    }
};

// Runs the game with the trace on its standard output: a pipe, which no file-size
// limit or full disk can stop. No pixel is looked at, so the window is small (the
// capture and the photos keep their design size whatever the window).
Outcome play(const e2e::TempDir& dir, const std::string& script, const std::string& data,
             const std::string& pictures, long sizeLimit = -1) {
    e2e::writeFile(dir.file("route.txt"), script);
    e2e::ChildOptions options;
    options.args = {"--script", dir.file("route.txt"), "--trace", "/dev/stdout", "--data-dir",
                    data,       "--pictures-dir",      pictures,  "--size",      "320x480"};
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

std::vector<std::string> photosIn(const std::string& pictures) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(pictures + "/Lumora", ec)) names.push_back(entry.path());
    return names;
}

// Writes `path` until the disk it is on is full.
void fillDisk(const std::string& path) {
    std::ofstream filler(path, std::ios::binary);
    std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
}

// The picture names of the album's rows.
std::vector<std::string> photoRows(const std::string& database) {
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "select name from dressphoto", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                names.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return names;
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

TEST(DiskFault, FullDiskAtLaunchKeepsPlayingAndLeavesNoPartialCopy) {
    e2e::TempDir dir;
    // The database copy (32 KB) does not fit, the first settings (50 bytes) do.
    Outcome o = play(dir, routeToShow(), dir.file("data"), dir.file("pictures"), 16 * 1024);
    expectFinished(o);
    EXPECT_TRUE(o.shown("ShowModel"));
    EXPECT_TRUE(o.logged("playing from the packaged content")) << o.run.output;
    EXPECT_FALSE(fs::exists(dir.file("data/dress.db")));
    EXPECT_TRUE(fs::exists(dir.file("data/UserDefault.json")));
    // The capture and the photos do not fit either.
    EXPECT_TRUE(o.logged("modelshow111.png")) << o.run.output;
    EXPECT_FALSE(fs::exists(dir.file("data/modelshow111.png")));
    EXPECT_EQ(o.alerts(), (std::vector<std::string>{kNotSaved, kNotSaved}));
    EXPECT_TRUE(photosIn(dir.file("pictures")).empty());
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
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

TEST(DiskFault, CaptureThatCannotBeWrittenShowsAnEmptyStageAndExportStillWorks) {
    e2e::TempDir dir;
    placeDatabase(dir.file("data"));
    fs::create_directories(dir.file("data/modelshow111.png"));  // a folder in its place
    Outcome o = play(dir, routeToShow(), dir.file("data"), dir.file("pictures"));
    expectFinished(o);
    EXPECT_TRUE(o.shown("ShowModel"));
    EXPECT_TRUE(o.logged("modelshow111.png was not written")) << o.run.output;
    EXPECT_EQ(o.alerts(), (std::vector<std::string>{kSaved, kSaved}));
    EXPECT_EQ(photosIn(dir.file("pictures")).size(), 2u);
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
}

TEST(DiskFault, ExportToAFolderThatCannotExistSaysSoEveryTimeAndTheAlbumKeepsThePhotos) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("plain"), "x");
    Outcome o = play(dir, routeToShow(), dir.file("data"), dir.file("plain/pictures"));
    expectFinished(o);
    const std::string kept = "Your image could not be saved to " + dir.file("plain/pictures/Lumora") +
                             ", but it is in the game's album.";
    EXPECT_EQ(o.alerts(), (std::vector<std::string>{kept, kept}));
    const std::vector<std::string> rows = photoRows(dir.file("data/dress.db"));
    EXPECT_EQ(rows.size(), 2u);
    for (const std::string& name : rows) EXPECT_TRUE(fs::exists(dir.file("data/" + name))) << name;
    for (const json& p : e2e::eventsOf(o.trace, "platform")) EXPECT_NE(p.value("call", ""), "refreshDCIM");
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

TEST(DiskFault, FullMountAtCaptureAndExport) {
    e2e::TempDir dir;
    Mount mount(dir.file("disk"), "size=256k");
    if (!mount.mounted()) GTEST_SKIP() << "no permission to mount a tmpfs here";
    placeDatabase(dir.file("disk/data"));
    e2e::writeFile(dir.file("disk/data/UserDefault.json"), R"({"kIs_Loaded": true, "kIs_Sound": true})");
    fillDisk(dir.file("disk/filler"));
    Outcome o = play(dir, routeToShow(), dir.file("disk/data"), dir.file("disk/pictures"));
    expectFinished(o);
    EXPECT_TRUE(o.shown("ShowModel"));
    EXPECT_TRUE(o.logged("modelshow111.png was not written")) << o.run.output;
    EXPECT_EQ(o.alerts(), (std::vector<std::string>{kNotSaved, kNotSaved}));
    fs::remove(dir.file("disk/filler"));
    EXPECT_EQ(leftovers(dir.file("disk")), std::vector<std::string>{});
    EXPECT_TRUE(photosIn(dir.file("disk/pictures")).empty());
}

// Photos go to the pictures folder; the album keeps its own copy and a row beside the
// game's files. With that disk full the photo is still saved, and the album holds no
// row without its picture.
TEST(DiskFault, FullWritableDiskAtExportKeepsTheAlbumConsistent) {
    e2e::TempDir dir;
    Mount mount(dir.file("disk"), "size=256k");
    if (!mount.mounted()) GTEST_SKIP() << "no permission to mount a tmpfs here";
    placeDatabase(dir.file("disk/data"));
    e2e::writeFile(dir.file("disk/data/UserDefault.json"), R"({"kIs_Loaded": true, "kIs_Sound": true})");
    fillDisk(dir.file("disk/filler"));
    Outcome o = play(dir, routeToShow(), dir.file("disk/data"), dir.file("pictures"));
    expectFinished(o);
    EXPECT_EQ(o.alerts(), (std::vector<std::string>{kSaved, kSaved}));
    EXPECT_EQ(photosIn(dir.file("pictures")).size(), 2u);
    EXPECT_TRUE(o.logged("ALBUM: ")) << o.run.output;
    fs::remove(dir.file("disk/filler"));
    EXPECT_EQ(leftovers(dir.file("disk")), std::vector<std::string>{});
    for (const std::string& name : photoRows(dir.file("disk/data/dress.db")))
        EXPECT_TRUE(fs::exists(dir.file("disk/data/" + name))) << name << " has a row but no picture";
}

}  // namespace
