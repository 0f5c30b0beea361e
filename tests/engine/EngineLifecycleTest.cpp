/*
 * Checks that engine::shutdown() returns the engine's shared services to their starting state and
 * that a view owned by the test program can serve another start. The first test fills the
 * services, runs frames, shuts down and then questions the same services again; the second repeats
 * init, scene, frames, pixel check and shutdown on one view. Both tests call init() and shutdown()
 * themselves, because the shutdown is the thing under test and has to happen before the last
 * checks.
 */
#include <gtest/gtest.h>

#include "GLTestEnvironment.h"
#include "TempDir.h"
#include "engine/actions/MoveBy.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Trace.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Director;

// Only the first test sets a fixed step, so there a count also stands for game time; in the second
// it is just a number of frames.
void frames(int count) {
    for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop();
}

// Draws the scene again so the pixel read back belongs to the current state. If the read gives no
// image, the result is a default Color4B instead of a null dereference.
engine::Color4B centrePixel() {
    Director::getInstance()->drawScene();
    engine::Image* shot = engine::Renderer::getInstance()->readScreen(320, 480, 1, 1);
    return shot ? gltest::pixelAt(shot, 0, 0) : engine::Color4B();
}

// Leaves something behind in every service, as a game session does.
TEST(EngineLifecycle, ShutdownLeavesNothingForTheNextStart) {
    // Lives until the end of the test, so the folder still exists when shutdown() runs with the
    // trace open inside it.
    TempDir dir;
    engine::init(GLTestEnvironment::view());
    Director* director = Director::getInstance();
    director->setFixedTimeStep(1.0 / 60.0);
    ASSERT_TRUE(engine::Trace::instance().open(dir.path() + "trace.jsonl"));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({"elsewhere/"});
    files->setWritablePath(dir.path());
    engine::UserDefault::getInstance()->setIntegerForKey("left", 7);
    engine::AudioEngine::getInstance()->setEffectsVolume(0.25f);

    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* layer = engine::LayerColor::create({255, 0, 0, 255});
    scene->addChild(layer);
    // The move lasts 10 s and the test runs only 0.5 s, so the action is still unfinished at
    // shutdown.
    layer->runAction(engine::MoveBy::create(10.f, engine::Vec2(100.f, 0.f)));
    int ticks = 0;
    // The address of ticks is the target and "tick" the key; the same pair is looked up after
    // shutdown.
    director->getScheduler()->schedule([&](float) { ++ticks; }, &ticks, 0.f, false, "tick");
    director->getEventDispatcher()->addEventListenerWithFixedPriority(engine::EventListenerKeyboard::create(),
                                                                      1);
    int heard = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &heard, [&](engine::Ref*) { ++heard; }, "left");
    engine::Texture2D* texture = gltest::texture(1, 1, {{1, 2, 3, 255}});
    engine::Image* image = engine::Image::create();
    const unsigned char pixel[4] = {1, 2, 3, 255};
    image->initWithRawData(pixel, 1, 1, true);
    ASSERT_NE(engine::TextureCache::getInstance()->addImage(image, "left.png"), nullptr);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0.f, 0.f, 1.f, 1.f)), "left");
    director->runWithScene(scene);
    // 30 frames of 1/60 s make 0.5 s of game time, which is why the trace clock is expected above
    // 0.4 below.
    frames(30);
    ASSERT_GT(ticks, 0);
    ASSERT_GT(engine::Trace::instance().getTime(), 0.4);

    engine::shutdown();

    // The director and files pointers were taken before the shutdown and are used again here, so
    // shutdown must reset these objects in place.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(layer->isRunning()) << "the scene was not told it left the screen";
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getTotalTime(), 0.0);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(director->getFixedTimeStep(), 0.0);
    EXPECT_FALSE(director->getScheduler()->isScheduled("tick", &ticks));
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_FALSE(engine::Trace::instance().isOpen());
    EXPECT_EQ(engine::Trace::instance().getTime(), 0.0);
    EXPECT_EQ(engine::NotificationCenter::getInstance()->postNotification("left"), 0);
    EXPECT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 1.f);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("left.png"), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("left"), nullptr);
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{""});
    EXPECT_NE(files->getWritablePath(), dir.path());
    // The fallback is -1, so getting it instead of 7 shows that the stored value is no longer
    // found.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("left", -1), -1);
}

// The shared view of a test program, held by its owner, survives a shutdown and draws
// the next start's scene.
TEST(EngineLifecycle, AViewHeldElsewhereDrawsAgainAfterShutdown) {
    engine::GLView* view = GLTestEnvironment::view();
    ASSERT_NE(view, nullptr);
    const struct {
        const char* name;
        engine::Color4B colour;
    } starts[] = {{"red", {255, 0, 0, 255}}, {"blue", {0, 0, 255, 255}}};
    // The second start uses another colour, so pixels left over from the red scene cannot pass the
    // blue check.
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        engine::init(view);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(start.colour));
        Director::getInstance()->runWithScene(scene);
        frames(2);
        EXPECT_TRUE(gltest::colorNear(centrePixel(), start.colour));
        engine::shutdown();
        // The engine has let go of the view here; a count of at least one shows the outside
        // owner's reference was left alone.
        EXPECT_GE(view->getReferenceCount(), 1u);
    }
}

}  // namespace
