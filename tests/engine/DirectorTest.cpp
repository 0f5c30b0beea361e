/*
 * Steps the Director frame by frame and checks what scenes, input, the trace, the screen and
 * memory show around scene changes. Probe layers write each life-cycle call with its frame number
 * into a log, so a whole hand-over can be compared as one list of strings. Fades are timed in
 * frames, 60 to the second, with the old scene giving way to the new one at the midpoint. The
 * Director is shared by all tests, so callbacks, listeners and pauses set here are undone before a
 * test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/actions/TransitionFade.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Trace.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

namespace {

// A named layer that logs its life-cycle calls with the frame they happened in, and
// counts the touches and keys it hears.
class Probe : public Layer {
public:
    // The log pointer is set before the probe can enter a scene, because note writes through it
    // without a check. The vector behind it has to outlive the probe.
    static Probe* create(const std::string& name, std::vector<std::string>* log) {
        auto* probe = new Probe();
        probe->init();
        probe->setName(name);
        probe->_log = log;
        probe->autorelease();
        auto* touch = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so the same listener would also receive its later
        // phases.
        touch->onTouchBegan = [probe](Touch*, Event*) {
            ++probe->touches;
            return true;
        };
        probe->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, probe);
        auto* keys = EventListenerKeyboard::create();
        // Only releases are counted, which is why the tests inject keys with false as the second
        // argument.
        keys->onKeyReleased = [probe](int, Event*) { ++probe->keys; };
        probe->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, probe);
        return probe;
    }
    // The scene holding a new probe.
    static Scene* scene(const std::string& name, std::vector<std::string>* log) {
        Scene* s = Scene::create();
        s->addChild(create(name, log));
        return s;
    }
    // On the way in the base class runs before the note, on the way out after it, so the log
    // entries lie inside the time the layer is fully active.
    void onEnter() override {
        Layer::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        note("shown");
    }
    void onExitTransitionDidStart() override {
        note("leaving");
        Layer::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Layer::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Layer::cleanup();
    }

    int touches = 0;
    int keys = 0;

private:
    void note(const char* what) {
        // Gives entries such as "A enter @12".
        _log->push_back(getName() + " " + what + " @" +
                        std::to_string(Director::getInstance()->getTotalFrames()));
    }
    std::vector<std::string>* _log = nullptr;
};

class DirectorTest : public EngineTest {
protected:
    unsigned frame() const { return Director::getInstance()->getTotalFrames(); }
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplaceSceneSwapsAtOnce) {
    Director* director = Director::getInstance();
    Scene* first = Probe::scene("A", &log);
    director->replaceScene(first);
    Scene* second = Probe::scene("B", &log);
    // One frame number serves for all entries, as no frame runs in this test: both changes are
    // complete when replaceScene returns. The old scene goes through leaving, exit and cleanup
    // before the new one enters.
    const std::string f = std::to_string(frame());
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    const std::vector<std::string> expected = {"A enter @" + f, "A shown @" + f,   "A leaving @" + f,
                                               "A exit @" + f,  "A cleanup @" + f, "B enter @" + f,
                                               "B shown @" + f};
    EXPECT_EQ(log, expected);
}

TEST_F(DirectorTest, FadeTakesOneSecondAndCallsTheScenesAtTheirTimes) {
    Director* director = Director::getInstance();
    Scene* oldScene = Probe::scene("Old", &log);
    director->replaceScene(oldScene);
    // Lets the old scene settle and then drops its own arrival from the log.
    frames(1);
    log.clear();
    Scene* newScene = Probe::scene("New", &log);
    const unsigned start = frame();
    director->replaceScene(TransitionFade::create(1.0f, newScene));
    EXPECT_TRUE(director->isInTransition());
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);  // the transition itself
    seconds(1.0);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(director->getRunningScene(), newScene);
    // The transition's clock starts with the first frame after it began: half way is
    // the 30th frame, the end the 60th.
    const auto at = [&](unsigned f) { return std::to_string(start + f); };
    // The counter still shows the start value during the first frame, so the 30th frame reads
    // start + 29 and the 60th start + 59. The old scene exits at the midpoint but is cleaned up
    // only at the end, when the new one is told it is shown.
    const std::vector<std::string> expected = {"Old leaving @" + at(0), "Old exit @" + at(29),
                                               "New enter @" + at(29), "Old cleanup @" + at(59),
                                               "New shown @" + at(59)};
    EXPECT_EQ(log, expected);
}

TEST_F(DirectorTest, InputIsIgnoredDuringAFade) {
    Director* director = Director::getInstance();
    Scene* oldScene = Probe::scene("Old", &log);
    director->replaceScene(oldScene);
    auto* oldProbe = static_cast<Probe*>(oldScene->getChildren().at(0));
    oldProbe->retain();  // read after its scene has gone
    // Shows that the probe does hear a touch outside a fade; otherwise the unchanged counts below
    // would prove nothing.
    director->injectTouch(engine::TouchPhase::Began, Vec2(10, 10));
    director->injectTouch(engine::TouchPhase::Ended, Vec2(10, 10));
    EXPECT_EQ(oldProbe->touches, 1);

    Scene* newScene = Probe::scene("New", &log);
    auto* newProbe = static_cast<Probe*>(newScene->getChildren().at(0));
    director->replaceScene(TransitionFade::create(1.0f, newScene));
    // Covers all 60 frames of the fade, with a touch and a key release before each, so both halves
    // are tested: while the old scene shows and while the new one does.
    for (int i = 0; i < 60; ++i) {
        director->injectTouch(engine::TouchPhase::Began, Vec2(10, 10));
        director->injectKey(6, false);
        director->injectTouch(engine::TouchPhase::Ended, Vec2(10, 10));
        frames(1);
    }
    EXPECT_EQ(oldProbe->touches, 1);
    EXPECT_EQ(newProbe->touches, 0);
    EXPECT_EQ(newProbe->keys, 0);
    director->injectTouch(engine::TouchPhase::Began, Vec2(10, 10));
    director->injectKey(6, false);
    EXPECT_EQ(newProbe->touches, 1);
    EXPECT_EQ(newProbe->keys, 1);
    director->injectTouch(engine::TouchPhase::Ended, Vec2(10, 10));
    oldProbe->release();
}

TEST_F(DirectorTest, ATouchCaughtByAFadeIsCancelled) {
    Director* director = Director::getInstance();
    std::vector<std::string> phases;
    Scene* oldScene = Scene::create();
    Layer* layer = Layer::create();
    oldScene->addChild(layer);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        phases.push_back("began");
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { phases.push_back("ended"); };
    listener->onTouchCancelled = [&](Touch*, Event*) { phases.push_back("cancelled"); };
    // A fixed priority ties the listener to no node, so leaving the scene does not silence it and
    // the cancel has to come from the fade. It must also be removed by hand, as its callbacks
    // refer to local variables.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    director->replaceScene(oldScene);
    director->injectTouch(engine::TouchPhase::Began, Vec2(5, 5));
    director->replaceScene(TransitionFade::create(1.0f, Scene::create()));
    // The finger moves and lifts after the cancel, and neither may reach the listener any more.
    director->injectTouch(engine::TouchPhase::Moved, Vec2(6, 6));
    director->injectTouch(engine::TouchPhase::Ended, Vec2(6, 6));
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled"}));
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(DirectorTest, ReplacingDuringAFadeFinishesItFirst) {
    Director* director = Director::getInstance();
    director->replaceScene(Probe::scene("A", &log));
    Scene* b = Probe::scene("B", &log);
    director->replaceScene(TransitionFade::create(1.0f, b));
    // Twelve frames in, well before the midpoint, so the fade still has most of its work ahead
    // when it is cut short.
    seconds(0.2);
    Scene* c = Probe::scene("C", &log);
    director->replaceScene(c);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_FALSE(b->isRunning());
    seconds(1.0);  // nothing of the abandoned fade runs on
    EXPECT_EQ(director->getRunningScene(), c);
}

TEST_F(DirectorTest, StoppedLoopAdvancesNoTimeAndDrawsNothing) {
    Director* director = Director::getInstance();
    Node* node = Node::create();
    scene()->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    const double before = director->getTotalTime();
    director->stopAnimation();
    // Frames are still asked for while the loop is stopped, yet neither the scheduler nor the
    // clock may move.
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_DOUBLE_EQ(director->getTotalTime(), before);
    director->startAnimation();
    frames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(director->getTotalTime() - before, 10.0 / 60.0, 1e-9);
    // Pausing holds back the scheduled callbacks too, leaving the count at 10. The resume at the
    // end matters because the next test uses the same Director.
    director->pause();
    frames(5);
    EXPECT_EQ(ticks, 10);
    director->resume();
}

TEST_F(DirectorTest, TraceRecordsTheSceneWhenItStartsToShow) {
    TempDir dir;
    const std::string path = dir.path() + "trace.jsonl";
    ASSERT_TRUE(Trace::instance().open(path));
    Director* director = Director::getInstance();
    director->replaceScene(Probe::scene("Home", &log));
    frames(3);
    director->replaceScene(TransitionFade::create(1.0f, Probe::scene("Select", &log)));
    // Closed before a single frame of the fade has run, so finding "Select" shows that the scene
    // is recorded when the fade starts and not when it ends.
    Trace::instance().close();
    const std::string text = readTextFile(path);
    const size_t home = text.find(R"("name":"Home")");
    const size_t select = text.find(R"("name":"Select")");
    EXPECT_NE(home, std::string::npos) << text;
    EXPECT_NE(select, std::string::npos) << text;
    EXPECT_LT(home, select);
    EXPECT_NE(text.find(R"("event":"scene")"), std::string::npos);
}

}  // namespace

// Resident memory of this process in kilobytes, read from Linux's /proc. strtol starts after the
// six characters of "VmRSS:", skips the blanks and stops at the unit. The result is -1 where there
// is no such entry.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The headless view has no display to pace it. Each frame here shows a new
// 640 x 960 picture (2.4 MB) that is dropped in the next one, as a scene change does;
// if frames were left queued in the software rasterizer, every picture would stay
// with them (about 480 MB over these frames).
TEST_F(DirectorTest, OffscreenFramesDoNotPileUpWithThePicturesTheyUse) {
    std::vector<unsigned char> pixels(640 * 960 * 4, 200);
    // The old sprite is removed first so that its picture can go before the new one is shown.
    // ASSERT returns only from the lambda, which for that reason must return nothing.
    auto showNewPicture = [&] {
        scene()->removeAllChildren();
        Image* image = Image::create();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), 640, 960, true));
        Texture2D* texture = Texture2D::createWithImage(image);
        ASSERT_NE(texture, nullptr);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(320, 480);
        scene()->addChild(sprite);
        frames(1);
    };
    // The first 20 pictures let caches and the allocator reach their usual size, so that the
    // baseline does not count this growth.
    for (int i = 0; i < 20; ++i) showNewPicture();
    long settled = residentKilobytes();
    for (int i = 0; i < 200; ++i) showNewPicture();
    // The limit is 64 MB in kilobytes, far above normal variation and far below what 200 retained
    // pictures would take.
    EXPECT_LT(residentKilobytes() - settled, 64 * 1024) << "kB";
}

// A session nobody watches makes its frames undrawn: the next frame drawn must show
// the scene as the frames left it, whatever they did meanwhile, exactly as drawing
// every pixel again shows it.
TEST_F(DirectorTest, TheFrameDrawnAfterUndrawnOnesShowsTheSceneAsItIs) {
    Director* director = Director::getInstance();
    Renderer* renderer = Renderer::getInstance();
    // Copies the pixels out, so that a later draw cannot change them. A failed read gives an empty
    // vector, which the test rules out before comparing, as two empty ones would be equal.
    auto screen = [renderer] {
        Image* image = renderer->readScreen(0, 0, renderer->screenPixelsWide(), renderer->screenPixelsHigh());
        return image ? std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen())
                     : std::vector<unsigned char>();
    };
    // Each case uses its own background colour and box position, so a picture left over from
    // another scene differs from the right one.
    auto sceneOf = [](const Color4B& colour, float x) {
        Scene* s = Scene::create();
        s->addChild(LayerColor::create(colour));
        LayerColor* box = LayerColor::create({20, 200, 90, 255}, 120.f, 120.f);
        box->setName("box");
        box->setPosition(x, 400.f);
        s->addChild(box);
        return s;
    };
    // With a one-second fade, 12 undrawn frames stop in its first half, 40 in its second, and 75
    // run past its end at 60.
    struct Case {
        const char* what;
        std::function<void()> meanwhile;  // done before the undrawn frames
        int undrawn;
        bool fading;  // still in the fade when drawn
    } cases[] = {
        {"a box moved", [&] { director->getRunningScene()->getChildByName("box")->setPositionX(400.f); }, 3,
         false},
        {"a fade begun",
         [&] {
             director->replaceScene(TransitionFade::create(1.f, sceneOf({30, 40, 200, 255}, 260.f)));
         },
         12, true},
        {"a fade past its midpoint",
         [&] {
             director->replaceScene(TransitionFade::create(1.f, sceneOf({200, 40, 30, 255}, 60.f)));
         },
         40, true},
        {"a fade over",
         [&] {
             director->replaceScene(TransitionFade::create(1.f, sceneOf({90, 90, 90, 255}, 300.f)));
         },
         75, false},
    };
    for (const Case& c : cases) {
        // Three drawn frames put a known picture on the screen, which is what would still be there
        // if the undrawn frames were not caught up with.
        director->replaceScene(sceneOf({250, 220, 120, 255}, 100.f));
        frames(3);
        const unsigned before = frame();
        c.meanwhile();
        for (int i = 0; i < c.undrawn; ++i) director->mainLoopUndrawn();
        // Undrawn frames count like drawn ones and move a fade on just the same.
        EXPECT_EQ(frame(), before + c.undrawn) << c.what;
        EXPECT_EQ(director->isInTransition(), c.fading) << c.what;
        // The ordinary draw is captured first, then everything is drawn afresh as the reference to
        // compare it with.
        director->drawScene();
        const std::vector<unsigned char> drawn = screen();
        director->drawSceneWhole();
        ASSERT_FALSE(drawn.empty()) << c.what;
        EXPECT_TRUE(drawn == screen()) << c.what << ": the screen still shows an earlier frame";
        // Runs the rest of the fade, 48 or 20 frames, so that the next case starts without a
        // transition.
        if (c.fading) seconds(1.0);
    }
}

// A node that says when it is freed.
class Watched : public Node {
public:
    static Watched* create(bool* freed) {
        auto* node = new Watched();
        node->init();
        node->_freed = freed;
        node->autorelease();
        return node;
    }
    // Writes through the pointer given to create, so the flag has to live longer than the node.
    ~Watched() override { *_freed = true; }

private:
    bool* _freed = nullptr;
};

// The host gives memory back when a scene has left: the callback comes once a change, at
// the end of the frame after the one it finished in, with the old scene already freed and
// the pictures only it showed out of the texture cache.
TEST_F(DirectorTest, SceneLeftCallbackComesOnceTheOldSceneIsFreed) {
    Director* director = Director::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    std::vector<std::string> calls;
    bool oldFreed = false;
    // Each call is recorded as the frame number plus "freed" or "held", with a remark only if a
    // picture is not where it should be. A correct call therefore reads like "62 freed".
    director->setSceneLeftCallback([&] {
        calls.push_back(std::to_string(frame()) + (oldFreed ? " freed" : " held") +
                        (cache->getTextureForKey("old") ? ", old picture cached" : "") +
                        (cache->getTextureForKey("new") ? "" : ", new picture gone"));
    });
    // The picture is stored in the cache under its key, so the callback can ask whether it is
    // still there after its scene has left.
    const auto cachedSprite = [cache](const char* key) {
        Image* image = Image::create();
        const unsigned char pixel[4] = {1, 2, 3, 255};
        image->initWithRawData(pixel, 1, 1, false);
        return Sprite::createWithTexture(cache->addImage(image, key));
    };
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "fade" : "at once");
        Scene* oldScene = Scene::create();
        oldFreed = false;
        oldScene->addChild(Watched::create(&oldFreed));
        oldScene->addChild(cachedSprite("old"));
        director->replaceScene(oldScene);
        // Two frames let the callback for the old scene's own arrival come before the record is
        // cleared.
        frames(2);
        calls.clear();
        Scene* next = Scene::create();
        next->addChild(cachedSprite("new"));
        director->replaceScene(fade ? static_cast<Scene*>(TransitionFade::create(1.0f, next)) : next);
        const unsigned start = frame();
        // 90 frames go well past the expected call, in frame 2 or frame 61, so a second call for
        // the same change would show up as an extra entry.
        seconds(1.5);
        // A fade ends in its 60th frame, a change at once in the frame it was made in; the
        // call comes at the end of the frame after.
        const std::vector<std::string> expected = {std::to_string(start + (fade ? 61 : 2)) + " freed"};
        // The counter has already moved on at the end of a frame, so the 61st frame reads start +
        // 61 here, whereas a life-cycle call inside the 60th reads start + 59.
        EXPECT_EQ(calls, expected);
    }
    // The callback refers to local variables, so it has to go before the test returns.
    director->setSceneLeftCallback({});
    // The running scene still shows this picture, so no scene change has dropped it; it is removed
    // to leave the shared cache without this key.
    cache->removeTextureForKey("new");
}
