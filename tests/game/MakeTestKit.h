#pragma once

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

class Make;
class ScribbleArmatureNode;

namespace engine {
class Image;
}

// The make-up scene on the shared headless view, on a copy of the shipped content
// database, for scripted strokes checked by pixels.
class MakeTest : public SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene and shows it (no fade); runs a frame so it is on screen.
    Make* showMake();

    // Taps tool `id`'s button on the page on screen.
    void pickTool(int id);
    // Taps colour icon `index` of the open make-up box (after its slide).
    void pickColour(int index);
    // Presses the held tool picture where it rests, lifts it above the face, brings it
    // down so that its tip reaches `fromTip`, drags the tip to `toTip` in raw steps of
    // `step` points and lets go. Returns every point the tip passed (world points).
    std::vector<engine::Vec2> strokeTip(const engine::Vec2& fromTip, const engine::Vec2& toTip,
                                        float step = 2.f);
    // The world point where the held tool paints when the finger is at `finger`.
    engine::Vec2 tipFor(const engine::Vec2& finger) const;
    engine::Vec2 fingerFor(const engine::Vec2& tip) const;

    // The screen after drawing a frame, top row first.
    engine::Image* screen();
    // Screen colour at world point `p`.
    engine::Color4B screenAt(const engine::Vec2& p);
    // Writes the screen to `name` under the test's folder (and LUMORA_SHOTS when set).
    void shot(const std::string& name);

    // The canvas of `bone`, read back (premultiplied, top row first); null without one.
    engine::Image* canvasImage(const std::string& bone);
    // The world point at the centre of canvas pixel (x, row) of `bone`'s canvas.
    engine::Vec2 canvasPixelToWorld(const std::string& bone, int x, int row);
    // The canvas pixel of `bone` under world point `p`, premultiplied.
    engine::Color4B canvasAt(const std::string& bone, const engine::Vec2& p);
    // Picture `path` of the content, premultiplied, at the canvas pixel that lies under
    // world point `p` on `bone`'s canvas (the colour pictures are laid over the canvas).
    engine::Color4B pictureAt(const std::string& path, const std::string& bone, const engine::Vec2& p);

    Make* _make = nullptr;
};
