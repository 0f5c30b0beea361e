/*
 * Checks the engine's actions by running them on nodes in a live scene and reading the nodes
 * afterwards. A test typically puts a node on the scene with onStage(), starts an action on it,
 * advances the fixture's clock with seconds() or frames(), and then compares position, scale,
 * opacity or a log of callbacks with worked-out values. Time passes only through those clock
 * calls, so an action started between them begins with the next frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Node.h"

using namespace engine;

namespace {

class ActionTest : public EngineTest {
protected:
    // Nodes stay in the scene until something removes them, so a test that counts children must
    // include those from its earlier calls.
    Node* onStage() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_F(ActionTest, MoveToIsHalfwayAtHalfTime) {
    Node* node = onStage();
    node->setPosition(100, 100);
    node->runAction(MoveTo::create(1.f, Vec2(200, 300)));
    seconds(0.5);
    EXPECT_TRUE(node->getPosition().equals(Vec2(150, 200), 0.01f));
    seconds(0.5);
    EXPECT_TRUE(node->getPosition().equals(Vec2(200, 300), 1e-4f));
    // A finished action is dropped from its node, not kept at its end value.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One row of the table below. `make` is a factory, so the action is created only when its row
// runs; `read` reduces the node to the one number compared at half time and at the end.
struct IntervalCase {
    const char* what;
    std::function<FiniteTimeAction*()> make;
    std::function<float(Node*)> read;
    float half, end;
};

TEST_F(ActionTest, IntervalActionsReachTheirValues) {
    const std::vector<IntervalCase> cases = {
        {"MoveBy", [] { return MoveBy::create(1.f, Vec2(10, 0)); }, [](Node* n) { return n->getPositionX(); },
         5, 10},
        {"ScaleTo", [] { return ScaleTo::create(1.f, 3.f); }, [](Node* n) { return n->getScaleY(); }, 2, 3},
        {"ScaleBy", [] { return ScaleBy::create(1.f, 0.5f, 4.f); }, [](Node* n) { return n->getScaleY(); },
         2.5f, 4},
        {"RotateBy", [] { return RotateBy::create(1.f, 90.f); }, [](Node* n) { return n->getRotation(); }, 45,
         90},
        // The short way round: from 0 to 270 turns -90.
        {"RotateTo", [] { return RotateTo::create(1.f, 270.f); }, [](Node* n) { return n->getRotation(); },
         -45, -90},
        {"FadeOut", [] { return FadeOut::create(1.f); }, [](Node* n) { return float(n->getOpacity()); }, 128,
         0},
        {"FadeTo", [] { return FadeTo::create(1.f, 55); }, [](Node* n) { return float(n->getOpacity()); },
         155, 55},
        {"TintTo", [] { return TintTo::create(1.f, 255, 0, 55); },
         [](Node* n) { return float(n->getColor().b); }, 155, 55},
        {"TintBy", [] { return TintBy::create(1.f, 0, -100, 0); },
         [](Node* n) { return float(n->getColor().g); }, 205, 155},
    };
    for (const IntervalCase& c : cases) {
        Node* node = onStage();
        node->runAction(c.make());
        seconds(0.5);
        // The margin of 1.01 allows for whole-number opacity and colour: half of 255 is 127.5,
        // which may be stored as 127 or 128. The end value has no such doubt and is held to 0.001.
        EXPECT_NEAR(c.read(node), c.half, 1.01f) << c.what;
        seconds(0.5);
        EXPECT_NEAR(c.read(node), c.end, 1e-3f) << c.what;
    }
}

TEST_F(ActionTest, SequenceCallsBackAtItsPlaceInTime) {
    Node* node = onStage();
    std::vector<std::string> log;
    auto mark = [&](const char* what) {
        // `what` is captured by value because mark() has returned by the time the callback runs;
        // `log` outlives the frames run below, so a reference will do.
        return CallFunc::create([&log, what] {
            log.push_back(std::string(what) + "@" +
                          std::to_string(static_cast<int>(Director::getInstance()->getTotalFrames())));
        });
    };
    node->runAction(Sequence::create(mark("a"), DelayTime::create(0.5f), mark("b"),
                                     MoveBy::create(0.25f, Vec2(4, 0)), mark("c"), mark("d")));
    // Starting the action makes no frame, so reading the counter after it is as good as before.
    const unsigned base = Director::getInstance()->getTotalFrames();
    frames(60);
    // The frame counter counts frames already made, so the first new frame reads `base`.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "a@" + std::to_string(base));
    // Half a second is 30 frames, and the thirtieth reads base + 29. The move adds 15, giving base
    // + 44. "c" and "d" share that frame because a callback takes no time of its own.
    EXPECT_EQ(log[1], "b@" + std::to_string(base + 29));
    EXPECT_EQ(log[2], "c@" + std::to_string(base + 44));
    EXPECT_EQ(log[3], "d@" + std::to_string(base + 44));
    EXPECT_NEAR(node->getPositionX(), 4.f, 1e-4f);
}

TEST_F(ActionTest, SpawnRunsTogetherAndRepeatRunsAgain) {
    Node* node = onStage();
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(10, 0)), FadeOut::create(0.5f)));
    // The fade is over here while the move is only halfway: the spawn lasts as long as its longest
    // part.
    seconds(0.5);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 5.f, 0.2f);
    seconds(0.5);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);

    Node* other = onStage();
    int calls = 0;
    other->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), CallFunc::create([&] { ++calls; })), 3));
    // Three laps take 0.3 s; the rest of the second would show a fourth. Each MoveBy starts from
    // where the last one ended, so x adds up to 3.
    seconds(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(other->getPositionX(), 3.f, 1e-3f);
}

TEST_F(ActionTest, RepeatForeverKeepsTheRhythmUntilStopped) {
    Node* node = onStage();
    int calls = 0;
    Action* forever = node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    forever->setTag(7);
    seconds(2.0);
    // 2 s hold eight laps of 0.25 s, or 15 frames each. If each lap lost a frame to the restart,
    // 120 frames would hold only seven.
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(node->getActionByTag(7), forever);
    node->stopActionByTag(7);
    seconds(1.0);
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionTest, EasingKeepsTheEndpoints) {
    const std::vector<std::pair<const char*, std::function<ActionEase*(ActionInterval*)>>> eases = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3.f); }},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
    };
    for (const auto& [name, make] : eases) {
        ActionEase* ease = make(MoveBy::create(1.f, Vec2(100, 0)));
        // The curve is asked directly first, then run on a node, so a fault in the formula can be
        // told from one in how the action applies it.
        EXPECT_NEAR(ease->ease(0.f), 0.f, 1e-5f) << name;
        EXPECT_NEAR(ease->ease(1.f), 1.f, 1e-5f) << name;
        Node* node = onStage();
        node->runAction(ease);
        seconds(1.0);
        EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3f) << name;
    }
    // The shapes between the ends.
    ActionInterval* move = MoveBy::create(1.f, Vec2());
    // EaseIn raises time to the rate, 0.5 squared being 0.25, and EaseOut uses the inverse power,
    // the root of 0.25 being 0.5. EaseInOut does half of each: 0.5 times 0.5 squared is 0.125, and
    // 0.75 mirrors it at 0.875.
    EXPECT_NEAR(EaseIn::create(move, 2.f)->ease(0.5f), 0.25f, 1e-5f);
    EXPECT_NEAR(EaseOut::create(move, 2.f)->ease(0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(EaseInOut::create(move, 2.f)->ease(0.25f), 0.125f, 1e-5f);
    EXPECT_NEAR(EaseInOut::create(move, 2.f)->ease(0.75f), 0.875f, 1e-5f);
    // Back-out runs past its target before settling, and bounce-out first touches it at 1 / 2.75
    // of the time, about 0.36.
    EXPECT_GT(EaseBackOut::create(move)->ease(0.7f), 1.f);
    EXPECT_NEAR(EaseBounceOut::create(move)->ease(1.f / 2.75f), 1.f, 1e-4f);
}

TEST_F(ActionTest, InstantActionsAndRemoveSelfInASequence) {
    Node* node = onStage();
    node->setVisible(false);
    node->runAction(Sequence::create(Show::create(), Place::create(Vec2(3, 4))));
    // One frame is enough for both, as neither action has a duration.
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(node->getPosition().equals(Vec2(3, 4)));

    // Emptying the pool before counting keeps objects still waiting for release out of `before`;
    // the drain further down does the same for the second count.
    engine::AutoreleasePool::instance().drain();
    const long before = Ref::liveCount();
    Node* doomed = onStage();
    bool after = false;
    doomed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                       CallFunc::create([&] { after = true; })));
    seconds(0.5);
    // The removal cleaned the node up, which stopped the rest of the sequence.
    EXPECT_FALSE(after);
    // The child left is `node` from the first half of the test.
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    engine::AutoreleasePool::instance().drain();
    // An equal count means that the removed node, its sequence and the sequence's parts have all
    // been freed, including the callback that never ran.
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(ActionTest, ActionsAdvanceInTheOrderTheyStarted) {
    Node* node = onStage();
    std::string order;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { order += "1"; })));
    Node* other = onStage();
    other->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { order += "2"; })));
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { order += "3"; })));
    seconds(0.2);
    // All three callbacks fall due in the same frame. Advancing node by node would give "132",
    // since the third action is on the first node.
    EXPECT_EQ(order, "123");
}

TEST_F(ActionTest, CloneRunsTheSameWayOnAnotherNode) {
    Sequence* original = Sequence::create(MoveBy::create(0.5f, Vec2(0, 8)), ScaleTo::create(0.5f, 2.f));
    Node* a = onStage();
    Node* b = onStage();
    a->runAction(original);
    // The clone is taken after the original has started but before a frame has passed. Each node
    // needs an action of its own, because a running sequence keeps its progress and target in
    // itself.
    b->runAction(original->clone());
    seconds(1.0);
    EXPECT_FLOAT_EQ(a->getPositionY(), b->getPositionY());
    EXPECT_FLOAT_EQ(b->getScale(), 2.f);
}

}  // namespace
