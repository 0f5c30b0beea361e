/*
 * Exercises the AudioEngine singleton and judges it two ways: by its return values and state
 * queries, and by the JSON lines it leaves in the trace file. The fixture writes small generated
 * WAV files into a temporary resource root, opens the trace there, and runs the parameterised
 * tests with a dummy SDL device and then with a driver name SDL cannot open. The audio engine,
 * file utilities and trace are shared by the whole process, so the setup saves what it changes and
 * the teardown closes the trace before it shuts the engine down. The plain test near the end
 * repeats those steps itself, because it counts the channels of an open device.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace {

using engine::AudioEngine;
using nlohmann::json;

// A mono 16-bit WAV holding a quiet tone of `seconds`.
std::string toneWav(double seconds) {
    const uint32_t rate = 22050;
    // Truncated to whole samples: 5.0 seconds give 110250 samples, so 220500 bytes of sound data.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string out;
    // WAV numbers are little-endian, so the low byte goes out first whatever the host's byte
    // order: 22050 is 0x5622 and becomes 22 56 00 00.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    out += "RIFF";
    // The RIFF size leaves out the eight bytes up to and including itself: 36 more header bytes
    // plus two per sample, 220536 for a five-second tone.
    put32(36 + samples * 2);
    out += "WAVEfmt ";
    // The format block is 16 bytes: PCM, one channel, the rate, bytes per second, bytes per sample
    // frame, bits per sample. The last three follow from each other, so a change of sample width
    // or channel count has to touch them together with both size fields.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(samples * 2);
    // A step of 0.1 radian per sample is about 351 Hz at this rate, with a peak of 2000 out of
    // 32767. The value passes through int16_t first because converting a negative double straight
    // to an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        put16(static_cast<uint16_t>(static_cast<int16_t>(2000 * std::sin(i * 0.1))));
    return out;
}

// Parses the trace one JSON object per line and drops the "log" events, so the tests can compare
// exact line counts even when something was logged meanwhile. A line that is not valid JSON throws
// out of json::parse and fails the test.
std::vector<json> traceLines(const std::string& path) {
    std::vector<json> out;
    std::istringstream in(readTextFile(path));
    std::string line;
    while (std::getline(in, line)) {
        json parsed = json::parse(line);
        if (parsed["event"] != "log") out.push_back(parsed);
    }
    return out;
}

// Runs each test once with the dummy device and once with no device at all (silent);
// sounds live in two sound folders of a fresh resource root; the trace is open.
class AudioEngineTest : public ::testing::TestWithParam<bool> {
protected:
    // The driver variable has to change before the shutdown: the engine may still hold a device
    // from an earlier test, and the next audio call opens one under the name set here.
    void SetUp() override {
        silent = GetParam();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string at once, since the setenv that follows may invalidate the pointer
        // getenv returned.
        savedDriver = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", silent ? "no-such-driver" : "dummy", 1);
        audio->shutdown();

        files = engine::FileUtils::getInstance();
        savedRoot = files->getResourceRoot();
        savedPaths = files->getSearchPaths();
        files->setResourceRoot(dir.path());
        // The tests name sounds without a folder; these two paths are how "button_play.wav" is
        // found in soundui/ and "home.wav" in soundbg/.
        files->setSearchPaths({"soundui/", "soundbg/"});
        writeTextFile(dir.path() + "soundui/button_play.wav", toneWav(5.0));
        writeTextFile(dir.path() + "soundui/brush_loop.wav", toneWav(5.0));
        writeTextFile(dir.path() + "soundbg/home.wav", toneWav(5.0));
        writeTextFile(dir.path() + "soundui/broken.mp3", "this is not a sound");
        tracePath = dir.path() + "trace.jsonl";
        // Opened last, so that the line counts in the tests start with their own calls.
        ASSERT_TRUE(engine::Trace::instance().open(tracePath));
    }
    void TearDown() override {
        engine::Trace::instance().close();
        audio->shutdown();
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        files->setResourceRoot(savedRoot);
        files->setSearchPaths(savedPaths);
    }

    // Destroyed with the fixture, thus after TearDown has closed the trace file that lies inside
    // it.
    TempDir dir;
    bool silent = false;
    AudioEngine* audio = AudioEngine::getInstance();
    engine::FileUtils* files = nullptr;
    std::string savedDriver, savedRoot, tracePath;
    std::vector<std::string> savedPaths;
};

TEST_P(AudioEngineTest, DeviceStateMatchesTheDriver) {
    EXPECT_EQ(audio->isDeviceOpen(), !silent);
}

// Holds with and without a device: even a silent engine hands out rising ids and remembers which
// loop is playing, paused or stopped.
TEST_P(AudioEngineTest, EffectsGetIdsAndAreTraced) {
    unsigned once = audio->playEffect("button_play.wav");
    unsigned loop = audio->playEffect("brush_loop.wav", true, 1.0f, -0.5f, 0.8f);
    EXPECT_GT(once, 0u);
    EXPECT_GT(loop, once);
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    audio->pauseEffect(loop);
    EXPECT_TRUE(audio->isEffectPlaying(loop));  // paused still counts
    audio->resumeEffect(loop);
    audio->stopEffect(loop);
    EXPECT_FALSE(audio->isEffectPlaying(loop));
    audio->stopEffect(0);  // nothing, not traced

    std::vector<json> lines = traceLines(tracePath);
    // Two plays and one stop. Pausing and resuming a single effect leaves no line, unlike the
    // calls that pause or resume all of them.
    ASSERT_EQ(lines.size(), 3u);
    // Whole objects are compared, so a field added to or dropped from the trace fails here, not
    // just a wrong value.
    EXPECT_EQ(
        lines[0],
        (json{{"t", 0.0}, {"event", "sound"}, {"file", "button_play.wav"}, {"loop", false}, {"id", once}}));
    EXPECT_EQ(
        lines[1],
        (json{{"t", 0.0}, {"event", "sound"}, {"file", "brush_loop.wav"}, {"loop", true}, {"id", loop}}));
    EXPECT_EQ(lines[2], (json{{"t", 0.0}, {"event", "sound-stop"}, {"id", loop}}));
}

// Four requests for the same missing file, through three different calls, must produce a single
// error; the undecodable file adds a second one only when there is a device to decode for.
TEST_P(AudioEngineTest, MissingFileLogsOnceAndReturnsZero) {
    std::vector<std::string> errors;
    engine::setLogObserver([&](engine::LogLevel level, const std::string& message) {
        if (level == engine::LogLevel::Error) errors.push_back(message);
    });
    EXPECT_EQ(audio->playEffect("nothing.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("nothing.mp3"), 0u);
    EXPECT_FALSE(audio->preloadEffect("nothing.mp3"));
    audio->playBackgroundMusic("nothing.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    if (!silent) {
        // Present but undecodable: also a logged failure (silence cannot tell).
        EXPECT_EQ(audio->playEffect("broken.mp3"), 0u);
    }
    // The observer writes into a local vector, so it is removed before the ASSERT lines, which may
    // return early and would leave it pointing at a dead variable.
    engine::setLogObserver(nullptr);
    ASSERT_GE(errors.size(), 1u);
    EXPECT_EQ(errors[0], "AUDIO: cannot load nothing.mp3");
    ASSERT_EQ(errors.size(), silent ? 1u : 2u);
    if (!silent) {
        // rfind with position 0 matches only at the start, which leaves room for a reason after
        // the file name.
        EXPECT_EQ(errors[1].rfind("AUDIO: cannot load broken.mp3", 0), 0u) << errors[1];
    }
    engine::Trace::instance().close();
    // Failed requests leave no sound or music event; an error recorded as a "log" event is
    // filtered out by traceLines.
    EXPECT_TRUE(traceLines(tracePath).empty());
}

TEST_P(AudioEngineTest, MusicPlaysPausesAndStops) {
    // Preloading succeeds in both modes and is not traced: the first event expected below is the
    // play.
    EXPECT_TRUE(audio->preloadBackgroundMusic("home.wav"));
    audio->playBackgroundMusic("home.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();  // already stopped: not traced again

    std::vector<std::string> events;
    for (const json& line : traceLines(tracePath)) events.push_back(line["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"music", "music-pause", "music-resume", "music-stop"}));
    EXPECT_EQ(traceLines(tracePath)[0],
              (json{{"t", 0.0}, {"event", "music"}, {"file", "home.wav"}, {"loop", true}}));
}

TEST_P(AudioEngineTest, VolumesAreClampedAndTracedWithBothValues) {
    // One volume change and the state of both volumes after it. The rows build on each other, so
    // their order matters: the 1.0 for effects in the first row is the reset value, and each later
    // row keeps what the other volume was left at.
    struct Case {
        bool music;
        float given;
        float music_after;
        float effects_after;
    };
    // Out-of-range values are clamped to 0..1: 7 becomes 1, -2 becomes 0, and NAN becomes 0 too.
    const Case cases[] = {{true, 0.0f, 0.0f, 1.0f},  {false, 0.0f, 0.0f, 0.0f}, {true, 1.0f, 1.0f, 0.0f},
                          {false, 0.3f, 1.0f, 0.3f}, {true, 7.0f, 1.0f, 0.3f},  {false, -2.0f, 1.0f, 0.0f},
                          {true, NAN, 0.0f, 0.0f},   {false, 1.0f, 0.0f, 1.0f}};
    // The volumes are put to a known start, then the trace is closed and opened again so that
    // these two calls do not count among its lines.
    audio->setBackgroundMusicVolume(1.0f);
    audio->setEffectsVolume(1.0f);
    engine::Trace::instance().close();
    ASSERT_TRUE(engine::Trace::instance().open(tracePath));
    for (const Case& c : cases) {
        if (c.music) {
            audio->setBackgroundMusicVolume(c.given);
        } else {
            audio->setEffectsVolume(c.given);
        }
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.music_after);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effects_after);
    }
    std::vector<json> lines = traceLines(tracePath);
    // One line per call, even when nothing changes: 7.0 clamps to the 1.0 already set and is still
    // traced.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        // 0.3f widened to double is about 0.3000000119, while the trace holds four decimals, so
        // the expected value is rounded the same way: 3000.0001 becomes 3000, then 0.3. The music
        // values are only 0 and 1, which convert exactly.
        EXPECT_EQ(lines[i], (json{{"t", 0.0},
                                  {"event", "volume"},
                                  {"music", static_cast<double>(cases[i].music_after)},
                                  {"effects", std::round(cases[i].effects_after * 1e4) / 1e4}}));
    }
    // Looks at the raw text, since parsed objects compare equal whatever the key order or number
    // spelling.
    EXPECT_NE(readTextFile(tracePath).find(R"("effects":0.3,"music":1.0})"), std::string::npos);
}

TEST_P(AudioEngineTest, StopAllAndPauseAllCoverEveryEffect) {
    unsigned a = audio->playEffect("brush_loop.wav", true);
    unsigned b = audio->playEffect("brush_loop.wav", true);
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(a));
    audio->resumeAllEffects();
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_FALSE(audio->isEffectPlaying(b));
    std::vector<json> lines = traceLines(tracePath);
    // Two plays, one line each for pausing and resuming all, then one stop line per effect in the
    // order they were started.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2]["event"], "effects-pause");
    EXPECT_EQ(lines[3]["event"], "effects-resume");
    EXPECT_EQ(lines[4], (json{{"t", 0.0}, {"event", "sound-stop"}, {"id", a}}));
    EXPECT_EQ(lines[5], (json{{"t", 0.0}, {"event", "sound-stop"}, {"id", b}}));
}

// gtest expands the parameters when it starts up, so the TEST_P further down is run for both
// drivers as well.
INSTANTIATE_TEST_SUITE_P(Drivers, AudioEngineTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Silent" : "Dummy";
                         });

// After a scene change the effects only the left scene used are freed; what still plays,
// and what the new scene asked for, stays; a freed effect plays again when asked.
TEST_P(AudioEngineTest, EffectsOfLeftScenesAreReleasedUnlessPlaying) {
    // A stopped effect stays in memory. The three WAV files have equal length, so the size
    // measured here serves as the unit for all later checks.
    audio->stopEffect(audio->playEffect("button_play.wav"));
    const size_t one = audio->effectBytes();
    if (!silent) {
        EXPECT_GT(one, 0u);
    }
    const unsigned loop = audio->playEffect("brush_loop.wav", true);
    // Marks where the new scene starts: an effect requested from here on counts as its own.
    // Nothing is freed yet, hence three units after the preload.
    audio->beginSceneEffects();
    EXPECT_TRUE(audio->preloadEffect("home.wav"));
    EXPECT_EQ(audio->effectBytes(), 3 * one);
    audio->releaseEffectsOfLeftScenes();
    EXPECT_EQ(audio->effectBytes(), 2 * one) << "the stopped one goes, the loop and the preloaded one stay";
    EXPECT_TRUE(audio->isEffectPlaying(loop));

    const unsigned again = audio->playEffect("button_play.wav");
    EXPECT_GT(again, loop);
    // Without a device a one-shot does not count as playing, although a loop does.
    EXPECT_EQ(audio->isEffectPlaying(again), !silent);
    EXPECT_EQ(audio->effectBytes(), 3 * one);
    // This time the new scene asks for nothing and the loop is stopped, so the loop and the
    // preloaded sound both go.
    audio->stopEffect(loop);
    audio->beginSceneEffects();
    audio->releaseEffectsOfLeftScenes();
    EXPECT_EQ(audio->effectBytes(), one) << "only the one still playing stays";
    EXPECT_EQ(audio->isEffectPlaying(again), !silent);
}

// There are 32 channels. The sound lasts ten seconds so that no one-shot ends by itself while the
// channels are being filled.
TEST(AudioEngineChannels, OldestOneShotGivesWayLoopsDoNot) {
    TempDir dir;
    auto* files = engine::FileUtils::getInstance();
    std::string savedRoot = files->getResourceRoot();
    std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setResourceRoot(dir.path());
    files->setSearchPaths({""});
    writeTextFile(dir.path() + "long.wav", toneWav(10.0));
    AudioEngine* audio = AudioEngine::getInstance();
    audio->shutdown();
    ASSERT_TRUE(audio->isDeviceOpen()) << "the dummy driver should open";

    std::vector<unsigned> ids;
    for (int i = 0; i < 33; ++i) ids.push_back(audio->playEffect("long.wav"));
    for (unsigned id : ids) ASSERT_GT(id, 0u);
    EXPECT_FALSE(audio->isEffectPlaying(ids[0]));  // stolen by the 33rd
    EXPECT_TRUE(audio->isEffectPlaying(ids[1]));
    EXPECT_TRUE(audio->isEffectPlaying(ids[32]));

    audio->stopAllEffects();
    std::vector<unsigned> loops;
    // Loops now hold all 32 channels and none may be taken over, so one more request gets id 0.
    for (int i = 0; i < 32; ++i) loops.push_back(audio->playEffect("long.wav", true));
    for (unsigned id : loops) ASSERT_GT(id, 0u);
    EXPECT_EQ(audio->playEffect("long.wav"), 0u);

    // Unloading stops every channel that used the sound; it then loads again from disk.
    audio->unloadEffect("long.wav");
    EXPECT_FALSE(audio->isEffectPlaying(loops[0]));
    EXPECT_FALSE(audio->isEffectPlaying(loops[31]));
    // A valid id here also shows that the unload gave the channels back, as loops held all of them
    // before.
    EXPECT_GT(audio->playEffect("long.wav"), 0u);
    audio->shutdown();
    files->setResourceRoot(savedRoot);
    files->setSearchPaths(savedPaths);
}

}  // namespace
