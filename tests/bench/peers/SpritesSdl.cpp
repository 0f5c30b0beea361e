// Sprites drawn with plain SDL_Renderer: each frame clears the screen and draws every
// mover with SDL_RenderCopyExF (its own position, rotation and scale), then reads back
// the pixel under the last one (drawn on top) and presents.
#include <vector>

#include "PeerRenderer.h"
#include "PeerWork.h"

// A run counts only if a sprite showed up: otherwise it exits through fail and prints no RESULT
// line.
int main(int argc, char** argv) {
    const peer::Command command{"sprites_sdl", "[--sprites N] [--frames F] [--warmup W] [--batching 0|1]",
                                "--sprites", 2000};
    const peer::Options options = peer::parseOptions(argc, argv, command);
    PeerRenderer view(command.program, options.batching, false);
    const std::vector<uint8_t> pixels = peer::spritePicture();
    SDL_Texture* texture = view.picture(pixels.data());
    std::vector<peer::Mover> movers = peer::movers(options.count);

    bool painted = false;
    double start = peer::now();
    for (int frame = 0; frame < options.warmup + options.frames; ++frame) {
        // The clock restarts once the warm-up is over: with warmup 10, frames 0 to 9 are drawn but
        // not timed.
        if (frame == options.warmup) start = peer::now();
        const uint8_t* clear = peer::kSpriteScreen;
        SDL_SetRenderDrawColor(view.renderer, clear[0], clear[1], clear[2], 255);
        SDL_RenderClear(view.renderer);
        for (peer::Mover& m : movers) {
            m.step();
            const float size = peer::kPictureSize * m.scale;
            // A mover's position is its centre, while the rectangle starts at its top left corner:
            // at scale 1.5 the size is 96, so it begins 48 pixels left and above. The null centre
            // below turns the sprite about its middle.
            const SDL_FRect to{m.x - size * 0.5f, m.y - size * 0.5f, size, size};
            SDL_RenderCopyExF(view.renderer, texture, nullptr, &to, m.angle, nullptr, SDL_FLIP_NONE);
        }
        unsigned char rgba[4];
        // Read before presenting, since the back buffer's content is undefined afterwards. The
        // read also makes SDL carry out the draws queued so far, inside the timed span.
        view.readPixel(static_cast<int>(movers.back().x), static_cast<int>(movers.back().y), rgba);
        painted = painted || rgba[0] != clear[0] || rgba[1] != clear[1] || rgba[2] != clear[2];
        SDL_RenderPresent(view.renderer);
    }
    const double seconds = peer::now() - start;
    SDL_DestroyTexture(texture);
    if (!painted)
        peer::fail(command.program, "the pixel under the last sprite always had the screen's colour");
    peer::printResult(command.program, options, "sprite", seconds);
    return 0;
}
