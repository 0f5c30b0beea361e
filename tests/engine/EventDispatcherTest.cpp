/*
 * Pins down who hears a touch or key event, in which order, and what happens when listeners or
 * nodes change while an event is being delivered. Spy listeners write short entries to a shared
 * log, touches and keys are injected through the Director, and take() turns the log into one
 * string to compare. Most tests build the same small node tree, attach spies by name and then send
 * phases in the order Began, Moved, Ended. The tree has to exist before a spy is attached to one
 * of its nodes, and reset() has to run while the engine is still up.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Node.h"

using namespace engine;

namespace {

constexpr TouchPhase kBegan = TouchPhase::Began, kMoved = TouchPhase::Moved, kEnded = TouchPhase::Ended,
                     kCancelled = TouchPhase::Cancelled;

// A listener that logs "<name>:<phase>" and claims / swallows as told.
struct Spy {
    std::string name;
    // Read when a touch begins, so changing it later affects the next touch.
    bool claims = false;
    // Copied into the listener by spy(); changing the field afterwards does not change the
    // listener.
    bool swallows = false;
    EventListenerTouchOneByOne* listener = nullptr;
};

class EventDispatcherTest : public EngineTest {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // Scene graph: back (z 0) and front (z 1) under the scene; front has a child
    // below it (z -1) and one above it (z 2). Draw order: back, frontBelow, front,
    // frontAbove; the topmost is asked first.
    void buildScene() {
        nodes["back"] = Node::create();
        nodes["front"] = Node::create();
        nodes["frontBelow"] = Node::create();
        nodes["frontAbove"] = Node::create();
        scene()->addChild(nodes["back"], 0);
        scene()->addChild(nodes["front"], 1);
        nodes["front"]->addChild(nodes["frontBelow"], -1);
        nodes["front"]->addChild(nodes["frontAbove"], 2);
    }

    // Makes a listener but does not register it; onNode() and fixed() do that. The callbacks keep
    // a pointer to the map entry, which stays valid as other names are added because std::map does
    // not move its elements. It ends with spies.clear(). Using a name twice overwrites its entry,
    // and the earlier listener can then no longer be reached through spies.
    Spy& spy(const std::string& name, bool claims = false, bool swallows = false) {
        Spy& s = spies[name];
        s.name = name;
        s.claims = claims;
        s.swallows = swallows;
        s.listener = EventListenerTouchOneByOne::create();
        s.listener->setSwallowTouches(swallows);
        Spy* self = &s;
        s.listener->onTouchBegan = [this, self](Touch*, Event*) {
            log.push_back(self->name + ":b");
            return self->claims;
        };
        s.listener->onTouchMoved = [this, self](Touch*, Event*) { log.push_back(self->name + ":m"); };
        s.listener->onTouchEnded = [this, self](Touch*, Event*) { log.push_back(self->name + ":e"); };
        s.listener->onTouchCancelled = [this, self](Touch*, Event*) { log.push_back(self->name + ":c"); };
        return s;
    }
    // The name must already be in nodes: the lookup with [] would otherwise insert a null node.
    void onNode(const std::string& name, bool claims = false, bool swallows = false) {
        dispatcher()->addEventListenerWithSceneGraphPriority(spy(name, claims, swallows).listener,
                                                             nodes[name]);
    }
    void fixed(const std::string& name, int priority, bool claims = false, bool swallows = false) {
        dispatcher()->addEventListenerWithFixedPriority(spy(name, claims, swallows).listener, priority);
    }
    // Joins the entries with single spaces and empties the log, so each check covers only what
    // came since the last one. For example, "front:b" and "back:b" give "front:b back:b", and no
    // entries give an empty string.
    std::string take() {
        std::string out;
        for (const std::string& entry : log) out += (out.empty() ? "" : " ") + entry;
        log.clear();
        return out;
    }
    // The tests that only check order can leave the position at its default, since the spies
    // ignore it.
    void touch(TouchPhase phase, float x = 10, float y = 10) {
        Director::getInstance()->injectTouch(phase, Vec2(x, y));
    }

    // Forgets every listener and node of the test.
    void reset() {
        // The listeners go first, because their callbacks point into spies, which is cleared
        // below.
        for (auto& entry : spies) dispatcher()->removeEventListener(entry.second.listener);
        for (auto& entry : nodes) entry.second->removeFromParent();
        spies.clear();
        nodes.clear();
        log.clear();
    }

    // The listeners are taken out before the engine shuts down, while the dispatcher still holds
    // them and the fixture's log still exists.
    void TearDown() override {
        reset();
        EngineTest::TearDown();
    }

    std::map<std::string, Node*> nodes;
    std::map<std::string, Spy> spies;
    std::vector<std::string> log;
};

// The listeners are registered in mixed order, so the expected string can come only from
// priorities and node order, not from the order of the calls. Among fixed ones the lower number
// goes first: -5, -1, then the nodes, then 2 and 10.
TEST_F(EventDispatcherTest, OrderIsFixedNegativeThenTopmostNodeFirstThenFixedPositive) {
    buildScene();
    fixed("p10", 10);
    onNode("back");
    fixed("n1", -1);
    onNode("front");
    fixed("p2", 2);
    onNode("frontBelow");
    fixed("n5", -5);
    onNode("frontAbove");
    touch(kBegan);
    EXPECT_EQ(take(), "n5:b n1:b frontAbove:b front:b frontBelow:b back:b p2:b p10:b");
    touch(kMoved);
    touch(kEnded);
    EXPECT_EQ(take(), "");  // nobody claimed
}

// The last three strings are what take() must return after each phase.
struct ClaimCase {
    const char* what;
    std::vector<std::tuple<std::string, bool, bool>> listeners;  // name, claims, swallows
    std::string began, moved, ended;
};

// In the second case frontAbove does not claim, so its swallow flag has no effect and front is
// asked next. Front claims and swallows, so back is not asked at all, and the move and the end go
// to front alone.
TEST_F(EventDispatcherTest, OnlyClaimantsFollowTheTouchAndSwallowingStopsLaterOnes) {
    const std::vector<ClaimCase> cases = {
        {"claim without swallowing",
         {{"frontAbove", true, false}, {"front", false, false}, {"back", true, false}},
         "frontAbove:b front:b back:b",
         "frontAbove:m back:m",
         "frontAbove:e back:e"},
        {"a swallowing claimant stops the rest",
         {{"frontAbove", false, true}, {"front", true, true}, {"back", true, false}},
         "frontAbove:b front:b",
         "front:m",
         "front:e"},
        {"swallowing without a claim swallows nothing",
         {{"frontAbove", false, true}, {"back", true, false}},
         "frontAbove:b back:b",
         "back:m",
         "back:e"},
    };
    for (const ClaimCase& c : cases) {
        // Each case uses the same names again, so the listeners and nodes of the previous case
        // must be gone first.
        reset();
        buildScene();
        for (const auto& [name, claims, swallows] : c.listeners) onNode(name, claims, swallows);
        touch(kBegan);
        EXPECT_EQ(take(), c.began) << c.what;
        touch(kMoved);
        EXPECT_EQ(take(), c.moved) << c.what;
        touch(kEnded);
        EXPECT_EQ(take(), c.ended) << c.what;
        // No Began precedes this move, and the claims ended with the last touch.
        touch(kMoved);
        EXPECT_EQ(take(), "") << c.what << ": a finished touch goes nowhere";
    }
}

TEST_F(EventDispatcherTest, SwallowingSwitchedOnMidTouchStopsLaterClaimantsAtOnce) {
    buildScene();
    onNode("front", true, false);
    onNode("back", true, false);
    EventListenerTouchOneByOne* front = spies["front"].listener;
    // Replaces the spy's own callback with one that changes the flag while the move is being
    // delivered. The dispatcher therefore has to look at the flag after the callback returns. Back
    // claimed the touch at Began, yet hears neither this move nor the end.
    front->onTouchMoved = [&, front](Touch*, Event*) {
        log.push_back("front:m");
        front->setSwallowTouches(true);
    };
    touch(kBegan);
    // Drops the Began entries so the next check sees the move alone.
    take();
    touch(kMoved);
    EXPECT_EQ(take(), "front:m");
    touch(kEnded);
    EXPECT_EQ(take(), "front:e");
}

TEST_F(EventDispatcherTest, InvisibleAndOffStageNodesAreNotOffered) {
    buildScene();
    nodes["loose"] = Node::create();  // never added to the scene
    onNode("frontAbove", true);
    onNode("front", true);
    onNode("back", true);
    onNode("loose", true);
    nodes["front"]->setVisible(false);  // hides frontAbove too
    touch(kBegan);
    EXPECT_EQ(take(), "back:b");
    touch(kEnded);
    EXPECT_EQ(take(), "back:e");
    nodes["front"]->setVisible(true);
    // Back is on stage and visible now, so only the disabled listener keeps it out of the next
    // touch.
    spies["back"].listener->setEnabled(false);
    touch(kBegan);
    EXPECT_EQ(take(), "frontAbove:b front:b");
    touch(kEnded);
    take();
}

// Visibility decides who is offered a new touch, not who keeps one: front claimed it while
// visible, so it still gets the move and the end.
TEST_F(EventDispatcherTest, AClaimantHiddenMidTouchStillHearsTheEnd) {
    buildScene();
    onNode("front", true, true);
    touch(kBegan);
    nodes["front"]->setVisible(false);
    touch(kMoved);
    touch(kEnded);
    EXPECT_EQ(take(), "front:b front:m front:e");
}

// Removal and addition behave differently. Back is removed by the handler and is no longer asked
// within the same Began, while late is not called until the second Began. There its priority of -1
// puts it ahead of the nodes.
TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringDispatchWaitForTheNextEvent) {
    buildScene();
    onNode("frontAbove");
    onNode("back");
    EventListenerTouchOneByOne* late = spy("late").listener;
    spies["frontAbove"].listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("frontAbove:b");
        dispatcher()->removeEventListener(spies["back"].listener);
        // The handler runs again on the second Began, when late is already registered; the check
        // prevents a second registration.
        if (!late->isRegistered()) dispatcher()->addEventListenerWithFixedPriority(late, -1);
        return false;
    };
    touch(kBegan);
    EXPECT_EQ(take(), "frontAbove:b");
    touch(kEnded);
    touch(kBegan);
    EXPECT_EQ(take(), "late:b frontAbove:b");
    touch(kEnded);
}

// Removing the node also removes the listener whose callback is still running, so the dispatcher
// has to cope with its list changing under it.
TEST_F(EventDispatcherTest, ANodeMayRemoveItselfWhileHandlingItsTouch) {
    buildScene();
    onNode("front", true, true);
    spies["front"].listener->onTouchEnded = [&](Touch*, Event*) {
        log.push_back("front:e");
        nodes["front"]->removeFromParent();
    };
    touch(kBegan);
    touch(kEnded);
    EXPECT_EQ(take(), "front:b front:e");
    EXPECT_FALSE(spies["front"].listener->isRegistered());  // cleanup removed it
    touch(kBegan);
    EXPECT_EQ(take(), "");
    touch(kEnded);
}

TEST_F(EventDispatcherTest, TouchCarriesItsLocations) {
    buildScene();
    onNode("back", true);
    std::vector<Vec2> seen;
    // Each move overwrites seen, so the checks describe the second move: from (15, 22) to (25,
    // 30), a delta of (10, 8), while the start stays at (10, 20).
    spies["back"].listener->onTouchMoved = [&](Touch* t, Event*) {
        seen = {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()};
    };
    touch(kBegan, 10, 20);
    touch(kMoved, 15, 22);
    touch(kMoved, 25, 30);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], Vec2(25, 30));
    EXPECT_EQ(seen[1], Vec2(15, 22));
    EXPECT_EQ(seen[2], Vec2(10, 20));
    EXPECT_EQ(seen[3], Vec2(10, 8));
    touch(kEnded, 25, 30);
}

TEST_F(EventDispatcherTest, KeysReachEveryListenerOnStageUntilOneStopsThem) {
    buildScene();
    std::string got;
    // The name and the stop flag are captured by value because the callback outlives this call;
    // got is shared by reference.
    auto keyListener = [&](const std::string& name, bool stop) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [&got, name, stop](int code, Event* e) {
            got += name + std::to_string(code) + " ";
            if (stop) e->stopPropagation();
        };
        return l;
    };
    auto* back = keyListener("back", false);
    auto* front = keyListener("front", false);
    auto* hiddenOne = keyListener("hidden", false);
    auto* last = keyListener("last", false);
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene()->addChild(hidden);
    dispatcher()->addEventListenerWithSceneGraphPriority(back, nodes["back"]);
    dispatcher()->addEventListenerWithSceneGraphPriority(front, nodes["front"]);
    dispatcher()->addEventListenerWithSceneGraphPriority(hiddenOne, hidden);
    dispatcher()->addEventListenerWithFixedPriority(last, 1);
    Director::getInstance()->injectKey(EventKeyboard::kKeyBack, true);
    EXPECT_EQ(got, "");  // nobody listens for presses
    Director::getInstance()->injectKey(EventKeyboard::kKeyBack, false);
    // Keys follow the same order as touches, front before back and fixed positive last, but need
    // no claim. Each entry is the name followed by the key code.
    EXPECT_EQ(got, "front6 back6 last6 ");
    got.clear();
    // Stopping at front also keeps the event from last, although that one is registered by fixed
    // priority and not on a node.
    front->onKeyReleased = [&got](int, Event* e) {
        got += "front ";
        e->stopPropagation();
    };
    Director::getInstance()->injectKey(EventKeyboard::kKeyBack, false);
    EXPECT_EQ(got, "front ");
    // This listener is tied to no node and is not in spies, so reset() would not remove it.
    dispatcher()->removeEventListener(last);
}

TEST_F(EventDispatcherTest, CleanupRemovesANodesListeners) {
    buildScene();
    onNode("front");
    onNode("frontAbove");
    // Compared as a difference, so listeners that were there before do not matter. Removing front
    // takes its child frontAbove along, which makes two.
    const size_t before = dispatcher()->getListenerCount();
    nodes["front"]->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 2);
}

}  // namespace

TEST_F(EventDispatcherTest, TouchTargetsAreTheNodesANewTouchWouldBeOfferedTopmostFirst) {
    buildScene();
    onNode("back");
    onNode("front");
    onNode("frontAbove");
    onNode("frontBelow");
    // A second listener on a node still lists the node once.
    dispatcher()->addEventListenerWithSceneGraphPriority(spy("front2").listener, nodes["front"]);
    fixed("p1", 1);
    spies["frontBelow"].listener->setEnabled(false);
    // The missing entries each have a reason: frontBelow has only a disabled listener, and p1
    // belongs to no node. Front appears once despite its two listeners.
    std::vector<Node*> expected = {nodes["frontAbove"], nodes["front"], nodes["back"]};
    EXPECT_EQ(dispatcher()->getTouchTargets(), expected);

    nodes["front"]->setVisible(false);  // hides frontAbove with it
    expected = {nodes["back"]};
    EXPECT_EQ(dispatcher()->getTouchTargets(), expected);
}
