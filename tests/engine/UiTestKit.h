#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestEnvironment.h"
#include "TempDir.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine {
class Director;
class Image;
class Scene;
}  // namespace engine

// A running scene on the headless view and the fixed 1/60 s clock, with touch helpers
// that feed the Director the way the window does, one frame per touch move. Pictures
// named "ui/<colour>_<w>x<h>.png" (solid colours, see picture()) exist in a temporary
// folder on the search path.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `count` frames.
    void frames(int count);
    void down(const engine::Vec2& p);
    void move(const engine::Vec2& p);
    void up(const engine::Vec2& p);
    // Finger down at `from`, `steps` moves (one frame each) to `to`, then `holdFrames`
    // frames without moving, then up unless `release` is false.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int holdFrames = 0,
              bool release = true);
    void tap(const engine::Vec2& p);

    // Draws the running scene, reads it back and writes "ui-shots/<name>.png" in the
    // working folder. The image is owned by the pool.
    engine::Image* shot(const std::string& name);

    // The name of a solid picture of `w` x `h` pixels, made on first use.
    std::string picture(const engine::Color4B& color, int w, int h);
    // Writes RGBA rows (top row first, not premultiplied) as the picture `name`;
    // returns `name`.
    std::string writePicture(const std::string& name, int w, int h,
                             const std::vector<engine::Color4B>& pixels);

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;  // the running scene, retained by the Director

private:
    TempDir _folder;
};

// Colour of pixel (x, y) of a screenshot in world points (origin bottom-left), for the
// 640 x 960 test view.
engine::Color4B shotPixel(engine::Image* image, float worldX, float worldY);
