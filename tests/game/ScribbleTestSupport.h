#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine {
class Image;
class Sprite;
class Texture2D;
}  // namespace engine
class ScribbleNode;

// Small pictures made in code for the painting tests, and a reference model of the
// painting programs' fragment rules to compare canvases with.
namespace scribbletest {

// RGBA pixels, premultiplied, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<engine::Color4B> pixels;

    Picture() = default;
    Picture(int w, int h, engine::Color4B fill = {0, 0, 0, 0});
    // Clamped to the edges, as the textures sample.
    engine::Color4B at(int x, int yFromTop) const;
    engine::Color4B& operator()(int x, int yFromTop) {
        return pixels[static_cast<size_t>(yFromTop) * width + x];
    }
};

constexpr int kBrushSize = 64;
// White 64 x 64 brush: opaque within radius 20 of its centre (the hard core), alpha 128
// out to radius 30 (the soft rim), transparent beyond.
Picture softBrush();
// White 64 x 64 brush whose only non-transparent texels are the central 2 x 2.
Picture dotBrush();
// A picture split into four opaque or translucent quadrants.
Picture quadrants(int width, int height, engine::Color4B topLeft, engine::Color4B topRight,
                  engine::Color4B bottomLeft, engine::Color4B bottomRight);
// Left half `left`, right half `right`.
Picture halves(int width, int height, engine::Color4B left, engine::Color4B right);

// A texture of the picture with nearest filtering; owned by the pool.
engine::Texture2D* texture(const Picture& picture);
// A sprite showing the picture; owned by the pool.
engine::Sprite* sprite(const Picture& picture);
// Writes the picture as a PNG file (for the operations that take a path).
bool savePng(const Picture& picture, const std::string& path);

// The canvas of `node` read back, top row first.
Picture readCanvas(ScribbleNode* node);

// What one painting program does to a canvas, computed on the CPU from the fragment
// rules: per covered pixel, the brush texel and its threshold, the target (or shape and
// colour) texel under it, solid or graded output, then the brush type's blending.
struct DabModel {
    Picture brush;
    Picture target;
    engine::Vec2 targetPosition;  // centre, canvas picture space
    // ScribbleShape: the clip mask, placed by its own centre; the target shares its offset.
    const Picture* shape = nullptr;
    engine::Vec2 shapePosition;
    bool useColor = false;
    engine::Color4F color;
    float brushThreshold = 0.f;
    float targetThreshold = 0.f;
    bool solid = true;
    int type = 0;  // 0 Paint, 1 Erase

    // A dab centred on `p` (canvas picture space, y up) into `canvas` (top row first).
    void dab(Picture& canvas, engine::Vec2 p) const;
};

// Every pixel within `tolerance`; reports the first few that differ.
::testing::AssertionResult picturesNear(const Picture& actual, const Picture& expected, int tolerance = 1);
::testing::AssertionResult colorNear(engine::Color4B actual, engine::Color4B expected, int tolerance = 1);

// Records assertion-log messages while alive.
class AssertRecorder {
public:
    AssertRecorder();
    ~AssertRecorder();
    const std::vector<std::string>& messages() const { return _messages; }
    bool saw(const std::string& message) const;

private:
    std::vector<std::string> _messages;
};

// Records every log line while alive.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    bool saw(const std::string& message) const;

private:
    std::vector<std::string> _lines;
};

}  // namespace scribbletest
