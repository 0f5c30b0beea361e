/*
 * Keeps the listeners in one flat list and builds a freshly ordered snapshot of it for each
 * delivery. Callbacks may add or remove listeners meanwhile: removal just clears the registered
 * flag, and compact() drops and releases the marked ones once no dispatch is running, so the
 * pointers in a snapshot stay valid. A touch is offered when it begins; listeners that accept it
 * record its id, and that claim decides who hears the later phases.
 */
#include "engine/nodes/EventDispatcher.h"

#include <algorithm>

#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SceneHost.h"

namespace engine {

namespace {

// What one walk of the scene finds out about a node: its place in draw order, and whether it and
// all its ancestors are visible.
struct Rank {
    int drawIndex;
    bool visible;
};

// Draw-order index of every node in the running scene that has listeners.
void rankNodes(Node* node, bool visible, const std::unordered_map<const Node*, int>& wanted,
               std::unordered_map<const Node*, Rank>& ranks, int& counter) {
    // Carries an invisible ancestor down to the whole subtree. The walk still goes on below it,
    // because a node hidden after claiming a touch needs its index for the later phases.
    visible = visible && node->isVisible();
    // Must come before the loops, which rely on children with negative z order standing first.
    node->sortAllChildren();
    const auto& children = node->getChildren().raw();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankNodes(children[i], visible, wanted, ranks, counter);
    // The node is numbered between its negative and its other children. With children at z -1 and
    // 0, the first gets 0, the node 1 and the second 2. The counter advances for nodes without
    // listeners too, but only wanted ones are stored.
    if (wanted.count(node)) ranks[node] = {counter, visible};
    ++counter;
    for (; i < children.size(); ++i) rankNodes(children[i], visible, wanted, ranks, counter);
}

// Keeps the node of a scene-graph listener alive while its callback runs.
class NodeGuard {
public:
    explicit NodeGuard(Node* node) : _node(node) {
        if (_node) _node->retain();
    }
    ~NodeGuard() {
        if (_node) _node->release();
    }
    NodeGuard(const NodeGuard&) = delete;
    NodeGuard& operator=(const NodeGuard&) = delete;

private:
    Node* _node;
};

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->_registered) {
        logError("EVENTS: a scene-graph listener needs a node and must not be registered already");
        return;
    }
    listener->retain();
    // The node is not retained, so its listeners have to be removed before it is destroyed.
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_registered = true;
    listener->_paused = false;
    // A rising number that settles ties in sorting, so listeners of equal rank keep a fixed order.
    listener->_order = ++_registrations;
    _listeners.push_back(listener);
    ++_listenersPerNode[node];
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->_registered) {
        logError("EVENTS: a fixed-priority listener must not be null or registered already");
        return;
    }
    listener->retain();
    // A null node is what marks a listener as fixed-priority from here on.
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_registered = true;
    listener->_paused = false;
    listener->_order = ++_registrations;
    _listeners.push_back(listener);
}

// Only marks the listener and leaves `_listeners` untouched, so callers may use it while looping
// over that list. They call compact() afterwards.
void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->_registered) return;
    listener->_registered = false;
    if (listener->_node) {
        auto it = _listenersPerNode.find(listener->_node);
        // The entry goes when the last listener does, so finding a node in the map means that it
        // has at least one.
        if (it != _listenersPerNode.end() && --it->second == 0) _listenersPerNode.erase(it);
        listener->_node = nullptr;
    }
    _needsCompaction = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // Compares pointers before touching the listener, so one that is no longer in the list is not
    // dereferenced.
    for (EventListener* l : _listeners) {
        if (l == listener) {
            unregister(l);
            break;
        }
    }
    compact();
}

// Calls `fn` for each registered listener of the node and, if asked, of its descendants. `fn` must
// not add to or remove from `_listeners`, which is being iterated.
template <typename Fn>
void EventDispatcher::forTarget(Node* node, bool recursive, Fn fn) {
    if (!node) return;
    // Spares nodes without listeners the scan of the whole list, which matters when a large
    // subtree is walked.
    if (_listenersPerNode.count(node)) {
        for (EventListener* l : _listeners)
            if (l->_registered && l->_node == node) fn(l);
    }
    if (recursive)
        for (Node* child : node->getChildren()) forTarget(child, true, fn);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forTarget(node, recursive, [this](EventListener* l) { unregister(l); });
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : _listeners) unregister(l);
    compact();
}

// Pausing sets a flag and does not count: one resume undoes several pauses. Listeners added to the
// node afterwards start unpaused.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forTarget(node, recursive, [](EventListener* l) { l->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forTarget(node, recursive, [](EventListener* l) { l->_paused = false; });
}

size_t EventDispatcher::getListenerCount() const {
    // The list may still hold removed listeners that await compaction, so its size would be too
    // high.
    return static_cast<size_t>(std::count_if(_listeners.begin(), _listeners.end(),
                                             [](const EventListener* l) { return l->_registered; }));
}

std::vector<Node*> EventDispatcher::getTouchTargets() const {
    std::vector<Node*> nodes;
    for (EventListener* l : orderedListeners(EventListener::Type::TouchOneByOne, true)) {
        // Fixed-priority listeners have no node and are left out. A node with several listeners
        // appears at the position of its first.
        if (l->_node && std::find(nodes.begin(), nodes.end(), l->_node) == nodes.end())
            nodes.push_back(l->_node);
    }
    return nodes;
}

// Sorts the eligible listeners into three groups, orders each and joins them. `offering` is true
// for new touches and keys and false for the later phases of a claimed touch. The pointers are not
// retained; in a dispatch the raised `_dispatching` count keeps them alive.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type, bool offering) const {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : _listeners) {
        if (!l->_registered || l->_type != type || !l->_enabled || l->_paused) continue;
        if (l->_node)
            graph.push_back(l);
        else if (l->_fixedPriority < 0)
            before.push_back(l);
        else
            after.push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return a->_order < b->_order;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        std::unordered_map<const Node*, Rank> ranks;
        int counter = 0;
        // Without a running scene `ranks` stays empty: offering then drops every scene-graph
        // listener, while claimants are still reached.
        if (Node* root = SceneServices::instance().getRunningScene())
            rankNodes(root, true, _listenersPerNode, ranks, counter);
        // Offering a new touch or key: only nodes that are on screen. Delivering to a
        // claimant: every claimant, those outside the running scene last.
        auto rankOf = [&](const EventListener* l) {
            auto it = ranks.find(l->_node);
            // Real indexes start at 0, so -1 sorts behind every node of the running scene.
            return it == ranks.end() ? -1 : it->second.drawIndex;
        };
        if (offering) {
            graph.erase(std::remove_if(graph.begin(), graph.end(),
                                       [&](const EventListener* l) {
                                           auto it = ranks.find(l->_node);
                                           return it == ranks.end() || !it->second.visible ||
                                                  !l->_node->isRunning();
                                       }),
                        graph.end());
        }
        // Higher draw index first, since what is drawn later lies on top.
        std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            int ra = rankOf(a), rb = rankOf(b);
            if (ra != rb) return ra > rb;
            return a->_order < b->_order;
        });
    }

    std::vector<EventListener*> ordered;
    ordered.reserve(before.size() + graph.size() + after.size());
    ordered.insert(ordered.end(), before.begin(), before.end());
    ordered.insert(ordered.end(), graph.begin(), graph.end());
    ordered.insert(ordered.end(), after.begin(), after.end());
    return ordered;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) return;
    // A count and not a flag, because a callback may dispatch another event. Compaction then waits
    // for the outermost call.
    ++_dispatching;
    // Every type other than Touch is cast to EventKeyboard, so a new event type needs its own
    // branch here.
    if (event->getType() == Event::Type::Touch)
        dispatchTouch(static_cast<EventTouch*>(event));
    else
        dispatchKeyboard(static_cast<EventKeyboard*>(event));
    --_dispatching;
    compact();
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    // Only the first touch of the event is delivered.
    if (event->getTouches().empty() || !event->getTouches().front()) return;
    Touch* touch = event->getTouches().front();
    const int id = touch->getID();
    const TouchPhase phase = event->getPhase();

    if (phase == TouchPhase::Began) {
        // A new touch with this id: whatever claimed the old one lost it.
        clearClaims(id);
        for (EventListener* l : orderedListeners(EventListener::Type::TouchOneByOne, true)) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
            // An earlier callback in this loop may have removed this listener after the snapshot
            // was taken.
            if (!listener->_registered || !listener->onTouchBegan) continue;
            event->setCurrentTarget(listener->_node);
            bool claimed;
            {
                NodeGuard guard(listener->_node);
                claimed = listener->onTouchBegan(touch, event);
            }
            // A listener that removed itself in its callback gets no claim. Without a claim its
            // swallow flag has no effect and the offer goes on.
            if (claimed && listener->_registered) {
                listener->_claimedTouches.push_back(id);
                if (listener->_swallow) break;
            }
            // Checked after the claim is stored, so a listener can both take the touch and stop
            // the event.
            if (event->isStopped()) break;
        }
        return;
    }

    // Ended and cancelled both finish the touch.
    const bool finishing = phase != TouchPhase::Moved;
    for (EventListener* l : orderedListeners(EventListener::Type::TouchOneByOne, false)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
        auto& claims = listener->_claimedTouches;
        auto claim = std::find(claims.begin(), claims.end(), id);
        if (!listener->_registered || claim == claims.end()) continue;
        // Done before the callback runs, since the callback may dispatch another event that
        // changes the claims and invalidates the iterator. The claim also ends when no callback is
        // set for this phase.
        if (finishing) claims.erase(claim);
        const auto& callback = phase == TouchPhase::Moved   ? listener->onTouchMoved
                               : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                            : listener->onTouchCancelled;
        event->setCurrentTarget(listener->_node);
        if (callback) {
            NodeGuard guard(listener->_node);
            callback(touch, event);
        }
        // A swallowing claimant ends the delivery even if it has no callback for this phase.
        if (listener->_swallow || event->isStopped()) break;
    }
    // Claims of listeners that were skipped (paused, disabled) end with the touch too.
    if (finishing) clearClaims(id);
}

// Forgets the touch id in each touch listener, including removed ones that await compaction. Ids
// can be reused, so a leftover claim would catch a later touch.
void EventDispatcher::clearClaims(int touchId) {
    for (EventListener* l : _listeners) {
        if (l->_type != EventListener::Type::TouchOneByOne) continue;
        auto& claims = static_cast<EventListenerTouchOneByOne*>(l)->_claimedTouches;
        claims.erase(std::remove(claims.begin(), claims.end(), touchId), claims.end());
    }
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    for (EventListener* l : orderedListeners(EventListener::Type::Keyboard, true)) {
        auto* listener = static_cast<EventListenerKeyboard*>(l);
        if (!listener->_registered) continue;
        // Keys have no claims: a release goes to whoever is eligible at that moment, whether or
        // not it saw the press.
        const auto& callback = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        event->setCurrentTarget(listener->_node);
        if (callback) {
            NodeGuard guard(listener->_node);
            callback(event->getKeyCode(), event);
        }
        if (event->isStopped()) break;
    }
}

void EventDispatcher::compact() {
    if (_dispatching || !_needsCompaction) return;
    std::vector<EventListener*> kept, dropped;
    for (EventListener* l : _listeners) (l->_registered ? kept : dropped).push_back(l);
    // The list holds only registered listeners before any is released, so code run by a destructor
    // finds it consistent.
    _listeners.swap(kept);
    _needsCompaction = false;
    // Released last: a listener's callbacks may own objects whose destructors remove
    // other listeners.
    ++_dispatching;
    // With the count raised, removals made by destructors only mark their listeners, and a nested
    // compact() returns at once.
    for (EventListener* l : dropped) l->release();
    --_dispatching;
    // Sweeps up what those destructors removed. The recursion ends with the first pass whose
    // releases remove nothing more.
    if (_needsCompaction) compact();
}

}  // namespace engine
