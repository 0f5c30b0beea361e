// The real game over a damaged "dress.db" in its writable directory (absurd page and
// icon counts, NULL names, missing tables and columns, wrong types, broken references,
// hostile photo rows), played through every scene: it must keep running to the end of
// the session, with a log line for what it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HostileDatabase.h"
#include "LumoraProcess.h"

namespace {

using nlohmann::json;

// Title, a princess, then a tool pulled from the tool pages to the face and the next
// button, over and over: through every page of the spa and of make-up (a damaged table
// can make twenty of each), dress-up, the show and the album; then a category and an
// item, a photo, the album's edit and delete, and back, wherever the session is.
std::string route() {
    std::string s = "wait 5.0\ntap 320 332\nwait 1.3\ntap 300 400\nwait 1.3\n";
    for (int i = 0; i < 45; ++i) {
        // Painting costs the most time; every third page gets a stroke.
        if (i % 3 == 0) s += "drag " + std::to_string(90 + i * 40 % 460) + " 150 320 620 0.3\n";
        s += "tap 580 900\nwait 1.0\n";
    }
    s += "tap 580 480\nwait 1.0\ntap 200 600\nwait 1.2\ntap 580 900\nwait 2.2\n";  // dress-up
    s += "tap 512 101\nwait 1.2\ntap 575 900\nwait 1.5\n";                         // photo, album
    s += "tap 575 900\nwait 0.5\ntap 320 480\nwait 0.5\nkey back\nwait 1.5\n";     // edit, delete, back
    return s;
}

class HostileDatabaseSession : public ::testing::TestWithParam<e2e::HostileDatabase> {};

TEST_P(HostileDatabaseSession, TheGameKeepsRunningThroughEveryScene) {
    e2e::TempDir dir;
    std::string error;
    ASSERT_TRUE(e2e::makeHostileDatabase(std::string(LUMORA_ASSETS) + "/dress.db", dir.file("data/dress.db"),
                                         GetParam(), error))
        << error;
    e2e::writeFile(dir.file("route.txt"), route());
    e2e::ChildOptions options;
    // A small screen: what is checked is that the game survives, and it draws four times faster.
    options.args = {"--script",       dir.file("route.txt"),
                    "--trace",        dir.file("trace.jsonl"),
                    "--data-dir",     dir.file("data"),
                    "--pictures-dir", dir.file("pictures"),
                    "--size",         "320x480"};
    options.env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    options.timeoutSeconds = 300;
    e2e::ChildResult run = e2e::runChild(LUMORA_BIN, options);
    EXPECT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    std::vector<std::string> shown;
    for (const json& s : e2e::eventsOf(e2e::readTrace(dir.file("trace.jsonl")), "scene"))
        shown.push_back(s.value("name", ""));
    std::string names;
    for (const std::string& n : shown) names += " " + n;
    std::printf("scenes:%s\n", names.c_str());
    for (const char* scene : {"Spa", "Make", "Dress", "ShowModel"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), scene), shown.end())
            << scene << " never shown:" << names;
}

INSTANTIATE_TEST_SUITE_P(, HostileDatabaseSession, ::testing::ValuesIn(e2e::hostileDatabases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
