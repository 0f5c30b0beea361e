#pragma once

#include <memory>

// SDL_mixer's sound types, named without its header: only AudioEngine.cpp sees it.
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Owners of SDL_mixer's decoded sounds; they free what they hold.
struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const;
};
using ChunkHandle = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicHandle = std::unique_ptr<Mix_Music, MusicDeleter>;

}  // namespace engine
