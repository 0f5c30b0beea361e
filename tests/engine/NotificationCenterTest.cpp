/*
 * Checks how the notification center delivers a post to callbacks registered under a target
 * address and an event name. The tests register lambdas that append a label to `calls`, post, and
 * compare the labels and the returned count. The center is a singleton that outlives a test, so
 * teardown removes what the four targets registered before the fixture captured by the lambdas
 * goes away. The second test changes registrations from inside running callbacks.
 */
#include <gtest/gtest.h>

#include "engine/base/NotificationCenter.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace {

using engine::NotificationCenter;

class Payload : public engine::Ref {};

// Removes every observer the test's targets registered.
class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int& target : targets) center->removeAllObservers(&target);
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    // Only the addresses matter: they serve as four distinct observer identities, and the values
    // are not read.
    int targets[4] = {};
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameInOrder) {
    Payload payload;
    engine::Ref* seen = nullptr;
    EXPECT_TRUE(center->addObserver(
        &targets[0],
        [&](engine::Ref* o) {
            calls.push_back("a");
            seen = o;
        },
        "saveImageEnd"));
    EXPECT_TRUE(center->addObserver(
        &targets[1], [&](engine::Ref*) { calls.push_back("b"); }, "saveImageEnd"));
    EXPECT_TRUE(center->addObserver(
        &targets[1], [&](engine::Ref*) { calls.push_back("bg"); }, "event_come_to_background"));
    // Target and name together form the key. This pair is already taken, so the add is refused and
    // "dup" must not turn up in `calls`.
    EXPECT_FALSE(center->addObserver(
        &targets[0], [&](engine::Ref*) { calls.push_back("dup"); }, "saveImageEnd"));
    EXPECT_FALSE(center->addObserver(&targets[2], nullptr, "saveImageEnd"));

    EXPECT_EQ(center->postNotification("saveImageEnd", &payload), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen, &payload);
    EXPECT_EQ(center->postNotification("nobody_listens"), 0);

    center->removeObserver(&targets[0], "saveImageEnd");
    calls.clear();
    center->postNotification("saveImageEnd");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    center->removeAllObservers(&targets[1]);
    EXPECT_FALSE(center->hasObserver(&targets[1], "event_come_to_background"));
    EXPECT_EQ(center->postNotification("event_come_to_background"), 0);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostAreSafe) {
    const std::string name = "event_come_to_foreground";
    // a removes itself and c; b adds d. d is heard from the next post on.
    center->addObserver(
        &targets[0],
        [&](engine::Ref*) {
            calls.push_back("a");
            center->removeObserver(&targets[0], name);
            center->removeObserver(&targets[2], name);
        },
        name);
    center->addObserver(
        &targets[1],
        [&](engine::Ref*) {
            calls.push_back("b");
            center->addObserver(
                &targets[3], [&](engine::Ref*) { calls.push_back("d"); }, name);
        },
        name);
    center->addObserver(
        &targets[2], [&](engine::Ref*) { calls.push_back("c"); }, name);

    // The count covers callbacks that really ran: c was removed before its turn and d came too
    // late, which leaves a and b.
    EXPECT_EQ(center->postNotification(name), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    // b runs again and tries to add d a second time; the pair exists by now, so d is still heard
    // just once.
    center->postNotification(name);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "d"}));

    // An observer removing everything mid-post, itself included.
    calls.clear();
    center->addObserver(
        &targets[0],
        [&](engine::Ref*) {
            calls.push_back("a2");
            // This also drops targets[1], whose callback was next in line, so the post returns 1.
            for (int& target : targets) center->removeAllObservers(&target);
        },
        "saveImageEnd");
    center->addObserver(
        &targets[1], [&](engine::Ref*) { calls.push_back("never"); }, "saveImageEnd");
    EXPECT_EQ(center->postNotification("saveImageEnd"), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
}

}  // namespace
