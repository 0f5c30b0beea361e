/*
 * Plays touches against Button and checks what comes back: the order of touch events, the number
 * of clicks, which picture is visible and what colour reaches the screen. makeButton connects both
 * listeners to the fixture's events and clicks, so a test clears these before the part it wants to
 * judge. Frames are run after each touch step, letting the button and its surroundings react
 * before the next one. The later tests place buttons inside a clipping panel and a scrolling list,
 * where the parent also decides whether a touch counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

using engine::Button;
using engine::Color4B;
using engine::Ref;
using engine::Vec2;
using Type = engine::Widget::TouchEventType;

namespace {

const Color4B kBlue = {40, 80, 220, 255};
const Color4B kYellow = {240, 220, 40, 255};
const Color4B kGrey = {110, 110, 110, 255};

class ButtonTest : public UiTest {
protected:
    // A 160 x 80 button centred at `at`, recording its events.
    Button* makeButton(const Vec2& at = Vec2(320, 480), bool pressedPicture = true) {
        // All three pictures have the same size but different colours, so the button's area stays
        // the same between states and one screen pixel tells which picture is drawn.
        Button* button =
            Button::create(picture(kBlue, 160, 80), pressedPicture ? picture(kYellow, 160, 80) : "",
                           picture(kGrey, 160, 80));
        button->setPosition(at);
        button->addTouchEventListener([this](Ref*, Type type) { events.push_back(type); });
        button->addClickEventListener([this](Ref*) { ++clicks; });
        return button;
    }

    // Shared by every button a test makes, so a test with several buttons sees their events in one
    // sequence.
    std::vector<Type> events;
    int clicks = 0;
};

TEST_F(ButtonTest, TouchEventSequences) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down, moves..., up
        std::vector<Type> expect;
        int clicks;
    };
    // The button covers x 240 to 400 and y 440 to 520, so (380, 500) is still inside and (320,
    // 600) is out. Where the finger lifts decides between ENDED and CANCELED, even without a move
    // before it, and a touch that starts outside is never picked up on the way in.
    const Case cases[] = {
        {"tap", {{320, 480}, {320, 480}}, {Type::BEGAN, Type::ENDED}, 1},
        {"slide within", {{300, 470}, {330, 480}, {380, 500}}, {Type::BEGAN, Type::MOVED, Type::ENDED}, 1},
        {"slide out", {{320, 480}, {320, 600}, {320, 600}}, {Type::BEGAN, Type::MOVED, Type::CANCELED}, 0},
        {"out and back",
         {{320, 480}, {320, 600}, {320, 490}, {320, 490}},
         {Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED},
         1},
        {"lifted elsewhere without a move", {{320, 480}, {320, 700}}, {Type::BEGAN, Type::CANCELED}, 0},
        {"outside", {{320, 700}, {320, 480}, {320, 480}}, {}, 0},
    };
    Button* button = makeButton();
    scene->addChild(button);
    for (const Case& c : cases) {
        // One button serves all rows, so the record starts empty each time; the highlight check at
        // the end of a row makes sure no pressed state is carried into the next.
        events.clear();
        clicks = 0;
        down(c.path.front());
        frames(1);
        // The first point is the press and the last is the lift, so only the points between are
        // moves: a four-point path makes two, a two-point path none.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            move(c.path[i]);
            frames(1);
        }
        up(c.path.back());
        frames(1);
        EXPECT_EQ(events, c.expect) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_FALSE(button->isHighlighted()) << c.name;
    }
}

TEST_F(ButtonTest, PicturesFollowThePressState) {
    Button* withPressed = makeButton(Vec2(200, 480));
    Button* zooming = makeButton(Vec2(440, 480), false);
    scene->addChild(withPressed);
    scene->addChild(zooming);

    down(Vec2(200, 480));
    frames(1);
    EXPECT_TRUE(withPressed->getRendererClicked()->isVisible());
    EXPECT_FALSE(withPressed->getRendererNormal()->isVisible());
    // Taken while the finger is still down; the second button must stay blue, as only the touched
    // one changes.
    engine::Image* pressed = shot("button_pressed");
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(gltest::colorNear(shotPixel(pressed, 200, 480), kYellow, 3));
    EXPECT_TRUE(gltest::colorNear(shotPixel(pressed, 440, 480), kBlue, 3));
    up(Vec2(200, 480));
    frames(1);

    // Without a pressed picture the normal one zooms by the zoom scale.
    down(Vec2(440, 480));
    frames(1);
    // The default zoom scale of 0.1 is added to 1, and without the pressed action it is reached
    // within a single frame.
    EXPECT_FLOAT_EQ(zooming->getRendererNormal()->getScale(), 1.1f);
    up(Vec2(440, 480));
    frames(1);
    EXPECT_FLOAT_EQ(zooming->getRendererNormal()->getScale(), 1.f);

    // Disabled: the disabled picture, and no events.
    withPressed->setEnabled(false);
    // The list still holds the events of the two presses above.
    events.clear();
    tap(Vec2(200, 480));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(withPressed->getRendererDisabled()->isVisible());
    engine::Image* disabled = shot("button_disabled");
    EXPECT_TRUE(gltest::colorNear(shotPixel(disabled, 200, 480), kGrey, 3));
}

// With the pressed action on, the zoom takes several frames; six are enough each way. The target
// is 1 + 0.2 = 1.2, compared with a tolerance because it is reached in steps.
TEST_F(ButtonTest, AnimatedZoomReachesTheZoomScale) {
    Button* button = makeButton(Vec2(320, 480), false);
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    scene->addChild(button);
    down(Vec2(320, 480));
    frames(6);
    EXPECT_NEAR(button->getRendererNormal()->getScale(), 1.2f, 1e-4);
    up(Vec2(320, 480));
    frames(6);
    EXPECT_NEAR(button->getRendererNormal()->getScale(), 1.f, 1e-4);
}

TEST_F(ButtonTest, ChangingTheNormalPictureResizes) {
    Button* button = makeButton();
    button->loadTextureNormal(picture(kBlue, 60, 40));
    // The size follows the new picture, from 160 x 80 down to 60 x 40.
    EXPECT_EQ(button->getContentSize().width, 60.f);
    EXPECT_EQ(button->getContentSize().height, 40.f);
    int errors = 0;
    engine::setLogObserver([&](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    Button* broken = Button::create("ui/missing-button.png");
    engine::setLogObserver(nullptr);
    EXPECT_EQ(errors, 1);
    // A missing picture costs one logged error and leaves a button of zero width, which cannot be
    // hit even by a tap on its own position.
    EXPECT_EQ(broken->getContentSize().width, 0.f);
    broken->setPosition(Vec2(320, 480));
    broken->addTouchEventListener([this](Ref*, Type type) { events.push_back(type); });
    scene->addChild(broken);
    tap(Vec2(320, 480));
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, ClippingParentLimitsTheHitArea) {
    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize(engine::Size(200, 200));
    panel->setPosition(Vec2(100, 100));
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    // The panel covers 100 to 300 on both axes. The button's centre lands at (300, 200), so it
    // reaches from x 220 to 380: the tap at 320 hits only the clipped half, the one at 260 hits
    // both.
    Button* button = makeButton(Vec2(200, 100));  // half of it sticks out to the right
    panel->addChild(button);
    tap(Vec2(320, 200));  // inside the button, outside the panel
    EXPECT_TRUE(events.empty());
    tap(Vec2(260, 200));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
}

TEST_F(ButtonTest, DragInAListCancelsTheTapAndScrolls) {
    auto* list = engine::ListView::create();
    list->setContentSize(engine::Size(200, 300));
    list->setPosition(Vec2(220, 300));
    scene->addChild(list);
    std::vector<Button*> buttons;
    for (int i = 0; i < 8; ++i) {
        auto* cell = engine::Layout::create();
        cell->setContentSize(engine::Size(200, 100));
        Button* button = makeButton(Vec2(100, 50));
        cell->addChild(button);
        list->pushBackCustomItem(cell);
        buttons.push_back(button);
    }
    const float top = list->getInnerContainerPosition().y;
    // Eight cells of 100 make 800 units in a window of 300, so showing the top of the list puts
    // the container at -500.
    EXPECT_FLOAT_EQ(top, 300.f - 800.f);

    // A short wobble stays a tap.
    drag(Vec2(320, 550), Vec2(323, 554), 2);
    // The finger travels 3 across and 4 up, a distance of 5, which is too little to start a
    // scroll.
    EXPECT_EQ(events.back(), Type::ENDED);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top);

    // A drag upwards scrolls the list and cancels the button it started on.
    events.clear();
    drag(Vec2(320, 550), Vec2(320, 650), 10, 10);
    // The press still reaches the button first; the scroll then takes the touch away from it. The
    // click count stays at the one from the wobble.
    EXPECT_EQ(events.front(), Type::BEGAN);
    EXPECT_EQ(events.back(), Type::CANCELED);
    EXPECT_EQ(clicks, 1);
    // The list follows 90 of the 100 units dragged; the first ten are spent before it starts to
    // move.
    EXPECT_NEAR(list->getInnerContainerPosition().y, top + 90.f, 0.5f);
}

}  // namespace
