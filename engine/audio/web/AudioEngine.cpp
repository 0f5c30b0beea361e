// Music and effects through the page's Web Audio context. The browser decodes each
// file once (asynchronously); voices asked for while it decodes start when it is done.
// The ids, volumes, states and trace lines are kept here exactly as on the desktop.
#include "engine/audio/AudioEngine.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {

// Bridges the page's failure callback to the private reportLoadFailure(), which it can reach
// because the class names it a friend. The extern "C" function below goes through it.
void reportWebAudioFailure(const char* file, const char* reason) {
    AudioEngine::getInstance()->reportLoadFailure(file, reason);
}

}  // namespace engine

// The page calls this by name through ccall and no C++ code calls it, so EMSCRIPTEN_KEEPALIVE is
// what keeps the linker from dropping it. It can run long after the play call that asked for the
// file, since decoding finishes later.
extern "C" EMSCRIPTEN_KEEPALIVE void lumoraAudioLoadFailed(const char* file, const char* reason) {
    engine::reportWebAudioFailure(file, reason);
}

// clang-format off
EM_JS(void, webAudioInit, (), {
    if (Module.lumoraAudio) return;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    var audio = {ctx: null, buffers: {}, voices: {}, music: null, musicGain: null, effectsGain: null};
    Module.lumoraAudio = audio;
    if (!Ctx) return;
    audio.ctx = new Ctx();
    audio.musicGain = audio.ctx.createGain();
    audio.effectsGain = audio.ctx.createGain();
    audio.musicGain.connect(audio.ctx.destination);
    audio.effectsGain.connect(audio.ctx.destination);
    // Browsers start a context suspended until the player touches the page.
    var wake = function() { if (audio.ctx.state === "suspended" && !audio.hidden) audio.ctx.resume(); };
    ["pointerdown", "touchend", "keydown"].forEach(function(type) { window.addEventListener(type, wake, true); });
    audio.load = function(path) {
        // The entry is stored before decoding ends, so a second request for the same path shares
        // the running decode. A failed entry stays too, so the file is not tried again while the
        // entry exists.
        if (audio.buffers[path]) return audio.buffers[path];
        var bytes;
        try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
        var entry = {buffer: null, failed: false, waiting: []};
        audio.buffers[path] = entry;
        var fail = function(why) {
            entry.failed = true;
            entry.waiting = [];
            Module.ccall("lumoraAudioLoadFailed", null, ["string", "string"], [path, ": " + why]);
        };
        if (!bytes) { fail("unreadable"); return entry; }
        // decodeAudioData detaches the buffer it is given, and a byte view may cover only part of
        // its buffer. The slice hands over a separate copy with exactly the file's bytes.
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        audio.ctx.decodeAudioData(copy, function(buffer) {
            // The buffer must be set before the waiting starts run: audio.start would otherwise
            // find none and queue the voice again.
            entry.buffer = buffer;
            var waiting = entry.waiting;
            entry.waiting = [];
            waiting.forEach(function(start) { start(); });
        }, function(e) { fail(e && e.message ? e.message : "the browser cannot decode it"); });
        return entry;
    };
    // A voice plays one buffer once or looping; pausing keeps its place.
    audio.start = function(voice, offset) {
        var entry = audio.buffers[voice.path];
        // A voice stopped while its file was decoding is dropped here, so its queued start makes
        // no sound.
        if (!entry || entry.failed || voice.stopped) return;
        if (!entry.buffer) {
            entry.waiting.push(function() { if (!voice.paused) audio.start(voice, 0); });
            return;
        }
        // A Web Audio source node can be started only once, so each start and each resume builds a
        // new one on the shared decoded buffer.
        var source = audio.ctx.createBufferSource();
        source.buffer = entry.buffer;
        source.loop = voice.loop;
        source.connect(voice.input);
        source.onended = function() {
            // onended also fires after source.stop(). Pause and stop clear voice.source first, so
            // only a sound that ran out by itself matches here and is marked ended.
            if (voice.source === source && !voice.paused) { voice.source = null; voice.ended = true; }
        };
        voice.source = source;
        voice.ended = false;
        // Stores the context time at which the sound would have begun from its start. Starting at
        // time 10 with offset 3 gives 7, so a pause at time 12 finds 5 seconds played.
        voice.startedAt = audio.ctx.currentTime - offset;
        source.start(0, offset);
    };
    audio.pause = function(voice) {
        if (voice.paused || voice.stopped) return;
        voice.paused = true;
        voice.offset = 0;
        if (voice.source) {
            var duration = voice.source.buffer.duration;
            var played = audio.ctx.currentTime - voice.startedAt;
            // A looping voice may have run past its end several times, so only the remainder
            // counts: 5 seconds played of a 4 second loop resumes at 1. A single play is capped at
            // its duration.
            voice.offset = voice.loop ? played % duration : Math.min(played, duration);
            var source = voice.source;
            voice.source = null;
            source.stop();
        }
    };
    audio.resume = function(voice) {
        if (!voice.paused || voice.stopped) return;
        voice.paused = false;
        audio.start(voice, voice.offset || 0);
    };
    audio.stop = function(voice) {
        voice.stopped = true;
        if (voice.source) { var source = voice.source; voice.source = null; source.stop(); }
    };
    audio.voice = function(path, loop, output) {
        var voice = {path: path, loop: loop, paused: false, stopped: false, ended: false, source: null};
        voice.input = output;
        audio.load(path);
        return voice;
    };
    document.addEventListener("visibilitychange", function() {
        // The flag keeps the wake handler from resuming the context while the page is hidden.
        // Suspending also stops the context's clock, so hidden time does not count as played.
        audio.hidden = document.hidden;
        if (document.hidden) audio.ctx.suspend(); else audio.ctx.resume();
    });
});

EM_JS(void, webAudioPreload, (const char* path), {
    if (Module.lumoraAudio.ctx) Module.lumoraAudio.load(UTF8ToString(path));
});

EM_JS(void, webMusicPlay, (const char* path, int loop), {
    var audio = Module.lumoraAudio;
    if (!audio.ctx) return;
    if (audio.music) audio.stop(audio.music);
    audio.music = audio.voice(UTF8ToString(path), !!loop, audio.musicGain);
    audio.start(audio.music, 0);
});

// The numbers are those of the Control enum below; the two must stay in step. Stopping also
// forgets the voice, so a later pause or resume finds nothing to act on.
EM_JS(void, webMusicControl, (int what), {
    var audio = Module.lumoraAudio;
    if (!audio.ctx || !audio.music) return;
    if (what === 0) { audio.stop(audio.music); audio.music = null; }
    else if (what === 1) audio.pause(audio.music);
    else audio.resume(audio.music);
});

EM_JS(int, webMusicEnded, (), {
    var audio = Module.lumoraAudio;
    return audio.ctx && audio.music && audio.music.ended ? 1 : 0;
});

// Sets the gain node that all music or all effects pass through, so voices already playing follow
// at once.
EM_JS(void, webSetVolume, (int music, double volume), {
    var audio = Module.lumoraAudio;
    if (!audio.ctx) return;
    (music ? audio.musicGain : audio.effectsGain).gain.value = volume;
});

// Builds the path source, own gain, optional panner, effects gain. Without an audio context no
// voice is stored, and webEffectAlive then answers 0 for the id.
EM_JS(void, webEffectPlay, (unsigned id, const char* path, int loop, double pan, double gain), {
    var audio = Module.lumoraAudio;
    if (!audio.ctx) return;
    var level = audio.ctx.createGain();
    level.gain.value = gain;
    var output = level;
    if (pan !== 0 && audio.ctx.createStereoPanner) {
        var panner = audio.ctx.createStereoPanner();
        panner.pan.value = pan;
        level.connect(panner);
        output = panner;
    }
    output.connect(audio.effectsGain);
    var voice = audio.voice(UTF8ToString(path), !!loop, level);
    audio.voices[id] = voice;
    audio.start(voice, 0);
});

// 0 stop, 1 pause, 2 resume; id 0 means every effect.
EM_JS(void, webEffectControl, (unsigned id, int what), {
    var audio = Module.lumoraAudio;
    if (!audio.ctx) return;
    var ids = id ? [id] : Object.keys(audio.voices);
    ids.forEach(function(key) {
        var voice = audio.voices[key];
        if (!voice) return;
        if (what === 0) { audio.stop(voice); delete audio.voices[key]; }
        else if (what === 1) audio.pause(voice);
        else audio.resume(voice);
    });
});

// Forgets effects that ended by themselves; 1 while the effect plays or is paused.
EM_JS(int, webEffectAlive, (unsigned id), {
    var audio = Module.lumoraAudio;
    var voice = audio.voices[id];
    if (!voice) return 0;
    if (voice.ended) { delete audio.voices[id]; return 0; }
    return 1;
});

// Voices are stopped and forgotten before the buffer goes. The path must be the resolved one, as
// that is the key of both the voices and the buffers.
EM_JS(void, webEffectUnload, (const char* path), {
    var audio = Module.lumoraAudio;
    if (!audio.ctx) return;
    var file = UTF8ToString(path);
    Object.keys(audio.voices).forEach(function(key) {
        if (audio.voices[key].path === file) { audio.stop(audio.voices[key]); delete audio.voices[key]; }
    });
    delete audio.buffers[file];
});
// clang-format on

namespace engine {

namespace {

enum Control { Stop = 0, Pause = 1, Resume = 2 };

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // NaN too
    return volume > 1.0f ? 1.0f : volume;
}

// Four decimals keep 0.3f from showing as 0.30000001192092896 in the trace.
double traceNumber(float value) {
    // Widening to double comes first, so the division leaves the double nearest to the short
    // decimal: 0.3f becomes about 3000.0001, rounds to 3000 and gives 0.3.
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = [] {
        // Creates Module.lumoraAudio before any other call can reach it; the page functions read
        // it without checking that it exists.
        webAudioInit();
        return new AudioEngine();
    }();
    return instance;
}

AudioEngine::~AudioEngine() = default;

void AudioEngine::reset() {
    // Effects stop before the id counter restarts, so an id handed out again cannot meet a voice
    // that still holds it.
    shutdown();
    _lastId = 0;
    _musicVolume = 1.0f;
    _effectsVolume = 1.0f;
    webSetVolume(1, _musicVolume);
    webSetVolume(0, _effectsVolume);
}

void AudioEngine::shutdown() {
    stopAllEffects();
    stopBackgroundMusic();
    // Lets a file that is still missing be logged again after the shutdown.
    _reportedMissing.clear();
}

bool AudioEngine::isDeviceOpen() {
    return EM_ASM_INT({ return Module.lumoraAudio.ctx ? 1 : 0; }) != 0;
}

// Called with the requested name and an empty reason when resolve() finds no file, and with the
// resolved path and ": reason" when the page cannot read or decode it.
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

// True means the file was found and handed to the page. Decoding may still fail later, which shows
// up only in the log.
bool AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string path = resolve(file);
    if (path.empty()) return false;
    webAudioPreload(path.c_str());
    return true;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    // A missing file leaves the current music and its state untouched.
    if (path.empty()) return;
    webMusicPlay(path.c_str(), loop ? 1 : 0);
    _musicState = MusicState::Playing;
    Trace::instance().record("music", {{"file", file}, {"loop", loop}});
}

void AudioEngine::stopBackgroundMusic() {
    if (_musicState == MusicState::Stopped) return;
    webMusicControl(Stop);
    _musicState = MusicState::Stopped;
    Trace::instance().record("music-stop");
}

void AudioEngine::pauseBackgroundMusic() {
    if (_musicState != MusicState::Playing) return;
    webMusicControl(Pause);
    _musicState = MusicState::Paused;
    Trace::instance().record("music-pause");
}

void AudioEngine::resumeBackgroundMusic() {
    if (_musicState != MusicState::Paused) return;
    webMusicControl(Resume);
    _musicState = MusicState::Playing;
    Trace::instance().record("music-resume");
}

bool AudioEngine::isBackgroundMusicPlaying() {
    if (_musicState != MusicState::Playing) return false;
    // The page does not announce the end of a song, so the state moves to Stopped only when
    // someone asks here.
    if (webMusicEnded()) _musicState = MusicState::Stopped;
    return _musicState == MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    webSetVolume(1, _musicVolume);
    recordVolume();
}

void AudioEngine::recordVolume() {
    Trace::instance().record(
        "volume", {{"music", traceNumber(_musicVolume)}, {"effects", traceNumber(_effectsVolume)}});
}

unsigned AudioEngine::nextId() {
    // Skips 0 when the counter wraps: 0 means "not played" to callers and "every effect" to
    // webEffectControl.
    if (++_lastId == 0) _lastId = 1;
    return _lastId;
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string path = resolve(file);
    if (path.empty()) return 0;
    unsigned id = nextId();
    // Pan is held to its range, so -3 becomes -1. A negative gain becomes 0, while one above 1 is
    // passed on and amplifies.
    webEffectPlay(id, path.c_str(), loop ? 1 : 0, std::clamp(pan, -1.0f, 1.0f), std::max(0.0f, gain));
    // Both maps use the resolved path, so unloadEffect() and releaseEffectsOfLeftScenes() match
    // the page's keys whatever name the caller used.
    _effects[id] = path;
    _loaded[path] = _sceneChanges;
    Trace::instance().record("sound", {{"file", file}, {"loop", loop}, {"id", id}});
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // Passing 0 on would stop every effect.
    if (id == 0) return;
    webEffectControl(id, Stop);
    _effects.erase(id);
    Trace::instance().record("sound-stop", {{"id", id}});
}

void AudioEngine::pauseEffect(unsigned id) {
    if (id != 0) webEffectControl(id, Pause);
}

void AudioEngine::resumeEffect(unsigned id) {
    if (id != 0) webEffectControl(id, Resume);
}

void AudioEngine::pauseAllEffects() {
    webEffectControl(0, Pause);
    Trace::instance().record("effects-pause");
}

void AudioEngine::resumeAllEffects() {
    webEffectControl(0, Resume);
    Trace::instance().record("effects-resume");
}

void AudioEngine::stopAllEffects() {
    std::set<unsigned> stopped;
    for (const auto& [id, path] : _effects) {
        // Must be asked before the stop below, which deletes the voices. Effects that had already
        // ended get no "sound-stop" line.
        if (webEffectAlive(id)) stopped.insert(id);
    }
    webEffectControl(0, Stop);
    _effects.clear();
    for (unsigned id : stopped) Trace::instance().record("sound-stop", {{"id", id}});
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    auto it = _effects.find(id);
    if (it == _effects.end()) return false;
    if (webEffectAlive(id)) return true;
    // Ended effects are forgotten when asked about; webEffectAlive has already dropped the page's
    // voice.
    _effects.erase(it);
    return false;
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    webSetVolume(0, _effectsVolume);
    recordVolume();
}

bool AudioEngine::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (path.empty()) return false;
    webAudioPreload(path.c_str());
    _loaded[path] = _sceneChanges;
    return true;
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Looks the path up directly instead of through resolve(), so unloading an unknown name does
    // not report a load failure.
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return;
    webEffectUnload(path.c_str());
    for (auto it = _effects.begin(); it != _effects.end();) {
        it = it->second == path ? _effects.erase(it) : std::next(it);
    }
    _loaded.erase(path);
}

// Call it before the new scene plays or preloads anything, and releaseEffectsOfLeftScenes() after.
// Effects asked for in between carry the new number and are kept.
void AudioEngine::beginSceneEffects() {
    ++_sceneChanges;
}

void AudioEngine::releaseEffectsOfLeftScenes() {
    std::set<std::string> playing;
    // The first pass forgets ended effects and collects the files still in use, so the second does
    // not cut off a sound that is playing or paused.
    for (auto it = _effects.begin(); it != _effects.end();) {
        const bool alive = webEffectAlive(it->first) != 0;
        if (alive) playing.insert(it->second);
        it = alive ? std::next(it) : _effects.erase(it);
    }
    for (auto it = _loaded.begin(); it != _loaded.end();) {
        // With the counter at 4, a file last asked for at 3 goes unless it is in use. One kept
        // only for that reason retains its 3, so a later release drops it once it has ended.
        const bool keep = it->second == _sceneChanges || playing.count(it->first) != 0;
        if (!keep) webEffectUnload(it->first.c_str());
        it = keep ? std::next(it) : _loaded.erase(it);
    }
}

}  // namespace engine
