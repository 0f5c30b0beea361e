#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/EventListener.h"

namespace engine {

class Event;
class EventKeyboard;
class EventTouch;
class Node;

// Delivers touch and key events to registered listeners, in this order: fixed
// priorities below 0 (lowest first), then scene-graph listeners with the topmost node
// first (reverse draw order of the running scene), then fixed priorities of 0 and above.
// Ties keep the order of registration. Scene-graph listeners whose node is invisible
// (or has an invisible ancestor), not running, or not in the running scene are not
// offered new touches or keys. Listeners may be added and removed while an event is
// being delivered: a removed one is not called again, an added one waits for the next
// event. The dispatcher retains its listeners.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A null listener or node, or a listener already registered, is logged and ignored.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 counts as "after the scene graph".
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    // A paused listener is skipped until resumed.
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Delivers a touch or key event (see the order above).
    void dispatchEvent(Event* event);

    // Registered listeners, for tests and diagnostics.
    size_t getListenerCount() const;
    // The nodes whose touch listeners a new touch would be offered to now, topmost
    // first, each once; for input drivers that aim at what can be touched. The nodes
    // are not retained.
    std::vector<Node*> getTouchTargets() const;

private:
    std::vector<EventListener*> orderedListeners(EventListener::Type type, bool offering) const;
    void dispatchTouch(EventTouch* event);
    void dispatchKeyboard(EventKeyboard* event);
    void clearClaims(int touchId);
    void unregister(EventListener* listener);
    void compact();
    template <typename Fn>
    void forTarget(Node* node, bool recursive, Fn fn);

    std::vector<EventListener*> _listeners;
    std::unordered_map<const Node*, int> _listenersPerNode;
    unsigned _registrations = 0;
    int _dispatching = 0;
    bool _needsCompaction = false;
    bool _enabled = true;
};

}  // namespace engine
