/*
 * Checks how the view ties window pixels to world points: the scale and visible area that
 * resolution policies give, the InputHandler calls that SDL events turn into, and where a portrait
 * frame stands in a window of another shape. The fixture tests share one view that outlives them,
 * so window size, design resolution and input handler are put back after each. An input test
 * installs a handler that writes to a local list, queues events, lets pollEvents deliver them and
 * compares the list. Window y grows downwards and world y upwards, so the expected points have y
 * turned over.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "GLTestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

using engine::GLView;
using engine::Rect;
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
        // The handler goes before pollEvents runs below: its lambdas hold references to locals of
        // the test body, which has already returned, and an event still queued would call into
        // them.
        view->setInputHandler({});
        view->resizeWindow(GLTestEnvironment::kFrameWidth, GLTestEnvironment::kFrameHeight);
        // Takes in the events of the resize while no handler is set, so the next test does not
        // find them in the queue.
        view->pollEvents();
        view->setDesignResolutionSize(GLTestEnvironment::kFrameWidth, GLTestEnvironment::kFrameHeight,
                                      ResolutionPolicy::EXACT_FIT);
        view->setInputHandler({});
        engine::AutoreleasePool::instance().drain();
    }

    GLView* view = nullptr;
};

// EXACT_FIT scales the axes apart: 320 x 960 in 640 x 960 gives 2 and 1. NO_BORDER takes the
// larger of the two ratios and cuts what overflows, half at each end: for 640 x 1000 the ratios
// are 1 and 0.96, so the scale is 1, 960 of 1000 points show and the visible area starts at y 20.
// For 600 x 960 the scale is 640 / 600, 960 pixels show 900 points, and y starts at 30.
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
        // The window's top row is the top of the visible area, not of the design: with 640 x 1000
        // it is y 20 + 960 = 980.
        EXPECT_TRUE(view->screenToWorld(0, 0).equals(c.topLeft, 1e-3f)) << c.name;
        EXPECT_TRUE(view->screenToWorld(640, 960).equals(c.bottomRight, 1e-3f)) << c.name;
    }
    // Changing the policy and the design size leaves the frame itself as it was.
    EXPECT_EQ(view->getFrameSize(), Size(640, 960));
}

// The screen target follows the design resolution: the bottom edge of the visible
// area is the bottom row of the screen.
TEST_F(GLViewTest, ScreenProjectionShowsTheVisibleArea) {
    view->setDesignResolutionSize(640, 1000, ResolutionPolicy::NO_BORDER);
    engine::Renderer* renderer = engine::Renderer::getInstance();
    renderer->clear(engine::Color4F(0, 0, 0, 1));
    // The quad covers world y 20 to 22. At scale 1, with the visible area starting at y 20, that
    // is the two lowest pixel rows of the screen.
    renderer->addQuad(gltest::quad(engine::Rect(0, 20, 640, 2), {0, 255, 0, 255}), nullptr, nullptr,
                      engine::BlendFunc::DISABLE);
    // Reads the three lowest rows. pixelAt counts from the top of the image, so row 2 is the
    // lowest on the screen and row 0, world y 22 to 23, still has the clear colour.
    engine::Image* bottom = renderer->readScreen(0, 0, 640, 3);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(bottom, 100, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(bottom, 100, 1), {0, 255, 0, 255}));
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(bottom, 100, 0), {0, 0, 0, 255}));
}

// Events are pushed into SDL's own queue and come out of one pollEvents call, so the list checks
// their order as well as their translation. With the design equal to the 640 x 960 frame, a click
// at window (100, 960) is world (100, 0).
TEST_F(GLViewTest, SdlEventsBecomeTouchesKeysAndLifecycleCalls) {
    std::vector<std::string> calls;
    engine::InputHandler input;
    input.touch = [&](engine::TouchPhase phase, Vec2 world) {
        // Indexed by the value of TouchPhase, so the names must stand in the order of its
        // enumerators.
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        calls.push_back(std::string("touch ") + names[static_cast<int>(phase)] + " " +
                        std::to_string(int(world.x)) + "," + std::to_string(int(world.y)));
    };
    input.key = [&](int code, bool pressed) {
        calls.push_back("key " + std::to_string(code) + (pressed ? " down" : " up"));
    };
    input.background = [&](bool contextMayBeLost) {
        calls.push_back(contextMayBeLost ? "background, context at risk" : "background");
    };
    input.foreground = [&] { calls.push_back("foreground"); };
    input.quit = [&] { calls.push_back("quit"); };
    view->setInputHandler(input);
    // Pumping first brings waiting system events into the queue, where the flush can drop them;
    // otherwise they could add calls to the list.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // The window events below carry the id of the real window, taken from the current GL context's
    // window.
    Uint32 windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    auto mouse = [](Uint32 type, int x, int y, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that belongs to the
        // event type.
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
    // Only the left button touches: this press leaves no entry in the expected list.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 960, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 960, SDL_BUTTON_LEFT);
    mouse(SDL_MOUSEMOTION, 200, 860, 0);
    mouse(SDL_MOUSEBUTTONUP, 300, 0, SDL_BUTTON_LEFT);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat is dropped
    key(SDL_KEYUP, SDLK_ESCAPE);
    // The platform's back key reports the same code as Escape, 6. A key without such a mapping
    // keeps its SDL code, as SDLK_a does with 97.
    key(SDL_KEYUP, SDLK_AC_BACK);
    key(SDL_KEYUP, SDLK_a);
    mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT);
    window(SDL_WINDOWEVENT_MINIMIZED);  // cancels the touch, then goes to the background once
    window(SDL_WINDOWEVENT_HIDDEN);
    // Restored and shown both mean a return, but only the first gives a foreground call, just as
    // hidden adds nothing after minimized.
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_SHOWN);
    // The application events, unlike a minimized window, report that the context may be lost.
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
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
        "background, context at risk",
        "foreground",
        "quit",
    };
    EXPECT_EQ(calls, expected);
}

// A landscape window gives the game a portrait column, and a frame of any shape stands
// whole in the middle of a window of any other, as large as fits.
TEST(GLViewShapes, APortraitFrameStandsWholeInTheMiddleOfAnyWindow) {
    // A window wider than high gets a column 3 wide to 4 high at its full height: 1280 x 720 gives
    // 720 * 3 / 4 = 540, standing at (1280 - 540) / 2 = 370. The portrait windows here keep their
    // own size as the frame.
    struct Case {
        Size window, frame;
        Rect shown;  // where the frame stands in the window
    } cases[] = {
        {{640, 960}, {640, 960}, {0, 0, 640, 960}},       {{768, 1024}, {768, 1024}, {0, 0, 768, 1024}},
        {{390, 844}, {390, 844}, {0, 0, 390, 844}},       {{1280, 720}, {540, 720}, {370, 0, 540, 720}},
        {{1920, 1080}, {810, 1080}, {555, 0, 810, 1080}}, {{1024, 768}, {576, 768}, {224, 0, 576, 768}},
    };
    for (const Case& c : cases) {
        const Size frame =
            GLView::portraitFrame(static_cast<int>(c.window.width), static_cast<int>(c.window.height));
        EXPECT_EQ(frame, c.frame) << c.window.width << " x " << c.window.height;
        const Rect shown = GLView::fitInside(frame, c.window);
        // The tolerance is zero because the frame must stand on whole pixels.
        EXPECT_TRUE(shown.origin.equals(c.shown.origin, 0.f) && shown.size == c.shown.size)
            << c.window.width << " x " << c.window.height << ": at " << shown.origin.x << ", "
            << shown.origin.y << " " << shown.size.width << " x " << shown.size.height;
    }
    // The smaller of the two ratios decides the size. For 540 x 720 in 390 x 844 it is 390 / 540,
    // so the height is 520 and (844 - 520) / 2 = 162 pixels are left above and below.
    struct Fit {
        Size frame, room;
        Rect shown;
    } fits[] = {
        {{540, 720}, {1920, 1080}, {555, 0, 810, 1080}},  // grown
        {{540, 720}, {390, 844}, {0, 162, 390, 520}},     // a tall window: surround above and below
        {{640, 960}, {1280, 720}, {400, 0, 480, 720}},    // shrunk
        {{640, 960}, {641, 961}, {0, 0, 641, 961}},       // no strip of surround less than a pixel wide
    };
    for (const Fit& f : fits) {
        const Rect shown = GLView::fitInside(f.frame, f.room);
        EXPECT_TRUE(shown.origin.equals(f.shown.origin, 0.f) && shown.size == f.shown.size)
            << f.frame.width << " x " << f.frame.height << " in " << f.room.width << " x " << f.room.height
            << ": at " << shown.origin.x << ", " << shown.origin.y << " " << shown.size.width << " x "
            << shown.size.height;
    }
    // A window without area gives an empty frame; its position is not checked.
    EXPECT_EQ(GLView::fitInside({640, 960}, {0, 0}).size, Size(0, 0));
}

// After the window is resized to other shapes while the game runs, the frame is drawn
// at the size it shows at, a click lands on the world point drawn under it, a press on
// the surround reaches no part of the game, and the picture the player sees has the
// page's backdrop round the frame.
TEST_F(GLViewTest, AResizedWindowShowsTheFrameWholeAndClicksLandWhereItIsDrawn) {
    std::vector<std::string> touches;
    engine::InputHandler input;
    input.touch = [&](engine::TouchPhase phase, Vec2 world) {
        // Rounded rather than cut off, since a scaled point such as 99.9999 has to count as 100.
        touches.push_back(std::to_string(static_cast<int>(phase)) + " " +
                          std::to_string(std::lround(world.x)) + "," + std::to_string(std::lround(world.y)));
    };
    view->setInputHandler(input);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine::Renderer* renderer = engine::Renderer::getInstance();
    // Press and release are both queued before the poll, so a click on the frame gives two
    // entries, phase 0 and phase 2.
    auto click = [&](float x, float y) {
        view->pressInWindow(x, y, true);
        view->pressInWindow(x, y, false);
        view->pollEvents();
    };

    // 640 x 960 in 1280 x 720: 480 x 720 from x 400.
    ASSERT_TRUE(view->resizeWindow(1280, 720));
    view->pollEvents();
    EXPECT_EQ(renderer->screenPixelsWide(), 480);
    EXPECT_EQ(renderer->screenPixelsHigh(), 720);
    // The scale is 480 / 640 = 0.75. Window (475, 570) lies 75 pixels right of the frame's left
    // edge and 150 above its bottom, which is world (100, 200).
    click(400 + 100 * 0.75f, 720 - 200 * 0.75f);  // world (100, 200)
    click(200, 300);                              // the surround on the left
    click(1000, 300);                             // and on the right
    // 640 x 960 in 320 x 960: 320 x 480 from y 240.
    ASSERT_TRUE(view->resizeWindow(320, 960));
    view->pollEvents();
    EXPECT_EQ(renderer->screenPixelsWide(), 320);
    EXPECT_EQ(renderer->screenPixelsHigh(), 480);
    // The scale is now 0.5 and the frame spans rows 240 to 720. Row 360 is 360 pixels above its
    // bottom, so world y is 720.
    click(160, 240 + 120);  // world (320, 720)
    click(160, 100);        // the surround above
    const std::vector<std::string> expected = {"0 100,200", "2 100,200", "0 320,720", "2 320,720"};
    EXPECT_EQ(touches, expected);

    ASSERT_TRUE(view->resizeWindow(1280, 720));
    view->pollEvents();
    renderer->clear(engine::Color4F(1, 0, 0, 1));
    // Reads the whole window, surround included, hence 1280 x 720 and not the frame's 480 x 720.
    engine::Image* shown = view->readShownPicture();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getWidth(), 1280);
    ASSERT_EQ(shown->getHeight(), 720);
    // The first, middle and last columns of the frame, which spans 400 to 879.
    for (int x : {400, 640, 879})
        EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(shown, x, 360), {255, 0, 0, 255}));
    // The browser page's backdrop (web/page/index.html): its edge colour at the farthest
    // corners, the bottom ones, and lighter everywhere else.
    const engine::Color4B edge{0x2b, 0x1d, 0x2e, 255};
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(shown, 0, 719), edge, 3));
    EXPECT_TRUE(gltest::colorNear(gltest::pixelAt(shown, 1279, 719), edge, 3));
    // These columns all lie beside the frame, in the surround's top row.
    for (int x : {0, 150, 300, 1000, 1279}) {
        const engine::Color4B c = gltest::pixelAt(shown, x, 0);
        EXPECT_GT(c.r, edge.r + 20) << x;
        EXPECT_GT(c.b, edge.b + 20) << x;
        EXPECT_GT(c.b, c.g) << x;  // plum, not grey
    }
}

}  // namespace
