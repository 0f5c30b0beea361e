// A scripted session of the real game from the title to the show stage: two photos
// exported into the gallery folder, then the album showing both.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "LumoraProcess.h"
#include "engine/renderer/Image.h"

using e2e::eventsOf;
using e2e::readTrace;
using e2e::runLumora;
using nlohmann::json;

namespace {

// Play, the first princess, every page of the spa and the make-up scene, dress-up's
// next, then the stage on a 640 x 960 screen.
constexpr const char* kShowScript = R"(wait 5.5
expect-scene Home
tap 320 332
wait 1.5
expect-scene Select
tap 300 400
wait 2.5
expect-scene Spa
tap 580 900
wait 1.0
tap 580 900
wait 1.0
tap 580 900
wait 1.5
expect-scene Make
tap 580 900
wait 1.0
tap 580 900
wait 1.0
tap 580 900
wait 1.5
expect-scene Dress
tap 580 900
wait 2.5
expect-scene ShowModel
shot show.png
# the first photo, a second tap inside its lock, then the second photo
tap 512 101
wait 0.3
shot show-flash.png
tap 512 101
wait 1.5
tap 512 101
wait 1.5
tap 575 900
wait 1.5
expect-scene AlbumScene
shot album.png
tap 575 900
wait 0.3
shot album-edit.png
)";

std::vector<std::string> scenes(const std::vector<json>& trace) {
    std::vector<std::string> names;
    for (const json& s : eventsOf(trace, "scene")) names.push_back(s["name"]);
    return names;
}

std::vector<json> platformCalls(const std::vector<json>& trace, const std::string& call) {
    std::vector<json> calls;
    for (const json& c : eventsOf(trace, "platform"))
        if (c.value("call", "") == call) calls.push_back(c);
    return calls;
}

}  // namespace

TEST(ShowAlbumSession, TwoPhotosGoToTheGalleryAndTheAlbumShowsThem) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("s.txt"), kShowScript);
    const std::string data = dir.file("data"), pictures = dir.file("pictures"), out = dir.file("out");
    std::filesystem::create_directories(out);
    auto run = runLumora({"--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"), "--data-dir", data,
                          "--pictures-dir", pictures, "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto trace = readTrace(dir.file("t.jsonl"));
    const std::vector<std::string> expected = {"Loading", "Home",  "Select",    "Spa",
                                               "Make",    "Dress", "ShowModel", "AlbumScene"};
    EXPECT_EQ(scenes(trace), expected);

    // Two photos, each a JPEG named by its millisecond, each told to the gallery.
    std::vector<std::string> photos;
    for (const auto& entry : std::filesystem::directory_iterator(pictures + "/Lumora"))
        photos.push_back(entry.path().string());
    std::sort(photos.begin(), photos.end());
    ASSERT_EQ(photos.size(), 2u);
    std::vector<std::string> refreshed;
    for (const json& c : platformCalls(trace, "refreshDCIM")) refreshed.push_back(c["path"]);
    std::sort(refreshed.begin(), refreshed.end());
    EXPECT_EQ(refreshed, photos);
    const auto alerts = platformCalls(trace, "alert");
    ASSERT_EQ(alerts.size(), 2u);
    for (const json& alert : alerts) EXPECT_EQ(alert["message"], "Your image was saved to your Camera Roll!");
    for (const std::string& photo : photos) {
        EXPECT_TRUE(
            std::regex_match(std::filesystem::path(photo).filename().string(), std::regex("[0-9]{13}\\.jpg")))
            << photo;
        engine::Image* image = engine::Image::create();
        ASSERT_TRUE(image->initWithFile(photo)) << photo;
        EXPECT_EQ(image->getWidth(), 640);
        EXPECT_EQ(image->getHeight(), 960);
    }

    // The album's own copies, in the writable folder, one row each.
    EXPECT_TRUE(std::filesystem::exists(data + "/pp1.png"));
    EXPECT_TRUE(std::filesystem::exists(data + "/pp2.png"));
    for (const char* shot : {"show.png", "show-flash.png", "album.png", "album-edit.png"})
        EXPECT_EQ(e2e::pngSize(out + "/" + shot), std::make_pair(640, 960)) << shot;
}
