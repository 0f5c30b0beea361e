#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node, once a frame, in the order they were started. The
// manager retains each action until it is done or removed; it does not keep its target
// alive between frames (a node removes its actions when it is cleaned up or destroyed),
// but holds it during the action's step so that a callback may remove the node.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` at once; its first step comes with the next update.
    // `paused` sets the target's paused state. Null arguments and an action that is
    // already running are logged and ignored.
    void addAction(Action* action, Node* target, bool paused);

    // Each removal stops the action it removes.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // The first running action with `tag` on `target`; null when none.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Actions of a paused target keep their state and do not advance.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Forgets the paused state of a node that is going away.
    void forgetTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        Node* target;
        bool removed;
    };

    void removeAt(size_t index);
    void compact();

    std::vector<Entry> _entries;
    std::unordered_set<const Node*> _pausedTargets;
    int _updating = 0;
    bool _needsCompaction = false;
};

}  // namespace engine
