#pragma once

// The work the peer programs share with the game's own benchmarks (`lumora --bench`):
// a 720 x 1280 portrait screen, a 64 x 64 sprite picture and a 64 x 64 soft brush made
// in code, the same random movers and the same finger stroke, so both sides draw the
// same pixels and only the way they draw them differs.
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

constexpr int kScreenW = 720;
constexpr int kScreenH = 1280;
constexpr int kPictureSize = 64;

// Colours as RGBA bytes: the paper a canvas starts as, the paint of a dab (its alpha
// scales the brush's), the screen behind the canvas and behind the sprites.
constexpr uint8_t kPaper[4] = {250, 246, 240, 255};
constexpr uint8_t kPaint[4] = {214, 46, 110, 96};
constexpr uint8_t kDabScreen[3] = {0, 0, 0};
constexpr uint8_t kSpriteScreen[3] = {24, 20, 40};

// A linear congruential generator in [0, 1): the same sequence on every run.
class Random {
public:
    float next();

private:
    uint32_t _state = 0x2545F491u;
};

// A pink disc with a soft rim and an off-centre highlight (so rotation shows), RGBA,
// not premultiplied.
std::vector<uint8_t> spritePicture();
// White, its alpha falling smoothly from the centre to nothing at the rim.
std::vector<uint8_t> brushPicture();

// A sprite bouncing around the screen, spinning, at its own scale; y points down.
struct Mover {
    float x, y, vx, vy, angle, spin, scale;
    void step();
};
std::vector<Mover> movers(int count);

// A finger sweeping the screen fast left and right and slowly up and down; dabs fall
// every `spacing` pixels along its touch-move segments, the rest of a segment carried
// into the next. y points down.
class Stroke {
public:
    explicit Stroke(double spacing);
    void next(float& x, float& y);

private:
    static void touchPoint(long index, double& x, double& y);
    double _spacing;
    long _touch = 1;
    double _ax = 0, _ay = 0, _bx = 0, _by = 0, _length = 0, _along = 0, _toNext = 0;
};

// A peer's name and command line: every peer takes `--frames F --warmup W` and its
// count (`--sprites N` or `--dabs D`); the dab peers `--step S`; the SDL_Renderer peers
// `--batching 0|1`; the GLES2 painter `--mode flush|batch`.
struct Command {
    const char* program;
    const char* usage;      // the options, as printed after the name
    const char* countFlag;  // "--sprites" or "--dabs"
    int count;              // its default
};

struct Options {
    int frames = 300;
    int warmup = 10;
    int count = 0;    // sprites or dabs a frame
    int spacing = 4;  // dab spacing in pixels
    bool batching = true;
    std::string mode;  // dabs_gles2: "flush" or "batch"
};
// Exits 2 with the usage line on an unknown option or a bad value.
Options parseOptions(int argc, char** argv, const Command& command);

// Prints the program's one RESULT line: `frames` timed frames of `count` items in
// `seconds`, as "<unit>s_per_sec".
void printResult(const std::string& name, const Options& options, const char* unit, double seconds);

// Seconds on SDL's performance counter.
double now();

// Exits 1 after printing `what` (and, for failSdl, SDL's own reason).
[[noreturn]] void fail(const char* program, const std::string& what);
[[noreturn]] void failSdl(const char* program, const std::string& what);

}  // namespace peer
