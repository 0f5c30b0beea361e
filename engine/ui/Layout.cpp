/*
 * Draws a container: a background colour quad, then its children, optionally cut to its own
 * rectangle. visit drives the work and hands one world transform to the scissor, the background
 * and the children, while isCulled decides child by child whether a visit can be skipped. The
 * background and culling setters only store values for the next visit to read, so their order does
 * not matter.
 */
#include "engine/ui/Layout.h"

#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

// Scales each channel by opacity / 255, as premultiplied blending expects. Opacity must lie in 0
// to 255 for the casts to fit: a red of 200 at opacity 128 gives 25600 / 255 = 100.
Color4B premultiplied(const Color3B& color, unsigned opacity) {
    return Color4B(static_cast<uint8_t>(color.r * opacity / 255),
                   static_cast<uint8_t>(color.g * opacity / 255),
                   static_cast<uint8_t>(color.b * opacity / 255), static_cast<uint8_t>(opacity));
}

Color3B tinted(const Color3B& color, const Color3B& tint) {
    return Color3B(static_cast<uint8_t>(color.r * tint.r / 255), static_cast<uint8_t>(color.g * tint.g / 255),
                   static_cast<uint8_t>(color.b * tint.b / 255));
}

}  // namespace

Layout* Layout::create() {
    auto* layout = new Layout();
    return finishCreate(layout, layout->init());
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    _gradientStart = start;
    _gradientEnd = end;
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
}

void Layout::setChildCullRect(bool enabled, const Rect& rect) {
    _cullChildren = enabled;
    _cullRect = rect;
}

// The child's box and both rectangles are in this layout's space. An enabled cull rectangle
// replaces the test against the layout's own bounds, which suits a scroll view's container, as
// that can be far larger than the part in view.
bool Layout::isCulled(const Node* child) const {
    const Size size = child->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return false;
    const Rect box = child->getBoundingBox();
    if (_cullChildren) return !box.intersectsRect(_cullRect);
    if (_clippingEnabled) {
        return !box.intersectsRect(Rect(0.f, 0.f, getContentSize().width, getContentSize().height));
    }
    return false;
}

void Layout::drawBackGroundColor(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_colorType == BackGroundColorType::NONE) return;
    // Own and inherited opacity multiply: 128 with 128 gives 16384 / 255 = 64.
    const unsigned opacity = static_cast<unsigned>(_colorOpacity) * getDisplayedOpacity() / 255;
    if (opacity == 0) return;
    const Color3B tint = getDisplayedColor();
    const bool gradient = _colorType == BackGroundColorType::GRADIENT;
    const Color4B top = premultiplied(tinted(gradient ? _gradientStart : _color, tint), opacity);
    const Color4B bottom = premultiplied(tinted(gradient ? _gradientEnd : _color, tint), opacity);
    const Size size = getContentSize();
    Quad quad;
    quad.tl = {nodeToWorld.apply(Vec2(0.f, size.height)), top, Vec2(0.f, 0.f)};
    quad.bl = {nodeToWorld.apply(Vec2(0.f, 0.f)), bottom, Vec2(0.f, 1.f)};
    quad.tr = {nodeToWorld.apply(Vec2(size.width, size.height)), top, Vec2(1.f, 0.f)};
    quad.br = {nodeToWorld.apply(Vec2(size.width, 0.f)), bottom, Vec2(1.f, 1.f)};
    const bool opaque = opacity == 255;
    renderer.addQuad(quad, TextureCache::getInstance()->getWhiteTexture(), nullptr,
                     opaque ? BlendFunc::DISABLE : BlendFunc::ALPHA_PREMULTIPLIED);
}

// Node's visit with three additions: the background colour under everything, the
// scissor while clipping, and skipping children that cannot show.
void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    // Both early returns come before pushScissor, so pushes and pops stay paired.
    if (!isVisible()) return;
    if (isCascadeOpacityEnabled() && getDisplayedOpacity() == 0) return;
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    if (_clippingEnabled) {
        const Size size = getContentSize();
        renderer.pushScissor(world.applyToRect(Rect(0.f, 0.f, size.width, size.height)));
    }
    drawBackGroundColor(renderer, world);
    // The loops below rely on ascending z-order: the first stops at the first child that is not
    // negative, draw runs, and the second carries on from the same index.
    sortAllChildren();
    const auto& children = getChildren().raw();
    size_t i = 0;
    // Children are given "dirty" always: this visit does not track the node's own
    // transform changes the way Node::visit does.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        if (!isCulled(children[i])) children[i]->visit(renderer, world, true);
    }
    draw(renderer, world);
    for (; i < children.size(); ++i) {
        if (!isCulled(children[i])) children[i]->visit(renderer, world, true);
    }
    if (_clippingEnabled) renderer.popScissor();
}

}  // namespace engine
