// The whole game played by the built-in demo, once for each princess, checked through
// the trace, the files it leaves and a few pixels of its screenshots. Each run is also a
// run that is not play: asked for with --demo, or chosen by the game for want of a
// display, it must keep out of the player's own folders and out of what was already in
// its --out folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LumoraProcess.h"
#include "PlayerFolders.h"
#include "engine/renderer/Image.h"

using e2e::eventsOf;
using nlohmann::json;

namespace {

std::vector<std::string> filesUnder(const std::string& folder, const std::string& extension) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (entry.path().extension() == extension) found.push_back(entry.path().string());
    }
    return found;
}

// Distinct colours among a grid of sample points: a scene that failed to draw its
// pictures shows one or two.
size_t distinctColours(const std::string& png) {
    engine::Image* image = engine::Image::create();
    if (!image->initWithFile(png)) return 0;
    std::set<uint32_t> colours;
    const unsigned char* px = image->getData();
    for (int y = 0; y < image->getHeight(); y += 8) {
        for (int x = 0; x < image->getWidth(); x += 8) {
            const unsigned char* p = px + 4 * (static_cast<size_t>(y) * image->getWidth() + x);
            colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
        }
    }
    return colours.size();
}

struct Run {
    int princess;
    bool askedFor;  // --demo; else the game plays it for want of a display
};

void PrintTo(const Run& r, std::ostream* out) {
    *out << "princess " << r.princess << (r.askedFor ? ", --demo" : ", no display");
}

class PlayThrough : public ::testing::TestWithParam<Run> {};

TEST_P(PlayThrough, EveryScenePlaysAndThePhotoReachesTheAlbum) {
    const int princess = GetParam().princess;
    // The design size, then screens of other shapes and scales, each of which moves what is
    // kept near an edge: a tall phone, a tablet (its shape: a tablet's own size would only
    // draw slower, and the pixels checked here are counted, not placed) and a small old phone.
    const std::pair<int, int> frames[] = {{640, 960}, {360, 780}, {480, 640}, {320, 480}};
    const std::pair<int, int> frame = frames[princess - 1];
    e2e::PlayerFolders folders;
    const std::string out = folders.out();
    e2e::ChildOptions options;
    options.args = {"--princess", std::to_string(princess),
                    "--out",      out,
                    "--trace",    folders.file("t.jsonl"),
                    "--size",     std::to_string(frame.first) + "x" + std::to_string(frame.second)};
    if (GetParam().askedFor) options.args.insert(options.args.begin(), "--demo");
    options.env = folders.environment();
    options.timeoutSeconds = 600;
    e2e::ChildResult run = e2e::runChild(LUMORA_BIN, options);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    const char* said = GetParam().askedFor ? "demo screenshots are in" : "no display; playing the demo";
    EXPECT_NE(run.output.find(said), std::string::npos) << run.output.substr(0, 2000);
    EXPECT_EQ(folders.check(), "");
    auto trace = e2e::readTrace(folders.file("t.jsonl"));

    std::vector<std::string> scenes;
    std::vector<double> times;
    for (const auto& s : eventsOf(trace, "scene")) {
        scenes.push_back(s["name"]);
        times.push_back(s["t"]);
    }
    const std::vector<std::string> expected = {"Loading", "Home",  "Select",    "Spa",
                                               "Make",    "Dress", "ShowModel", "AlbumScene"};
    EXPECT_EQ(scenes, expected);
    // Each change is a one-second fade: no scene is cut short of it.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 1.0) << scenes[i];

    auto models = eventsOf(trace, "model");
    ASSERT_FALSE(models.empty());
    EXPECT_EQ(models.back()["id"], princess);

    std::vector<std::string> music;
    for (const auto& m : eventsOf(trace, "music")) music.push_back(m["file"]);
    for (const char* track : {"home.mp3", "spa.mp3", "make.mp3", "dress.mp3"}) {
        EXPECT_NE(std::find(music.begin(), music.end(), track), music.end()) << track;
    }
    EXPECT_GE(eventsOf(trace, "sound").size(), 20u);
    EXPECT_TRUE(eventsOf(trace, "assert").empty()) << eventsOf(trace, "assert").front().dump();

    std::vector<std::string> calls;
    for (const auto& p : eventsOf(trace, "platform")) calls.push_back(p["call"]);
    for (const char* call : {"showNewsBlast", "refreshDCIM", "alert"}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
    }

    bool dressed = false;
    for (const auto& f : eventsOf(trace, "file")) {
        dressed = dressed || std::string(f["path"]).find("modelshow111.png") != std::string::npos;
    }
    EXPECT_TRUE(dressed);
    auto photos = filesUnder(out + "/Lumora", ".jpg");
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out + "/Lumora"), {}), 1)
        << "the demo's photo";
    EXPECT_GT(std::filesystem::file_size(photos[0]), 10000u);

    auto shots = filesUnder(out, ".png");
    EXPECT_GE(shots.size(), 30u);
    EXPECT_EQ(e2e::pngSize(out + "/02-title.png"), frame);
    for (const std::string& shot : shots) {
        const std::string name = std::filesystem::path(shot).filename().string();
        if (name.find("title") != std::string::npos || name.find("spa-cotton") != std::string::npos ||
            name.find("make-done") != std::string::npos || name.find("album") != std::string::npos) {
            EXPECT_GE(distinctColours(shot), 60u) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachPrincess, PlayThrough,
                         ::testing::Values(Run{1, true}, Run{2, true}, Run{3, false}, Run{4, true}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             return std::to_string(info.param.princess) +
                                    (info.param.askedFor ? "" : "_no_display");
                         });

}  // namespace
