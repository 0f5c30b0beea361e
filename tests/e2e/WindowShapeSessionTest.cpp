// A scripted session in a landscape window resized while it plays: the game stands in a
// portrait column, and clicks on the window land where its buttons are drawn.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LumoraProcess.h"

using e2e::eventsOf;
using e2e::readTrace;
using e2e::runLumora;
using nlohmann::json;

namespace {

// A 1280 x 720 window shows a 540 x 720 column from x 370; the title's PLAY button (design
// 320, 332) is drawn at window (640, 471). At 1920 x 1080 the column is 810 x 1080 from
// x 555, PLAY at (960, 706.5). Clicks on the surround beside it reach nothing.
constexpr const char* kScript = R"(
wait 1.0
tap 320 480
wait 4.0
expect-scene Home
shot title.png
click 200 471
click 1100 471
wait 1.0
expect-scene Home
resize 1920 1080
wait 0.5
shot wide.png
click 960 706
wait 1.2
expect-scene Select
resize 390 844
wait 0.5
shot tall.png
)";

}  // namespace

TEST(WindowShapeSession, ALandscapeWindowShowsAPortraitColumnThatClicksReachAfterResizes) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("s.txt"), kScript);
    auto run = runLumora({"--size", "1280x720", "--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"),
                          "--out", dir.path(), "--data-dir", dir.file("data")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("frame 540 x 720"), std::string::npos) << run.output;
    const auto trace = readTrace(dir.file("t.jsonl"));

    std::vector<std::string> scenes, sounds;
    for (const json& s : eventsOf(trace, "scene")) scenes.push_back(s["name"]);
    for (const json& s : eventsOf(trace, "sound")) sounds.push_back(s["file"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Loading", "Home", "Select"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"button_play.mp3"}));

    // Each shot is the whole window, surround and all.
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}, {390, 844}};
    const char* names[] = {"title.png", "wide.png", "tall.png"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e2e::pngSize(dir.file(names[i])), sizes[i]) << names[i];
}
