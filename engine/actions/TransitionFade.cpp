/*
 * Drives a timed change of scenes behind a coloured veil. start() takes hold of the old scene and
 * schedules updates; update() adds up time, swaps the scenes at half the duration and finishes at
 * the end. finish() can also come early, and then makes the swap itself before it lets go of the
 * old scene and tells the host. Drawing derives the veil's opacity from the elapsed time alone.
 */
#include "engine/actions/TransitionFade.h"

#include <algorithm>

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/SceneHost.h"
#include "engine/nodes/VisibleRect.h"
#include "engine/renderer/Renderer.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::black());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene) return nullptr;
    auto* transition = new TransitionFade(duration, scene, color);
    return finishCreate(transition, transition->init());
}

TransitionFade::TransitionFade(float duration, Scene* scene, const Color3B& color)
    : _in(scene), _duration(std::max(0.f, duration)), _color(color) {
    _in->retain();
}

TransitionFade::~TransitionFade() {
    releaseAndNull(_in);
    releaseAndNull(_out);
}

std::string TransitionFade::getTraceName() const {
    return _in->getTraceName();
}

void TransitionFade::start(Scene* outScene) {
    if (_started) return;
    _started = true;
    assignRetained(_out, outScene);
    if (_out) _out->onExitTransitionDidStart();
    onEnter();
    scheduleUpdate();
    // A fade without length swaps and finishes within this call.
    if (_duration <= 0.f) finish();
}

void TransitionFade::swapScenes() {
    // Set before the callbacks, so that a finish() called from one of them does not swap again.
    _swapped = true;
    if (_out) _out->onExit();
    _in->onEnter();
}

void TransitionFade::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    if (!_swapped && _elapsed + ActionInterval::kTimeSlack >= _duration / 2.0) swapScenes();
    // One long frame can pass both marks, in which case the swap still comes before the finish.
    if (_elapsed + ActionInterval::kTimeSlack >= _duration) finish();
}

void TransitionFade::finish() {
    if (_finished) return;
    // Set first, so that a nested call from a scene callback returns at once.
    _finished = true;
    if (!_swapped) swapScenes();
    if (_out) {
        _out->cleanup();
        // Freed after the frame: a callback of the old scene may have ended the fade.
        _out->autorelease();
        // The reference taken in start() now belongs to the autorelease pool; clearing the pointer
        // keeps the destructor from releasing it again.
        _out = nullptr;
    }
    if (SceneHost* host = SceneServices::instance().getHost()) host->transitionFinished(this);
}

double TransitionFade::getSecondsToMidpoint() const {
    return _swapped ? 0.0 : std::max(0.0, _duration / 2.0 - _elapsed);
}

uint8_t TransitionFade::getVeilOpacity() const {
    // 0 -> 1 over the first half, 1 -> 0 over the second.
    const double half = _duration / 2.0;
    // Stays at 1 when the duration is 0, which also avoids dividing by zero.
    double veil = 1.0;
    // For a fade of 2 s, 0.25 s gives a veil of 0.25 and opacity 64, and 1.5 s gives 0.5 and
    // opacity 128.
    if (half > 0.0) veil = _elapsed < half ? _elapsed / half : 1.0 - (_elapsed - half) / half;
    return static_cast<uint8_t>(std::clamp(veil, 0.0, 1.0) * 255.0 + 0.5);
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    // Under a solid veil the scene would be drawn for nothing.
    if (getVeilOpacity() < 255)
        if (Scene* shown = getShownScene()) shown->visit(renderer, parentToWorld, parentDirty);
    drawVeil(renderer);
}

void TransitionFade::drawLayerUnderVeil(Renderer& renderer, Texture2D* layer) const {
    const uint8_t alpha = getVeilOpacity();
    const bool black = _color.r == 0 && _color.g == 0 && _color.b == 0;
    // A full veil hides the layer, so the layer is not drawn. A coloured veil needs its own quad,
    // because a tint can only darken the picture, not add colour to it.
    if (alpha == 255 || !black) {
        if (alpha < 255)
            renderer.addQuad(rectQuad(visibleWorldRect(renderer.getProjection()), {255, 255, 255, 255}, true),
                             layer, nullptr, BlendFunc::DISABLE);
        drawVeil(renderer);
        return;
    }
    // Black at alpha a over an opaque picture leaves the picture times (1 - a): a tint
    // does it in the one pass that draws the layer, where a veil would fill the screen again.
    const auto keep = static_cast<uint8_t>(255 - alpha);
    // At alpha 64, keep is 191, which leaves the layer about three quarters of its brightness.
    renderer.addQuad(rectQuad(visibleWorldRect(renderer.getProjection()), {keep, keep, keep, 255}, true),
                     layer, nullptr, BlendFunc::DISABLE);
}

void TransitionFade::drawVeil(Renderer& renderer) const {
    const uint8_t alpha = getVeilOpacity();
    if (alpha == 0) return;
    // Premultiplied to match the blend function below: a channel of 200 at alpha 128 becomes 100.
    const Color4B color(static_cast<uint8_t>(_color.r * alpha / 255),
                        static_cast<uint8_t>(_color.g * alpha / 255),
                        static_cast<uint8_t>(_color.b * alpha / 255), alpha);
    const Rect r = visibleWorldRect(renderer.getProjection());
    // At full opacity nothing behind shows through, so blending is turned off.
    renderer.addQuad(rectQuad(r, color), nullptr, nullptr,
                     alpha == 255 ? BlendFunc::DISABLE : BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace engine
