/*
 * Opens a window or a hidden surface through SDL with a GLES 2.0 context, and joins it to the
 * renderer and the game's input handler. Creation goes through init, which ends in updateScreen:
 * that sizes the framebuffer the frames are drawn into and hands it to the renderer, and
 * swapBuffers later copies it into a window's back buffer. Events drained by pollEvents become
 * handler calls, with _touching and _inBackground keeping starts and ends paired. Window resizes
 * come back as events and lead to updateScreen again.
 */
#include "engine/platform/GLView.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"

namespace engine {

GLView::VideoSubsystem::~VideoSubsystem() {
    // SDL counts the starts of a subsystem, so a view whose init failed before its own start must
    // not give one back.
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLView::WindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

void GLView::ContextDeleter::operator()(void* context) const {
    SDL_GL_DeleteContext(context);
}

GLView* GLView::createWithWindow(const std::string& title, int width, int height, Size window) {
    auto* view = new GLView();
    return finishCreate(view, view->init(title, width, height, window, false));
}

GLView* GLView::createOffscreen(int width, int height, Size surface) {
    auto* view = new GLView();
    return finishCreate(view, view->init("offscreen", width, height, surface, true));
}

// This body runs before the members are destroyed, and those go in reverse order of declaration:
// context, window, then the video subsystem.
GLView::~GLView() {
    // Its GL objects go before the context does.
    releaseAndNull(_windowFrame);
}

// Width and height are the frame the game draws; window is the size it first shows at. A false
// return at any step needs no clean-up here, since the members release whatever was already made.
bool GLView::init(const std::string& title, int width, int height, Size window, bool offscreen) {
    if (width <= 0 || height <= 0) {
        logError("VIEW: frame size must be positive (%d x %d)", width, height);
        return false;
    }
    // One bad side replaces both: a window of 800 x 0 for a 640 x 960 frame becomes 640 x 960.
    if (window.width <= 0.f || window.height <= 0.f)
        window = Size(static_cast<float>(width), static_cast<float>(height));
    _offscreen = offscreen;
    // SDL picks its driver when video starts, so the hint has to come first. It is left out when
    // video already runs or the environment names a driver.
    if (offscreen && !SDL_WasInit(SDL_INIT_VIDEO) && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("VIEW: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // From here on the destructor owes SDL a quit, even if a later step fails.
    _video.started = true;
    // With no display SDL falls back to a driver whose windows nobody sees; a window
    // there would run forever unseen, so it counts as no window at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!offscreen && driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        logError("VIEW: no display to show a window on (SDL's video driver is %s)", driver);
        return false;
    }

    // SDL reads these attributes when it makes the window and the context, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int shownW = static_cast<int>(window.width), shownH = static_cast<int>(window.height);
    // Hidden and resizable exclude each other here. High DPI lets a window have more pixels than
    // points, which is why shownSize and getDrawableSize are kept apart.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // A tall portrait frame rarely fits a desktop; show it smaller, same shape.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // One factor for both sides keeps the shape, and the cap of 1 means a window is never
            // enlarged. On a usable area of 1920 x 1040, a 640 x 960 window gets 956.8 / 960,
            // about 0.997, and shows at 637 x 956.
            float fit = std::min({1.f, usable.w * 0.95f / shownW, usable.h * 0.92f / shownH});
            shownW = std::max(1, static_cast<int>(shownW * fit));
            shownH = std::max(1, static_cast<int>(shownH * fit));
        }
    }
    _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shownW,
                                   shownH, flags));
    if (!_window) {
        logError("VIEW: cannot create a window: %s", SDL_GetError());
        return false;
    }
    _context.reset(SDL_GL_CreateContext(_window.get()));
    if (!_context) {
        logError("VIEW: cannot create a GLES 2.0 context: %s", SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(_window.get(), _context.get()) != 0) {
        logError("VIEW: cannot make the GL context current: %s", SDL_GetError());
        return false;
    }
    // What the cache remembers may belong to an earlier context, so it is dropped before
    // updateScreen makes GL objects in this one.
    GLStateCache::instance().invalidate();
    setVsync(!offscreen);
    // Until setDesignResolutionSize is called, one design point is one frame pixel. These must be
    // set before updateScreen, whose projection divides the frame size by the scales.
    _frameSize = Size(static_cast<float>(width), static_cast<float>(height));
    _designSize = _frameSize;
    _policy = ResolutionPolicy::EXACT_FIT;
    _scaleX = _scaleY = 1.f;
    updateScreen();
    logInfo("VIEW: %s %d x %d, frame %d x %d (%s)", offscreen ? "offscreen" : "window", shownW, shownH, width,
            height, SDL_GetCurrentVideoDriver());
    return true;
}

// Window points, the units mouse events come in. Without a window it is 0 x 0, for which fitInside
// gives an empty rectangle.
Size GLView::shownSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Size GLView::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Called from init, on a size change and when the design resolution changes. A 640 x 960 frame on
// a 1920 x 1080 surface is scaled by 1.125, so it takes 720 x 1080 pixels starting at x = 600.
void GLView::updateScreen() {
    // The frame is drawn at the size it shows at, so it stays sharp in a window of any size.
    _shownPixels = fitInside(_frameSize, getDrawableSize());
    // An empty fit, as from a surface of no size, still asks for a target of 1 x 1.
    const int width = std::max(static_cast<int>(_shownPixels.size.width), 1);
    const int height = std::max(static_cast<int>(_shownPixels.size.height), 1);
    // A target of the right size is kept. The renderer is told in either case, because the
    // projection may have changed while the size did not.
    if (!_windowFrame || _windowFrame->getPixelsWide() != width || _windowFrame->getPixelsHigh() != height) {
        releaseAndNull(_windowFrame);
        assignRetained(_windowFrame, RenderTarget::create(width, height));
        if (!_windowFrame && !_offscreen)
            logWarning("VIEW: no framebuffer for the window; every frame is drawn whole");
    }
    // Framebuffer 0 is the surface itself, used when no target could be made.
    Renderer::getInstance()->setScreen(width, height, getScreenProjection(),
                                       _windowFrame ? _windowFrame->getFramebuffer() : 0,
                                       _windowFrame ? _windowFrame->getTexture() : nullptr);
}

void GLView::touch(TouchPhase phase, float windowX, float windowY) {
    // Kept in window points, so that a cancel can go through the same conversion as the touch
    // before it.
    _lastTouch = Vec2(windowX, windowY);
    if (_input.touch) _input.touch(phase, screenToWorld(windowX, windowY));
}

void GLView::handleWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // The release may never arrive once the window is gone, so the touch is cancelled
            // where it last was, before the game is told about the background.
            if (_touching) {
                _touching = false;
                touch(TouchPhase::Cancelled, _lastTouch.x, _lastTouch.y);
            }
            // Minimised and hidden can both arrive for one departure; the flag lets only the first
            // through.
            if (!_inBackground) {
                _inBackground = true;
                // A desktop window keeps its context while it is minimised or hidden.
                if (_input.background) _input.background(false);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // Shown also arrives when a window first appears. Nothing went to the background
            // before that, so the handler is not called.
            if (_inBackground) {
                _inBackground = false;
                if (_input.foreground) _input.foreground();
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateScreen();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (_input.quit) _input.quit();
            break;
        default:
            break;
    }
}

void GLView::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (_input.quit) _input.quit();
                break;
            case SDL_WINDOWEVENT:
                // Window events of other SDL windows are passed over.
                if (_window && e.window.windowID == SDL_GetWindowID(_window.get()))
                    handleWindowEvent(e.window.event);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press on the surround is on no part of the game.
                if (e.button.button == SDL_BUTTON_LEFT && !_touching &&
                    fitInside(_frameSize, shownSize())
                        .containsPoint(
                            Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))) {
                    // From now on moves and the release are passed on wherever they fall, so a
                    // drag may leave the frame and still end properly.
                    _touching = true;
                    touch(TouchPhase::Began, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement with no button held is no touch and is dropped.
                if (_touching)
                    touch(TouchPhase::Moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release whose press fell on the surround has no touch to end, so it is
                // ignored.
                if (e.button.button == SDL_BUTTON_LEFT && _touching) {
                    _touching = false;
                    touch(TouchPhase::Ended, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key is reported as one press, not as a stream of repeats.
                if (e.key.repeat) break;
                SDL_Keycode code = e.key.keysym.sym;
                // Both the press and the release of F11 stop here; the input handler sees neither.
                if (code == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN) toggleFullscreen();
                    break;
                }
                int keyCode =
                    (code == SDLK_ESCAPE || code == SDLK_AC_BACK) ? kKeyBack : static_cast<int>(code);
                if (_input.key) _input.key(keyCode, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_APP_WILLENTERBACKGROUND:
                // Shares its flag with the window events, so a departure reported both ways still
                // makes one call.
                if (!_inBackground) {
                    _inBackground = true;
                    // A phone's system may take the context of an app it sends away.
                    if (_input.background) _input.background(true);
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (_inBackground) {
                    _inBackground = false;
                    if (_input.foreground) _input.foreground();
                }
                break;
            default:
                break;
        }
    }
}

// The row is measured from the surface's bottom to the frame's lower edge. With a surface 2001
// high and a frame 1500 high at 250 from the top, the lower edge is at 1750 and the GL row is 251.
PixelRect GLView::shownPixelRect() const {
    // GL counts rows from the bottom.
    Size drawable = getDrawableSize();
    return {static_cast<int>(_shownPixels.getMinX()),
            static_cast<int>(drawable.height - _shownPixels.getMaxY()),
            static_cast<int>(_shownPixels.size.width), static_cast<int>(_shownPixels.size.height)};
}

// A surface 1600 pixels wide in a window of 800 points gives 2. With no window width it gives 1
// instead of dividing by zero.
float GLView::pixelRatio() const {
    Size shown = shownSize();
    return shown.width > 0.f ? getDrawableSize().width / shown.width : 1.f;
}

// The copy must come before the swap, which presents the back buffer. Without a framebuffer of its
// own the frame is already there, and an offscreen view skips the copy.
void GLView::swapBuffers() {
    if (_windowFrame && !_offscreen) {
        Size drawable = getDrawableSize();
        Renderer::getInstance()->showFrame(_windowFrame->getTexture(), shownPixelRect(), 0,
                                           static_cast<int>(drawable.width),
                                           static_cast<int>(drawable.height), pixelRatio());
    }
    SDL_GL_SwapWindow(_window.get());
}

Image* GLView::readShownPicture() {
    Renderer* renderer = Renderer::getInstance();
    Size drawable = getDrawableSize();
    const int wide = static_cast<int>(drawable.width), high = static_cast<int>(drawable.height);
    PixelRect at = shownPixelRect();
    // When the frame covers the whole surface there is no surround to add, so the renderer's
    // screen is already the full picture.
    if (!_windowFrame || (at.x == 0 && at.y == 0 && at.w == wide && at.h == high))
        return renderer->readScreen(0, 0, renderer->screenPixelsWide(), renderer->screenPixelsHigh());
    // Put together in a layer of its own: a window's back buffer is not there to read
    // between swaps, and an offscreen surface keeps the size it was made with.
    RenderTarget* shown = RenderTarget::create(wide, high);
    if (!shown) {
        logError("VIEW: no layer to put the shown picture together in");
        return nullptr;
    }
    // The same call as in swapBuffers, but aimed at the layer instead of framebuffer 0. The flush
    // after it makes sure the drawing is done before the pixels are read.
    renderer->showFrame(_windowFrame->getTexture(), at, shown->getFramebuffer(), wide, high, pixelRatio());
    renderer->flush();
    return shown->readPixels();
}

// The event goes through SDL's queue, so it meets the same tests as a real click: a press on the
// surround starts nothing. Fractions are cut, so 10.7 becomes 10.
void GLView::pressInWindow(float windowX, float windowY, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(_window.get());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(windowX);
    e.button.y = static_cast<Sint32>(windowY);
    SDL_PushEvent(&e);
}

bool GLView::resizeWindow(int width, int height) {
    if (width <= 0 || height <= 0) {
        logError("VIEW: a window must be at least a point a side (%d x %d)", width, height);
        return false;
    }
    // The size-changed event it brings lays the screen out again.
    SDL_SetWindowSize(_window.get(), width, height);
    return true;
}

void GLView::toggleFullscreen() {
    // SDL's desktop flag contains the plain fullscreen bit, so this test is true for either kind
    // of full screen.
    const bool full = (SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The window's new size arrives as a size-changed event.
    if (SDL_SetWindowFullscreen(_window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarning("VIEW: cannot switch to %s: %s", full ? "the window" : "the whole screen", SDL_GetError());
    }
}

// Needs a current context, which is why init calls it after making one. Only a failure to turn
// vsync on is logged.
void GLView::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) {
        logWarning("VIEW: vsync not available: %s", SDL_GetError());
    }
}

void GLView::setWindowTitle(const std::string& title) {
    SDL_SetWindowTitle(_window.get(), title.c_str());
}

}  // namespace engine
