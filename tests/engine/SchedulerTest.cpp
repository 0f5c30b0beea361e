/*
 * Ticks time by hand in steps of 1/60 s and checks in which frames callbacks run. The first tests
 * drive a bare Scheduler, with addresses of local ints as targets and lambdas that count or record
 * their runs. The later ones go through nodes, with the fixture's frames() moving time on, and tie
 * timers to the node's place in the scene and its lifetime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Node.h"

using engine::Node;
using engine::Scheduler;

namespace {

constexpr float kStep = 1.f / 60.f;

// Ticks a scheduler `frames` times at 1/60 s and returns the frame numbers (1-based)
// at which `fired` grew.
std::vector<int> ticksWhenFired(Scheduler& scheduler, int frames, const int& fired) {
    std::vector<int> at;
    for (int frame = 1; frame <= frames; ++frame) {
        // Compares the counter around one tick, so a frame with several runs would still be listed
        // once.
        int before = fired;
        scheduler.update(kStep);
        if (fired > before) at.push_back(frame);
    }
    return at;
}

// The repeat field counts the runs after the first, so 2 means three runs, and frames lists the
// ticks at which they are due.
struct TimerCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> frames;
};

TEST(Scheduler, TimersFireOnTheFixedClock) {
    // At 60 ticks a second, 0.1 s is 6 ticks and 0.2 s is 12, which gives 6, 18, 30. Without a
    // delay the first run waits one interval: 0.25 s is tick 15.
    const std::vector<TimerCase> cases = {
        {"once after 0.5 s", 0.f, 0, 0.5f, {30}},
        {"every 0.25 s", 0.25f, Scheduler::kRepeatForever, 0.f, {15, 30, 45, 60}},
        {"three runs, first after 0.1 s", 0.2f, 2, 0.1f, {6, 18, 30}},
        {"every frame", 0.f, 3, 0.f, {1, 2, 3, 4}},
    };
    for (const TimerCase& c : cases) {
        Scheduler scheduler;
        int fired = 0, target = 0;
        scheduler.schedule([&](float) { ++fired; }, &target, c.interval, c.repeat, c.delay, false, "t");
        EXPECT_EQ(ticksWhenFired(scheduler, 60, fired), c.frames) << c.what;
    }
}

TEST(Scheduler, CallbackReceivesTheTimeSinceItLastRan) {
    Scheduler scheduler;
    int target = 0;
    std::vector<float> seen;
    // One repeat gives two runs in 60 ticks. Both must receive the 0.5 s since the last run, not
    // the 1/60 s of the tick.
    scheduler.schedule([&](float dt) { seen.push_back(dt); }, &target, 0.5f, 1, 0.f, false, "t");
    for (int i = 0; i < 60; ++i) scheduler.update(kStep);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-3f);
    EXPECT_NEAR(seen[1], 0.5f, 1e-3f);
}

TEST(Scheduler, UnscheduleAndRescheduleFromInsideTheCallback) {
    Scheduler scheduler;
    int target = 0, selfStopping = 0, rearmed = 0, other = 0;
    scheduler.schedule(
        [&](float) {
            ++selfStopping;
            scheduler.unschedule("self", &target);
        },
        &target, 0.f, false, "self");
    // Re-arming its own key from inside a one-shot keeps it going.
    std::function<void(float)> again = [&](float) {
        if (++rearmed < 3) scheduler.schedule(again, &target, 0.f, 0, 0.1f, false, "again");
    };
    scheduler.schedule(again, &target, 0.f, 0, 0.1f, false, "again");
    scheduler.schedule([&](float) { ++other; }, &target, 0.f, false, "other");
    for (int i = 0; i < 60; ++i) scheduler.update(kStep);
    EXPECT_EQ(selfStopping, 1);
    EXPECT_EQ(rearmed, 3);
    // A full 60 shows that entries removed and added during a tick do not make a neighbour miss
    // its turn.
    EXPECT_EQ(other, 60);
    EXPECT_FALSE(scheduler.isScheduled("self", &target));
}

TEST(Scheduler, EntriesAddedDuringATickWaitForTheNext) {
    Scheduler scheduler;
    int target = 0, late = 0;
    scheduler.schedule(
        [&](float) { scheduler.schedule([&](float) { ++late; }, &target, 0.f, false, "late"); }, &target, 0.f,
        0, 0.f, false, "adder");
    // The adder runs in this tick; the timer it adds is due each frame, yet has to sit this one
    // out.
    scheduler.update(kStep);
    EXPECT_EQ(late, 0);
    scheduler.update(kStep);
    EXPECT_EQ(late, 1);
}

TEST(Scheduler, PausedTargetsKeepTheirClocks) {
    Scheduler scheduler;
    int a = 0, b = 0, firedA = 0, firedB = 0;
    scheduler.schedule([&](float) { ++firedA; }, &a, 0.f, 0, 0.5f, false, "once");
    scheduler.scheduleUpdate([&](float) { ++firedB; }, &b, 0, false);
    // Uses up 20 of the 30 ticks in the 0.5 s delay. The 100 paused ticks must not count, so after
    // resuming, 9 more are too few and the tenth fires.
    for (int i = 0; i < 20; ++i) scheduler.update(kStep);
    scheduler.pauseTarget(&a);
    scheduler.pauseTarget(&b);
    for (int i = 0; i < 100; ++i) scheduler.update(kStep);
    EXPECT_EQ(firedA, 0);
    EXPECT_EQ(firedB, 20);
    scheduler.resumeTarget(&a);
    for (int i = 0; i < 9; ++i) scheduler.update(kStep);
    EXPECT_EQ(firedA, 0);
    scheduler.update(kStep);
    EXPECT_EQ(firedA, 1);
}

TEST(Scheduler, UpdatesRunByPriorityBeforeTimersAndTimeScaleStretchesTime) {
    Scheduler scheduler;
    int a = 0, b = 0, c = 0;
    std::string order;
    // Scheduled first but expected last: updates come before timers, and priority -1 before 5.
    scheduler.schedule([&](float) { order += "t"; }, &c, 0.f, 0, 0.f, false, "timer");
    scheduler.scheduleUpdate([&](float) { order += "B"; }, &b, 5, false);
    scheduler.scheduleUpdate([&](float) { order += "A"; }, &a, -1, false);
    scheduler.update(kStep);
    EXPECT_EQ(order, "ABt");

    int fired = 0;
    scheduler.setTimeScale(0.5f);
    scheduler.schedule([&](float) { ++fired; }, &c, 0.f, 0, 0.5f, false, "slow");
    // At half speed a tick adds 1/120 s, so 0.5 s takes 60 ticks instead of 30.
    EXPECT_EQ(ticksWhenFired(scheduler, 60, fired), std::vector<int>{60});
}

class NodeScheduleTest : public EngineTest {};

TEST_F(NodeScheduleTest, NodeTimersRunOnlyWhileTheNodeRuns) {
    Node* node = Node::create();
    node->retain();  // survives the frames before it is added
    int ticks = 0, once = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    node->scheduleOnce([&](float) { ++once; }, 0.2f, "once");
    frames(30);
    EXPECT_EQ(ticks, 0);  // not on screen yet
    scene()->addChild(node);
    frames(30);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(once, 1);
    node->unschedule("tick");
    frames(5);
    EXPECT_EQ(ticks, 30);
    // Pairs with the retain above; the scene holds its own reference.
    node->release();
}

TEST_F(NodeScheduleTest, ANodeMayRemoveItselfFromItsOwnTimer) {
    // Emptying the pool first keeps leftovers of the setup out of the count, which would otherwise
    // drop during the frames below.
    engine::AutoreleasePool::instance().drain();
    const long before = engine::Ref::liveCount();
    int calls = 0;
    {
        Node* node = Node::create();
        scene()->addChild(node);
        node->schedule(
            [&, node](float) {
                ++calls;
                node->removeFromParent();
                // Still alive here: the scheduler holds the node during its callback.
                node->setPosition(1, 1);
            },
            "bye");
    }
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(NodeScheduleTest, ScheduleUpdateCallsTheVirtualUpdate) {
    struct Counter : Node {
        int updates = 0;
        float lastDt = 0.f;
        void update(float dt) override {
            ++updates;
            lastDt = dt;
        }
    };
    // Node::create would make a plain Node, so the subclass is built and autoreleased by hand.
    auto* counter = new Counter();
    counter->autorelease();
    scene()->addChild(counter);
    counter->scheduleUpdate();
    frames(4);
    EXPECT_EQ(counter->updates, 4);
    EXPECT_NEAR(counter->lastDt, 1.f / 60.f, 1e-6f);
    counter->unscheduleUpdate();
    frames(2);
    EXPECT_EQ(counter->updates, 4);
}

}  // namespace
