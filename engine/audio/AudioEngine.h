#pragma once

#ifndef __EMSCRIPTEN__
#include "engine/audio/MixerHandles.h"
#endif

#include <array>
#include <map>
#include <set>
#include <string>

namespace engine {

// Background music and sound effects over SDL2_mixer (in a browser, Web Audio with the
// browser's own decoders; decoding finishes later, and a sound asked for before then
// starts when it is ready). The device opens on first use;
// when it cannot (no sound card), everything still works silently: ids are handed out,
// volumes kept, and the trace records what was asked:
//   {"event":"sound","file":F,"loop":L,"id":N}  {"event":"sound-stop","id":N}
//   {"event":"music","file":F,"loop":L}          {"event":"music-stop"}
//   {"event":"volume","music":M,"effects":E}     on every volume change
//   {"event":"music-pause"} {"event":"music-resume"} {"event":"effects-pause"} {"event":"effects-resume"}
// File names are resolved through FileUtils' search paths. A file that is missing or
// cannot be decoded is logged once ("AUDIO: cannot load F") and plays nothing.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Stops everything, frees every sound and closes the device; the next call opens
    // it again. The platform calls it before SDL_Quit.
    void shutdown();
    // shutdown(), with the volumes back at 1 and effect ids counted from the start.
    void reset();
    // True when a real (or dummy) audio device is open.
    bool isDeviceOpen();

    // Loads the music so that playing it starts at once; false when it cannot load.
    // Loaded music stays loaded until shutdown().
    bool preloadBackgroundMusic(const std::string& file);
    // Replaces the music that is playing; restarts it when it is the same file.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music plays: false when stopped, paused or at its end.
    bool isBackgroundMusicPlaying();
    // 0..1 (clamped).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // Plays a sound effect once or looping; pan -1 (left) .. 1 (right); gain scales
    // the effects volume. Pitch is not supported by the mixer: effects play at their
    // own pitch. Returns the effect id (> 0), or 0 when the file cannot be played.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Ids of effects that already ended, or 0, are ignored.
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // True while the effect plays or is paused.
    bool isEffectPlaying(unsigned id);
    // 0..1 (clamped); applies to effects already playing too.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Decodes an effect into the cache; false when it cannot load.
    bool preloadEffect(const std::string& file);
    // Stops the effect wherever it plays and drops it from the cache.
    void unloadEffect(const std::string& file);
    // A scene change begins: from now on the effects played or preloaded are the new
    // scene's.
    void beginSceneEffects();
    // Drops from the cache every effect that is not playing and was neither played nor
    // preloaded since beginSceneEffects(): the left scene's. One played again is decoded
    // again first.
    void releaseEffectsOfLeftScenes();
#ifndef __EMSCRIPTEN__
    // Bytes of samples the decoded effects in the cache hold (memory figures).
    size_t effectBytes() const;
#endif

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
#ifdef __EMSCRIPTEN__
    AudioEngine() = default;
    std::string resolve(const std::string& file);
    void reportLoadFailure(const std::string& file, const char* reason);
    unsigned nextId();
    void recordVolume();
    friend void reportWebAudioFailure(const char* file, const char* reason);

    unsigned _lastId = 0;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    std::set<std::string> _reportedMissing;
    // Effects the page holds, by id; each plays from its resolved file.
    std::map<unsigned, std::string> _effects;
    // Effect files the page has decoded, with the scene change each was last asked for in;
    // the music's buffer is not among them, since a paused song starts again from it.
    std::map<std::string, unsigned> _loaded;
    unsigned _sceneChanges = 0;
    enum class MusicState { Stopped, Playing, Paused };
    MusicState _musicState = MusicState::Stopped;
#else
    static constexpr int kChannels = 32;

    struct CachedEffect {
        ChunkHandle chunk;
        // The scene change the effect was last played or preloaded in.
        unsigned sceneChange = 0;
    };

    struct Channel {
        unsigned id = 0;  // 0: free
        bool loop = false;
        float gain = 1.0f;
        Mix_Chunk* chunk = nullptr;
    };

    AudioEngine() = default;
    void ensureOpen();
    // Full path of `file`, or empty after logging (once per name) that it is missing.
    std::string resolve(const std::string& file);
    void reportLoadFailure(const std::string& file, const char* reason);
    Mix_Chunk* loadChunk(const std::string& file);
    Mix_Music* loadMusic(const std::string& file);
    int channelOf(unsigned id);
    int freeChannel();
    unsigned nextId();
    void applyChannelVolume(int channel);
    void recordVolume();

    bool _tried = false;
    bool _open = false;
    bool _sdlAudioStarted = false;
    unsigned _lastId = 0;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;

    std::map<std::string, CachedEffect> _chunks;
    unsigned _sceneChanges = 0;
    std::array<Channel, kChannels> _channels{};
    // Silent mode: the looping effects that would be playing.
    std::set<unsigned> _silentLoops;
    std::set<std::string> _reportedMissing;

    // Music streams from its file, so keeping every loaded piece costs little.
    std::map<std::string, MusicHandle> _musicCache;
    enum class MusicState { Stopped, Playing, Paused };
    MusicState _musicState = MusicState::Stopped;
#endif
};

}  // namespace engine
