/*
 * Keeps a tree of nodes and carries transforms, colour and opacity, life events and drawing down
 * it. Setters mark the local matrix dirty and getNodeToParentTransform() rebuilds it on demand,
 * while colour and opacity are pushed to the children at once. insertChild() and detachChild()
 * lead on and off the tree and pass on enter or exit events when the parent is running. Timers,
 * actions and listeners live in shared managers with the node as their target: onEnter() resumes
 * them, onExit() pauses them and cleanup() removes them. A changed child order is sorted later, in
 * sortAllChildren(), which visit() calls.
 */
#include "engine/nodes/Node.h"

#include <cmath>
#include <unordered_map>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/SceneHost.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {
// Ties between siblings of equal z-order are broken by this number, which goes up with each
// addition and reorder.
unsigned gArrivalCounter = 0;

float radians(float degrees) {
    return degrees * 3.14159265358979f / 180.f;
}

// 255 leaves the other value as it is; 128 with 128 gives 128 * 128 / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

// One uniform state per program, shared by the nodes given that program. An entry
// goes when nothing but this table holds its state.
GLProgramState* sharedStateFor(GLProgram* program) {
    static std::unordered_map<GLProgram*, GLProgramState*> states;
    for (auto it = states.begin(); it != states.end();) {
        // A count of 1 is the table's own reference, so no node uses that state any more. The
        // program asked for is spared, as its state is about to be handed out again.
        if (it->first != program && it->second->getReferenceCount() == 1) {
            it->second->release();
            it = states.erase(it);
        } else {
            ++it;
        }
    }
    auto found = states.find(program);
    if (found != states.end()) return found->second;
    GLProgramState* state = GLProgramState::create(program);
    if (!state) return nullptr;
    state->retain();
    states.emplace(program, state);
    return state;
}
}  // namespace

Node* Node::create() {
    auto* node = new Node();
    return finishCreate(node, node->init());
}

Node::Node()
    : _scheduler(SceneServices::instance().getScheduler()),
      _actionManager(SceneServices::instance().getActionManager()),
      _eventDispatcher(SceneServices::instance().getEventDispatcher()) {}

Node::~Node() {
    // A child retained elsewhere can outlive its parent and must not keep a pointer to it.
    for (Node* child : _children) child->_parent = nullptr;
    // Actions, timers and listeners name this node as their target, so they go before the object
    // does.
    _actionManager->forgetTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    releaseAndNull(_userObject);
    releaseAndNull(_glProgramState);
}

bool Node::init() {
    return true;
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    if (!child || child == this || child->_parent) {
        logError("NODE: addChild needs a child without a parent");
        return;
    }
    _children.pushBack(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++gArrivalCounter;
    // The child's place in the world is new even if its own matrix is not, so the next visit() has
    // to treat it as moved.
    child->_transformUpdated = true;
    _reorderChildDirty = true;
    if (_cascadeOpacity) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColor) child->updateDisplayedColor(_displayedColor);
    // Entering comes last, once parent, z-order and colours are in place, because an onEnter()
    // override may rely on them. A child added after the parent's transition has ended gets that
    // event too.
    if (_running) {
        child->onEnter();
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) detachChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit calls and cleanup may have removed the child already or given it to another parent,
    // so the link is checked again before it is cut.
    if (child->_parent == this) {
        child->_parent = nullptr;
        if (_cascadeOpacity) child->updateDisplayedOpacity(255);
        if (_cascadeColor) child->updateDisplayedColor(Color3B::white());
        _children.eraseObject(child);
    }
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Walks a copy, since detachChild() takes entries out of _children and exit handlers may do
    // the same; the parent test skips children that have already gone.
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) detachChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // The new number puts the child after siblings of the same z-order, even when its own z-order
    // is unchanged. setLocalZOrder() returns early in that case and keeps the place.
    child->_orderOfArrival = ++gArrivalCounter;
    _reorderChildDirty = true;
}

void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder == _localZOrder) return;
    if (_parent)
        _parent->reorderChild(this, localZOrder);
    else
        _localZOrder = localZOrder;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    _children.stableSort([](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// --- geometry ---

void Node::transformChanged() {
    // Three flags with separate readers: the first asks getNodeToParentTransform() for a rebuild,
    // the second gives up a matrix set by hand, and the third tells the next visit() that this
    // node and its subtree moved.
    _transformDirty = true;
    _transformFixed = false;
    _transformUpdated = true;
}

void Node::setPosition(const Vec2& position) {
    if (position == _position) return;
    _position = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == _anchorPoint) return;
    _anchorPoint = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

// The anchor is a fraction of the size, so a new size shifts the matrix too.
void Node::setContentSize(const Size& size) {
    if (size == _contentSize) return;
    _contentSize = size;
    transformChanged();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == _scaleX && scaleY == _scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    transformChanged();
}

void Node::setRotation(float degrees) {
    if (degrees == _rotationSkewX && degrees == _rotationSkewY) return;
    _rotationSkewX = _rotationSkewY = degrees;
    transformChanged();
}

void Node::setRotationSkewX(float degrees) {
    _rotationSkewX = degrees;
    transformChanged();
}

void Node::setRotationSkewY(float degrees) {
    _rotationSkewY = degrees;
    transformChanged();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    transformChanged();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty || _transformFixed) return _transform;
    // Rotation turns the x axis by rotation skew Y and the y axis by rotation skew X,
    // clockwise; with y up, a clockwise turn of the x axis points it downwards.
    const float rx = radians(_rotationSkewX), ry = radians(_rotationSkewY);
    AffineTransform t = AffineTransform::make(std::cos(ry) * _scaleX, -std::sin(ry) * _scaleX,
                                              std::sin(rx) * _scaleY, std::cos(rx) * _scaleY, 0.f, 0.f);
    if (_skewX != 0.f || _skewY != 0.f) {
        // concat() applies its argument first, so the skew acts on the node's own points before
        // scale and rotation.
        t = t.concat(
            AffineTransform::make(1.f, std::tan(radians(_skewY)), std::tan(radians(_skewX)), 1.f, 0.f, 0.f));
    }
    const Vec2 anchor = getAnchorPointInPoints();
    // Moves the anchor onto _position: with size 100 x 50, a centred anchor, scale 2 and position
    // (200, 100), the anchor is (50, 25) and tx, ty come to 200 - 100 = 100 and 100 - 50 = 50.
    t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

void Node::setNodeToParentTransform(const AffineTransform& transform) {
    // This matrix stands until transformChanged() next runs. Position, scale and the other fields
    // keep their old values and shape the matrix again from then on.
    _transform = transform;
    _transformDirty = false;
    _transformFixed = true;
    _transformUpdated = true;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through this node's matrix first and the
    // root's last. The product is not cached, so the cost grows with the depth.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

// --- colour and opacity ---

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // The value set by the caller is kept apart from the one shown: 128 under a cascading parent
    // shown at 128 is displayed as 64. 255 stands for a parent that has no say.
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = multiply(_realOpacity, parentOpacity);
    updateColor();
    if (!_cascadeOpacity) return;
    for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(_parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::white());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(multiply(_realColor.r, parentColor.r), multiply(_realColor.g, parentColor.g),
                              multiply(_realColor.b, parentColor.b));
    updateColor();
    if (!_cascadeColor) return;
    for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == _cascadeOpacity) return;
    _cascadeOpacity = enabled;
    // Switching off passes 255, which takes this node's share out of the children again.
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == _cascadeColor) return;
    _cascadeColor = enabled;
    for (Node* child : _children) child->updateDisplayedColor(enabled ? _displayedColor : Color3B::white());
}

// --- life on screen ---

void Node::onEnter() {
    _transitionFinished = false;
    // Running first, so that children added by a child's onEnter enter through addChild.
    _running = true;
    resume();
    // The copy lets onEnter() handlers change the child list; a child they added has already
    // entered through addChild() and is passed over by its running flag.
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    _transitionFinished = true;
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Timers and actions are paused, not removed, so a node taken out without cleanup carries on
    // when it next enters.
    pause();
    _running = false;
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this && child->_running) child->onExit();
}

void Node::cleanup() {
    // Unlike onExit(), this drops the work for good: entering again finds none of it to resume,
    // here or in the subtree.
    stopAllActions();
    unscheduleAllCallbacks();
    _eventDispatcher->removeEventListenersForTarget(this);
    Vector<Node*> children = _children;
    for (Node* child : children) child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started off screen waits paused until onEnter() calls resume().
    _actionManager->addAction(action, this, !_running || _actionManager->isTargetPaused(this));
    return action;
}

void Node::stopAllActions() {
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action && action->getTarget() == this) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return _actionManager->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- timers ---

std::function<void(float)> Node::keepAlive(const std::function<void(float)>& callback) {
    // The callback may remove the node, so it is held until the call returns. The lambda itself
    // takes no reference between calls; the destructor unschedules it.
    return [this, callback](float dt) {
        retain();
        callback(dt);
        release();
    };
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, Scheduler::kRepeatForever, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (!callback) return;
    _scheduler->schedule(keepAlive(callback), this, interval, repeat, delay,
                         !_running || _scheduler->isTargetPaused(this), key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    _scheduler->unschedule(key, this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    _scheduler->scheduleUpdate(keepAlive([this](float dt) { update(dt); }), this, priority,
                               !_running || _scheduler->isTargetPaused(this));
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
    _scheduler->unscheduleAllForTarget(this);
}

void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!_visible) return;
    // Nothing below can show: every displayed opacity in the subtree is 0.
    if (_cascadeOpacity && _displayedOpacity == 0) return;
    const bool dirty = parentDirty || _transformUpdated;
    _transformUpdated = false;
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    // The loops below depend on sorted children: with z-orders -1, 0 and 3 the first is drawn
    // behind this node and the other two in front.
    sortAllChildren();
    const auto& children = _children.raw();
    size_t i = 0;
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i)
        children[i]->visit(renderer, world, dirty);
    draw(renderer, world);
    for (; i < children.size(); ++i) children[i]->visit(renderer, world, dirty);
}

void Node::visit() {
    visit(*Renderer::getInstance(), AffineTransform::identity(), true);
}

void Node::setGLProgramState(GLProgramState* state) {
    assignRetained(_glProgramState, state);
}

void Node::setGLProgram(GLProgram* program) {
    if (!program) {
        setGLProgramState(nullptr);
        return;
    }
    // Keeps a state that already runs this program, so uniforms set on it survive.
    if (_glProgramState && _glProgramState->getGLProgram() == program) return;
    // The state is shared, so a uniform set through one node shows on the others given this
    // program. Null, when no state could be made, leaves the node without a custom one.
    setGLProgramState(sharedStateFor(program));
}

}  // namespace engine
