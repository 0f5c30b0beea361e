// Every sound the scenes and the tool rows name must resolve under one of the
// sound folders of the search path and be an mp3; the looping ones (music and
// tool sounds) must join end to start without a click when decoded the way the
// game decodes them, through SDL2_mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace {

namespace fs = std::filesystem;

const char* const kSoundFolders[] = {"soundbg/", "soundui/", "soundmake/", "soundspa/", "sound2/"};

const char* const kMusic[] = {"home", "spa", "make", "dress", "share", "play_bgm"};

// Names played directly by the scenes; "%d" names are played with a random number 1..count.
struct Pattern {
    const char* format;
    int count;
};
const Pattern kEffects[] = {
    {"button_back", 0},         {"button_next", 0},       {"button_home", 0},        {"button_common", 0},
    {"button_play", 0},         {"button_setting_in", 0}, {"button_setting_out", 0}, {"pickup_papernote4", 0},
    {"camera_shutter", 0},      {"animal_dog%d_kavo", 5}, {"female_dara_%d", 7},     {"female2_dara_%d", 19},
    {"select_filtericon%d", 8},
};

std::vector<std::string> fixedNames() {
    std::vector<std::string> names(std::begin(kMusic), std::end(kMusic));
    for (const Pattern& p : kEffects) {
        if (p.count == 0) {
            names.emplace_back(p.format);
            continue;
        }
        for (int i = 1; i <= p.count; ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, p.format, i);
            names.emplace_back(buf);
        }
    }
    return names;
}

// The pick and use sound names of the tool rows: one a line, '#' comments, an
// optional ".mp3"; names of two characters or fewer are never played.
std::vector<std::string> toolNames() {
    std::vector<std::string> names;
    std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/assets/content/sounds.txt");
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".mp3") == 0) line.resize(line.size() - 4);
        if (line.size() > 2) names.push_back(line);
    }
    return names;
}

// First sound folder holding name + ".mp3", as the search path resolves it; empty when none does.
std::string resolve(const std::string& name) {
    for (const char* folder : kSoundFolders) {
        fs::path p = fs::path(LUMORA_ASSETS) / folder / (name + ".mp3");
        if (fs::is_regular_file(p)) return p.string();
    }
    return {};
}

// An ID3v2 tag, or an MPEG audio frame header: 11 sync bits, a version and a layer that are not reserved.
bool startsLikeMp3(const std::string& path) {
    unsigned char h[4] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(h), 4)) return false;
    if (h[0] == 'I' && h[1] == 'D' && h[2] == '3') return true;
    const bool sync = h[0] == 0xFF && (h[1] & 0xE0) == 0xE0;
    const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3, bitrate = h[2] >> 4;
    return sync && version != 1 && layer != 0 && bitrate != 15;
}

TEST(SoundPaths, EveryNamedSoundResolvesToAnMp3) {
    std::vector<std::string> names = fixedNames();
    const std::vector<std::string> tools = toolNames();
    ASSERT_FALSE(tools.empty()) << "assets/content/sounds.txt lists no tool sounds";
    names.insert(names.end(), tools.begin(), tools.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = resolve(name);
        ASSERT_FALSE(path.empty()) << "no sound folder holds " << name << ".mp3";
        EXPECT_GT(fs::file_size(path), 400u);
        EXPECT_TRUE(startsLikeMp3(path));
    }
}

class LoopSeam : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine's own device goes first; only the audio part of SDL is started and
        // stopped here, so the shared view keeps its video.
        engine::AudioEngine::getInstance()->shutdown();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

// Largest second difference (a click is a kink in the waveform) across the
// join, and inside the 50 ms at either end of the loop.
struct Seam {
    int join = 0;
    int local = 0;
};

Seam measureSeam(const Sint16* s, size_t frames) {
    const size_t window = std::min<size_t>(frames / 2, 2205);
    Seam seam;
    for (int c = 0; c < 2; ++c) {
        auto at = [&](size_t i) { return int(s[((frames - window + i) % frames) * 2 + c]); };
        for (size_t i = 1; i + 1 < 2 * window; ++i) {
            const int d2 = std::abs(at(i + 1) - 2 * at(i) + at(i - 1));
            int& worst = (i == window - 1 || i == window) ? seam.join : seam.local;
            worst = std::max(worst, d2);
        }
    }
    return seam;
}

TEST_F(LoopSeam, LoopingSoundsJoinWithoutAClick) {
    std::vector<std::string> names(std::begin(kMusic), std::end(kMusic));
    const std::vector<std::string> tools = toolNames();
    names.insert(names.end(), tools.begin(), tools.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = resolve(name);
        ASSERT_FALSE(path.empty());
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const size_t frames = chunk->alen / 4;
        ASSERT_GT(frames, 4410u) << "shorter than 0.1 s";
        const Seam seam = measureSeam(reinterpret_cast<const Sint16*>(chunk->abuf), frames);
        // 64 steps of slack cover 16-bit rounding and mp3 noise on near-silent joins.
        EXPECT_LE(seam.join, seam.local + 64) << "local " << seam.local;
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
