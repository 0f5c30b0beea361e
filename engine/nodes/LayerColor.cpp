/*
 * Turns a colour and a size into one quad in world space and hands it to the renderer. The alpha
 * given at creation becomes the node's opacity, so fades and parent opacity act on it, and draw()
 * multiplies the displayed colour by it. drawBlend() picks the blend for both draw() and
 * coversOpaquely(), so what is reported as covering matches what is drawn.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/nodes/SceneHost.h"
#include "engine/nodes/VisibleRect.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = SceneServices::instance().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

BlendFunc LayerColor::drawBlend() const {
    // At full opacity premultiplied blending would only overwrite what is behind, so it is turned
    // off. A custom program may output its own alpha, so it keeps the blend.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED && getDisplayedOpacity() == 255 && !getGLProgramState())
        return BlendFunc::DISABLE;
    return _blendFunc;
}

bool LayerColor::coversOpaquely(const AffineTransform& nodeToWorld, const Rect& worldRect) const {
    if (drawBlend() != BlendFunc::DISABLE) return false;
    // A rotated or skewed rectangle is refused outright, since its bounding box would claim
    // corners it leaves bare.
    if (nodeToWorld.b != 0.f || nodeToWorld.c != 0.f) return false;
    const Size& size = getContentSize();
    const Rect drawn = nodeToWorld.applyToRect(Rect(0.f, 0.f, size.width, size.height));
    return drawn.getMinX() <= worldRect.getMinX() && drawn.getMaxX() >= worldRect.getMaxX() &&
           drawn.getMinY() <= worldRect.getMinY() && drawn.getMaxY() >= worldRect.getMaxY();
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const uint8_t opacity = getDisplayedOpacity();
    // Zero opacity adds nothing under premultiplied blending, but another blend or a custom
    // program may still change the picture.
    if (opacity == 0 && _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED && !getGLProgramState()) return;
    const Size& size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    const Color3B& c = getDisplayedColor();
    // Premultiplied: red 200 at opacity 128 becomes 200 * 128 / 255 = 100.
    const Color4B color(static_cast<uint8_t>(c.r * opacity / 255), static_cast<uint8_t>(c.g * opacity / 255),
                        static_cast<uint8_t>(c.b * opacity / 255), opacity);
    Quad quad;
    quad.tl = {nodeToWorld.apply({0.f, size.height}), color, {0.f, 0.f}};
    quad.bl = {nodeToWorld.apply({0.f, 0.f}), color, {0.f, 1.f}};
    quad.tr = {nodeToWorld.apply({size.width, size.height}), color, {1.f, 0.f}};
    quad.br = {nodeToWorld.apply({size.width, 0.f}), color, {1.f, 1.f}};
    const Rect visible = visibleWorldRect(renderer.getProjection());
    const Rect bounds = nodeToWorld.applyToRect(Rect(0.f, 0.f, size.width, size.height));
    if (!bounds.intersectsRect(visible)) return;
    // A null texture draws with the renderer's white texture.
    renderer.addQuad(quad, nullptr, getGLProgramState(), drawBlend());
}

}  // namespace engine
