// Runs that are not play (a soak; the demo, asked for or chosen for want of a display)
// keep out of the player's own folders and out of anything already in their --out
// folder, and leave no temporary folder behind. Each case runs with the player's
// folders (the XDG variables) and TMPDIR inside a test folder.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LumoraProcess.h"

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with its contents, by path relative to the folder.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = e2e::readFile(entry.path().string());
        }
    }
    return files;
}

struct Case {
    const char* name;
    std::vector<std::string> args;  // "OUT" stands for the case's --out folder
    const char* expectedLine;       // a line the run prints, or null
    bool demo;                      // plays the demo into OUT
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RunFolders : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        for (const char* sub : {"player-data/lumora", "player-pictures/Lumora", "tmp", "out/data"}) {
            fs::create_directories(dir.file(sub));
        }
        // A player who has one photo and has not played yet (a first launch would write
        // the settings and the database copy), and what was in the folder before the demo.
        e2e::writeFile(dir.file("player-pictures/Lumora/1700000000000.jpg"), "a photo");
        e2e::writeFile(dir.file("out/data/notes.txt"), "mine");
        e2e::writeFile(dir.file("out/readme.txt"), "mine too");
    }

    e2e::TempDir dir;
};

TEST_P(RunFolders, LeaveThePlayersFoldersAndTheirOwnOutFolderAlone) {
    const Case& c = GetParam();
    const auto playerBefore = snapshot(dir.file("player-data")),
               picturesBefore = snapshot(dir.file("player-pictures"));
    e2e::ChildOptions options;
    for (const std::string& arg : c.args) options.args.push_back(arg == "OUT" ? dir.file("out") : arg);
    options.env = {"XDG_DATA_HOME=" + dir.file("player-data"),
                   "XDG_PICTURES_DIR=" + dir.file("player-pictures"), "TMPDIR=" + dir.file("tmp"),
                   "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    options.timeoutSeconds = 300;
    e2e::ChildResult run = e2e::runChild(LUMORA_BIN, options);

    ASSERT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    if (c.expectedLine) {
        EXPECT_NE(run.output.find(c.expectedLine), std::string::npos) << run.output.substr(0, 2000);
    }
    EXPECT_EQ(snapshot(dir.file("player-data")), playerBefore);
    EXPECT_EQ(snapshot(dir.file("player-pictures")), picturesBefore);
    EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << "a run folder was left in TMPDIR";
    EXPECT_EQ(e2e::readFile(dir.file("out/data/notes.txt")), "mine");
    EXPECT_EQ(e2e::readFile(dir.file("out/readme.txt")), "mine too");
    if (c.demo) {
        EXPECT_EQ(e2e::pngSize(dir.file("out/02-title.png")), std::make_pair(320, 480));
        EXPECT_EQ(snapshot(dir.file("out/Lumora")).size(), 1u) << "the demo's photo";
    }
}

INSTANTIATE_TEST_SUITE_P(
    NotPlay, RunFolders,
    ::testing::Values(
        Case{"soak", {"--soak", "60", "--seed", "7"}, nullptr, false},
        Case{"demo", {"--demo", "--out", "OUT", "--size", "320x480"}, "demo screenshots are in", true},
        Case{"no display", {"--out", "OUT", "--size", "320x480"}, "no display; playing the demo", true}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
