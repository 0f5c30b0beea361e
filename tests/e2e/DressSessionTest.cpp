// A scripted session of the real game from the title through spa and make-up into dress-up,
// through every clothing category, and on to the show; checked through the trace, the
// screenshots and the picture the dress scene leaves for the show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "LumoraProcess.h"
#include "engine/renderer/Image.h"

using e2e::eventsOf;
using e2e::readTrace;
using e2e::runLumora;
using nlohmann::json;

namespace {

// Design points of the dress scene on a 640 x 960 screen.
struct Pick {
    const char* category;
    float buttonY;  // the category button, with the list at the first (or, from dress on, the last) items
    int item;
};

constexpr float kListX = 580.f;
constexpr float kStripY = 76.f;  // the item strip under her feet
constexpr float kFirstCellX = 80.f;
constexpr float kCellStep = 136.f;
constexpr float kStripEnd = 472.f;  // how far the strip slides for its last items

const Pick kFirstPicks[] = {{"hair_1", 680.f, 5},
                            {"crown", 580.f, 2},
                            {"earrings", 480.f, 1},
                            {"necklace", 380.f, 3},
                            {"shoes", 280.f, 6}};
const Pick kLastPicks[] = {{"dress", 580.f, 4}, {"top", 480.f, 6}, {"bottom", 380.f, 3}, {"bag", 280.f, 1}};

std::string tapLine(float x, float y) {
    std::ostringstream out;
    out << "tap " << x << " " << y << "\n";
    return out.str();
}

// Taps item `item` on the open strip, sliding the strip to its end first for the last items.
std::string itemLines(int item) {
    float x = kFirstCellX + kCellStep * item;
    std::string s;
    if (x > 560.f) {
        s += "drag 560 76 40 76 0.3\nwait 1.2\n";
        x -= kStripEnd;
    }
    return s + tapLine(x, kStripY);
}

std::string pickLines(const Pick& pick) {
    std::string s = std::string("# ") + pick.category + "\n" + tapLine(kListX, pick.buttonY) + "wait 0.3\n";
    s += std::string("shot chooser-") + pick.category + ".png\n";
    s += itemLines(pick.item) + "wait 0.4\n";
    s += std::string("shot dress-") + pick.category + ".png\n";
    return s;
}

std::string dressScript() {
    std::string s = "wait 5.0\nexpect-scene Home\ntap 320 332\nwait 1.2\nexpect-scene Select\n";
    s += "tap 300 400\nwait 1.2\nexpect-scene Spa\n";
    for (int page = 0; page < 3; ++page) s += "tap 580 900\nwait 1.0\n";
    s += "wait 0.3\nexpect-scene Make\n";
    for (int page = 0; page < 3; ++page) s += "tap 580 900\nwait 1.0\n";
    s += "wait 0.5\nexpect-scene Dress\nshot dress-start.png\n";
    for (const Pick& pick : kFirstPicks) s += pickLines(pick);
    // The list to its last items, one item a tap.
    for (int i = 0; i < 4; ++i) s += "tap 580 200\nwait 1.1\n";
    for (const Pick& pick : kLastPicks) s += pickLines(pick);
    // A top again takes the dress off and puts the last bottom back.
    s += "tap 580 480\nwait 0.3\n" + itemLines(2) + "wait 0.4\nshot dress-top-again.png\n";
    // The strip's close button chooses nothing.
    s += "tap 580 280\nwait 0.3\ntap 604 146\nwait 0.3\n";
    s += "tap 580 900\nwait 0.4\nkey back\nwait 1.8\nexpect-scene ShowModel\nshot show.png\n";
    return s;
}

}  // namespace

TEST(DressSession, EveryCategoryDressesHerAndTheShowGetsHerPicture) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("s.txt"), dressScript());
    const std::string data = dir.file("data");
    const std::string shots = dir.file("shots");
    std::filesystem::create_directories(shots);
    auto run = runLumora(
        {"--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"), "--data-dir", data, "--out", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto trace = readTrace(dir.file("t.jsonl"));

    std::vector<std::string> scenes;
    for (const json& s : eventsOf(trace, "scene")) scenes.push_back(s["name"]);
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"Loading", "Home", "Select", "Spa", "Make", "Dress", "ShowModel"}))
        << "the back key during the capture did not lead back to make-up";

    // One chooser sound per category tapped (ten taps), the voice after each choice.
    int chooserSounds = 0, voices = 0;
    for (const json& sound : eventsOf(trace, "sound")) {
        const std::string file = sound["file"];
        chooserSounds += file.rfind("select_filtericon", 0) == 0;
        voices += file.rfind("female2_dara_", 0) == 0;
    }
    EXPECT_EQ(chooserSounds, 11);
    // Choices less than a second apart share one voice line.
    EXPECT_GE(voices, 2);
    EXPECT_LE(voices, 10);
    int dressMusic = 0;
    for (const json& music : eventsOf(trace, "music"))
        dressMusic += music["file"] == "dress.mp3" && music["loop"] == true;
    EXPECT_EQ(dressMusic, 1);

    const std::string picture = data + "/modelshow111.png";
    bool written = false;
    for (const json& file : eventsOf(trace, "file"))
        written = written || (file["op"] == "write" && file["path"] == picture);
    EXPECT_TRUE(written);
    EXPECT_EQ(e2e::pngSize(picture), std::make_pair(640, 960));
    EXPECT_TRUE(eventsOf(trace, "assert").empty());

    for (const char* shot :
         {"dress-start.png", "chooser-hair_1.png", "dress-hair_1.png", "dress-crown.png",
          "dress-earrings.png", "dress-necklace.png", "dress-shoes.png", "dress-dress.png", "dress-top.png",
          "dress-bottom.png", "dress-bag.png", "dress-top-again.png", "show.png"})
        EXPECT_EQ(e2e::pngSize(shots + "/" + shot), std::make_pair(640, 960)) << shot;

    // The picture for the show: her, dressed last as the script left her, on a clear ground.
    engine::Image* image = engine::Image::create();
    ASSERT_TRUE(image->initWithFile(picture));
    auto pixel = [&](int x, int y) {
        const unsigned char* p = image->getData() + 4 * ((959 - y) * 640 + x);
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    auto near = [](const std::vector<int>& got, const std::vector<int>& want) {
        for (size_t i = 0; i < want.size(); ++i)
            if (std::abs(got[i] - want[i]) > 12) return false;
        return true;
    };
    const struct {
        int x, y;
        std::vector<int> rgba;
        const char* what;
    } expected[] = {
        {325, 693, {255, 230, 214, 255}, "her chin"},
        {301, 754, {43, 58, 99, 255}, "her made-up eye, from the make-up photo"},
        {340, 590, {172, 104, 211, 255}, "the purple corset chosen last"},
        {310, 310, {122, 158, 218, 255}, "the blue trousers"},
        {377, 468, {183, 215, 248, 255}, "the blue purse in her hand"},
        {5, 5, {0, 0, 0, 0}, "no background"},
        {580, 480, {0, 0, 0, 0}, "no category list"},
        {580, 900, {0, 0, 0, 0}, "no bar"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(near(pixel(e.x, e.y), e.rgba)) << e.what << ": " << json(pixel(e.x, e.y));
}
