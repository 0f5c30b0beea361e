/*
 * Joins an off-screen canvas to a painter and forwards each paint call to the painter with that
 * canvas. The constructor sets up the painter, while initWithSize makes the canvas, so
 * initWithSize must succeed before anything paints or resets. Brushes come from the texture cache
 * by path; target sprites are kept in _targets, so choosing a path again reuses its sprite.
 */
#include "Scribble/ScribbleNode.h"

#include "Scribble/ScribbleAssert.h"
#include "engine/base/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/TextureCache.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {
const char* const kFile = "Classes/Scribble/ScribbleNode";
}

ScribbleNode* ScribbleNode::create(const Size& size) {
    auto* node = new ScribbleNode();
    return engine::finishCreate(node, node->initWithSize(size));
}

ScribbleNode::ScribbleNode(std::unique_ptr<Scribble> scribble) : _scribble(std::move(scribble)) {
    // setBrushShader is virtual, so a painter passed in by a subclass installs its own program
    // here.
    if (!_scribble) _scribble = std::make_unique<Scribble>(Sprite::create());
    _scribble->setBrushShader();
    _scribble->setBrushType(Scribble::Paint);
    _scribble->setTargetSolid(true);
}

ScribbleNode::~ScribbleNode() {
    // Reset by hand so that the painter is gone before the canvas is released; left to member
    // destruction, it would outlive this node's hold on the canvas.
    _scribble.reset();
    engine::releaseAndNull(_canvas);
}

bool ScribbleNode::initWithSize(const Size& size) {
    if (!Node::init()) return false;
    // The untruncated size is kept: 100.7 by 50.2 makes a canvas of 100 by 50, while the default
    // target position is worked out from 100.7 by 50.2.
    _canvasSize = size;
    engine::RenderTexture* canvas =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas) return false;
    engine::assignRetained(_canvas, canvas);
    addChild(_canvas);
    setContentSize(size);
    return true;
}

void ScribbleNode::paint(const Vec2& point) {
    _scribble->paint(_canvas, point);
}

void ScribbleNode::paint(const Vec2& from, const Vec2& to) {
    _scribble->paint(_canvas, from, to);
}

void ScribbleNode::paint(const std::vector<Vec2>& points) {
    _scribble->paint(_canvas, points);
}

void ScribbleNode::antiAliasing() {
    _scribble->antiAliasing(_canvas);
}

bool ScribbleNode::useBrush(const std::string& path, Scribble::BrushType type) {
    engine::logDebug("Warning: Dot use this function frequently");
    if (path.empty()) return false;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    // The assertion only logs and carries on, so the null test after it is what stops the call.
    SCRIBBLE_ASSERT(texture, "brush is null", kFile);
    if (!texture) return false;
    _scribble->setBrush(texture);
    _scribble->setBrushType(type);
    return true;
}

bool ScribbleNode::useBrush(Scribble::BrushType type) {
    _scribble->setBrushType(type);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path, const Vec2& position) {
    SCRIBBLE_ASSERT(!path.empty(), "target name can not be empty", kFile);
    if (path.empty()) return false;
    // A cached path succeeds at once and its sprite stays where it is; `position` counts only for
    // a new sprite.
    if (_targets.at(path)) return true;
    // The sprite logs a picture it cannot load.
    Sprite* target = Sprite::create(path);
    if (!target) return false;
    target->setPosition(position);
    _targets.insert(path, target);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path) {
    return addTarget(path, Vec2(_canvasSize.width / 2.f, _canvasSize.height / 2.f));
}

bool ScribbleNode::useTarget(const std::string& path, const Vec2& position) {
    if (!addTarget(path, position)) return false;
    Sprite* target = _targets.at(path);
    // Needed for a sprite that was cached earlier, which addTarget leaves unmoved.
    target->setPosition(position);
    _scribble->setTarget(target);
    return true;
}

bool ScribbleNode::useTarget(const std::string& path) {
    if (!addTarget(path)) return false;
    // A cached sprite keeps its last position here; only a newly added one starts at the canvas
    // centre.
    _scribble->setTarget(_targets.at(path));
    return true;
}

// The sprite is not entered in _targets, so a later call by path will not find it.
bool ScribbleNode::useTarget(Sprite* target, const Vec2& position) {
    SCRIBBLE_ASSERT(target, "target can not be null", kFile);
    if (!target) return false;
    target->setPosition(position);
    _scribble->setTarget(target);
    return true;
}

bool ScribbleNode::useTarget(Sprite* target) {
    SCRIBBLE_ASSERT(target, "target can not be null", kFile);
    if (!target) return false;
    _scribble->setTarget(target);
    return true;
}

// Undoes any fade or tint on the sprite that shows the canvas, then wipes the pixels. Brush,
// target and cached sprites stay, so painting can go on at once.
bool ScribbleNode::resetCanvas() {
    Sprite* picture = _canvas->getSprite();
    picture->setOpacity(255);
    picture->setColor(engine::Color3B::white());
    _canvas->clear(0.f, 0.f, 0.f, 0.f);
    return true;
}
