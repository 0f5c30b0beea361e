/*
 * Plays one background track and a fixed number of effect channels through SDL_mixer, and without
 * a device keeps only the state and the trace going. Playback calls pass through ensureOpen, which
 * tries the device once. File names are resolved to full paths, which key the caches of effects
 * and music. An effect started gets an id that a channel record ties to a mixer channel; the end
 * of a sound is noticed only when a later call asks. Channel records hold plain pointers into the
 * effect cache, so a chunk's records must be cleared when it is freed.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

void ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

namespace {

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // NaN too
    return volume > 1.0f ? 1.0f : volume;
}

int mixerVolume(float volume) {
    // Maps 0 to 1 onto the mixer's 0 to 128: 0.5 becomes 64.
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

// Four decimals keep 0.3f from showing as 0.30000001192092896 in the trace.
double traceNumber(float value) {
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

AudioEngine::~AudioEngine() {
    shutdown();
}

void AudioEngine::ensureOpen() {
    if (_tried) return;
    // Set before the attempt, so a failure is not repeated on each later call; shutdown clears it
    // and allows another try.
    _tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("AUDIO: no audio (%s); playing silently", SDL_GetError());
        return;
    }
    _sdlAudioStarted = true;
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(wanted);
    // A missing decoder is not fatal: the device is still opened for the other formats.
    if ((got & MIX_INIT_MP3) == 0) logWarning("AUDIO: no mp3 decoder (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("AUDIO: cannot open the audio device (%s); playing silently", Mix_GetError());
        // Undoes the steps above, so shutdown finds nothing left to close.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudioStarted = false;
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannels);
    // The stored volume outlives shutdown, so a reopened device needs it applied again.
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    logInfo("AUDIO: device open (%s), %d channels", SDL_GetCurrentAudioDriver(), kChannels);
}

void AudioEngine::reset() {
    shutdown();
    // Ids start again from 1, so one handed out before a reset may come to name another effect
    // after it.
    _lastId = 0;
    _musicVolume = 1.0f;
    _effectsVolume = 1.0f;
}

void AudioEngine::shutdown() {
    if (_open) {
        // Playback is halted before the buffers it reads are freed, and chunks and music are freed
        // while the mixer is still open.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    _musicCache.clear();
    _musicState = MusicState::Stopped;
    _chunks.clear();
    // These records point at the chunks just freed.
    _channels = {};
    _silentLoops.clear();
    _reportedMissing.clear();
    if (_open) {
        Mix_CloseAudio();
        Mix_Quit();
        _open = false;
    }
    if (_sdlAudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudioStarted = false;
    }
    _tried = false;
}

bool AudioEngine::isDeviceOpen() {
    ensureOpen();
    return _open;
}

void AudioEngine::reportLoadFailure(const std::string& file, const char* reason) {
    // Once per name: a scene that plays a missing sound on every touch must not flood the log.
    if (_reportedMissing.insert(file).second) logError("AUDIO: cannot load %s%s", file.c_str(), reason);
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() || !FileUtils::getInstance()->isFileExist(path)) {
        reportLoadFailure(file, "");
        return {};
    }
    return path;
}

Mix_Chunk* AudioEngine::loadChunk(const std::string& file) {
    // The full path is the cache key, so two names for one file share a chunk.
    std::string path = resolve(file);
    if (path.empty()) return nullptr;
    auto cached = _chunks.find(path);
    if (cached != _chunks.end()) {
        // A cache hit marks the chunk as used in the current scene, so releaseEffectsOfLeftScenes
        // keeps it.
        cached->second.sceneChange = _sceneChanges;
        return cached->second.chunk.get();
    }
    ChunkHandle chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) {
        reportLoadFailure(file, (std::string(": ") + Mix_GetError()).c_str());
        return nullptr;
    }
    // Taken before the move; it stays valid because moving the handle does not move the chunk.
    Mix_Chunk* raw = chunk.get();
    _chunks.emplace(path, CachedEffect{std::move(chunk), _sceneChanges});
    return raw;
}

Mix_Music* AudioEngine::loadMusic(const std::string& file) {
    std::string path = resolve(file);
    if (path.empty()) return nullptr;
    auto cached = _musicCache.find(path);
    if (cached != _musicCache.end()) return cached->second.get();
    MusicHandle music(Mix_LoadMUS(path.c_str()));
    if (!music) {
        reportLoadFailure(file, (std::string(": ") + Mix_GetError()).c_str());
        return nullptr;
    }
    Mix_Music* raw = music.get();
    // Unlike effects, music stays cached until shutdown.
    _musicCache.emplace(path, std::move(music));
    return raw;
}

bool AudioEngine::preloadBackgroundMusic(const std::string& file) {
    ensureOpen();
    // Without a device, success means only that the file can be found.
    if (!_open) return !resolve(file).empty();
    return loadMusic(file) != nullptr;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    ensureOpen();
    if (_open) {
        Mix_Music* music = loadMusic(file);
        // On a failed load the current track and its state are left as they are.
        if (!music) return;
        // -1 repeats without end, 0 plays once.
        if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
            logError("AUDIO: cannot play %s: %s", file.c_str(), Mix_GetError());
            return;
        }
    } else if (resolve(file).empty()) {
        return;
    }
    // Reached with or without a device, so state and trace follow the same course in both cases.
    _musicState = MusicState::Playing;
    Trace::instance().record("music", {{"file", file}, {"loop", loop}});
}

void AudioEngine::stopBackgroundMusic() {
    ensureOpen();
    if (_musicState == MusicState::Stopped) return;
    if (_open) Mix_HaltMusic();
    _musicState = MusicState::Stopped;
    Trace::instance().record("music-stop");
}

void AudioEngine::pauseBackgroundMusic() {
    ensureOpen();
    if (_musicState != MusicState::Playing) return;
    if (_open) Mix_PauseMusic();
    _musicState = MusicState::Paused;
    Trace::instance().record("music-pause");
}

void AudioEngine::resumeBackgroundMusic() {
    ensureOpen();
    if (_musicState != MusicState::Paused) return;
    if (_open) Mix_ResumeMusic();
    _musicState = MusicState::Playing;
    Trace::instance().record("music-resume");
}

bool AudioEngine::isBackgroundMusicPlaying() {
    ensureOpen();
    if (_musicState != MusicState::Playing) return false;
    // A track that ran out is noticed only here. Without a device it counts as playing until it is
    // paused or stopped.
    if (_open && !Mix_PlayingMusic()) _musicState = MusicState::Stopped;
    return _musicState == MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    ensureOpen();
    _musicVolume = clampVolume(volume);
    if (_open) Mix_VolumeMusic(mixerVolume(_musicVolume));
    recordVolume();
}

void AudioEngine::recordVolume() {
    Trace::instance().record(
        "volume", {{"music", traceNumber(_musicVolume)}, {"effects", traceNumber(_effectsVolume)}});
}

unsigned AudioEngine::nextId() {
    // Skips 0 on wrap-around, because 0 means no effect.
    if (++_lastId == 0) _lastId = 1;
    return _lastId;
}

int AudioEngine::channelOf(unsigned id) {
    if (id == 0) return -1;
    for (int c = 0; c < kChannels; ++c) {
        if (_channels[c].id != id) continue;
        // Mix_Playing counts a paused channel as playing, so a paused effect keeps its channel and
        // id.
        if (Mix_Playing(c)) return c;
        _channels[c] = {};  // it ended by itself
        return -1;
    }
    return -1;
}

int AudioEngine::freeChannel() {
    for (int c = 0; c < kChannels; ++c) {
        if (!Mix_Playing(c)) return c;
    }
    // Every channel is busy: the oldest one-shot effect gives way, loops keep playing.
    int oldest = -1;
    for (int c = 0; c < kChannels; ++c) {
        if (_channels[c].loop) continue;
        // Ids grow with each start, so the lowest marks the oldest. With ids 7 (looping), 9 and
        // 12, the channel of 9 is taken; when all of them loop, the result stays -1.
        if (oldest < 0 || _channels[c].id < _channels[oldest].id) oldest = c;
    }
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

void AudioEngine::applyChannelVolume(int channel) {
    // The product is clamped: effects volume 0.5 and gain 1.5 give 0.75, or 96 of 128, while gain
    // 4 gives the full 128.
    Mix_Volume(channel, mixerVolume(_effectsVolume * _channels[channel].gain));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    ensureOpen();
    unsigned id = 0;
    if (!_open) {
        if (resolve(file).empty()) return 0;
        id = nextId();
        // Only loops are remembered, since without a device nothing tells when a one-shot would
        // end; isEffectPlaying reports false for it at once.
        if (loop) _silentLoops.insert(id);
    } else {
        Mix_Chunk* chunk = loadChunk(file);
        if (!chunk) return 0;
        int channel = freeChannel();
        if (channel < 0) {
            logWarning("AUDIO: all %d channels hold looping effects; %s not played", kChannels, file.c_str());
            return 0;
        }
        Channel& slot = _channels[channel];
        slot.gain = std::max(0.0f, gain);
        slot.loop = loop;
        slot.chunk = chunk;
        // Volume and panning are set before the start, so the first samples already have them, and
        // they replace what the channel's former effect left.
        applyChannelVolume(channel);
        float side = std::clamp(pan, -1.0f, 1.0f);
        // Only the far side is lowered: pan 0.5 gives left 128 and right 255. The centre gives 255
        // for both.
        Uint8 left = static_cast<Uint8>(side <= 0.0f ? 255 : std::lround(255 * (1.0f - side)));
        Uint8 right = static_cast<Uint8>(side >= 0.0f ? 255 : std::lround(255 * (1.0f + side)));
        Mix_SetPanning(channel, left, right);
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            logError("AUDIO: cannot play %s: %s", file.c_str(), Mix_GetError());
            // Drops the half-filled record, so that it holds neither the chunk nor an older id.
            slot = {};
            return 0;
        }
        // Taken only after the start succeeded, so failed plays use up no id.
        id = nextId();
        slot.id = id;
    }
    Trace::instance().record("sound", {{"file", file}, {"loop", loop}, {"id", id}});
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    ensureOpen();
    if (id == 0) return;
    if (_open) {
        int channel = channelOf(id);
        if (channel >= 0) {
            Mix_HaltChannel(channel);
            _channels[channel] = {};
        }
    } else {
        _silentLoops.erase(id);
    }
    // Recorded for any id but 0, even when the effect has already ended.
    Trace::instance().record("sound-stop", {{"id", id}});
}

void AudioEngine::pauseEffect(unsigned id) {
    ensureOpen();
    // An ended or unknown id gives -1 and the call does nothing, as it does without a device.
    int channel = _open ? channelOf(id) : -1;
    if (channel >= 0) Mix_Pause(channel);
}

void AudioEngine::resumeEffect(unsigned id) {
    ensureOpen();
    int channel = _open ? channelOf(id) : -1;
    if (channel >= 0) Mix_Resume(channel);
}

void AudioEngine::pauseAllEffects() {
    ensureOpen();
    if (_open) Mix_Pause(-1);
    Trace::instance().record("effects-pause");
}

void AudioEngine::resumeAllEffects() {
    ensureOpen();
    if (_open) Mix_Resume(-1);
    Trace::instance().record("effects-resume");
}

void AudioEngine::stopAllEffects() {
    ensureOpen();
    std::set<unsigned> stopped = _silentLoops;
    _silentLoops.clear();
    if (_open) {
        for (int c = 0; c < kChannels; ++c) {
            // Ids are gathered before the halt, after which Mix_Playing would report none. The set
            // also puts the trace in ascending id order.
            if (_channels[c].id != 0 && Mix_Playing(c)) stopped.insert(_channels[c].id);
            _channels[c] = {};
        }
        Mix_HaltChannel(-1);
    }
    for (unsigned id : stopped) Trace::instance().record("sound-stop", {{"id", id}});
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    ensureOpen();
    if (!_open) return _silentLoops.count(id) != 0;
    return channelOf(id) >= 0;
}

void AudioEngine::setEffectsVolume(float volume) {
    ensureOpen();
    _effectsVolume = clampVolume(volume);
    if (_open) {
        for (int c = 0; c < kChannels; ++c) {
            // The gain kept in the record is multiplied in again, so effects keep their relative
            // loudness.
            if (_channels[c].id != 0) applyChannelVolume(c);
        }
    }
    recordVolume();
}

bool AudioEngine::preloadEffect(const std::string& file) {
    ensureOpen();
    if (!_open) return !resolve(file).empty();
    return loadChunk(file) != nullptr;
}

void AudioEngine::unloadEffect(const std::string& file) {
    ensureOpen();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    auto cached = _chunks.find(path);
    if (cached == _chunks.end()) return;
    for (int c = 0; c < kChannels; ++c) {
        if (_channels[c].chunk != cached->second.chunk.get()) continue;
        // Several channels may play the same chunk; each is halted before the erase below frees
        // its samples.
        Mix_HaltChannel(c);
        _channels[c] = {};
    }
    _chunks.erase(cached);
}

size_t AudioEngine::effectBytes() const {
    size_t bytes = 0;
    for (const auto& [path, effect] : _chunks) bytes += effect.chunk->alen;
    return bytes;
}

void AudioEngine::beginSceneEffects() {
    // Starts a new scene stamp. Going from 3 to 4, effects loaded or played from then on carry 4,
    // and a later release drops those still at 3 unless they are playing.
    ++_sceneChanges;
}

void AudioEngine::releaseEffectsOfLeftScenes() {
    std::set<const Mix_Chunk*> playing;
    for (int c = 0; c < kChannels; ++c) {
        if (_channels[c].id != 0 && Mix_Playing(c)) playing.insert(_channels[c].chunk);
    }
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        const bool keep =
            it->second.sceneChange == _sceneChanges || playing.count(it->second.chunk.get()) != 0;
        if (!keep) {
            for (Channel& channel : _channels) {
                // The record of an ended effect may still name this chunk; left in place, it could
                // match a new chunk allocated at the same address.
                if (channel.chunk == it->second.chunk.get()) channel = {};
            }
        }
        // erase returns the next entry, since the erased iterator can no longer be advanced.
        it = keep ? std::next(it) : _chunks.erase(it);
    }
}

}  // namespace engine
