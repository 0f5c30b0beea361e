/*
 * Builds small node trees and checks drawing order, transforms, inherited opacity and colour,
 * lifecycle calls and ownership. Probe nodes write into the fixture's log when they are drawn and,
 * on request, when they enter, exit or are cleaned up; joined() turns that log into one line to
 * compare. The drawing tests call visit() on a parent directly, while tests of running nodes add
 * them to the fixture's scene first. Nodes are held by plain pointers and stay readable after
 * removal because the autorelease pool still has them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/Renderer.h"

using engine::AffineTransform;
using engine::Node;
using engine::Rect;
using engine::Renderer;
using engine::Size;
using engine::Vec2;

namespace {

// Writes its name into a shared log when drawn, and its lifecycle calls when asked.
class Probe : public Node {
public:
    // The log is borrowed and must outlive the probe. It has to be set before the first visit,
    // because draw() uses the pointer without a check.
    static Probe* create(const std::string& name, std::vector<std::string>* log) {
        auto* probe = new Probe();
        probe->init();
        probe->setName(name);
        probe->_log = log;
        probe->autorelease();
        return probe;
    }
    void draw(Renderer&, const AffineTransform&) override { _log->push_back(getName()); }
    // The base class enters the children first, so a child's line comes before its parent's. The
    // hook runs last, when this node has already entered.
    void onEnter() override {
        Node::onEnter();
        if (logLifecycle) _log->push_back("enter " + getName());
        if (onEntered) onEntered();
    }
    // The line is written before the base class passes the call on, so here the parent comes
    // before its children, the reverse of entering. cleanup() works the same way.
    void onExit() override {
        if (logLifecycle) _log->push_back("exit " + getName());
        Node::onExit();
    }
    void cleanup() override {
        if (logLifecycle) _log->push_back("cleanup " + getName());
        Node::cleanup();
    }

    // Off by default, so that the logs of the drawing tests contain nothing but names.
    bool logLifecycle = false;
    // Lets a test alter the tree in the middle of entering.
    std::function<void()> onEntered;

private:
    std::vector<std::string>* _log = nullptr;
};

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    // The space goes in only once there is text, so the line has none at its start.
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

class NodeTest : public EngineTest {
protected:
    // Outlives the scene, which the fixture tears down after the test body.
    std::vector<std::string> log;
};

struct OrderCase {
    std::vector<std::pair<std::string, int>> children;  // name, z, in order of addition
    std::string expected;
};

TEST_F(NodeTest, DrawOrderFollowsZThenArrival) {
    // Children below zero are drawn before the parent and the rest after it. With z-orders 1, -1,
    // 0, -1 for a to d, that gives b and d in order of arrival, then P, then c and a.
    const std::vector<OrderCase> cases = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, "P a b c"},
        {{{"a", 1}, {"b", -1}, {"c", 0}, {"d", -1}}, "b d P c a"},
        {{{"a", 2}, {"b", 2}, {"c", 1}}, "P c a b"},
        {{{"a", -5}, {"b", -2}, {"c", -5}}, "a c b P"},
    };
    for (const OrderCase& c : cases) {
        // The probes of each case write to the same log, so the lines of the previous case have to
        // go first.
        log.clear();
        Probe* parent = Probe::create("P", &log);
        for (const auto& [name, z] : c.children) parent->addChild(Probe::create(name, &log), z);
        parent->visit();
        EXPECT_EQ(joined(log), c.expected);
    }
}

TEST_F(NodeTest, ReorderPutsAChildLastAmongItsEquals) {
    Probe* parent = Probe::create("P", &log);
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    Probe* c = Probe::create("c", &log);
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    b->setLocalZOrder(0);  // unchanged z-order: keeps its place
    // Unlike setLocalZOrder above, reorderChild counts as a new arrival even when the z-order
    // stays the same, so a moves behind b and c.
    parent->reorderChild(a, 0);
    parent->visit();
    EXPECT_EQ(joined(log), "P b c a");
    log.clear();
    // Below zero, c is now drawn ahead of the parent; b and a keep the order they had.
    c->setLocalZOrder(-1);
    parent->visit();
    EXPECT_EQ(joined(log), "c P b a");
}

TEST_F(NodeTest, HiddenAndCascadedTransparentSubtreesAreNotDrawn) {
    Probe* parent = Probe::create("P", &log);
    Probe* hidden = Probe::create("h", &log);
    Probe* faded = Probe::create("f", &log);
    Probe* plainFaded = Probe::create("g", &log);
    hidden->addChild(Probe::create("hc", &log));
    faded->addChild(Probe::create("fc", &log));
    plainFaded->addChild(Probe::create("gc", &log));
    parent->addChild(hidden);
    parent->addChild(faded);
    parent->addChild(plainFaded);
    hidden->setVisible(false);
    faded->setCascadeOpacityEnabled(true);
    faded->setOpacity(0);
    plainFaded->setOpacity(0);  // not cascading: its children keep their own opacity
    parent->visit();
    // A hidden node takes its child with it, and so does a cascading one at opacity 0. Node g is
    // drawn although its own opacity is 0, because without cascading the value does not cut off
    // the subtree.
    EXPECT_EQ(joined(log), "P g gc");
}

struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation, skewX;
    Vec2 local, world;
};

TEST_F(NodeTest, NodeToParentAppliesAnchorScaleRotationAndSkew) {
    // In "scale about anchor" the corner (0, 0) lies (-20, -10) from the anchor, is scaled to
    // (-40, -30) and lands at (60, 20). A clockwise quarter turn takes (x, y) to (y, -x), so in
    // the next scaled case (-40, -20) becomes (-20, 40) and ends at (80, 90).
    const std::vector<TransformCase> cases = {
        {"plain offset", {10, 20}, {0, 0}, {40, 20}, 1, 1, 0, 0, {5, 5}, {15, 25}},
        {"anchor centre", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, 0, {20, 10}, {100, 50}},
        {"scale about anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, 0, {0, 0}, {60, 20}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, 0, {1, 0}, {0, -1}},
        {"rotate and scale, bottom-left", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90, 0, {0, 0}, {80, 90}},
        {"rotate and scale, top-right", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90, 0, {40, 20}, {120, 10}},
        {"skew x leans the y axis", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 45, {0, 10}, {10, 10}},
    };
    for (const TransformCase& c : cases) {
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setSkewX(c.skewX);
        // The node has no parent, so its world space is the space its position is given in.
        Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_TRUE(world.equals(c.world, 1e-3f)) << c.what << ": got " << world.x << ", " << world.y;
        // The way back needs an inverse transform, so the cases use no scale of zero.
        Vec2 back = node->convertToNodeSpace(world);
        EXPECT_TRUE(back.equals(c.local, 1e-3f)) << c.what;
    }
}

TEST_F(NodeTest, NestedTransformsComposeAndInvert) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(0.5f);
    Node* child = Node::create();
    child->setPosition(100, 0);
    child->setRotation(180);
    child->setContentSize(Size(8, 4));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // (4, 2) is the anchor, which sits at the child's position: (100, 0) halved by the parent and
    // moved by (10, 20) gives (60, 20). The corner (8, 4) lies (4, 2) further, is turned to (-4,
    // -2), halved to (-2, -1) and so reaches (58, 19).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(4, 2)).equals(Vec2(60, 20), 1e-3f));
    // Rotated half a turn: the child's top-right corner lands below-left of its centre.
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(8, 4)).equals(Vec2(58, 19), 1e-3f));
    // The AR variants measure from the anchor point and not from the bottom-left corner, so the
    // same world point becomes (0, 0).
    EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2(60, 20)).equals(Vec2(0, 0), 1e-3f));
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2(0, 0)).equals(Vec2(60, 20), 1e-3f));
    // A transform joined with its inverse must give the identity: scales of 1 and no shift. The
    // shift gets a looser tolerance because it is computed from larger numbers.
    AffineTransform round = child->getWorldToNodeTransform().concat(child->getNodeToWorldTransform());
    EXPECT_NEAR(round.a, 1.f, 1e-5f);
    EXPECT_NEAR(round.d, 1.f, 1e-5f);
    EXPECT_NEAR(round.tx, 0.f, 1e-4f);
}

TEST_F(NodeTest, BoundingBoxIsTheParentSpaceBoxOfTheContent) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    node->setScale(2.f);
    node->setRotation(90);
    // Scaled, the content is 80 x 40, and the quarter turn makes that 40 wide and 80 high. Centred
    // on (100, 50), the box starts at (80, 10).
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 80.f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 10.f, 1e-3f);
    EXPECT_NEAR(box.size.width, 40.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 80.f, 1e-3f);
}

TEST_F(NodeTest, FixedTransformHoldsUntilAPropertyChanges) {
    Node* node = Node::create();
    node->setNodeToParentTransform(AffineTransform::make(1, 0, 0, 1, 7, 9));
    EXPECT_TRUE(node->convertToWorldSpace(Vec2()).equals(Vec2(7, 9)));
    // Setting a property drops the fixed transform altogether: the result is (1, 2), not the sum
    // (8, 11).
    node->setPosition(1, 2);
    EXPECT_TRUE(node->convertToWorldSpace(Vec2()).equals(Vec2(1, 2)));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // The product is divided as integers: 25600 / 255 gives 100, with the fraction cut off.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    parent->setColor(engine::Color3B(255, 0, 128));
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
    Node* late = Node::create();
    parent->addChild(late);
    // A child added later takes on the parent's opacity at once, without a further call on the
    // parent, and loses it again on removal.
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    parent->removeChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(false);
    // The child gets its 200 back, which shows that cascading changes the displayed value and
    // leaves the child's own one alone.
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
}

TEST_F(NodeTest, LifecycleCallsArriveInOrder) {
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    a->logLifecycle = b->logLifecycle = true;
    a->addChild(b);
    // Joining a parent that is not running does not start the child; both start when the parent
    // enters the scene.
    EXPECT_FALSE(b->isRunning());
    scene()->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    a->removeFromParent();
    EXPECT_FALSE(b->isRunning());
    // Both nodes have exited before the first cleanup begins, so no node is cleaned up while part
    // of its tree still runs.
    EXPECT_EQ(joined(log), "enter b enter a exit a exit b cleanup a cleanup b");
}

TEST_F(NodeTest, ChildAddedWhileEnteringEntersOnce) {
    Probe* parent = Probe::create("p", &log);
    Probe* first = Probe::create("first", &log);
    Probe* late = Probe::create("late", &log);
    late->logLifecycle = true;
    parent->addChild(first);
    // The tree grows while the parent is still entering. The new child could be reached by
    // addChild and again by the pass over the children, and must enter just once. The captured
    // locals are still in scope, since the hook runs during the scene's addChild below.
    first->onEntered = [&] { parent->addChild(late); };
    scene()->addChild(parent);
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(joined(log), "enter late");
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsActionsForLater) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(engine::DelayTime::create(10.f));
    // Keeps the node alive while it has no parent; the matching release comes once the scene holds
    // it again.
    node->retain();
    node->removeFromParentAndCleanup(false);
    // The action stays with the detached node, so it can go on after the node returns. The plain
    // removal further down does clean up and leaves none.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene()->addChild(node);
    node->release();
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, UserObjectIsRetainedAndChildrenFoundByTagAndName) {
    Node* parent = Node::create();
    Node* holder = Node::create();
    Node* payload = Node::create();
    holder->setUserObject(payload);
    // One reference from creation and one from the holder.
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    // Setting the same object again must neither add a reference nor lose the one already held.
    holder->setUserObject(payload);
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    parent->addChild(holder, 3, 2000);
    EXPECT_EQ(parent->getChildByTag(2000), holder);
    EXPECT_EQ(parent->getChildByTag(1), nullptr);
    holder->setName("Home");
    EXPECT_EQ(parent->getChildByName("Home"), holder);
    parent->removeChildByTag(2000);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Clearing the user object gives back the holder's reference, leaving only the one from
    // creation.
    holder->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), 1u);
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    // The refused call must leave both sides untouched: the child keeps its first parent and b
    // gains no entry.
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    // A node that held itself would make a loop in the tree, so this is refused as well and the
    // count stays at the one real child.
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeTest, ScenesLeaveNothingBehind) {
    // Objects still waiting in the pool would be counted now and gone later, so it is emptied
    // before the starting count is taken.
    engine::AutoreleasePool::instance().drain();
    const long before = engine::Ref::liveCount();
    {
        Node* root = Node::create();
        for (int i = 0; i < 10; ++i) {
            Node* child = Node::create();
            child->runAction(engine::DelayTime::create(1.f));
            // An action and a scheduled call may each keep something of the child alive, and the
            // removal below has to end both.
            child->scheduleOnce([](float) {}, 1.f, "t");
            root->addChild(child, i % 3);
        }
        scene()->addChild(root);
        frames(2);
        root->removeFromParent();
    }
    // The root and its ten children still have their creation references in the pool. Without this
    // drain they would count as left behind.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

}  // namespace
