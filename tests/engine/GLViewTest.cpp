#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "GLTestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

using engine::GLView;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

namespace {

class GLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = GLTestEnvironment::view();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        view->setDesignResolutionSize(GLTestEnvironment::kFrameWidth, GLTestEnvironment::kFrameHeight,
                                      ResolutionPolicy::EXACT_FIT);
        view->setInputHandler({});
        engine::AutoreleasePool::instance().drain();
    }

    GLView* view = nullptr;
};

TEST_F(GLViewTest, PoliciesMapWindowPixelsToDesignPoints) {
    struct Case {
        const char* name;
        Size design;
        ResolutionPolicy policy;
        float scaleX, scaleY;
        Vec2 visibleOrigin;
        Size visibleSize;
        Vec2 topLeft, bottomRight;  // world points of window pixels (0, 0) and (640, 960)
    } cases[] = {
        {"exact, same size",
         {640, 960},
         ResolutionPolicy::EXACT_FIT,
         1,
         1,
         {0, 0},
         {640, 960},
         {0, 960},
         {640, 0}},
        {"exact, squeezed",
         {320, 960},
         ResolutionPolicy::EXACT_FIT,
         2,
         1,
         {0, 0},
         {320, 960},
         {0, 960},
         {320, 0}},
        {"show all, half size",
         {320, 480},
         ResolutionPolicy::SHOW_ALL,
         2,
         2,
         {0, 0},
         {320, 480},
         {0, 480},
         {320, 0}},
        {"no border, taller design",
         {640, 1000},
         ResolutionPolicy::NO_BORDER,
         1,
         1,
         {0, 20},
         {640, 960},
         {0, 980},
         {640, 20}},
        {"no border, narrower design",
         {600, 960},
         ResolutionPolicy::NO_BORDER,
         640.f / 600,
         640.f / 600,
         {0, 30},
         {600, 900},
         {0, 930},
         {600, 30}},
    };
    for (const Case& c : cases) {
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY) << c.name;
        EXPECT_TRUE(view->getVisibleOrigin().equals(c.visibleOrigin, 1e-3f)) << c.name;
        EXPECT_NEAR(view->getVisibleSize().width, c.visibleSize.width, 1e-3f) << c.name;
        EXPECT_NEAR(view->getVisibleSize().height, c.visibleSize.height, 1e-3f) << c.name;
        EXPECT_TRUE(view->screenToWorld(0, 0).equals(c.topLeft, 1e-3f)) << c.name;
        EXPECT_TRUE(view->screenToWorld(640, 960).equals(c.bottomRight, 1e-3f)) << c.name;
    }
    EXPECT_EQ(view->getFrameSize(), Size(640, 960));
}

// The screen target follows the design resolution: the bottom edge of the visible
// area is the bottom row of the screen.
TEST_F(GLViewTest, ScreenProjectionShowsTheVisibleArea) {
    view->setDesignResolutionSize(640, 1000, ResolutionPolicy::NO_BORDER);
    engine::Renderer* renderer = engine::Renderer::getInstance();
    renderer->clear(engine::Color4F(0, 0, 0, 1));
    renderer->addQuad(gltest::quad(engine::Rect(0, 20, 640, 2), {0, 255, 0, 255}), nullptr, nullptr,
                      engine::BlendFunc::DISABLE);
    engine::Image* bottom = renderer->readScreen(0, 0, 640, 3);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(bottom, 100, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(bottom, 100, 1), {0, 255, 0, 255}));
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(bottom, 100, 0), {0, 0, 0, 255}));
}

TEST_F(GLViewTest, SdlEventsBecomeTouchesKeysAndLifecycleCalls) {
    std::vector<std::string> calls;
    engine::InputHandler input;
    input.touch = [&](engine::TouchPhase phase, Vec2 world) {
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        calls.push_back(std::string("touch ") + names[static_cast<int>(phase)] + " " +
                        std::to_string(int(world.x)) + "," + std::to_string(int(world.y)));
    };
    input.key = [&](int code, bool pressed) {
        calls.push_back("key " + std::to_string(code) + (pressed ? " down" : " up"));
    };
    input.background = [&] { calls.push_back("background"); };
    input.foreground = [&] { calls.push_back("foreground"); };
    input.quit = [&] { calls.push_back("quit"); };
    view->setInputHandler(input);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    Uint32 windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    auto mouse = [](Uint32 type, int x, int y, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    auto key = [](Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    };
    auto window = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = event;
        SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEMOTION, 5, 5, 0);  // hovering is no touch
    mouse(SDL_MOUSEBUTTONDOWN, 100, 960, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 960, SDL_BUTTON_LEFT);
    mouse(SDL_MOUSEMOTION, 200, 860, 0);
    mouse(SDL_MOUSEBUTTONUP, 300, 0, SDL_BUTTON_LEFT);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat is dropped
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_AC_BACK);
    key(SDL_KEYUP, SDLK_a);
    mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT);
    window(SDL_WINDOWEVENT_MINIMIZED);  // cancels the touch, then goes to the background once
    window(SDL_WINDOWEVENT_HIDDEN);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_SHOWN);
    window(SDL_WINDOWEVENT_CLOSE);
    view->pollEvents();

    std::vector<std::string> expected = {
        "touch began 100,0",
        "touch moved 200,100",
        "touch ended 300,960",
        "key 6 down",
        "key 6 up",
        "key 6 up",
        "key 97 up",
        "touch began 0,960",
        "touch cancelled 0,960",
        "background",
        "foreground",
        "quit",
    };
    EXPECT_EQ(calls, expected);
}

}  // namespace
