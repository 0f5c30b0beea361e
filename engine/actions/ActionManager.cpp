/*
 * Steps a flat list of running actions once a frame while letting their code add or remove actions
 * in the middle of a pass. Removing flags the entry and stops the action; compact() later drops
 * flagged entries and releases their actions, but waits while _updating is above zero. Indexes
 * therefore stay valid during a pass, whereas references may not, since an added entry can move
 * the vector's storage.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ACTIONS: addAction needs an action and a target");
        return;
    }
    for (const Entry& e : _entries) {
        // A flagged entry does not count as running, so an action removed during this pass can be
        // added again at once.
        if (!e.removed && e.action == action) {
            logError("ACTIONS: the action is already running");
            return;
        }
    }
    // compact() gives this reference back when it drops the entry.
    action->retain();
    _entries.push_back({action, target, false});
    // The pause belongs to the whole target: adding with `paused` false also resumes the actions
    // it already had.
    if (paused)
        _pausedTargets.insert(target);
    else
        _pausedTargets.erase(target);
    // Comes last, so code run by the start already finds the action in the list.
    action->startWithTarget(target);
}

void ActionManager::removeAt(size_t index) {
    Entry& entry = _entries[index];
    if (entry.removed) return;
    // Flagged before the stop, so a nested removal of the same entry returns early and does not
    // stop it twice.
    entry.removed = true;
    _needsCompaction = true;
    Action* action = entry.action;
    // Stopping may run code that adds entries, so `entry` is not used past this point.
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].action == action && !_entries[i].removed) {
            removeAt(i);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            removeAt(i);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        if (!e.removed && e.target == target && e.action->getTag() == tag) removeAt(i);
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // The size is read anew each round, so actions that a stop adds to this target are removed as
    // well.
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].target == target) removeAt(i);
    compact();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < _entries.size(); ++i) removeAt(i);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : _entries)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(
        _entries.begin(), _entries.end(), [&](const Entry& e) { return !e.removed && e.target == target; }));
}

void ActionManager::pauseTarget(Node* target) {
    _pausedTargets.insert(target);
}

void ActionManager::resumeTarget(Node* target) {
    _pausedTargets.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return _pausedTargets.count(target) != 0;
}

void ActionManager::forgetTarget(Node* target) {
    removeAllActionsFromTarget(target);
    // Erased after the removals, as a stop could pause the target again. A pointer left behind
    // would make a new node at the same address look paused.
    _pausedTargets.erase(target);
}

void ActionManager::update(float dt) {
    // A counter rather than a flag, because compact() raises it too and passes may nest.
    ++_updating;
    // Actions started during this pass are appended and wait for the next frame.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Checked entry by entry, so a pause made by an earlier action in this pass takes effect
        // at once.
        if (_entries[i].removed || isTargetPaused(_entries[i].target)) continue;
        // Copied out of the entry because step() may add actions and move the vector.
        Action* action = _entries[i].action;
        Node* target = _entries[i].target;
        action->retain();
        target->retain();
        action->step(dt);
        // An entry removed during its own step has been stopped already and is left alone.
        if (!_entries[i].removed && action->isDone()) removeAt(i);
        action->release();
        // May destroy the node, which removes its remaining actions (flagged only).
        target->release();
    }
    --_updating;
    compact();
}

void ActionManager::compact() {
    if (_updating || !_needsCompaction) return;
    // Copying the survivors in order keeps actions running in the order they were started.
    std::vector<Entry> kept;
    std::vector<Action*> dropped;
    kept.reserve(_entries.size());
    for (const Entry& e : _entries) {
        if (e.removed)
            dropped.push_back(e.action);
        else
            kept.push_back(e);
    }
    _entries.swap(kept);
    _needsCompaction = false;
    // Released last: an action's destructor may release a node that removes actions.
    ++_updating;
    for (Action* action : dropped) action->release();
    --_updating;
    // Removals made by those destructors could only flag entries in the new list; another round
    // drops them, until a round flags none.
    if (_needsCompaction) compact();
}

}  // namespace engine
