#pragma once

#include <string>

#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/Layer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {
class Node;
}

// The intro: a backdrop, the mascot and a chain of sheet animations (the eye on its
// own; left, then first right, then second right), 3.84 s in all, after which the game
// fades to the title and the host is asked for its news popup. No touches or keys.
class Loading : public engine::Layer {
public:
    // Despite its name, returns the layer; the caller wraps it in a scene. Null when
    // it cannot be built. Auto-released.
    static Loading* scene();
    // Starts decoding the pictures its first frame shows (search paths set), so they are
    // ready by the time the scene is built.
    static void prefetchPictures();

    // Backdrop, mascot and the first two animations; the later animations' sheets are
    // asked for a few frames later, so they are decoded on the worker by the time they
    // play. False only when the engine layer cannot be set up.
    virtual bool initScene();
    // Cuts `frames` frames out of the rows x columns grid of `sheet` and plays them once,
    // `secondsPerFrame` each, on a new carrier sprite at the design point `position`;
    // animCallback(carrier, code) follows. A sheet that cannot be loaded is logged and
    // the chain goes on as if its animation had played at once.
    void playAnim(int rows, int columns, int frames, const engine::Vec2& position, const std::string& sheet,
                  int code, float secondsPerFrame);
    // The end of an animation: code 0 starts the first right one, 1 the second right one,
    // 2 goes to the title; other codes do nothing.
    void animCallback(engine::Node* node, int code);

protected:
    Loading() = default;

private:
    // Starts loading the sheets of the later animations, held until the scene goes.
    void requestLaterSheets();

    engine::Vector<engine::Texture2D*> _laterSheets;
};
