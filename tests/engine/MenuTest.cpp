/*
 * Sends touches to menus of picture items and checks which item fires, how often, and which
 * picture it shows meanwhile. The fixture's addItem() creates the menu along with the first item
 * and adds later ones to it, and its callback notes each activation in `fired` and `lastSender`.
 * Normal, selected and disabled pictures have different colours, so a screenshot reveals the
 * item's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"

using engine::Color4B;
using engine::Menu;
using engine::MenuItemImage;
using engine::Ref;
using engine::Vec2;

namespace {

const Color4B kRed = {220, 40, 40, 255};
const Color4B kGreen = {40, 200, 60, 255};
const Color4B kGrey = {120, 120, 120, 255};

class MenuTest : public UiTest {
protected:
    // A 200 x 100 item centred at (320, 480).
    MenuItemImage* addItem(const Vec2& at = Vec2(320.f, 480.f)) {
        auto* item = MenuItemImage::create(picture(kRed, 200, 100), picture(kGreen, 200, 100),
                                           picture(kGrey, 200, 100), [this](Ref* sender) {
                                               ++fired;
                                               lastSender = sender;
                                           });
        item->setPosition(at);
        // A test that wants a fresh menu must first set `menu` to nullptr; otherwise the item
        // joins the existing one, in front of those added earlier.
        if (!menu) {
            menu = Menu::create(item, nullptr);
            scene->addChild(menu);
        } else {
            menu->addChild(item);
        }
        return item;
    }

    Menu* menu = nullptr;
    int fired = 0;
    Ref* lastSender = nullptr;
};

TEST_F(MenuTest, ActivatesOnlyWhenReleasedOnTheItem) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down, moves..., up
        bool enabled;
        int expectFired;
    };
    // The item covers x 220 to 420 and y 430 to 530, so (420, 530) is its very corner and still
    // counts. In "lifted elsewhere without a move" no move announces the departure, so the point
    // of release has to be tested itself.
    const Case cases[] = {
        {"tap", {{320, 480}, {320, 480}}, true, 1},
        {"slide within", {{250, 460}, {300, 470}, {400, 500}}, true, 1},
        {"leave and release outside", {{320, 480}, {320, 600}, {320, 700}}, true, 0},
        {"leave and come back", {{320, 480}, {600, 480}, {330, 490}, {330, 490}}, true, 1},
        {"lifted elsewhere without a move", {{320, 480}, {320, 800}}, true, 0},
        {"start outside, slide in", {{320, 700}, {320, 480}, {320, 480}}, true, 0},
        {"edge of the item counts", {{420, 530}, {420, 530}}, true, 1},
        {"disabled", {{320, 480}, {320, 480}}, false, 0},
    };
    for (const Case& c : cases) {
        fired = 0;
        lastSender = nullptr;
        // The previous case's menu must leave the scene first, or it would lie under the new one
        // and could take part in the touch.
        if (menu) menu->removeFromParent();
        menu = nullptr;
        MenuItemImage* item = addItem();
        item->setEnabled(c.enabled);
        down(c.path.front());
        frames(1);
        // Sends only the points between the first and the last; a path of two points has no move.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            move(c.path[i]);
            frames(1);
        }
        up(c.path.back());
        frames(1);
        EXPECT_EQ(fired, c.expectFired) << c.name;
        if (c.expectFired) {
            EXPECT_EQ(lastSender, item) << c.name;
        }
        // The item must be back to unselected after each path, whether it fired or not.
        EXPECT_FALSE(item->isSelected()) << c.name;
    }
}

TEST_F(MenuTest, ShowsTheSelectedPictureWhileHeld) {
    MenuItemImage* item = addItem();
    down(Vec2(320, 480));
    frames(1);
    EXPECT_TRUE(item->isSelected());
    // Exactly one of the two pictures may show, or the normal one could cover the selected one.
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    engine::Image* held = shot("menu_held");
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(gltest::colorNear(shotPixel(held, 320, 480), kGreen, 3));

    // This point is 270 above the item's top edge. The finger is still down, so the item has to
    // change back before the release.
    move(Vec2(320, 800));
    frames(1);
    EXPECT_FALSE(item->isSelected());
    engine::Image* left = shot("menu_left");
    EXPECT_TRUE(gltest::colorNear(shotPixel(left, 320, 480), kRed, 3));
    // x = 100 lies left of the item, which starts at 220, so the black background is seen there.
    EXPECT_TRUE(gltest::colorNear(shotPixel(left, 100, 480), Color4B(0, 0, 0, 255), 3));
    up(Vec2(320, 800));
    frames(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, TopmostItemTakesTheTap) {
    MenuItemImage* below = addItem(Vec2(320, 480));
    MenuItemImage* above = addItem(Vec2(360, 500));
    // The items overlap in x 260 to 420 and y 450 to 530, and the tap falls inside both. The one
    // added later wins.
    tap(Vec2(340, 490));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, above);
    // A hidden item must let the touch through to the one beneath it.
    above->setVisible(false);
    tap(Vec2(340, 490));
    EXPECT_EQ(lastSender, below);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    auto* item = MenuItemImage::create(picture(kRed, 200, 100), picture(kGreen, 200, 100), [this](Ref*) {
        ++fired;
        // This gives up the scene's hold on the menu while the menu is still handling the touch,
        // so the menu and its item have to last until the callback has returned.
        menu->removeFromParent();
    });
    item->setPosition(Vec2(320, 480));
    menu = Menu::create(item);
    scene->addChild(menu);
    tap(Vec2(320, 480));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Nothing is left at this place, so the count stays at 1.
    tap(Vec2(320, 480));
    EXPECT_EQ(fired, 1);
}

class Handler : public Ref {
public:
    Handler() = default;
    void onItem(Ref* sender) { received = sender; }
    Ref* received = nullptr;
};

TEST_F(MenuTest, MemberFunctionCallbackReceivesTheItem) {
    // Made with new and owned by the test. It is released by hand, after `received` has been read
    // for the last time.
    auto* handler = new Handler();
    auto* item =
        MenuItemImage::create(picture(kRed, 200, 100), picture(kGreen, 200, 100), handler, &Handler::onItem);
    item->setPosition(Vec2(320, 480));
    scene->addChild(Menu::create(item));
    tap(Vec2(320, 480));
    EXPECT_EQ(handler->received, item);
    handler->release();
}

TEST_F(MenuTest, MissingPictureGivesAnEmptyItem) {
    int errors = 0;
    engine::setLogObserver([&](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    auto* item = MenuItemImage::create("ui/no-such-picture.png", "", [this](Ref*) { ++fired; });
    engine::setLogObserver(nullptr);
    EXPECT_EQ(errors, 1);
    ASSERT_NE(item, nullptr);
    // With no width there is no area to hit, which is why the tap below fires nothing.
    EXPECT_EQ(item->getContentSize().width, 0.f);
    item->setPosition(Vec2(320, 480));
    scene->addChild(Menu::create(item));
    tap(Vec2(320, 480));
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, AlignsItemsInAColumnAndARow) {
    // The three items start at the same place, so the positions checked below come from the
    // alignment alone.
    MenuItemImage* a = addItem();
    MenuItemImage* b = addItem();
    MenuItemImage* c = addItem();
    menu->alignItemsVerticallyWithPadding(10.f);
    // Three 100-point items and two gaps: 320 points, centred on the menu's origin.
    EXPECT_FLOAT_EQ(a->getPositionY(), 110.f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(c->getPositionY(), -110.f);
    // Three 200-point items and two gaps of 20 make 640 points. The row starts at -320, which puts
    // the first centre at -220.
    menu->alignItemsHorizontallyWithPadding(20.f);
    EXPECT_FLOAT_EQ(a->getPositionX(), -220.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(c->getPositionX(), 220.f);
}

}  // namespace
