#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Touch.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/PixelRect.h"

struct SDL_Window;

namespace engine {

class Image;
class RenderTarget;

enum class ResolutionPolicy {
    NO_BORDER,  // one scale, the larger of frame / design per axis; the design area is centred and may be cut
    SHOW_ALL,   // one scale, the smaller; the whole design area shows, with margins
    EXACT_FIT,  // each axis scaled on its own; the design area fills the frame
};

// Where the platform's input goes. Touch positions in world points. The back key is key code 6; other keys
// pass SDL's key code.
struct InputHandler {
    std::function<void(TouchPhase phase, Vec2 world)> touch;
    std::function<void(int keyCode, bool pressed)> key;
    // Going to the background says whether the system may take the GL context meanwhile.
    std::function<void(bool contextMayBeLost)> background;
    std::function<void()> foreground, quit;
};

// The window (or an offscreen surface; in a browser, the page's canvas with WebGL 1
// and the frame size in canvas pixels) with its GLES 2.0 context, the mapping from
// frame pixels to design points, and input translation. Creating a view makes its
// context current and points the renderer's screen target at it.
class GLView : public Ref {
public:
    static constexpr int kKeyBack = 6;

    // A window shown as wide as a portrait screen is at most (3 : 4) or narrower.
    static constexpr float kPortraitAspect = 0.75f;

    // A resizable window of frame size w x h pixels, its window `window` pixels (the
    // frame's own size when empty), shown scaled down to fit the desktop (keeping its
    // aspect) when it is larger; vsync on. Whatever shape the window has or is given
    // later, the frame shows whole in its middle, as large as fits, with the surround
    // round it. F11 switches between the window and the whole screen. Null (logged) when
    // SDL cannot make the window or a GLES 2.0 context, or has no display to show it on
    // (its video driver is offscreen or dummy). Auto-released.
    static GLView* createWithWindow(const std::string& title, int width, int height, Size window = {});
    // A hidden surface of `surface` pixels (the frame's w x h when empty) for headless
    // runs (SDL's offscreen driver unless SDL_VIDEODRIVER names another), showing the
    // frame as a window does; vsync off. Null (logged) on failure. Auto-released.
    static GLView* createOffscreen(int width, int height, Size surface = {});

    // The frame a window of w x h gives the game: the whole window in portrait; in a
    // window wider than kPortraitAspect, a column of that shape, the window's whole height.
    static Size portraitFrame(int windowWidth, int windowHeight);
    // The largest rectangle of `frame`'s shape inside `room`, centred, in whole units
    // (origin top-left); empty when either is empty.
    static Rect fitInside(Size frame, Size room);

    // The nominal frame in pixels (e.g. 640 x 960), whatever size the window shows at.
    Size getFrameSize() const { return _frameSize; }
    // Size of the GL surface in pixels as it really is now.
    Size getDrawableSize() const;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // Frame pixels per design point.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The part of the world the frame shows, in design points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Projection from world points onto the whole GL surface.
    Mat4 getScreenProjection() const;

    // SDL window coordinates (origin top-left, y down) to world points (origin
    // bottom-left, y up), accounting for a window shown at another size or shape than
    // the frame.
    Vec2 screenToWorld(float windowX, float windowY) const;
    // A press (or its release) of the mouse's left button at a window point, handled with
    // the window's other events at the next pollEvents().
    void pressInWindow(float windowX, float windowY, bool down);
    // Gives the window w x h points, as a player dragging its border would; false
    // (logged) where the host decides the size (a page's canvas).
    bool resizeWindow(int width, int height);
    // The picture the player sees now: the last frame drawn, and round it the surround
    // where the window has another shape. Null (logged) when it cannot be read.
    Image* readShownPicture();

    void setInputHandler(const InputHandler& handler) { _input = handler; }
    // Handles every pending SDL event, calling the input handler.
    void pollEvents();

    void swapBuffers();
    void setVsync(bool on);
    bool isOffscreen() const { return _offscreen; }
    // True when the screen still holds the last frame's pixels when the next frame
    // starts, so only what changed need be drawn again. An offscreen surface is a single
    // buffer; a window's back buffer is undefined after a swap, so a window is drawn
    // into a framebuffer of its own that each swap copies onto the back buffer. An
    // offscreen view draws into such a framebuffer too, never copied (nothing shows the
    // surface): its pixels then come out exactly as in a layer drawn beside it, which a
    // surface of another format does not promise.
    bool keepsFramePixels() const { return _offscreen || _windowFrame; }
    void setWindowTitle(const std::string& title);

private:
    GLView() = default;
    ~GLView() override;
    bool init(const std::string& title, int width, int height, Size window, bool offscreen);
    void updateScreen();
    // The size of the shown surface in the units input positions come in (SDL window
    // points; CSS pixels of the canvas in a browser).
    Size shownSize() const;
    // The world rectangle the frame shows.
    Rect shownWorldRect() const;
    void handleWindowEvent(int event);
    void touch(TouchPhase phase, float windowX, float windowY);

#ifdef __EMSCRIPTEN__
    // The WebGL context of the page's canvas, and input gathered by the browser's
    // callbacks until the next pollEvents().
    int _context = 0;
    Size _cssSize;
    std::vector<std::function<void()>> _pendingInput;
    long _fingerId = -1;  // the first finger down is the engine's touch
    bool _mouseDown = false;
    // The game is in the background while either holds.
    bool _pageHidden = false;
    bool _contextGone = false;
    friend struct WebInput;
    void queueTouch(TouchPhase phase, float x, float y);
#else
    // Declared in the order they must be made; destroyed in reverse.
    struct VideoSubsystem {
        bool started = false;
        ~VideoSubsystem();
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct ContextDeleter {
        void operator()(void* context) const;
    };
    VideoSubsystem _video;
    std::unique_ptr<SDL_Window, WindowDeleter> _window;
    std::unique_ptr<void, ContextDeleter> _context;
    // Where the frame stands on the surface, in its pixels (origin top-left).
    Rect _shownPixels;
    PixelRect shownPixelRect() const;  // the same, GL's rows
    float pixelRatio() const;          // surface pixels a window point
    void toggleFullscreen();
#endif
    bool _offscreen = false;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    InputHandler _input;
    bool _touching = false;
    Vec2 _lastTouch;  // window coordinates, for cancelling
    bool _inBackground = false;
    // The window's frame (window views only, null when GL cannot make it).
    RenderTarget* _windowFrame = nullptr;
};

}  // namespace engine
