/*
 * Fits a fixed design area onto a screen of another shape by scaling it evenly and centring it.
 * setupVisibleRect() has to run first, as it computes the static sizes, scales and offset the
 * other methods read. getPosition() and getRect() add that offset, and getPosition() can also push
 * a point out to a real screen edge.
 */
#include "Utils/ZRVisibleRect.h"

#include <algorithm>

#include "engine/base/Log.h"

engine::Size ZRVisibleRect::s_frameSize;
engine::Size ZRVisibleRect::s_designSize;
engine::Size ZRVisibleRect::s_realDesignSize;
engine::Vec2 ZRVisibleRect::s_designOffset;
// Both scales stay 0 until a setup is accepted; a refused one leaves all values as they were.
float ZRVisibleRect::s_realDesignScale = 0.0f;
float ZRVisibleRect::s_hdDesignScale = 0.0f;

void ZRVisibleRect::setupVisibleRect(const engine::Size& frameSize, const engine::Size& designSize) {
    // Written as !(a > 0) so that NaN is refused as well; a zero side would divide by zero.
    if (!(frameSize.width > 0.0f) || !(frameSize.height > 0.0f) || !(designSize.width > 0.0f) ||
        !(designSize.height > 0.0f)) {
        engine::logError("SCREEN: cannot adapt frame %g x %g to design %g x %g", frameSize.width,
                         frameSize.height, designSize.width, designSize.height);
        return;
    }
    s_frameSize = frameSize;
    s_designSize = designSize;
    // One long side is enough: 2048 x 1536 gives 0.5, 1920 x 1080 gives 1.
    s_hdDesignScale = (frameSize.width >= 2000.0f || frameSize.height >= 2000.0f) ? 0.5f : 1.0f;
    float sx = frameSize.width / designSize.width;
    float sy = frameSize.height / designSize.height;
    // The smaller ratio lets the whole design fit. A frame of 2400 x 1280 with a design of 960 x
    // 640 has ratios 2.5 and 2, so the scale is 2 and the real design size 1200 x 640.
    s_realDesignScale = sx <= sy ? sx : sy;
    s_realDesignSize =
        engine::Size(frameSize.width / s_realDesignScale, frameSize.height / s_realDesignScale);
    // Half of the spare room goes to each side: 1200 against 960 gives 120, and the axis that fits
    // exactly gives 0.
    s_designOffset = engine::Vec2((s_realDesignSize.width - designSize.width) / 2.0f,
                                  (s_realDesignSize.height - designSize.height) / 2.0f);
}

engine::Vec2 ZRVisibleRect::getDesignOffset() {
    return s_designOffset;
}
engine::Size ZRVisibleRect::getRealDesignSize() {
    return s_realDesignSize;
}
engine::Size ZRVisibleRect::getDesignSize() {
    return s_designSize;
}
engine::Size ZRVisibleRect::getFrameSize() {
    return s_frameSize;
}
float ZRVisibleRect::getRealDesignScale() {
    return s_realDesignScale;
}
float ZRVisibleRect::getHdDesignScale() {
    return s_hdDesignScale;
}

engine::Vec2 ZRVisibleRect::getPosition(float x, float y, ScreenEdge edges) {
    float ox = s_designOffset.x;
    float oy = s_designOffset.y;
    engine::Vec2 point(x + ox, y + oy);
    // An edge adds or removes the centring offset once more. With offset (120, 0), x = 50 becomes
    // 170, or 50 with Left and 290 with Right. Top wins over Bottom when both are given, while
    // Left and Right cancel out.
    if (hasEdge(edges, ScreenEdge::Top)) {
        point.y += oy;
    } else if (hasEdge(edges, ScreenEdge::Bottom)) {
        point.y -= oy;
    }
    if (hasEdge(edges, ScreenEdge::Left)) point.x -= ox;
    if (hasEdge(edges, ScreenEdge::Right)) point.x += ox;
    return point;
}

void ZRVisibleRect::setPosition(engine::Node* node, const engine::Vec2& point, ScreenEdge edges) {
    if (!node) return;
    node->setPosition(getPosition(point.x, point.y, edges));
}

// Only the origin is shifted; width and height stay in design units.
engine::Rect ZRVisibleRect::getRect(float x, float y, float width, float height) {
    return engine::Rect(x + s_designOffset.x, y + s_designOffset.y, width, height);
}

float ZRVisibleRect::getCoverScale(const engine::Size& size) {
    if (!(size.width > 0.0f) || !(size.height > 0.0f)) return 1.0f;
    // The larger ratio covers both axes, and the floor of 1 means nothing is shrunk: for a real
    // design size of 1200 x 640, a 960 x 640 picture gives 1.25.
    return std::max({1.0f, s_realDesignSize.width / size.width, s_realDesignSize.height / size.height});
}
