#pragma once

#include <SDL.h>

// An SDL_Renderer on its opengles2 backend over a hidden 720 x 1280 window, vsync off,
// as a developer who never calls GL would set it up. Naming the backend makes SDL turn
// its command batching off unless asked; `batching` asks for it (or not, to compare).
// Exits 1 with a message when SDL cannot give that renderer.
struct PeerRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    PeerRenderer(const char* program, bool batching, bool renderTargets);
    ~PeerRenderer();
    PeerRenderer(const PeerRenderer&) = delete;
    PeerRenderer& operator=(const PeerRenderer&) = delete;

    // A static RGBA texture of the peers' picture size, alpha-blended, linear filtering.
    SDL_Texture* picture(const unsigned char* rgba) const;
    // The screen pixel at (x, y), clamped to the screen, as RGBA. Reading waits until
    // every draw of the frame is done, so a frame's time covers the drawing itself.
    void readPixel(int x, int y, unsigned char rgba[4]) const;

private:
    const char* _program;
};
