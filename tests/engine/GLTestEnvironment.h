#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/renderer/Renderer.h"

namespace engine {
class GLView;
class Image;
class Texture2D;
}  // namespace engine

// Boots one offscreen GLES 2 view for the whole test program (640 x 960, design
// resolution equal to the frame). After each test the engine is shut down
// (engine::shutdown) and the view's design resolution restored, so tests run in any
// order in one process. Registered by GLTestEnvironment.cpp; a test program of another
// folder adds that file to its sources to get the same context.
class GLTestEnvironment : public ::testing::Environment {
public:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameHeight = 960;

    void SetUp() override;
    void TearDown() override;

    // Null when the context could not be made (every GL test then fails).
    static engine::GLView* view();
};

// Test helpers over the renderer.
namespace gltest {

// A quad covering `rect` with the whole texture, picture upright: texture coordinate
// (0, 0) at the rectangle's top-left corner.
engine::Quad quad(const engine::Rect& rect, engine::Color4B color = {255, 255, 255, 255});

// A texture from RGBA rows (top row first), nearest filtering; owned by the pool.
engine::Texture2D* texture(int width, int height, const std::vector<engine::Color4B>& pixels,
                           bool premultiplied = true);

// What a lost context leaves behind: deletes every texture, buffer, framebuffer,
// renderbuffer, shader and program the context holds, behind the engine's back, so each
// name the engine keeps names nothing.
void loseContext();

// Colour of pixel (x, y), counted from the top-left corner of the image.
engine::Color4B pixelAt(engine::Image* image, int x, int y);

// True when every channel is within `tolerance`; prints both colours otherwise.
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance = 2);

}  // namespace gltest
