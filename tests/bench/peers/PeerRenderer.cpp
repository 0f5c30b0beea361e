/*
 * Sets SDL up for peer benchmarks that draw through SDL_Renderer, and tears it down again. The
 * constructor goes through hints, video, window and renderer in that order and ends the program at
 * the first of the checked steps to fail, so a constructed object has both handles. Texture
 * creation and pixel reads use that renderer and exit in the same way, which spares callers a null
 * or error check.
 */
#include "PeerRenderer.h"

#include <algorithm>
#include <cstring>

#include "PeerWork.h"

PeerRenderer::PeerRenderer(const char* program, bool batching, bool renderTargets) : _program(program) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, batching ? "1" : "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) peer::failSdl(program, "SDL_Init");
    window = SDL_CreateWindow(program, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, peer::kScreenW,
                              peer::kScreenH, SDL_WINDOW_HIDDEN);
    if (!window) peer::failSdl(program, "window");
    renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | (renderTargets ? SDL_RENDERER_TARGETTEXTURE : 0));
    if (!renderer) peer::failSdl(program, "renderer");
    SDL_RendererInfo info{};
    // The driver hint is only a preference, so the name is checked: times from another backend
    // would not be comparable.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengles2") != 0) {
        peer::fail(program,
                   std::string("the renderer is not opengles2 but ") + (info.name ? info.name : "unknown"));
    }
    SDL_RenderSetLogicalSize(renderer, peer::kScreenW, peer::kScreenH);
}

PeerRenderer::~PeerRenderer() {
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

SDL_Texture* PeerRenderer::picture(const unsigned char* rgba) const {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             peer::kPictureSize, peer::kPictureSize);
    if (!texture || SDL_UpdateTexture(texture, nullptr, rgba, peer::kPictureSize * 4) != 0) {
        peer::failSdl(_program, "texture");
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void PeerRenderer::readPixel(int x, int y, unsigned char rgba[4]) const {
    // A point past the edge reads the nearest edge pixel, so x = 720 becomes 719.
    SDL_Rect one{std::clamp(x, 0, peer::kScreenW - 1), std::clamp(y, 0, peer::kScreenH - 1), 1, 1};
    if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) {
        peer::failSdl(_program, "SDL_RenderReadPixels");
    }
}
