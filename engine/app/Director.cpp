#include "engine/app/Director.h"

#include <algorithm>

#include "engine/actions/TransitionFade.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Touch.h"
#include "engine/base/Trace.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/VisibleRect.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/PictureLoader.h"
#include "engine/renderer/PictureWriter.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {
// The new scene is drawn ahead in this many bands (fewer, larger ones in a fade too short
// for them), at most one a frame, so that a band costs a frame little beside the old
// scene's own drawing. The bands start after the fade's first frame (the tap's, which
// built the scene) and wait while pictures are still being decoded, so no band waits
// for one, unless the frames left before the midpoint are needed for the bands left
// (with a spare frame or two).
constexpr int kAheadParts = 12;
constexpr int kAheadSpareFrames = 2;

// A real-time frame longer than this (a stall, a debugger) advances the game by this
// much only, so nothing jumps.
constexpr double kLongestStep = 0.25;

// True when drawing `node` paints all of `rect` opaquely. Looks through scenes and
// layers only (their visit draws every child unclipped) and trusts sprites and colour
// layers for their own quads; anything else counts as not covering.
bool coversOpaquely(Node* node, const AffineTransform& parentToWorld, const Rect& rect) {
    if (!node || !node->isVisible()) return false;
    if (node->isCascadeOpacityEnabled() && node->getDisplayedOpacity() == 0) return false;
    if (auto* transition = dynamic_cast<TransitionFade*>(node))
        return coversOpaquely(transition->getShownScene(), parentToWorld, rect);
    const AffineTransform world = parentToWorld.concat(node->getNodeToParentTransform());
    if (auto* sprite = dynamic_cast<Sprite*>(node)) return sprite->coversOpaquely(world, rect);
    if (auto* color = dynamic_cast<LayerColor*>(node)) {
        if (color->coversOpaquely(world, rect)) return true;
    } else if (!dynamic_cast<Scene*>(node) && !dynamic_cast<Layer*>(node)) {
        return false;
    }
    for (Node* child : node->getChildren())
        if (coversOpaquely(child, world, rect)) return true;
    return false;
}
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main() (held by singletons) still reach it.
    static Director* director = [] {
        auto* made = new Director();
        SceneServices::instance().setHost(made);
        return made;
    }();
    return director;
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (_view) _view->setInputHandler(InputHandler());
    assignRetained(_view, view);
    if (!_view) return;
    InputHandler input;
    input.touch = [this](TouchPhase phase, Vec2 world) { injectTouch(phase, world); };
    input.key = [this](int keyCode, bool pressed) { injectKey(keyCode, pressed); };
    input.background = [this](bool contextMayBeLost) { injectBackground(contextMayBeLost); };
    input.foreground = [this] { injectForeground(); };
    input.quit = [this] { end(); };
    _view->setInputHandler(input);
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size();
}

float Director::getRenderScale() const {
    if (!_view) return 1.f;
    return std::max(std::max(_view->getScaleX(), _view->getScaleY()), 0.01f);
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("DIRECTOR: runWithScene needs a scene");
        return;
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("DIRECTOR: replaceScene needs a scene");
        return;
    }
    if (scene == _runningScene) return;
    // A transition still running ends at once: its scene becomes the one replaced.
    if (_transition) _transition->finish();
    AudioEngine::getInstance()->beginSceneEffects();

    Scene* old = _runningScene;
    scene->retain();
    _runningScene = scene;

    if (auto* transition = dynamic_cast<TransitionFade*>(scene)) {
        _transition = transition;
        _fadeLayerStart = FadeLayerStart::FromScreen;
        _nextParts = 0;
        _aheadParts = kAheadParts;
        _nextDamage.invalidate();
        _layerShowsIn = false;
        recordSceneShown(scene);
        transition->start(old);
        if (old) old->release();  // the transition holds it now
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        // Freed after the frame: the caller may be a callback of the old scene.
        old->autorelease();
        _sceneLeftIn = kSceneLeftFrames;
    }
    recordSceneShown(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::transitionFinished(TransitionFade* transition) {
    if (transition != _transition) return;
    Scene* in = transition->getInScene();
    in->retain();
    _runningScene = in;
    _transition = nullptr;
    // The frame that shows the scene alone comes once more through the layer, which then
    // hands its record to the screen: the screen is not drawn whole after a fade.
    _fadeLayerEnding = _fadeLayer != nullptr;
    _sceneLeftIn = kSceneLeftFrames;
    transition->onExit();
    transition->cleanup();
    // Freed after the frame: this is called from the transition's own update.
    transition->autorelease();
    in->onEnterTransitionDidFinish();
}

void Director::recordSceneShown(Scene* scene) {
    const std::string name = scene->getTraceName();
    _shownSceneName = name;
    logDebug("DIRECTOR: scene %s", name.c_str());
    Trace::instance().record("scene", {{"name", name}});
}

void Director::reset() {
    cancelTouch();
    if (_transition) _transition->finish();
    if (Scene* old = _runningScene) {
        _runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    releaseAndNull(_fadeLayer);
    _fadeDamage.invalidate();
    _sceneLeftIn = 0;
    _screenBehind = false;
    SceneServices& services = SceneServices::instance();
    services.getScheduler()->unscheduleAll();
    services.getScheduler()->setTimeScale(1.f);
    services.getActionManager()->removeAllActions();
    services.getEventDispatcher()->removeAllEventListeners();
    setOpenGLView(nullptr);
    services.setContentScaleFactor(1.f);
    _animationInterval = 1.0 / 60.0;
    _fixedStep = 0.0;
    _totalTime = 0.0;
    _deltaTime = 0.f;
    _frames = 0;
    _clockStarted = false;
    _animating = true;
    _paused = false;
    _displayStats = false;
    _ending = false;
    _shownSceneName.clear();
    Trace::instance().setTime(0.0);
}

// --- the frame ---

void Director::mainLoop() {
    makeFrame(true);
}

void Director::mainLoopUndrawn() {
    makeFrame(false);
}

void Director::makeFrame(bool draw) {
    if (_view) _view->pollEvents();
    if (_animating && !_ending) {
        const double step = nextStep();
        _deltaTime = static_cast<float>(step);
        if (!_paused) {
            _totalTime += step;
            Trace::instance().setTime(_totalTime);
            Scheduler* scheduler = getScheduler();
            scheduler->update(_deltaTime);
            getActionManager()->update(_deltaTime * scheduler->getTimeScale());
        }
        TextureCache::getInstance()->uploadDecoded();
        PictureWriter::instance().deliverFinished();
        if (draw) {
            drawScene();
        } else {
            _screenBehind = true;
        }
        if (_view) {
            if (draw) _view->swapBuffers();
            // Nothing paces an offscreen view as a display does: the software rasterizer
            // would queue frames (or an undrawn frame's painting into canvases), with the
            // pictures and vertex data they hold, faster than it draws them, and memory
            // would grow with the backlog.
            if (_view->isOffscreen()) Renderer::getInstance()->finish();
        }
        // Once the first frame is shown, decoding ahead no longer holds anything up.
        if (++_frames == 1) PictureLoader::instance().yieldToFrames();
    }
    AutoreleasePool::instance().drain();
    if (_sceneLeftIn > 0 && --_sceneLeftIn == 0) {
        // The old scene is gone: the pictures and sound effects only it used leave the
        // caches now. The new scene's own clean-up, as it entered, found them still in use.
        SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        TextureCache::getInstance()->removeUnusedTextures();
        RenderTarget::releaseDepthBuffers();
        AudioEngine::getInstance()->releaseEffectsOfLeftScenes();
        if (_sceneLeft) _sceneLeft();
    }
}

double Director::nextStep() {
    const auto now = std::chrono::steady_clock::now();
    double real = 0.0;
    if (_clockStarted) real = std::chrono::duration<double>(now - _lastTick).count();
    _lastTick = now;
    _clockStarted = true;
    if (_fixedStep > 0.0) return _fixedStep;
    return std::clamp(real, 0.0, kLongestStep);
}

void Director::drawScene() {
    if (_screenBehind) {
        _screenBehind = false;
        drawSceneWhole();
        return;
    }
    Renderer* renderer = Renderer::getInstance();
    renderer->resetStats();
    if (drawFadeThroughLayer()) return;
    renderer->setBaseFollowsLayer(false);
    renderer->beginScreenFrame();
    drawSceneContent(_runningScene);
    // Only what changed since the last frame is drawn again where the screen keeps its
    // pixels; a software rasterizer spends most of a frame filling pixels.
    renderer->endScreenFrame(_view && _view->keepsFramePixels());
}

void Director::drawSceneWhole() {
    _fadeDamage.invalidate();
    _fadeLayerStart = FadeLayerStart::AsItWas;
    Renderer::getInstance()->invalidateScreen();
    drawScene();
}

void Director::drawSceneContent(Scene* scene) {
    Renderer* renderer = Renderer::getInstance();
    // Clearing costs a full-screen pass on a software rasterizer; an opaque picture
    // over the whole screen makes it pointless.
    const Rect screen = visibleWorldRect(renderer->getProjection());
    if (!coversOpaquely(scene, AffineTransform::identity(), screen))
        renderer->clear(Color4F(0.f, 0.f, 0.f, 1.f));
    if (scene) scene->visit(*renderer, AffineTransform::identity(), true);
}

// A fade changes every pixel every frame, while the scene under it changes little: the
// scene is kept in a layer of its own, redrawn only where it changed, and the screen is
// that layer darkened, one simple full-screen pass. The layer starts as a copy of the
// screen and ends by handing its record back, so neither end of the fade draws a scene
// whole; it is kept for the next fade.
bool Director::drawFadeThroughLayer() {
    const bool ending = _fadeLayerEnding;
    _fadeLayerEnding = false;
    Scene* shown = _transition ? _transition->getShownScene() : ending ? _runningScene : nullptr;
    if (!shown || !_view || !_view->keepsFramePixels()) return false;
    Renderer* renderer = Renderer::getInstance();
    const int w = renderer->screenPixelsWide(), h = renderer->screenPixelsHigh();
    if (_fadeLayer && (_fadeLayer->getPixelsWide() != w || _fadeLayer->getPixelsHigh() != h))
        releaseAndNull(_fadeLayer);
    if (!_fadeLayer) {
        assignRetained(_fadeLayer, RenderTarget::create(w, h));
        if (!_fadeLayer) return false;
        _fadeDamage.invalidate();
    }
    const bool firstFrame = _fadeLayerStart == FadeLayerStart::FromScreen;
    _fadeLayerStart = FadeLayerStart::AsItWas;
    const uint8_t veil = _transition ? _transition->getVeilOpacity() : 0;
    // The layer shows what the screen showed, so the screen's kept base of that scene goes
    // on serving the layer's frames drawn whole (her figure moving over a still close-up).
    renderer->setBaseFollowsLayer(true);
    if (_transition) {
        Scene* in = _transition->getInScene();
        if (shown != in && !firstFrame && _nextParts < _aheadParts && aheadDue()) drawAhead(in);
        if (shown == in && !_layerShowsIn) {
            _layerShowsIn = true;
            if (_nextParts == _aheadParts && _nextDamage.hasFrame()) {
                std::swap(_fadeLayer, _nextLayer);
                std::swap(_fadeDamage, _nextDamage);
                renderer->forgetBase();
            }
        }
    }
    if (veil < 255) {
        if (firstFrame) {
            renderer->beginLayerFrameFromScreen(_fadeLayer->getFramebuffer(), _fadeLayer->getTexture(),
                                                _fadeDamage);
        } else {
            renderer->beginLayerFrame(_fadeLayer->getFramebuffer(), _fadeLayer->getTexture(), _fadeDamage);
        }
        drawSceneContent(shown);
        renderer->endLayerFrame();
    } else if (firstFrame) {
        renderer->copyScreenToLayer(_fadeLayer->getTexture(), _fadeDamage);
    }
    renderer->beginScreenFrame();
    if (_transition) {
        _transition->drawLayerUnderVeil(*renderer, _fadeLayer->getTexture());
    } else {
        renderer->addQuad(rectQuad(visibleWorldRect(renderer->getProjection()), {255, 255, 255, 255}, true),
                          _fadeLayer->getTexture(), nullptr, BlendFunc::DISABLE);
    }
    renderer->endScreenFrame(true);
    if (ending && !_transition) {
        renderer->adoptLayerFrame(_fadeDamage);
        renderer->setBaseFollowsLayer(false);
    }
    return true;
}

double Director::framesToMidpoint() const {
    const double step = _fixedStep > 0.0 ? _fixedStep : std::max(static_cast<double>(_deltaTime), 1e-3);
    return _transition->getSecondsToMidpoint() / step;
}

bool Director::aheadDue() const {
    if (!TextureCache::getInstance()->isDecoding()) return true;
    return framesToMidpoint() <= _aheadParts - _nextParts + kAheadSpareFrames;
}

void Director::drawAhead(Scene* in) {
    Renderer* renderer = Renderer::getInstance();
    const int w = renderer->screenPixelsWide(), h = renderer->screenPixelsHigh();
    if (_nextLayer && (_nextLayer->getPixelsWide() != w || _nextLayer->getPixelsHigh() != h))
        releaseAndNull(_nextLayer);
    if (!_nextLayer) {
        assignRetained(_nextLayer, RenderTarget::create(w, h));
        if (!_nextLayer) return;
        _nextParts = 0;
    }
    // A part that could not be kept leaves the others unmatched: start again.
    if (_nextParts > 0 && !_nextDamage.hasFrame()) _nextParts = 0;
    if (_nextParts == 0)
        _aheadParts = std::clamp(static_cast<int>(framesToMidpoint()) - kAheadSpareFrames, 1, kAheadParts);
    const int top = h * _nextParts / _aheadParts, bottom = h * (_nextParts + 1) / _aheadParts;
    renderer->beginLayerPart(_nextLayer->getFramebuffer(), _nextLayer->getTexture(), _nextDamage,
                             {0, top, w, bottom - top});
    drawSceneContent(in);
    renderer->endLayerFrame();
    ++_nextParts;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) _animationInterval = seconds;
}

void Director::stopAnimation() {
    _animating = false;
}

void Director::startAnimation() {
    _animating = true;
    _clockStarted = false;
}

// --- input ---

void Director::injectTouch(TouchPhase phase, const Vec2& world) {
    if (phase == TouchPhase::Began) {
        // A began without the previous touch's end: that touch is over.
        cancelTouch();
        if (isInTransition()) return;
        _touch = Touch::create(0);
        _touch->retain();
        _touch->setTouchInfo(world);
        EventTouch event(TouchPhase::Began, _touch);
        getEventDispatcher()->dispatchEvent(&event);
        return;
    }
    if (!_touch) return;  // its began was ignored
    _touch->setTouchInfo(world);
    if (isInTransition() || phase == TouchPhase::Cancelled) {
        cancelTouch();
        return;
    }
    Touch* touch = _touch;
    if (phase == TouchPhase::Ended) _touch = nullptr;
    EventTouch event(phase, touch);
    getEventDispatcher()->dispatchEvent(&event);
    if (phase == TouchPhase::Ended) touch->release();
}

void Director::cancelTouch() {
    if (!_touch) return;
    Touch* touch = _touch;
    _touch = nullptr;
    EventTouch event(TouchPhase::Cancelled, touch);
    getEventDispatcher()->dispatchEvent(&event);
    touch->release();
}

void Director::injectKey(int keyCode, bool pressed) {
    if (isInTransition()) return;
    EventKeyboard event(keyCode, pressed);
    getEventDispatcher()->dispatchEvent(&event);
}

void Director::injectBackground(bool contextMayBeLost) {
    SceneServices::instance().setContextMayBeLost(contextMayBeLost);
    NotificationCenter::getInstance()->postNotification("event_come_to_background");
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void Director::injectForeground() {
    // The system may have taken the GL context while the app was away: every GL object
    // comes back before anything draws again.
    if (Texture2D::anyLost()) {
        const int failed = Renderer::getInstance()->remakeGLObjects();
        if (failed > 0)
            logError("VIEW: the GL context was lost; %d GL objects could not be made again", failed);
        // What the fade's layers held went with it.
        _fadeDamage.invalidate();
        _nextDamage.invalidate();
        _nextParts = 0;
    }
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
}

}  // namespace engine
