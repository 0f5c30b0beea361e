#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/base/Touch.h"
#include "engine/math/Geometry.h"
#include "engine/nodes/SceneHost.h"
#include "engine/renderer/ScreenDamage.h"

namespace engine {

class GLView;
class RenderTarget;
class Scene;
class Touch;
class TransitionFade;

// Runs the game: owns the clock, the scheduler, the action manager and the event
// dispatcher, holds the running scene and makes one frame per mainLoop() call:
//   poll input -> dispatch touches and keys -> timers, then actions -> draw the running
//   scene -> present -> drain the auto-release pool.
// The clock is real time, or a fixed step (setFixedTimeStep) for repeatable runs.
// The scheduler, action manager and dispatcher are the nodes' SceneServices; the
// Director is their host.
class Director : public SceneHost {
public:
    // Created on first use; lives for the process.
    static Director* getInstance();
    ~Director() override = default;

    // Retains the view and takes its input. Null detaches the view.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }

    // The design resolution size (the world's size in points); (0, 0) without a view.
    Size getWinSize() const override;
    // Pixels per point of render targets; 1 by default.
    void setContentScaleFactor(float scale) { SceneServices::instance().setContentScaleFactor(scale); }
    float getContentScaleFactor() const { return SceneServices::instance().getContentScaleFactor(); }
    // Screen pixels per world point; 1 without a view.
    float getRenderScale() const override;

    // The first scene: entered at once. With a scene already running, the same as
    // replaceScene. Null is logged and ignored.
    void runWithScene(Scene* scene);
    // Shows `scene` instead of the running one, at once: the old scene exits and is
    // cleaned up, the new one enters. A TransitionFade instead fades from the old scene
    // to its own. The old scene's memory stays valid until the end of the frame, so a
    // callback of the old scene may call this. Null is logged and ignored.
    void replaceScene(Scene* scene);
    // The scene being shown (a TransitionFade while one runs); null before the first.
    Scene* getRunningScene() const override { return _runningScene; }
    // True while a scene transition runs; touches and keys are ignored then.
    bool isInTransition() const { return _transition != nullptr; }
    // Called at the end of the frame after the one in which a scene change finished (a
    // fade's last frame), when the old scene is freed and the new one settled in, and the
    // sprite frames and textures nobody uses have left their caches: the host may give freed
    // memory back then, in a quiet frame. Kept by reset(). Empty for none.
    void setSceneLeftCallback(std::function<void()> callback) { _sceneLeft = std::move(callback); }
    // Trace name of the scene last put on screen (the incoming one during a fade).
    const std::string& getShownSceneName() const { return _shownSceneName; }

    // One frame (see above). While stopped (stopAnimation) it only polls input and
    // drains the pool; while paused, time stands still but the scene is drawn.
    void mainLoop();
    // One frame as mainLoop makes it, left undrawn: for a session nobody watches, which
    // only looks at the frames it takes pictures of. The next frame drawn is drawn whole,
    // as the screen still shows the last one drawn.
    void mainLoopUndrawn();
    // Draws the running scene into the back buffer without presenting it, so that a
    // caller may read the screen back (Renderer::readScreen) before mainLoop presents.
    void drawScene();
    // drawScene with every pixel drawn again, not only what changed since the last frame.
    void drawSceneWhole();

    // The frame interval the host paces mainLoop() by; 1/60 s by default.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void stopAnimation();
    // Restarts the loop; the real-time clock does not count the time it was stopped.
    void startAnimation();
    bool isAnimating() const { return _animating; }
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    // Each frame advances the clock by `seconds` (0 = real time).
    void setFixedTimeStep(double seconds) { _fixedStep = seconds > 0.0 ? seconds : 0.0; }
    double getFixedTimeStep() const { return _fixedStep; }
    // Simulated seconds since start-up (also the session trace's clock).
    double getTotalTime() const { return _totalTime; }
    // The last frame's step in seconds.
    float getDeltaTime() const { return _deltaTime; }
    // Frames made, drawn or not.
    unsigned getTotalFrames() const { return _frames; }

    Scheduler* getScheduler() { return SceneServices::instance().getScheduler(); }
    ActionManager* getActionManager() { return SceneServices::instance().getActionManager(); }
    EventDispatcher* getEventDispatcher() { return SceneServices::instance().getEventDispatcher(); }

    // Statistics overlay; not drawn on this platform.
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // Back to the state of a fresh start: the running scene (and a fade) ends, the finger
    // is cancelled, timers, actions and listeners go, the view is released and the clock
    // (and the trace's) stands at zero with the default settings.
    void reset();

    // Asks the host to leave its loop.
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }

    // Input as the view delivers it, for the scripted session runner and tests.
    // World points.
    void injectTouch(TouchPhase phase, const Vec2& world);
    void injectKey(int keyCode, bool pressed);
    // The app going to the background and coming back: the "event_come_to_background"
    // / "event_come_to_foreground" notifications and the Application's reactions. When
    // the GL context was lost meanwhile, the cached textures are made again first. Render
    // textures keep a copy of their pixels only where `contextMayBeLost`.
    void injectBackground(bool contextMayBeLost = true);
    void injectForeground();

    // Called by a TransitionFade when it has finished.
    void transitionFinished(TransitionFade* transition) override;

private:
    Director() = default;
    void makeFrame(bool draw);
    double nextStep();
    void recordSceneShown(Scene* scene);
    // Clears (unless `scene` covers the screen) and draws `scene`.
    void drawSceneContent(Scene* scene);
    // Draws the fade (and the frame after it) as its shown scene's layer under the veil;
    // false when there is no layer to draw through.
    bool drawFadeThroughLayer();
    // Frames before the fade's midpoint, at the last frame's step.
    double framesToMidpoint() const;
    // True when the next part of the fade's new scene is to be drawn ahead this frame.
    bool aheadDue() const;
    // Draws the next part of `in` into the layer drawn ahead.
    void drawAhead(Scene* in);
    void cancelTouch();

    GLView* _view = nullptr;
    Scene* _runningScene = nullptr;
    TransitionFade* _transition = nullptr;
    // During a fade: the shown scene's own framebuffer, redrawn where it changed; kept
    // between fades.
    RenderTarget* _fadeLayer = nullptr;
    ScreenDamage _fadeDamage;
    // A fade's first frame through the layer copies the screen into it first.
    enum class FadeLayerStart { AsItWas, FromScreen };
    FadeLayerStart _fadeLayerStart = FadeLayerStart::AsItWas;
    // The first frame after a fade still goes through the layer.
    bool _fadeLayerEnding = false;
    // The new scene, drawn ahead a part a frame while the old one fades out, and its
    // record: at the midpoint it becomes the fade layer, so no frame draws it whole.
    RenderTarget* _nextLayer = nullptr;
    ScreenDamage _nextDamage;
    int _nextParts = 0;
    int _aheadParts = 0;  // the parts this fade's new scene is drawn in
    bool _layerShowsIn = false;
    Touch* _touch = nullptr;  // the finger down, retained; null when none or ignored
    std::function<void()> _sceneLeft;
    // Frames until the scene-left callback, counting the one a change finished in; 0 for none.
    static constexpr int kSceneLeftFrames = 2;
    int _sceneLeftIn = 0;
    // Frames were made undrawn since the screen was last drawn.
    bool _screenBehind = false;

    double _animationInterval = 1.0 / 60.0;
    double _fixedStep = 0.0;
    double _totalTime = 0.0;
    float _deltaTime = 0.f;
    unsigned _frames = 0;
    std::chrono::steady_clock::time_point _lastTick;
    bool _clockStarted = false;
    bool _animating = true;
    bool _paused = false;
    bool _displayStats = false;
    bool _ending = false;
    std::string _shownSceneName;
};

}  // namespace engine
