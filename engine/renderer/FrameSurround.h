#pragma once

#include "engine/renderer/PixelRect.h"

namespace engine {

class GLProgramState;

// What a window of another shape than the game's frame shows round it: the browser
// page's backdrop (a pink glow above the middle fading to plum and a dark edge) with the
// frame's soft shadow on it, so the desktop window and the page look alike.
class FrameSurround {
public:
    // Colours of the backdrop's stops, from its centre out.
    static constexpr unsigned kCentre = 0xf3b6cf, kMiddle = 0x8a4d86, kEdge = 0x2b1d2e;

    // The program state that paints the surround over a quad covering a surface of
    // wide x high pixels in which the frame stands at `frame`; the shadow reaches as far
    // as the page's does at `pixelRatio` surface pixels a window point. Null (logged
    // once) when the program cannot be built. Held by this object.
    GLProgramState* stateFor(const PixelRect& frame, int wide, int high, float pixelRatio);

private:
    // Lives as long as the renderer that owns this, as its other program states do.
    GLProgramState* _state = nullptr;
    bool _tried = false;
};

}  // namespace engine
