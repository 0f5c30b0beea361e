#include "Soak.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/math/AffineTransform.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureLoader.h"
#include "engine/renderer/PictureWriter.h"
#include "engine/renderer/Renderer.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_LEAK_CHECK 1
#endif
#endif
#ifdef LUMORA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using engine::TouchPhase;
constexpr int kBackKey = 6;

// How much more often a button is aimed at than an ordinary touchable thing: forward
// buttons pull the session through every scene, the ways out and the sound switch
// are there but rarer, so a session spends its time inside the scenes.
float weightForTag(int tag) {
    switch (tag) {
        case 101:  // next
        case 107:  // play
            return 3.f;
        case 108:  // photo
        case 112:  // album
            return 2.f;
        case 11:   // dialog cancel: most questions lead out of the scene on OK
        case 113:  // album edit
            return 2.f;
        case 10:  // dialog OK
            return 1.f;
        case 100:  // back
            return 0.5f;
        case 109:  // settings panel
            return 0.8f;
        case 110:  // reset
            return 0.6f;
        case 103:  // sound
        case 104:
            return 0.5f;
        case 102:  // home
            return 0.4f;
        case 105:  // more games
            return 0.3f;
        default:
            return 1.5f;
    }
}

bool isMenuItemUsable(const engine::Node* node) {
    auto* item = dynamic_cast<const engine::MenuItem*>(node);
    return item && item->isVisible() && item->isEnabled();
}

}  // namespace

Soak::Soak(long events, uint32_t seed) : _events(events), _random(seed) {
    engine::Random::seed(seed);
}

int Soak::run() {
    engine::Director* director = engine::Director::getInstance();
    engine::Size win = director->getWinSize();
    _screen = engine::Rect(0, 0, win.width, win.height);
    frame();
    while (_played < _events && !ended()) {
        skipTransition();
        if (ended()) break;
        playEvent();
        ++_played;
        if (_played % kReportEvery == 0) report();
    }
    std::printf("SOAK: done events=%ld frames=%lu ended=%d\n", _played, _frames, ended() ? 1 : 0);
    std::string scenes;
    for (const auto& [name, count] : _shown) scenes += " " + name + "=" + std::to_string(count);
    std::printf("SOAK: scenes%s\n", scenes.c_str());
    std::printf("SOAK: peak hwm_mb=%.1f scene=%s doing=%s %s\n", ProcessMemory::measure(false).residentPeak,
                _peakScene.c_str(), _peakDoing, _peak.fields().c_str());
    std::fflush(stdout);
#ifdef LUMORA_LEAK_CHECK
    // Now, while the scene, the caches and the singletons still hold what they own:
    // at exit the static caches are gone and everything they held would look leaked.
    // Our own threads end first: the checker stops every thread to scan it, and now and
    // then faulted on one caught busy (the picture decoder and writer, the audio mixer, the
    // driver's shader cache, which the soak tests turn off).
    engine::PictureLoader::instance().stopWorker();
    engine::PictureWriter::instance().stopWorker();
    engine::PictureWriter::instance().deliverFinished();
    engine::AudioEngine::getInstance()->shutdown();
    __lsan_do_leak_check();
#endif
    return 0;
}

void Soak::playEvent() {
    Target target;
    float roll = chance();
    if (roll < 0.50f) {
        if (pickTarget(target))
            tap(pointIn(target.box));
        else
            tap(anywhere());
    } else if (roll < 0.56f) {
        tap(anywhere());
    } else if (roll < 0.76f) {
        engine::Vec2 from = pickTarget(target) ? pointIn(target.box) : anywhere();
        engine::Vec2 to =
            chance() < 0.7f
                ? near(_screen.origin + engine::Vec2(_screen.size.width * 0.5f, _screen.size.height * 0.55f),
                       _screen.size.width * 0.35f)
                : anywhere();
        drag(from, to, between(2, 12));
    } else if (roll < 0.80f) {
        drag(anywhere(), anywhere(), between(1, 10));
    } else if (roll < 0.86f) {
        longPress(pickTarget(target) ? pointIn(target.box) : anywhere());
    } else if (roll < 0.88f) {
        // The title's back key asks to leave the game; rarer there, so sessions last.
        if (_scene != "Home" || chance() < 0.2f) backKey();
    } else if (roll < 0.90f) {
        backgroundTrip();
    } else {
        engine::Director* director = engine::Director::getInstance();
        double step = director->getFixedTimeStep();
        if (chance() < 0.5f) director->setFixedTimeStep(kCoarseStep);
        _doing = "wait";
        frames(between(2, 16));
        director->setFixedTimeStep(step);
    }
    frames(between(0, 2));
}

void Soak::tap(const engine::Vec2& at) {
    _doing = "tap";
    engine::Director* director = engine::Director::getInstance();
    director->injectTouch(TouchPhase::Began, at);
    frames(between(1, 2));
    director->injectTouch(TouchPhase::Ended, at);
    frame();
}

void Soak::drag(const engine::Vec2& from, const engine::Vec2& to, int steps) {
    _doing = "drag";
    engine::Director* director = engine::Director::getInstance();
    director->injectTouch(TouchPhase::Began, from);
    frame();
    // Touch screens sample faster than the display: two to four moves a frame.
    int perFrame = between(2, 4);
    for (int i = 1; i <= steps && !ended(); ++i) {
        float f = static_cast<float>(i) / steps;
        engine::Vec2 p = from + (to - from) * f;
        director->injectTouch(TouchPhase::Moved, near(p, 6.f));
        if (i % perFrame == 0 || i == steps) frame();
    }
    director->injectTouch(TouchPhase::Ended, to);
    frame();
}

void Soak::longPress(const engine::Vec2& at) {
    _doing = "long press";
    engine::Director* director = engine::Director::getInstance();
    director->injectTouch(TouchPhase::Began, at);
    int held = between(12, 40);
    bool jitter = chance() < 0.5f;
    for (int i = 0; i < held && !ended(); ++i) {
        if (jitter && i % 8 == 7) director->injectTouch(TouchPhase::Moved, near(at, 4.f));
        frame();
    }
    director->injectTouch(TouchPhase::Ended, at);
    frame();
}

void Soak::backKey() {
    _doing = "back key";
    engine::Director* director = engine::Director::getInstance();
    director->injectKey(kBackKey, true);
    director->injectKey(kBackKey, false);
    frame();
}

void Soak::backgroundTrip() {
    _doing = "background trip";
    engine::Director* director = engine::Director::getInstance();
    // Sometimes the app leaves with a finger still down, as when a call comes in.
    bool fingerDown = chance() < 0.3f;
    if (fingerDown) director->injectTouch(TouchPhase::Began, anywhere());
    // As the desktop window goes when minimised: its GL context stays.
    director->injectBackground(false);
    frames(between(1, 5));
    director->injectForeground();
    if (fingerDown) director->injectTouch(TouchPhase::Ended, anywhere());
    frame();
}

void Soak::frame() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isEnding()) return;
    const unsigned long drawn = director->getTotalFrames();
    director->mainLoop();
    ++_frames;
    const std::string& shown = director->getShownSceneName();
    if (shown != _scene) {
        _scene = shown;
        ++_shown[_scene];
    }
    notePeak();
    // Only a frame just drawn shows the scene as it is: in the background nothing is drawn
    // while touches may still move things.
    if (_frames % kCheckRedrawEvery == 0 && director->getTotalFrames() != drawn) {
        const char* doing = _doing;
        _doing = "redraw check";
        checkRedraw();
        notePeak();
        _doing = doing;
    }
}

void Soak::notePeak() {
    // Only a clearly higher frame is looked at closely: reading every mapping takes a while.
    if (ProcessMemory::residentNow() < _peak.resident + 0.5) return;
    _peak = ProcessMemory::measure(true);
    _peakScene = _scene.empty() ? "-" : _scene;
    _peakDoing = _doing;
}

// The frame on screen, drawn only where it changed, must equal the same frame drawn whole.
void Soak::checkRedraw() {
    const std::vector<size_t> partly = screenRowHashes();
    engine::Director::getInstance()->drawSceneWhole();
    const std::vector<size_t> whole = screenRowHashes();
    if (partly.empty() || partly.size() != whole.size()) return;
    long differing = 0;
    for (size_t i = 0; i < partly.size(); ++i) differing += partly[i] != whole[i];
    if (differing > 0) {
        std::printf("SOAK: redraw differs from the whole frame: %ld rows, frame %lu, scene %s\n", differing,
                    _frames, _scene.c_str());
    }
}

std::vector<size_t> Soak::screenRowHashes() {
    // A strip at a time, each let go before the next: two whole screens held for the
    // comparison would lift the resident set the soak measures by what the game never uses.
    constexpr int kStripRows = 64;
    engine::Renderer* renderer = engine::Renderer::getInstance();
    const int w = renderer->screenPixelsWide(), h = renderer->screenPixelsHigh();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<size_t> rows;
    rows.reserve(static_cast<size_t>(h));
    for (int y = 0; y < h; y += kStripRows) {
        const int high = std::min(kStripRows, h - y);
        engine::Image* strip = renderer->readScreen(0, y, w, high);
        if (!strip) return {};
        const char* pixels = reinterpret_cast<const char*>(strip->getData());
        for (int r = 0; r < high; ++r)
            rows.push_back(std::hash<std::string_view>()(std::string_view(pixels + r * rowBytes, rowBytes)));
        // Between frames only this check's own pictures wait in the pool.
        engine::AutoreleasePool::instance().drain();
    }
    return rows;
}

void Soak::frames(int count) {
    for (int i = 0; i < count && !ended(); ++i) frame();
}

void Soak::skipTransition() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->isInTransition()) return;
    _doing = "fade";
    // A fade in coarse steps, as on a device that stutters while it builds the scene.
    double step = director->getFixedTimeStep();
    director->setFixedTimeStep(kCoarseStep);
    for (int i = 0; i < 60 && director->isInTransition() && !ended(); ++i) frame();
    director->setFixedTimeStep(step);
}

bool Soak::ended() const {
    return engine::Director::getInstance()->isEnding();
}

bool Soak::pickTarget(Target& out) {
    std::vector<Target> targets;
    for (engine::Node* node : engine::Director::getInstance()->getEventDispatcher()->getTouchTargets())
        collectTargets(node, targets);
    float total = 0.f;
    for (const Target& t : targets) total += t.weight;
    if (total <= 0.f) return false;
    float pick = std::uniform_real_distribution<float>(0.f, total)(_random);
    for (const Target& t : targets) {
        pick -= t.weight;
        if (pick <= 0.f) {
            out = t;
            return true;
        }
    }
    out = targets.back();
    return true;
}

void Soak::collectTargets(engine::Node* node, std::vector<Target>& out) const {
    // A menu listens for all its items at once and covers the screen: aim at the items.
    if (dynamic_cast<engine::Menu*>(node)) {
        for (engine::Node* child : node->getChildren()) {
            if (isMenuItemUsable(child)) collectTargets(child, out);
        }
        return;
    }
    const engine::Size& size = node->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    engine::Rect box =
        node->getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
    box = box.intersection(_screen);
    if (box.size.width < 1.f || box.size.height < 1.f) return;
    Target t;
    t.box = box;
    // Whole-screen listeners: dialog veils, the character choice, scrolling views.
    bool wholeScreen = box.size.width * box.size.height > 0.8f * _screen.size.width * _screen.size.height;
    t.weight = wholeScreen ? 1.5f : weightForTag(node->getTag());
    out.push_back(t);
}

engine::Vec2 Soak::pointIn(const engine::Rect& box) {
    // The middle 80 % of a box: edges of pictures are often transparent.
    float fx = std::uniform_real_distribution<float>(0.1f, 0.9f)(_random);
    float fy = std::uniform_real_distribution<float>(0.1f, 0.9f)(_random);
    return {box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy};
}

engine::Vec2 Soak::anywhere() {
    // A few points land just outside the screen, as a finger sliding off the edge does.
    float x = std::uniform_real_distribution<float>(-8.f, _screen.size.width + 8.f)(_random);
    float y = std::uniform_real_distribution<float>(-8.f, _screen.size.height + 8.f)(_random);
    return {x, y};
}

engine::Vec2 Soak::near(const engine::Vec2& p, float radius) {
    std::normal_distribution<float> spread(0.f, radius);
    return {p.x + spread(_random), p.y + spread(_random)};
}

int Soak::between(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(_random);
}

float Soak::chance() {
    return std::uniform_real_distribution<float>(0.f, 1.f)(_random);
}

void Soak::report() const {
    std::printf("SOAK: events=%ld frames=%lu scene=%s rss_kb=%ld\n", _played, _frames,
                _scene.empty() ? "-" : _scene.c_str(), residentKilobytes());
    std::fflush(stdout);
}

long Soak::residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}
