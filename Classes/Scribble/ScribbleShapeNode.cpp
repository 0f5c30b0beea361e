/*
 * A ScribbleNode built around a ScribbleShape painter, which is what lets getScribble downcast and
 * useTargetColor reach the colour overload.
 */
#include "Scribble/ScribbleShapeNode.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

ScribbleShapeNode* ScribbleShapeNode::create(const engine::Size& size) {
    auto* node = new ScribbleShapeNode();
    return engine::finishCreate(node, node->initWithSize(size));
}

ScribbleShapeNode::ScribbleShapeNode()
    : ScribbleNode(std::make_unique<ScribbleShape>(engine::Sprite::create())) {}

bool ScribbleShapeNode::initWithSize(const engine::Size& size) {
    if (!ScribbleNode::initWithSize(size)) return false;
    // Possible only after the base set-up has made the canvas; the painter stores colours
    // premultiplied, and this blending shows them so.
    getCanvas()->getSprite()->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

ScribbleShape* ScribbleShapeNode::getScribble() const {
    // The constructor gave the base class this painter.
    return static_cast<ScribbleShape*>(ScribbleNode::getScribble());
}

bool ScribbleShapeNode::useTargetColor(const engine::Color4F& color) {
    getScribble()->setTarget(color);
    return true;
}
