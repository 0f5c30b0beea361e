/*
 * Drives a scrolling view and a stacked list with simulated touches and stepped frames, then
 * checks positions, events and pixels. The main measure is the inner container's y, which runs
 * from view height minus container height at the top up to 0 at the bottom. The scroll tests build
 * their view with makeView(), whose listener fills a shared event list, then act on it and step
 * frames before reading the result of an animation or gesture. The list test reads item positions
 * straight after each change, with no frames between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestKit.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

using engine::Color4B;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using Event = engine::ScrollView::EventType;

namespace {

class ScrollViewTest : public UiTest {
protected:
    // A 300 x 400 vertical view at (170, 280) over a 300 x 1600 container.
    ScrollView* makeView() {
        ScrollView* view = ScrollView::create(Size(300, 400));
        view->setPosition(Vec2(170, 280));
        view->setInnerContainerSize(Size(300, 1600));
        // The listener holds a pointer to the fixture, so the view must not report events once the
        // fixture is gone.
        view->addEventListener([this](engine::Ref*, Event type) { events.push_back(type); });
        scene->addChild(view);
        return view;
    }
    int count(Event type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }

    // Grows for the whole test and is not cleared, so count() gives totals since makeView().
    std::vector<Event> events;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsByPercent) {
    ScrollView* view = makeView();
    // At the top the container's upper edge meets the view's: 400 - 1600 = -1200.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -1200.f);
    struct Case {
        float percent;
        float y;
    };
    // The 1200 points of travel map linearly: 25 percent gives -1200 + 0.25 * 1200 = -900. A
    // request of 150 percent is held at the bottom, 0.
    for (const Case& c : {Case{0.f, -1200.f}, Case{25.f, -900.f}, Case{100.f, 0.f}, Case{150.f, 0.f}}) {
        view->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.y) << c.percent;
    }
    view->jumpToTop();
    EXPECT_NEAR(view->getScrolledPercentVertical(), 0.f, 1e-4);
    view->jumpToBottom();
    EXPECT_NEAR(view->getScrolledPercentVertical(), 100.f, 1e-4);
}

TEST_F(ScrollViewTest, AnimatedScrollArrivesOnTimeAndReportsOnce) {
    ScrollView* view = makeView();
    view->scrollToBottom(0.5f, true);
    // Half of the 0.5 s scroll at 60 frames a second. The 16 frames further down make 31, one more
    // than the scroll needs, so it has surely ended.
    frames(15);
    const float halfway = view->getInnerContainerPosition().y;
    // Eased out: past the middle at half time, not there yet.
    EXPECT_GT(halfway, -600.f);
    EXPECT_LT(halfway, 0.f);
    frames(16);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0.f);
    EXPECT_FALSE(view->isAutoScrolling());
    // These totals are read before the second scroll starts, as that one would add its own events.
    EXPECT_EQ(count(Event::SCROLL_TO_BOTTOM), 1);
    EXPECT_EQ(count(Event::AUTOSCROLL_ENDED), 1);
    EXPECT_GE(count(Event::SCROLLING), 20);

    // Constant speed when not attenuated.
    view->setContentOffsetInDuration(Vec2(0, -1000), 1.f);
    // Half of the 1 s move from 0 to -1000, so constant speed puts the offset at -500, give or
    // take a point.
    frames(30);
    EXPECT_NEAR(view->getContentOffset().y, -500.f, 1.f);
}

TEST_F(ScrollViewTest, DraggingStopsAtTheEndsUnlessBouncing) {
    ScrollView* view = makeView();
    // Pulling down at the top: the content may not go lower.
    drag(Vec2(320, 400), Vec2(320, 300), 10, 10);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -1200.f);

    view->setBounceEnabled(true);
    // The last argument leaves the finger down, so the stretch is measured before release starts
    // the way back. The up() below ends the gesture.
    drag(Vec2(320, 400), Vec2(320, 300), 10, 10, false);
    const float stretched = view->getInnerContainerPosition().y;
    EXPECT_LT(stretched, -1200.f);
    EXPECT_GT(stretched, -1290.f);  // resistance: less than the finger's 90
    up(Vec2(320, 300));
    // Half a second is enough for the content to spring back exactly to its limit.
    frames(30);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -1200.f);
    EXPECT_EQ(count(Event::BOUNCE_TOP), 1);
}

// Makes the same 200-point drag twice. Only the extra argument of 12 on the second one differs,
// which keeps the finger resting before release, so the speed of the drag is no longer there to
// carry the content on.
TEST_F(ScrollViewTest, AFlickCoastsAndAHeldReleaseDoesNot) {
    ScrollView* view = makeView();
    drag(Vec2(320, 300), Vec2(320, 500), 5);
    const float released = view->getInnerContainerPosition().y;
    frames(60);
    EXPECT_GT(view->getInnerContainerPosition().y, released + 50.f);

    view->jumpToTop();
    drag(Vec2(320, 300), Vec2(320, 500), 5, 12);
    const float held = view->getInnerContainerPosition().y;
    frames(60);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, held);
}

TEST_F(ScrollViewTest, NewTouchStopsAnAnimatedScroll) {
    ScrollView* view = makeView();
    view->scrollToBottom(1.f, false);
    frames(10);
    down(Vec2(320, 400));
    // One frame lets the touch take effect before the position is sampled.
    frames(1);
    const float caught = view->getInnerContainerPosition().y;
    // At constant speed the scroll covers 1200 / 60 = 20 points a frame, so these 20 frames would
    // move the content 400 points had the touch not stopped it.
    frames(20);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, caught);
    up(Vec2(320, 400));
    frames(1);
}

TEST_F(ScrollViewTest, ClipsAndSkipsChildrenOutOfView) {
    ScrollView* view = makeView();
    view->getInnerContainer()->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    view->getInnerContainer()->setBackGroundColor(engine::Color3B(30, 30, 90));
    const std::string tile = picture(Color4B(230, 120, 30, 255), 280, 90);
    for (int i = 0; i < 16; ++i) {
        engine::Sprite* sprite = engine::Sprite::create(tile);
        // In container space the tile centres are at 1550, 1450 and so on. With the container at
        // -1200 and the view at 280, the first lands at 630 on screen, the fourth at 330 and the
        // fifth at 230, whose top edge of 275 is below the view.
        sprite->setPosition(Vec2(150, 1600 - 50 - 100 * i));
        view->addChild(sprite);
    }
    engine::Image* image = shot("scrollview_top");
    ASSERT_NE(image, nullptr);
    // Four tiles and the background in view; the renderer drew no others.
    EXPECT_LE(engine::Renderer::getInstance()->quadsLastFrame(), 4u + 2u);
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 630), Color4B(230, 120, 30, 255), 3));
    // The first tile ends at 585 and the second begins at 575, so 580 falls in the gap and shows
    // the background.
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 580), Color4B(30, 30, 90, 255), 3));
    // Just outside the view: nothing drawn.
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 690), Color4B(0, 0, 0, 255), 3));
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 270), Color4B(0, 0, 0, 255), 3));
}

TEST_F(ScrollViewTest, ListStacksItemsFromTheTop) {
    auto* list = engine::ListView::create();
    list->setContentSize(Size(200, 500));
    list->setItemsMargin(10.f);
    scene->addChild(list);
    std::vector<engine::Layout*> items;
    for (float height : {100.f, 50.f, 120.f}) {
        auto* item = engine::Layout::create();
        item->setContentSize(Size(80, height));
        list->pushBackCustomItem(item);
        items.push_back(item);
    }
    // Shorter than the view: the container is the view's size and the items hang from its top.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 500.f);
    // Each item's y is its lower edge: 500 - 100 = 400, then 400 - 10 - 50 = 340, then 340 - 10 -
    // 120 = 210.
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 400.f);
    EXPECT_FLOAT_EQ(items[1]->getPositionY(), 340.f);
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), 210.f);
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), 60.f);  // centred across

    // The vector holds plain pointers, so this extra reference keeps the item alive for the parent
    // check after the list lets go of it.
    items[1]->retain();
    list->removeItem(1);
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getIndex(items[2]), 1);
    // The last item closes the gap: 400 - 10 - 120 = 270.
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), 270.f);
    EXPECT_EQ(items[1]->getParent(), nullptr);
    items[1]->release();
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

}  // namespace
