#pragma once

#include "Scribble/ScribbleNode.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// A canvas node that paints where the finger goes: a dab where a touch starts, a
// segment for each move, a dab where it lifts. It listens through its own single-touch
// listener at fixed priority 1 (after the scene graph's listeners, whatever the node's
// place in the scene) and swallows the touches it claims.
//
// A new node is enabled. Enabling and disabling take effect from the next touch: a
// disabled node does not claim touches (they reach whatever lies below), and a touch
// claimed while enabled keeps painting until it ends.
class ScribbleTouchNode : public ScribbleNode {
public:
    // As ScribbleNode::create. Auto-released; null on failure.
    static ScribbleTouchNode* create(const engine::Size& size);
    ~ScribbleTouchNode() override;

    bool initWithSize(const engine::Size& size) override;

    // Claims the touch when enabled, painting at its location.
    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    // Paints from the touch's location back to its previous location.
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    // Paints at the touch's location.
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);

    bool isEnabled() const { return _enabled; }
    void enable() { _enabled = true; }
    void disable() { _enabled = false; }
    // Which phases paint; all three do on a new node.
    void setTouchPaints(bool began, bool moved, bool ended) {
        _touchBeganPaints = began;
        _touchMovedPaints = moved;
        _touchEndedPaints = ended;
    }

protected:
    ScribbleTouchNode() = default;
    // Owned by this node (and retained by the dispatcher while registered).
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

private:
    bool _enabled = true;
    bool _touchBeganPaints = true;
    bool _touchMovedPaints = true;
    bool _touchEndedPaints = true;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
};
