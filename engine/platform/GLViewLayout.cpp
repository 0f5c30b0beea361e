// The platform-independent half of GLView: design resolution, what part of the world
// the surface shows, and the mapping of window points to world points.
#include "engine/platform/GLView.h"

#include <algorithm>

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

Rect GLView::shownWorldRect() const {
    // What the nominal frame shows, centred on the design area.
    float w = _frameSize.width / _scaleX;
    float h = _frameSize.height / _scaleY;
    // A window resized to another shape shows more world on one axis rather than
    // stretching the picture.
    Size shown = shownSize();
    if (shown.width > 0.f && shown.height > 0.f) {
        float frameAspect = _frameSize.width / _frameSize.height;
        float windowAspect = shown.width / shown.height;
        if (windowAspect > frameAspect) {
            w *= windowAspect / frameAspect;
        } else if (windowAspect < frameAspect) {
            h *= frameAspect / windowAspect;
        }
    }
    return {(_designSize.width - w) / 2.f, (_designSize.height - h) / 2.f, w, h};
}

Mat4 GLView::getScreenProjection() const {
    Rect r = shownWorldRect();
    return Mat4::orthographic(r.getMinX(), r.getMaxX(), r.getMinY(), r.getMaxY(), -1024.f, 1024.f);
}

Vec2 GLView::screenToWorld(float windowX, float windowY) const {
    Size shown = shownSize();
    if (shown.width <= 0.f || shown.height <= 0.f) return {};
    Rect r = shownWorldRect();
    return {r.getMinX() + windowX / shown.width * r.size.width,
            r.getMinY() + (1.f - windowY / shown.height) * r.size.height};
}

}  // namespace engine
