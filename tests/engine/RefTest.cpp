/*
 * Checks reference counting with a small Ref subclass whose first reference goes to the
 * autorelease pool on creation. The tests drain the pool to drop that reference, then compare the
 * object's count, or the number of live objects with one taken at the start.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace {

class Thing : public engine::Ref {
public:
    static Thing* create() {
        auto* t = new Thing();
        t->autorelease();
        return t;
    }
};

TEST(Ref, PoolDropsCreatorReference) {
    long before = engine::Ref::liveCount();
    Thing* t = Thing::create();
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::instance().contains(t));
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(Ref, ContainersRetainAndRelease) {
    long before = engine::Ref::liveCount();
    {
        engine::Vector<Thing*> list;
        engine::Map<int, Thing*> map;
        Thing* t = Thing::create();
        list.pushBack(t);
        map.insert(1, t);
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(t->getReferenceCount(), 2u);
        // Copying the vector retains its element again, so list, map and copy make 3.
        engine::Vector<Thing*> copy = list;
        EXPECT_EQ(t->getReferenceCount(), 3u);
        map.insert(1, t);  // same value again keeps the count
        EXPECT_EQ(t->getReferenceCount(), 3u);
        EXPECT_TRUE(list.eraseObject(t));
        EXPECT_FALSE(list.eraseObject(t));
        EXPECT_EQ(t->getReferenceCount(), 2u);
    }
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(Ref, AssignRetainedIgnoresSamePointer) {
    Thing* a = Thing::create();
    Thing* slot = nullptr;
    engine::assignRetained(slot, a);
    engine::assignRetained(slot, a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // The pool and the slot hold one reference apiece, hence 2 before this call; the pool's
    // remains until the drain.
    engine::releaseAndNull(slot);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    engine::AutoreleasePool::instance().drain();
}

}  // namespace
