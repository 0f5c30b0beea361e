// Scripted sessions of the real game through the intro, the title and the character
// choice, checked through the trace the game writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoraProcess.h"

using e2e::eventsOf;
using e2e::readTrace;
using e2e::runLumora;
using nlohmann::json;

namespace {

// Lines of the trace from the first one matching `event` (and, when given, the field
// `key` = `value`) on; empty when none matches.
std::vector<json> from(const std::vector<json>& trace, const std::string& event, const std::string& key = "",
                       const json& value = nullptr) {
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].value("event", "") != event) continue;
        if (!key.empty() && trace[i].value(key, json()) != value) continue;
        return std::vector<json>(trace.begin() + static_cast<long>(i), trace.end());
    }
    return {};
}

std::vector<std::string> scenes(const std::vector<json>& trace) {
    std::vector<std::string> names;
    for (const json& s : eventsOf(trace, "scene")) names.push_back(s["name"]);
    return names;
}

// The title's buttons and the exit question's OK on a 640 x 960 screen.
constexpr const char* kTitleScript = R"(# intro, then the title
wait 1.0
expect-scene Loading
tap 320 480
wait 4.0
expect-scene Home
# sound off, then on again
tap 127.5 109.5
wait 0.5
tap 127.5 109.5
wait 0.5
tap 320 332
wait 1.2
expect-scene Select
key back
wait 1.2
expect-scene Home
key back
wait 0.5
key back
wait 0.5
key back
wait 0.5
tap 320 422.5
wait 3.0
expect-scene Home
)";

}  // namespace

TEST(TitleSession, SoundSwitchPlayBackAndTheExitQuestionEndTheProcess) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("s.txt"), kTitleScript);
    const std::string data = dir.file("data");
    auto run = runLumora({"--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"), "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto trace = readTrace(dir.file("t.jsonl"));

    EXPECT_EQ(scenes(trace), (std::vector<std::string>{"Loading", "Home", "Select", "Home"}));
    const auto title = from(trace, "scene", "name", "Home");
    ASSERT_FALSE(title.empty());
    EXPECT_GE(title.front()["t"].get<double>(), 3.84);
    EXPECT_LT(title.front()["t"].get<double>(), 3.9);

    // The sound switch: both volumes to 0, then back to 1, each time stored at once.
    const auto afterTitle = from(trace, "scene", "name", "Home");
    std::vector<json> volumes;
    for (const json& v : eventsOf(afterTitle, "volume")) volumes.push_back({v["music"], v["effects"]});
    EXPECT_EQ(volumes, (std::vector<json>{{0.0, 1.0}, {0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}}));
    int settingsWrites = 0;
    for (const json& f : eventsOf(afterTitle, "file"))
        settingsWrites += f["path"] == data + "/UserDefault.json";
    EXPECT_EQ(settingsWrites, 2);
    auto stored = json::parse(e2e::readFile(data + "/UserDefault.json"), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("kIs_Sound", false), true);

    std::vector<std::string> sounds;
    for (const json& s : eventsOf(trace, "sound")) sounds.push_back(s["file"]);
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"button_common.mp3", "button_common.mp3", "button_play.mp3"}));

    // The back key on the title asks; a second one answers cancel and nothing more; a
    // third asks again, and OK ends the session and then the process.
    std::vector<json> asked, answers;
    for (const json& d : eventsOf(trace, "dialog")) asked.push_back(d["type"]);
    for (const json& a : eventsOf(trace, "dialog-answer")) answers.push_back({a["type"], a["ok"]});
    EXPECT_EQ(asked, (std::vector<json>{1, 1}));
    EXPECT_EQ(answers, (std::vector<json>{{1, false}, {1, true}}));
    EXPECT_EQ(scenes(trace).back(), "Home");
    const auto end = from(trace, "platform", "call", "endSession");
    ASSERT_FALSE(end.empty());
    for (const json& line : end) EXPECT_NE(line.value("event", ""), "scene") << line;
    EXPECT_LT(trace.back()["t"].get<double>(), end.front()["t"].get<double>() + 0.1)
        << "the game went on after the session ended";
}

TEST(TitleSession, EachPrincessIsStoredAndLeadsToTheSpa) {
    const struct {
        float x, y;
        int id;
    } princesses[] = {{300, 400, 1}, {100, 600, 2}, {500, 600, 3}, {330, 800, 4}};
    for (const auto& p : princesses) {
        SCOPED_TRACE(p.id);
        e2e::TempDir dir;
        e2e::writeFile(dir.file("s.txt"),
                       "wait 5.0\nexpect-scene Home\ntap 320 332\nwait 1.2\nexpect-scene Select\n"
                       "tap " +
                           std::to_string(p.x) + " " + std::to_string(p.y) +
                           "\nwait 0.3\ntap 100 600\nwait 1.2\nexpect-scene Spa\n");
        auto run = runLumora(
            {"--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"), "--data-dir", dir.file("data")});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto trace = readTrace(dir.file("t.jsonl"));
        const auto models = eventsOf(trace, "model");
        ASSERT_EQ(models.size(), 1u) << "the second tap fell in the lock";
        EXPECT_EQ(models[0]["id"], p.id);
        // The choice is stored as the fade to the spa starts.
        // (The spa's own set-up, its music, may come between the two lines.)
        const auto chosen = from(trace, "model");
        const auto next = eventsOf(chosen, "scene");
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(next.front()["name"], "Spa");
        EXPECT_EQ(next.front()["t"], chosen[0]["t"]);
        const auto voices = eventsOf(from(trace, "scene", "name", "Select"), "sound");
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_EQ(voices[0]["file"].get<std::string>().rfind("female_dara_", 0), 0u);
    }
}
