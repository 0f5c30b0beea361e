#pragma once

#include <SDL_mixer.h>

#include <memory>

namespace engine {

// Owners of SDL_mixer's decoded sounds; they free what they hold.
struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using ChunkHandle = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicHandle = std::unique_ptr<Mix_Music, MusicDeleter>;

}  // namespace engine
