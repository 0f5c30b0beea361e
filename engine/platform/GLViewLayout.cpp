// The platform-independent half of GLView: design resolution, what part of the world
// the frame shows, where the frame stands in a window of another shape, and the mapping
// of window points to world points.
#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) {
        logError("VIEW: design resolution must be positive (%g x %g)", width, height);
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    float sx = _frameSize.width / width;
    float sy = _frameSize.height / height;
    switch (policy) {
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(sx, sy);
            break;
        case ResolutionPolicy::EXACT_FIT:
            _scaleX = sx;
            _scaleY = sy;
            break;
    }
    updateScreen();
}

Size GLView::getVisibleSize() const {
    if (_policy != ResolutionPolicy::NO_BORDER) return _designSize;
    return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy != ResolutionPolicy::NO_BORDER) return {};
    Size visible = getVisibleSize();
    return {(_designSize.width - visible.width) / 2.f, (_designSize.height - visible.height) / 2.f};
}

Size GLView::portraitFrame(int windowWidth, int windowHeight) {
    const int w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
    const int column = static_cast<int>(std::lround(h * kPortraitAspect));
    return {static_cast<float>(std::max(1, std::min(w, column))), static_cast<float>(h)};
}

Rect GLView::fitInside(Size frame, Size room) {
    if (frame.width <= 0.f || frame.height <= 0.f || room.width <= 0.f || room.height <= 0.f) return {};
    const float scale = std::min(room.width / frame.width, room.height / frame.height);
    // Whole units, so the picture's edges fall on pixel boundaries; a side within a unit
    // of the room's takes all of it.
    float w = std::max(1.f, std::round(frame.width * scale));
    float h = std::max(1.f, std::round(frame.height * scale));
    if (room.width - w < 1.f) w = room.width;
    if (room.height - h < 1.f) h = room.height;
    return {std::floor((room.width - w) / 2.f), std::floor((room.height - h) / 2.f), w, h};
}

Rect GLView::shownWorldRect() const {
    // What the frame shows, centred on the design area.
    float w = _frameSize.width / _scaleX;
    float h = _frameSize.height / _scaleY;
    return {(_designSize.width - w) / 2.f, (_designSize.height - h) / 2.f, w, h};
}

Mat4 GLView::getScreenProjection() const {
    Rect r = shownWorldRect();
    return Mat4::orthographic(r.getMinX(), r.getMaxX(), r.getMinY(), r.getMaxY(), -1024.f, 1024.f);
}

Vec2 GLView::screenToWorld(float windowX, float windowY) const {
    // The frame keeps its shape in a window of any other: it stands in the middle, as
    // large as fits, and a point is read from its corner.
    Rect shown = fitInside(_frameSize, shownSize());
    if (shown.size.width <= 0.f || shown.size.height <= 0.f) return {};
    Rect r = shownWorldRect();
    return {r.getMinX() + (windowX - shown.getMinX()) / shown.size.width * r.size.width,
            r.getMinY() + (1.f - (windowY - shown.getMinY()) / shown.size.height) * r.size.height};
}

}  // namespace engine
