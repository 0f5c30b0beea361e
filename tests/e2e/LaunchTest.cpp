/*
 * Starts the real game as a child process and checks how a launch ends: first and later starts, a
 * wrong scene, a missing database, bad options and a relative script path. Most tests write a
 * short script into their own temporary folder, run the game on it, then judge the exit code, the
 * output, the trace and the files left in the data folder. The exit codes expected are 0 for
 * success, 1 for a start that cannot go on, 2 for refused options and 3 for a failed expect-scene.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProcess.h"
#include "LumoraProcess.h"

using e2e::eventsOf;
using e2e::readTrace;
using e2e::runLumora;

TEST(Launch, FirstLaunchPlacesTheDatabaseWritesSettingsAndShowsTheIntro) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("s.txt"), "wait 0.5\nexpect-scene Loading\nshot intro.png\n");
    // The data folder does not exist yet, which makes this a first launch. --out is the temporary
    // folder itself, so the shot named intro.png is found there at the end.
    auto run = runLumora({"--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"), "--data-dir",
                          dir.file("data"), "--out", dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto trace = readTrace(dir.file("t.jsonl"));
    auto scenes = eventsOf(trace, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front()["name"], "Loading");

    // Files may be written in any order and among others, so each flag stays true once its path
    // has been seen. The paths are compared as exact text.
    bool db = false, settings = false;
    for (const auto& w : eventsOf(trace, "file")) {
        db = db || w["path"] == dir.file("data") + "/dress.db";
        settings = settings || w["path"] == dir.file("data") + "/UserDefault.json";
    }
    EXPECT_TRUE(db);
    EXPECT_TRUE(settings);
    EXPECT_EQ(e2e::readFile(dir.file("data/dress.db")),
              e2e::readFile(std::string(LUMORA_ASSETS) + "/dress.db"));

    // With exceptions off, a missing or broken file gives a discarded value, which is not an
    // object, so the test stops at the assert instead of throwing.
    auto stored = nlohmann::json::parse(e2e::readFile(dir.file("data/UserDefault.json")), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    // The fallback is false, so a key that was never written fails too.
    EXPECT_EQ(stored.value("kIs_Loaded", false), true);
    EXPECT_EQ(stored.value("kIs_Sound", false), true);

    auto volumes = eventsOf(trace, "volume");
    ASSERT_FALSE(volumes.empty());
    // The last event is the one that counts: it holds the volumes the run ended with.
    EXPECT_EQ(volumes.back()["music"], 1.0);
    EXPECT_EQ(volumes.back()["effects"], 1.0);

    EXPECT_EQ(e2e::pngSize(dir.file("intro.png")), std::make_pair(640, 960));
}

TEST(Launch, LaterLaunchWithSoundOffKeepsSettingsAndStartsSilent) {
    e2e::TempDir dir;
    // writeFile does not create folders, so this one must exist before the settings are put in it.
    std::filesystem::create_directories(dir.file("data"));
    e2e::writeFile(dir.file("data/UserDefault.json"), R"({"kIs_Loaded": true, "kIs_Sound": false})");
    e2e::writeFile(dir.file("s.txt"), "wait 0.1\n");
    auto run = runLumora(
        {"--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"), "--data-dir", dir.file("data")});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto trace = readTrace(dir.file("t.jsonl"));
    for (const auto& w : eventsOf(trace, "file")) {
        EXPECT_NE(w["path"], dir.file("data") + "/UserDefault.json")
            << "settings rewritten on a later launch";
    }
    // Without this check a run that traced no volume at all would reach back() on an empty vector.
    auto volumes = eventsOf(trace, "volume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back()["music"], 0.0);
    EXPECT_EQ(volumes.back()["effects"], 0.0);
}

TEST(Launch, ExpectSceneMismatchFailsWithTheRunningScene) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("s.txt"), "wait 0.1\nexpect-scene Spa\n");
    auto run = runLumora({"--script", dir.file("s.txt"), "--data-dir", dir.file("data")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("expected scene Spa but Loading is running"), std::string::npos) << run.output;
}

TEST(Launch, MissingPackagedDatabaseStopsWithAClearReason) {
    e2e::TempDir dir;
    // The assets folder exists but is empty, so the database is what the game misses, not the
    // folder.
    std::filesystem::create_directories(dir.file("assets"));
    e2e::writeFile(dir.file("s.txt"), "wait 0.1\n");
    auto run = runLumora(
        {"--script", dir.file("s.txt"), "--data-dir", dir.file("data"), "--assets", dir.file("assets")});
    EXPECT_EQ(run.exitCode, 1) << "not a clean stop (134 is abort())";
    EXPECT_NE(run.output.find("dress.db"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the game cannot start"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("lCreateRes"), std::string::npos) << run.output;
    // A failed start must not leave an empty or partial database behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/dress.db")));
}

TEST(Launch, HelpAndBadOptions) {
    auto help = runLumora({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
    auto bad = runLumora({"--size", "12"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--size wants WxH"), std::string::npos);
    // Larger than any screen the adaptation fills: refused before a 1.5 GB frame is made.
    for (const char* size : {"8192x8192", "640x4097"}) {
        // 640x4097 is one pixel over on one side only, so it shows that each side is held to the
        // limit separately.
        auto huge = runLumora({"--size", size});
        EXPECT_EQ(huge.exitCode, 2) << size;
        EXPECT_NE(huge.output.find("each side can be at most 4096 pixels"), std::string::npos) << huge.output;
    }
}

TEST(Launch, ARelativeScriptIsTakenFromTheCurrentFolder) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("s.txt"), "wait 0.1\nexpect-scene Loading\n");
    e2e::ChildOptions options;
    // The shell takes the first argument after the command text as $0 and the next as $1, so the
    // folder and the binary need no quoting. exec puts the game in the shell's place, and its exit
    // code is the one returned. LUMORA_BIN is resolved after the cd, so it has to be an absolute
    // path.
    options.args = {"-c", "cd \"$0\" && exec \"$1\" --script s.txt --data-dir data", dir.path(), LUMORA_BIN};
    options.env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    options.timeoutSeconds = 120;
    e2e::ChildResult run = e2e::runChild("/bin/sh", options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
