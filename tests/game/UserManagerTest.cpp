/*
 * Checks that the UserManager singleton takes and drops references to the objects it stores, and
 * that plain values come back unchanged. The retained properties go through one helper, which is
 * given the setter and getter as member pointers and follows the reference counts through set, set
 * again, replace and clear. Because the singleton outlives each test, the tests that store objects
 * end by setting null.
 */
#include <gtest/gtest.h>

#include "Db/Clothes.h"
#include "Db/Salon.h"
#include "Utils/UserManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

namespace {

// Runs one retained property through the setter rule with two objects the test keeps
// alive by a reference of its own.
template <typename T>
void checkRetained(const char* property, T* first, T* second, void (UserManager::*set)(T*),
                   T* (UserManager::*get)() const) {
    // A failed ASSERT returns from this helper only, and the caller goes on with the next
    // property; the trace tells which property failed.
    SCOPED_TRACE(property);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    UserManager* user = UserManager::getInstance();
    // The test's own references must come before the drain, which would otherwise destroy the new
    // objects. After it the count is exactly 1 for the test, and 2 while the manager holds the
    // object too.
    first->retain();
    second->retain();
    engine::AutoreleasePool::instance().drain();
    ASSERT_EQ(first->getReferenceCount(), 1u);

    (user->*set)(first);
    EXPECT_EQ((user->*get)(), first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    (user->*set)(first);
    EXPECT_EQ(first->getReferenceCount(), 2u) << "the same object twice keeps its count";

    (user->*set)(second);
    EXPECT_EQ((user->*get)(), second);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the replaced object is released";
    EXPECT_EQ(second->getReferenceCount(), 2u);

    (user->*set)(nullptr);
    EXPECT_EQ((user->*get)(), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u) << "null releases the stored object";

    // The manager let go of both objects above, so these releases drop the last references.
    first->release();
    second->release();
}

// Each call creates its own pair of objects. Creating them all up front would not work, since the
// helper drains the pool and would destroy those meant for later calls.
TEST(UserManager, RetainedPropertiesFollowTheSetterRule) {
    checkRetained<Clothes>("Clothes", Clothes::create(), Clothes::create(), &UserManager::setClothes,
                           &UserManager::getClothes);
    checkRetained<Salon>("Salon", Salon::create(), Salon::create(), &UserManager::setSalon,
                         &UserManager::getSalon);
    checkRetained<engine::Sprite>("Model", engine::Sprite::create(), engine::Sprite::create(),
                                  &UserManager::setModel, &UserManager::getModel);
    checkRetained<engine::Layer>("HeadLayer", engine::Layer::create(), engine::Layer::create(),
                                 &UserManager::setHeadLayer, &UserManager::getHeadLayer);
    checkRetained<engine::Sprite>("Head1", engine::Sprite::create(), engine::Sprite::create(),
                                  &UserManager::setHead1, &UserManager::getHead1);
    checkRetained<engine::RenderTexture>("MakeTexture", engine::RenderTexture::create(8, 8),
                                         engine::RenderTexture::create(8, 8), &UserManager::setMakeTexture,
                                         &UserManager::getMakeTexture);
}

TEST(UserManager, HeldObjectOutlivesItsCreator) {
    // The final comparison needs a pool with nothing pending and an empty Clothes property at this
    // point. Otherwise the drain or the setter would free older objects as well, and the count
    // would end below this value.
    long before = engine::Ref::liveCount();
    UserManager::getInstance()->setClothes(Clothes::create());
    // Takes away the creator's reference, so from here the manager alone keeps the object alive.
    engine::AutoreleasePool::instance().drain();
    ASSERT_NE(UserManager::getInstance()->getClothes(), nullptr);
    UserManager::getInstance()->getClothes()->setName("hair");
    EXPECT_EQ(UserManager::getInstance()->getClothes()->getName(), "hair");
    UserManager::getInstance()->setClothes(nullptr);
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(UserManager, PlainPropertiesAreStoredAsGiven) {
    UserManager* user = UserManager::getInstance();
    user->setModelid(3);
    user->setModelShowName("modelshow111.png");
    EXPECT_EQ(user->getModelid(), 3);
    EXPECT_EQ(user->getModelShowName(), "modelshow111.png");
    // A negative index must come back as it is, neither clamped nor refused.
    user->setBunisnessIndex(-2);
    EXPECT_EQ(user->getBunisnessIndex(), -2);
    // The singleton keeps its values after the test, so the 3 stored above is replaced before
    // other tests run.
    user->setModelid(1);
}

}  // namespace
