/*
 * Holds what the peer benchmarks have in common, so that they draw the same work and report it in
 * the same form. Pictures, sprite motion and the brush path are computed, not loaded. A dab peer
 * parses its options, builds the brush and a Stroke, asks the stroke for a position once a dab,
 * and passes the time between two calls of now to printResult. Errors end the program instead of
 * returning: status 2 for a bad command line, 1 for other failures.
 */
#include "PeerWork.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace peer {

float Random::next() {
    _state = _state * 1664525u + 1013904223u;
    return static_cast<float>(_state >> 8) * (1.0f / 16777216.0f);
}

std::vector<uint8_t> spritePicture() {
    std::vector<uint8_t> rgba(kPictureSize * kPictureSize * 4);
    const float centre = (kPictureSize - 1) * 0.5f, radius = kPictureSize * 0.5f - 2.0f;
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const float dx = x - centre, dy = y - centre;
            const float d = std::hypot(dx, dy);
            const float rim = std::min(d / radius, 1.0f);
            const float alpha = std::clamp((radius - d) / 1.5f + 0.5f, 0.0f, 1.0f);
            // A highlight centred 10 pixels left of and 12 above the middle blends the colour
            // towards white and ends 9 pixels out.
            const float shine = std::max(0.0f, 1.0f - std::hypot(dx + 10.0f, dy + 12.0f) / 9.0f);
            const float base[3] = {255.0f - 40.0f * rim, 200.0f - 140.0f * rim, 230.0f - 60.0f * rim};
            uint8_t* p = &rgba[4 * (y * kPictureSize + x)];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(base[c] + (255.0f - base[c]) * shine);
            p[3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
        }
    }
    return rgba;
}

std::vector<uint8_t> brushPicture() {
    std::vector<uint8_t> rgba(kPictureSize * kPictureSize * 4);
    const double centre = (kPictureSize - 1) * 0.5, radius = kPictureSize * 0.5;
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const double d = std::hypot(x - centre, y - centre) / radius;
            // a falls in a straight line from 1 at the centre to 0 at the radius, and the cubic
            // below smooths both ends: half way out a is 0.5 and alpha 128. The colour stays white
            // so that paint can tint it.
            const double a = d < 1.0 ? 1.0 - d : 0.0;
            uint8_t* p = &rgba[4 * (y * kPictureSize + x)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * a * (3.0 - 2.0 * a) * 255.0 + 0.5);
        }
    }
    return rgba;
}

void Mover::step() {
    x += vx;
    y += vy;
    if (x < 0.0f || x > kScreenW - 1) {
        // Ends one step back from the old place: x = 718 with vx = 3 gives 721, then vx = -3 and x
        // = 715, inside again.
        vx = -vx;
        x += 2.0f * vx;
    }
    if (y < 0.0f || y > kScreenH - 1) {
        vy = -vy;
        y += 2.0f * vy;
    }
    angle += spin;
}

std::vector<Mover> movers(int count) {
    Random random;
    std::vector<Mover> out(static_cast<size_t>(count));
    for (Mover& m : out) {
        m.x = random.next() * kScreenW;
        m.y = random.next() * kScreenH;
        m.vx = (random.next() - 0.5f) * 6.0f;
        m.vy = (random.next() - 0.5f) * 6.0f;
        m.angle = random.next() * 360.0f;
        m.spin = (random.next() - 0.5f) * 8.0f;
        m.scale = 0.5f + random.next();
    }
    return out;
}

Stroke::Stroke(double spacing) : _spacing(spacing) {
    touchPoint(0, _ax, _ay);
    touchPoint(1, _bx, _by);
    _length = std::hypot(_bx - _ax, _by - _ay);
}

// Depends on index alone. x stays within 60 to 660 and y within 80 to 1200, so dab centres lie on
// the screen.
void Stroke::touchPoint(long index, double& x, double& y) {
    x = kScreenW * 0.5 + 300.0 * std::sin(index * 0.050);
    y = kScreenH * 0.5 + 560.0 * std::sin(index * 0.0123 + 0.3);
}

// Walks the line through the touch points and puts a dab every _spacing pixels, carrying what is
// left of the gap across corners. With 5 pixels left on a segment and a gap of 12, the next
// segment is entered with 7 to go; several short segments may be passed in one call.
void Stroke::next(float& x, float& y) {
    // The first dab lands where the finger comes down.
    while (_along + _toNext > _length) {
        _toNext -= _length - _along;
        _ax = _bx;
        _ay = _by;
        touchPoint(++_touch, _bx, _by);
        _length = std::hypot(_bx - _ax, _by - _ay);
        _along = 0.0;
    }
    _along += _toNext;
    _toNext = _spacing;
    // Two equal touch points make a segment of length 0, where the division is skipped.
    const double t = _length > 0.0 ? _along / _length : 0.0;
    x = static_cast<float>(_ax + (_bx - _ax) * t);
    y = static_cast<float>(_ay + (_by - _ay) * t);
}

namespace {

// Rejects empty text, trailing characters as in 10px, and values out of range; the upper limit
// keeps the cast within int.
int wholeNumber(const char* program, const char* flag, const char* text, int minimum) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < minimum || value > 100000000L) {
        std::fprintf(stderr, "%s: %s wants a whole number of at least %d, got '%s'\n", program, flag, minimum,
                     text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

}  // namespace

Options parseOptions(int argc, char** argv, const Command& command) {
    Options options;
    options.count = command.count;
    // Which flags are accepted follows from the command: --step goes with --dabs, and --mode
    // replaces --batching when the usage text mentions it.
    const bool dabs = std::strcmp(command.countFlag, "--dabs") == 0;
    const bool takesMode = std::strstr(command.usage, "--mode") != nullptr;
    if (takesMode) options.mode = "flush";
    auto usage = [&command] {
        std::fprintf(stderr, "usage: %s %s\n", command.program, command.usage);
        std::exit(2);
    };
    for (int i = 1; i < argc; ++i) {
        const char* flag = argv[i];
        if (i + 1 >= argc) usage();
        const char* value = argv[++i];
        const char* program = command.program;
        if (std::strcmp(flag, command.countFlag) == 0) {
            options.count = wholeNumber(program, flag, value, 1);
        } else if (std::strcmp(flag, "--frames") == 0) {
            options.frames = wholeNumber(program, flag, value, 1);
        } else if (std::strcmp(flag, "--warmup") == 0) {
            options.warmup = wholeNumber(program, flag, value, 0);
        } else if (dabs && std::strcmp(flag, "--step") == 0) {
            options.spacing = wholeNumber(program, flag, value, 1);
        } else if (!takesMode && std::strcmp(flag, "--batching") == 0) {
            options.batching = wholeNumber(program, flag, value, 0) != 0;
        } else if (takesMode && std::strcmp(flag, "--mode") == 0 &&
                   (std::strcmp(value, "flush") == 0 || std::strcmp(value, "batch") == 0)) {
            options.mode = value;
        } else {
            usage();
        }
    }
    return options;
}

void printResult(const std::string& name, const Options& options, const char* unit, double seconds) {
    std::printf("RESULT name=%s frames=%d %ss=%d ms_per_frame=%.3f %ss_per_sec=%.0f\n", name.c_str(),
                options.frames, unit, options.count, seconds * 1000.0 / options.frames, unit,
                static_cast<double>(options.count) * options.frames / seconds);
}

double now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void fail(const char* program, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program, what.c_str());
    std::exit(1);
}

void failSdl(const char* program, const std::string& what) {
    fail(program, what + ": " + SDL_GetError());
}

}  // namespace peer
