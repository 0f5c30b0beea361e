#include "Scribble/ScribbleShapeNode.h"

#include "Scribble/ScribbleAssert.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

namespace {
const char* const kFile = "Classes/Scribble/ScribbleShapeNode";
}

ScribbleShapeNode* ScribbleShapeNode::create(const engine::Size& size) {
    auto* node = new ScribbleShapeNode();
    return engine::finishCreate(node, node->initWithSize(size));
}

ScribbleShapeNode::ScribbleShapeNode()
    : ScribbleNode(std::make_unique<ScribbleShape>(engine::Sprite::create())) {}

bool ScribbleShapeNode::initWithSize(const engine::Size& size) {
    if (!ScribbleNode::initWithSize(size)) return false;
    getCanvas()->getSprite()->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

ScribbleShape* ScribbleShapeNode::getScribble() const {
    // The constructor gave the base class this painter.
    return static_cast<ScribbleShape*>(ScribbleNode::getScribble());
}

bool ScribbleShapeNode::setShape(const std::string& path, const engine::Vec2& position) {
    SCRIBBLE_ASSERT(!path.empty(), "shape name can not be empty", kFile);
    if (path.empty()) return false;
    engine::Sprite* shape = engine::Sprite::create(path);
    if (!shape) return false;
    shape->setPosition(position);
    getScribble()->setShape(shape);
    return true;
}

bool ScribbleShapeNode::setShape(const std::string& path) {
    const engine::Size& size = getCanvasSize();
    return setShape(path, engine::Vec2(size.width / 2.f, size.height / 2.f));
}

bool ScribbleShapeNode::useTargetColor(const engine::Color4F& color) {
    getScribble()->setTarget(color);
    return true;
}
