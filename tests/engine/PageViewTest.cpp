/*
 * Drives a page view with simulated drags, taps and direct calls, then checks the current page,
 * the scroll offset and the page-turn events. Pages are 640 wide, so page i sits at x = 640 * i
 * and showing it puts the inner container at -640 * i. makeView() stores the view that the
 * listener, offsetX() and the tests read through `pageView`, so it has to run first in a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"

using engine::Color3B;
using engine::Color4B;
using engine::PageView;
using engine::Size;
using engine::Vec2;

namespace {

const Color3B kPageColours[] = {{200, 60, 60}, {60, 180, 80}, {60, 90, 210}, {220, 200, 50}};

// A full-screen page view of `pages` coloured pages, counting its page turns.
class PageViewTest : public UiTest {
protected:
    PageView* makeView(int pages) {
        PageView* view = PageView::create();
        view->setContentSize(Size(640, 960));
        for (int i = 0; i < pages; ++i) view->addPage(makePage(i));
        // The listener reads `pageView` when it fires, not when it is made, so no event may arrive
        // before the assignment below. Pages are added ahead of it, which keeps the setup out of
        // `turns`.
        view->addEventListener([this](engine::Ref*, PageView::EventType) {
            turns.push_back(static_cast<int>(pageView->getCurrentPageIndex()));
        });
        scene->addChild(view);
        pageView = view;
        return view;
    }
    engine::Layout* makePage(int i) {
        auto* page = engine::Layout::create();
        page->setContentSize(Size(640, 960));
        page->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
        // Colours repeat after four pages: page 4 looks like page 0. The tag is what identifies a
        // page after inserts and removals.
        page->setBackGroundColor(kPageColours[i % 4]);
        page->setTag(i);
        return page;
    }
    // Lets any snap finish.
    void settle() { frames(40); }
    float offsetX() const { return pageView->getInnerContainerPosition().x; }

    PageView* pageView = nullptr;
    std::vector<int> turns;
};

TEST_F(PageViewTest, SnapsToTheNearestPageOrFollowsAFlick) {
    struct Case {
        const char* name;
        float dx;   // finger travel, negative to the left
        int steps;  // one frame each
        int hold;   // frames the finger rests before lifting
        int expectPage;
    };
    // The cases share one view, and each starts where the last one ended: 0, 1, 1, 0, 0, 1, 2, 2.
    // Changing their order changes the expected pages. Half a page is 320, so a slow drag of 400
    // turns and one of 200 does not, while 120 in three frames without a rest turns as a flick.
    const Case cases[] = {
        {"slow drag past half a page", -400.f, 20, 10, 1},
        {"slow short drag snaps back", -200.f, 20, 10, 1},
        {"slow drag back past half", 400.f, 20, 10, 0},
        {"right at the first page", 300.f, 20, 10, 0},
        {"quick short flick", -120.f, 3, 0, 1},
        {"quick flick on", -120.f, 3, 0, 2},
        {"no page after the last", -500.f, 20, 10, 2},
    };
    makeView(3);
    for (const Case& c : cases) {
        const int before = static_cast<int>(pageView->getCurrentPageIndex());
        turns.clear();
        drag(Vec2(320, 480), Vec2(320 + c.dx, 480), c.steps, c.hold);
        settle();
        EXPECT_EQ(pageView->getCurrentPageIndex(), c.expectPage) << c.name;
        EXPECT_FLOAT_EQ(offsetX(), -640.f * c.expectPage) << c.name;
        // One event per page change, none when the page stays.
        if (c.expectPage != before) {
            EXPECT_EQ(turns, std::vector<int>{c.expectPage}) << c.name;
        } else {
            EXPECT_TRUE(turns.empty()) << c.name;
        }
    }
}

TEST_F(PageViewTest, ScrollToPageAnimatesAndReportsOnce) {
    makeView(4);
    pageView->scrollToPage(2);
    // The event comes as the scroll starts, before a single frame has run, and does not come again
    // on arrival.
    EXPECT_EQ(turns, std::vector<int>{2});
    frames(9);
    // After nine frames the offset must lie strictly between start and goal, which shows a gradual
    // move and not a jump.
    EXPECT_LT(offsetX(), 0.f);
    EXPECT_GT(offsetX(), -1280.f);
    settle();
    EXPECT_FLOAT_EQ(offsetX(), -1280.f);
    EXPECT_EQ(turns.size(), 1u);

    pageView->scrollToPage(9);  // limited to the last page
    settle();
    EXPECT_EQ(pageView->getCurrentPageIndex(), 3);
    pageView->setCurrentPageIndex(1);  // a jump: no event
    EXPECT_FLOAT_EQ(offsetX(), -640.f);
    // The request for page 9 was reported as 3, the page really reached.
    EXPECT_EQ(turns, (std::vector<int>{2, 3}));

    engine::Image* image = shot("pageview_page1");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 480), Color4B(60, 180, 80, 255), 3));
}

TEST_F(PageViewTest, PagesComeAndGo) {
    makeView(0);
    EXPECT_EQ(pageView->getCurrentPageIndex(), 0);
    // An empty view reports index 0 although no page exists there, so the index alone does not
    // prove there is a page to use.
    EXPECT_EQ(pageView->getPage(0), nullptr);
    drag(Vec2(320, 480), Vec2(0, 480), 10, 5);  // nothing to turn to
    settle();
    EXPECT_TRUE(turns.empty());

    for (int i = 0; i < 3; ++i) pageView->addPage(makePage(i));
    EXPECT_FLOAT_EQ(pageView->getPage(2)->getPositionX(), 1280.f);
    pageView->setCurrentPageIndex(2);
    // Removing the last page while it is shown makes page 1 current and moves the offset to match,
    // without an event.
    pageView->removePageAtIndex(2);
    EXPECT_EQ(pageView->getPages().size(), 2u);
    EXPECT_EQ(pageView->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(offsetX(), -640.f);
    // The insert pushes the old pages one slot to the right: the page tagged 0 moves from x = 0 to
    // 640, and the current index goes from 1 to 2.
    pageView->insertPage(makePage(3), 0);
    EXPECT_EQ(pageView->getPage(0)->getTag(), 3);
    EXPECT_FLOAT_EQ(pageView->getPage(1)->getPositionX(), 640.f);
    EXPECT_EQ(pageView->getCurrentPageIndex(), 2);  // still showing the same page
    pageView->removeAllPages();
    EXPECT_TRUE(pageView->getPages().empty());
    EXPECT_EQ(pageView->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(turns.empty());
}

TEST_F(PageViewTest, ManyPagesAtOnceFollowTheOnesThere) {
    makeView(2);
    pageView->setCurrentPageIndex(1);
    // The null entry is skipped and leaves no gap: 2 + 3 = 5 pages, with tags and positions
    // running on from 0 to 4.
    pageView->addPages({makePage(2), nullptr, makePage(3), makePage(4)});
    ASSERT_EQ(pageView->getPages().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pageView->getPage(i)->getTag(), i);
        EXPECT_FLOAT_EQ(pageView->getPage(i)->getPositionX(), 640.f * i) << i;
    }
    EXPECT_EQ(pageView->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(offsetX(), -640.f);
    pageView->scrollToPage(4, 0.1f);
    settle();
    EXPECT_EQ(pageView->getCurrentPageIndex(), 4);
    EXPECT_FLOAT_EQ(offsetX(), -2560.f);
}

TEST_F(PageViewTest, ButtonOnAPageDoesNotStopTheSwipe) {
    makeView(2);
    int taps = 0;
    engine::Button* button = engine::Button::create(picture(Color4B(250, 250, 250, 255), 300, 300));
    button->setPosition(Vec2(320, 480));
    button->addClickEventListener([&](engine::Ref*) { ++taps; });
    pageView->getPage(0)->addChild(button);
    // The drag begins on the button and travels 420, more than half a page. The page view must
    // take the touch over, and the button must not count it as a click.
    drag(Vec2(320, 480), Vec2(-100, 480), 20, 5);
    settle();
    EXPECT_EQ(pageView->getCurrentPageIndex(), 1);
    EXPECT_EQ(taps, 0);
    pageView->setCurrentPageIndex(0);
    // A tap on the same spot does count, so the zero above came from the swipe and not from a
    // button out of reach.
    tap(Vec2(320, 480));
    EXPECT_EQ(taps, 1);
}

}  // namespace
