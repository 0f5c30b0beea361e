// The view in a browser: WebGL 1 on the page's canvas "#canvas", input from the
// browser's touch, mouse, key and visibility events.
#include "engine/platform/GLView.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// What handleWindowEvent() is told about the page.
constexpr int kPageShown = 0;
constexpr int kPageHidden = 1;
constexpr int kCanvasResized = 2;
constexpr int kContextLost = 3;
constexpr int kContextRestored = 4;

// Where the canvas's top left corner lies in the page's window, in CSS pixels.
EM_JS(double, canvasLeftInWindow, (),
      { return document.getElementById("canvas").getBoundingClientRect().left; });
EM_JS(double, canvasTopInWindow, (),
      { return document.getElementById("canvas").getBoundingClientRect().top; });

Size canvasCssSize() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

// The browser's callbacks, queued on the view so that input reaches the game at the
// start of a frame as it does on the desktop.
struct WebInput {
    static GLView* viewOf(void* userData) { return static_cast<GLView*>(userData); }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
        GLView* view = viewOf(userData);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const float x = static_cast<float>(t.targetX);
            const float y = static_cast<float>(t.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (view->_fingerId >= 0 || view->_mouseDown) continue;
                view->_fingerId = t.identifier;
                view->queueTouch(TouchPhase::Began, x, y);
            } else if (t.identifier == view->_fingerId) {
                TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHMOVE  ? TouchPhase::Moved
                                   : type == EMSCRIPTEN_EVENT_TOUCHEND ? TouchPhase::Ended
                                                                       : TouchPhase::Cancelled;
                if (phase != TouchPhase::Moved) view->_fingerId = -1;
                view->queueTouch(phase, x, y);
            }
        }
        // Kept from the page, so a drag neither scrolls nor zooms nor turns into a mouse click.
        return EM_TRUE;
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
        GLView* view = viewOf(userData);
        // Moves and the release are heard on the window, whose targetX/Y count from the
        // window's corner, not the canvas's; where the canvas is centred in a wider window,
        // they would land beside the press.
        const float x = static_cast<float>(e->clientX - canvasLeftInWindow());
        const float y = static_cast<float>(e->clientY - canvasTopInWindow());
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            if (e->button != 0 || view->_mouseDown || view->_fingerId >= 0) return EM_FALSE;
            view->_mouseDown = true;
            view->queueTouch(TouchPhase::Began, x, y);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            if (view->_mouseDown) view->queueTouch(TouchPhase::Moved, x, y);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            if (e->button != 0 || !view->_mouseDown) return EM_FALSE;
            view->_mouseDown = false;
            view->queueTouch(TouchPhase::Ended, x, y);
        }
        return EM_TRUE;
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* userData) {
        if (e->repeat) return EM_FALSE;
        const bool back = std::string(e->key) == "Escape" || std::string(e->key) == "GoBack";
        int code = back ? GLView::kKeyBack : static_cast<int>(e->keyCode);
        bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
        GLView* view = viewOf(userData);
        view->_pendingInput.push_back([view, code, pressed] {
            if (view->_input.key) view->_input.key(code, pressed);
        });
        return back ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
        GLView* view = viewOf(userData);
        // A hidden page gets no animation frames, so this is handled now, not queued.
        view->handleWindowEvent(e->hidden ? kPageHidden : kPageShown);
        return EM_FALSE;
    }

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* userData) {
        GLView* view = viewOf(userData);
        view->_pendingInput.push_back([view] { view->handleWindowEvent(kCanvasResized); });
        return EM_FALSE;
    }

    static EM_BOOL onContextLost(int, const void*, void* userData) {
        logWarning("VIEW: the browser took the WebGL context away; the game waits for it to come back");
        viewOf(userData)->handleWindowEvent(kContextLost);
        // The browser gives a new context only to a page that says it wants one.
        return EM_TRUE;
    }

    static EM_BOOL onContextRestored(int, const void*, void* userData) {
        logInfo("VIEW: the browser gave the WebGL context back");
        viewOf(userData)->handleWindowEvent(kContextRestored);
        return EM_TRUE;
    }
};

void GLView::queueTouch(TouchPhase phase, float x, float y) {
    _pendingInput.push_back([this, phase, x, y] {
        _touching = phase == TouchPhase::Began || phase == TouchPhase::Moved;
        touch(phase, x, y);
    });
}

// The page keeps the canvas in the frame's shape and draws the surround round it, so the
// window's size is the page's business.
GLView* GLView::createWithWindow(const std::string& title, int width, int height, Size) {
    auto* view = new GLView();
    return finishCreate(view, view->init(title, width, height, {}, false));
}

GLView* GLView::createOffscreen(int width, int height, Size) {
    // A page always has its canvas; headless browsers draw it all the same.
    return createWithWindow("Lumora", width, height);
}

GLView::~GLView() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    releaseAndNull(_windowFrame);
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

bool GLView::init(const std::string& title, int width, int height, Size, bool offscreen) {
    if (width <= 0 || height <= 0) {
        logError("VIEW: frame size must be positive (%d x %d)", width, height);
        return false;
    }
    _offscreen = offscreen;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    _context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (_context <= 0) {
        logError("VIEW: this browser cannot make a WebGL context (%d)", _context);
        return false;
    }
    if (emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        logError("VIEW: cannot make the WebGL context current");
        return false;
    }
    GLStateCache::instance().invalidate();
    setWindowTitle(title);
    _cssSize = canvasCssSize();
    _frameSize = Size(static_cast<float>(width), static_cast<float>(height));
    _designSize = _frameSize;
    _policy = ResolutionPolicy::EXACT_FIT;
    _scaleX = _scaleY = 1.f;

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, WebInput::onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, WebInput::onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, WebInput::onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, WebInput::onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, WebInput::onMouse);
    // Moves and the release are followed outside the canvas too, as a held finger would be.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebInput::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebInput::onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebInput::onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebInput::onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, WebInput::onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebInput::onResize);
    emscripten_set_webglcontextlost_callback(
        kCanvas, this, EM_TRUE, reinterpret_cast<em_webgl_context_callback>(WebInput::onContextLost));
    emscripten_set_webglcontextrestored_callback(
        kCanvas, this, EM_TRUE, reinterpret_cast<em_webgl_context_callback>(WebInput::onContextRestored));

    updateScreen();
    logInfo("VIEW: canvas %d x %d pixels, %g x %g CSS pixels", width, height, _cssSize.width,
            _cssSize.height);
    return true;
}

Size GLView::shownSize() const {
    return _cssSize;
}

Size GLView::getDrawableSize() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void GLView::updateScreen() {
    Size drawable = getDrawableSize();
    const int width = std::max(static_cast<int>(drawable.width), 1);
    const int height = std::max(static_cast<int>(drawable.height), 1);
    // The page's drawing buffer is cleared after it is shown, so frames are kept in a
    // framebuffer of their own that each swap copies onto it.
    if (!_windowFrame || _windowFrame->getPixelsWide() != width || _windowFrame->getPixelsHigh() != height) {
        releaseAndNull(_windowFrame);
        assignRetained(_windowFrame, RenderTarget::create(width, height));
        if (!_windowFrame) logWarning("VIEW: no framebuffer for the canvas; every frame is drawn whole");
    }
    Renderer::getInstance()->setScreen(width, height, getScreenProjection(),
                                       _windowFrame ? _windowFrame->getFramebuffer() : 0,
                                       _windowFrame ? _windowFrame->getTexture() : nullptr);
}

void GLView::touch(TouchPhase phase, float windowX, float windowY) {
    _lastTouch = Vec2(windowX, windowY);
    if (_input.touch) _input.touch(phase, screenToWorld(windowX, windowY));
}

void GLView::handleWindowEvent(int event) {
    if (event == kPageHidden || event == kContextLost) {
        (event == kPageHidden ? _pageHidden : _contextGone) = true;
        if (_touching) {
            _touching = false;
            _fingerId = -1;
            _mouseDown = false;
            touch(TouchPhase::Cancelled, _lastTouch.x, _lastTouch.y);
        }
        if (!_inBackground) {
            _inBackground = true;
            // A hidden page keeps its context, and one already taken has no pixels to copy:
            // either way the game keeps no copy of its canvases.
            if (_input.background) _input.background(false);
        }
    } else if (event == kPageShown || event == kContextRestored) {
        (event == kPageShown ? _pageHidden : _contextGone) = false;
        // The game carries on once the page shows and can draw; coming back, the Director
        // makes the GL objects of a lost context again.
        if (_inBackground && !_pageHidden && !_contextGone) {
            _inBackground = false;
            if (_input.foreground) _input.foreground();
        }
    } else if (event == kCanvasResized) {
        // The page keeps the canvas in the frame's shape, its buffer at the size it shows at.
        _cssSize = canvasCssSize();
        updateScreen();
    }
}

void GLView::pollEvents() {
    std::vector<std::function<void()>> pending;
    pending.swap(_pendingInput);
    for (auto& deliver : pending) deliver();
}

void GLView::swapBuffers() {
    // The browser shows the drawing buffer when the animation frame returns.
    if (_windowFrame) {
        const int wide = _windowFrame->getPixelsWide(), high = _windowFrame->getPixelsHigh();
        Renderer::getInstance()->showFrame(_windowFrame->getTexture(), {0, 0, wide, high}, 0, wide, high);
    }
}

void GLView::pressInWindow(float windowX, float windowY, bool down) {
    queueTouch(down ? TouchPhase::Began : TouchPhase::Ended, windowX, windowY);
}

bool GLView::resizeWindow(int width, int height) {
    logError("VIEW: the page sizes the canvas; it cannot be given %d x %d", width, height);
    return false;
}

Image* GLView::readShownPicture() {
    Renderer* renderer = Renderer::getInstance();
    return renderer->readScreen(0, 0, renderer->screenPixelsWide(), renderer->screenPixelsHigh());
}

void GLView::setVsync(bool) {}

void GLView::setWindowTitle(const std::string& title) {
    emscripten_set_window_title(title.c_str());
}

}  // namespace engine
