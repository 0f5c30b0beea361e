// Brush painting with plain SDL_Renderer: a 720 x 1280 target texture is the canvas;
// each frame copies the brush into it once a dab (SDL_RenderCopyF, for positions between
// pixels), then clears the screen, copies the canvas onto it, reads back the pixel under
// the frame's last dab and presents.
#include <cstring>
#include <vector>

#include "PeerRenderer.h"
#include "PeerWork.h"

int main(int argc, char** argv) {
    const peer::Command command{
        "dabs_sdl", "[--dabs D] [--frames F] [--warmup W] [--step S] [--batching 0|1]", "--dabs", 200};
    const peer::Options options = peer::parseOptions(argc, argv, command);
    PeerRenderer view(command.program, options.batching, true);
    SDL_Renderer* r = view.renderer;
    const std::vector<uint8_t> pixels = peer::brushPicture();
    SDL_Texture* brush = view.picture(pixels.data());
    SDL_SetTextureColorMod(brush, peer::kPaint[0], peer::kPaint[1], peer::kPaint[2]);
    SDL_SetTextureAlphaMod(brush, peer::kPaint[3]);
    SDL_Texture* canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                            peer::kScreenW, peer::kScreenH);
    if (!canvas) peer::failSdl(command.program, "canvas");
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r, canvas);
    SDL_SetRenderDrawColor(r, peer::kPaper[0], peer::kPaper[1], peer::kPaper[2], peer::kPaper[3]);
    SDL_RenderClear(r);

    peer::Stroke stroke(options.spacing);
    const float half = peer::kPictureSize * 0.5f;
    bool painted = false;
    double start = peer::now();
    for (int frame = 0; frame < options.warmup + options.frames; ++frame) {
        if (frame == options.warmup) start = peer::now();
        float x = 0.f, y = 0.f;
        SDL_SetRenderTarget(r, canvas);
        for (int dab = 0; dab < options.count; ++dab) {
            stroke.next(x, y);
            const SDL_FRect to{x - half, y - half, 2.f * half, 2.f * half};
            SDL_RenderCopyF(r, brush, nullptr, &to);
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, peer::kDabScreen[0], peer::kDabScreen[1], peer::kDabScreen[2], 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, canvas, nullptr, nullptr);
        unsigned char rgba[4];
        view.readPixel(static_cast<int>(x), static_cast<int>(y), rgba);
        // Paint shows neither bare paper nor the screen (a canvas that never reached it).
        painted = painted ||
                  (std::memcmp(rgba, peer::kPaper, 3) != 0 && std::memcmp(rgba, peer::kDabScreen, 3) != 0);
        SDL_RenderPresent(r);
    }
    const double seconds = peer::now() - start;
    SDL_DestroyTexture(canvas);
    SDL_DestroyTexture(brush);
    if (!painted) peer::fail(command.program, "the pixel under the last dab was never painted");
    peer::printResult(command.program, options, "dab", seconds);
    return 0;
}
