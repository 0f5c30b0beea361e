#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "engine/nodes/Layer.h"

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

    // Backdrop, mascot and the first two animations. False only when the engine layer
    // cannot be set up.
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
};
