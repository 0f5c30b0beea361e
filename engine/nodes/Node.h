#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scheduler;
class Touch;

// A scene-graph node: a transform (position, anchor, scale, rotation, skew), a content
// size, an ordered list of retained children, colour and opacity, and the hooks through
// which it is shown, scheduled, animated and drawn.
//
// Transform: a point p of the node's space maps to its parent's space as
//   position + rotate(scale(skew(p - anchorPoint * contentSize))).
// Rotation is in degrees, clockwise; rotation skews turn the x axis (skew Y) and the
// y axis (skew X) separately. Skews are in degrees.
//
// Draw order: children sort by local z-order, ties by order of arrival; children with a
// negative z-order draw first, then the node, then the rest.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // An empty node; auto-released.
    static Node* create();
    ~Node() override;

    // Called by create(); subclasses call their base's init first. Returns false when
    // the node cannot be set up.
    virtual bool init();

    // Hierarchy. A child is retained by its parent. Adding a child that already has a
    // parent, a null child or the node itself is logged and ignored.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // The first child with the tag or name; null when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const Vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // `cleanup` also stops the child's actions, timers and listeners (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Gives the child a new z-order; it goes last among children of equal z-order.
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    // Increases with every addChild and reorderChild; breaks ties of equal z-order.
    unsigned getOrderOfArrival() const { return _orderOfArrival; }
    // Sorts the children into draw order if an addition or reorder left them unsorted.
    void sortAllChildren();
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // In units of the content size: (0, 0) bottom-left, (1, 1) top-right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
    void setScaleY(float scaleY) { setScale(_scaleX, scaleY); }
    // The x scale (callers that use different scales read getScaleX/getScaleY).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Sets both rotation skews.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationSkewX; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationSkewX; }
    float getRotationSkewY() const { return _rotationSkewY; }
    void setSkewX(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Transforms. getNodeToParentTransform is built from the properties above, unless
    // setNodeToParentTransform fixed it; any later property change rebuilds it again.
    virtual const AffineTransform& getNodeToParentTransform() const;
    virtual void setNodeToParentTransform(const AffineTransform& transform);
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (smallest box around it).
    Rect getBoundingBox() const;

    // Colour and opacity. The displayed values are the node's own, multiplied by the
    // parent's displayed values when the parent cascades them.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);

    // A retained object and an unowned pointer for whoever uses the node.
    void setUserObject(Ref* object) { assignRetained(_userObject, object); }
    Ref* getUserObject() const { return _userObject; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // Life on screen. onEnter: the node joined the running scene (its timers, actions and
    // listeners resume); onExit: it left (they pause). The transition hooks come after a
    // scene transition ends / before one starts. cleanup stops actions and timers and
    // removes listeners, recursively. Overrides call the base version.
    bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();

    // Actions. runAction returns the action (null for null).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers, keyed per node. They run only while the node is running and not paused;
    // the node is kept alive while its callback runs, so a callback may remove it.
    void schedule(const std::function<void(float)>& callback, const std::string& key);  // every frame
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    // Calls update(dt) every frame.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void unscheduleAllCallbacks();
    // Pauses or resumes this node's timers, actions and listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // Drawing. visit skips invisible nodes and subtrees that cascade a displayed opacity
    // of 0, then draws the children in draw order around the node's own draw.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Visits with the world as the parent space, through the shared renderer: how a node
    // is drawn into a render target between its begin() and end().
    void visit();
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // The program and uniform values the node draws with; null means the default
    // program. setGLProgram gives the node the program's shared uniform state (one per
    // program), so nodes given the same program share its uniform values. Retained.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    void setGLProgram(GLProgram* program);

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

protected:
    Node();

    // Called when the displayed colour or opacity changed; sprites refresh their vertices.
    virtual void updateColor() {}
    // Marks the transform for rebuilding.
    void transformChanged();
    bool isTransitionFinished() const { return _transitionFinished; }

    Vector<Node*> _children;
    Node* _parent = nullptr;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    std::function<void(float)> keepAlive(const std::function<void(float)>& callback);

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f, _scaleY = 1.f;
    float _rotationSkewX = 0.f, _rotationSkewY = 0.f;
    float _skewX = 0.f, _skewY = 0.f;
    bool _visible = true;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    bool _transformFixed = false;
    // Set when the transform changed since the last visit; passed down as "dirty".
    bool _transformUpdated = true;

    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    bool _reorderChildDirty = false;
    int _tag = INVALID_TAG;
    std::string _name;

    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;

    Ref* _userObject = nullptr;
    void* _userData = nullptr;

    bool _running = false;
    bool _transitionFinished = false;

    GLProgramState* _glProgramState = nullptr;

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
};

}  // namespace engine
