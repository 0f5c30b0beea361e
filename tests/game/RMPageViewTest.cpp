/*
 * Drives a three-page view with injected touches and checks where it comes to rest, what it
 * reports and which page dot lights up. A swipe moves the view, the release picks a page and
 * starts a short scroll, and the page-change callback passes the new index to the dots. The owning
 * scene counts callbacks and scroll notices, so tests can tell a reported change from a silent
 * return. Time passes only through the seconds() calls, which is why checks before and after them
 * see different stages of the scroll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layer/DotLayer.h"
#include "Layer/RMPageView.h"
#include "SceneFixture.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Vec2;

// As wide as the 640 x 960 design area, so the view covers x 0 to 640 and y 100 to 395.
constexpr float kPageWidth = 640.f;
constexpr float kPageHeight = 295.f;
constexpr float kViewY = 100.f;  // the view's bottom edge on screen

// The owner as the tool scenes are: the delegate of the view, with page dots that
// follow each page change.
class PagedScene : public engine::Layer, public RMPageViewDelegate {
public:
    static PagedScene* create(int pages) {
        auto* scene = new PagedScene();
        scene->init();
        scene->autorelease();
        // The scene is passed in at creation because the view asserts when it is made without a
        // delegate.
        scene->view = RMPageView::create(engine::Size(kPageWidth, kPageHeight), scene);
        scene->view->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        // With the anchor at the corner, the position below is the view's bottom left, which the
        // touch heights count on.
        scene->view->setAnchorPoint(Vec2());
        scene->view->setPosition(0.f, kViewY);
        for (int i = 0; i < pages; ++i) {
            engine::Node* page = engine::Node::create();
            // The small offset shows that addPage adds the page's start to the position it finds:
            // page 1 ends up at 640 + 5 = 645.
            page->setPosition(5.f, 0.f);
            scene->view->addPage(page);
        }
        // The callback looks up the dots when it runs, so they must be set before the first page
        // change. Page indexes start at 0 and dot numbers at 1.
        scene->view->onPageChanged = [scene](RMPageView* v) {
            ++scene->pageChanges;
            scene->dots->changePage(v->getCurrentIndex() + 1);
        };
        scene->addChild(scene->view);
        scene->dots = DotLayer::create();
        scene->dots->refreshPage(pages);
        scene->addChild(scene->dots);
        return scene;
    }
    engine::Size sizeForPerPage() override { return engine::Size(kPageWidth, kPageHeight); }
    void pageViewDidScroll(RMPageView*) override { ++scrolls; }

    RMPageView* view = nullptr;
    DotLayer* dots = nullptr;
    int pageChanges = 0;
    int scrolls = 0;
};

// The page numbers (1-based) whose dot shows the highlighted picture.
std::vector<int> highlightedDots(DotLayer* dots) {
    // The cache returns the same texture object for the same file, so comparing pointers is enough
    // to recognise the highlighted picture.
    engine::Texture2D* current = engine::TextureCache::getInstance()->addImage("common/dot_2.png");
    std::vector<int> pages;
    for (int j = 1; j <= dots->getDotCount(); ++j) {
        auto* dot = static_cast<engine::Sprite*>(dots->getChildByTag(DotLayer::kDotTagBase + j));
        if (dot && dot->getTexture() == current) pages.push_back(j);
    }
    return pages;
}

class RMPageViewTest : public SceneTest {
protected:
    PagedScene* scene = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        scene = show(PagedScene::create(3));
    }
    // A horizontal drag of `dx` points in ten moves along the middle of the view.
    void swipe(float dx, bool cancelled = false) {
        // The middle is at 100 + 147.5 = 247.5. Long swipes run off the screen: a dx of -960 ends
        // at x = -660, which works because touches are injected directly.
        const float y = kViewY + kPageHeight / 2.f;
        down(300.f, y);
        for (int i = 1; i <= 10; ++i) move(300.f + dx * i / 10.f, y);
        if (cancelled)
            cancel(300.f + dx, y);
        else
            up(300.f + dx, y);
    }
    // The wait lets the scroll finish, and the counter is cleared last because scrollPageIndex
    // reports a page change itself.
    void goToPage(int index) {
        scene->view->scrollPageIndex(index);
        seconds(0.4);
        scene->pageChanges = 0;
    }
};

TEST_F(RMPageViewTest, PagesAreLaidOutSideBySideWithTheirTags) {
    for (int i = 0; i < 3; ++i) {
        engine::Node* page = scene->view->getPageAtIndex(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getTag(), 10086 + i);
        EXPECT_FLOAT_EQ(page->getPositionX(), i * kPageWidth + 5.f);
    }
    EXPECT_EQ(scene->view->getPageAtIndex(3), nullptr);
    EXPECT_EQ(scene->view->getPageAtIndex(-1), nullptr);
    // Three pages side by side make the content 1920 wide, while its height stays that of one
    // page.
    EXPECT_EQ(scene->view->getContainer()->getContentSize(), engine::Size(3 * kPageWidth, kPageHeight));
}

TEST_F(RMPageViewTest, ReleaseSnapsToWholePagesAndTheDotsFollow) {
    // A drag of 100 points is enough to turn a page, and 960 points, or 1.5 pages, turn two.
    // "reported" does not mean that the page differs: a long enough drag against either end is
    // reported although the index stays the same.
    const struct {
        const char* name;
        int from;
        float dx;
        int to;
        bool reported;
    } cases[] = {
        {"99 springs back", 0, -99.f, 0, false},
        {"100 turns one page", 0, -100.f, 1, true},
        {"one and a half pages turn two", 0, -1.5f * kPageWidth, 2, true},
        {"clamped at the last page", 2, -1.5f * kPageWidth, 2, true},
        {"right on the first page", 0, 150.f, 0, true},
        {"back one page", 2, 300.f, 1, true},
        {"small drag back", 1, 60.f, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        goToPage(c.from);
        swipe(c.dx);
        // No time has passed since the release, so the index and the report must be settled when
        // the scroll starts, not when it ends.
        EXPECT_EQ(scene->view->getCurrentIndex(), c.to);
        EXPECT_EQ(scene->pageChanges, c.reported ? 1 : 0);
        seconds(0.1);
        EXPECT_TRUE(scene->view->isAutoScrolling()) << "still on its way after 0.1 s";
        // The scroll must be over 0.2 s after the release, though it was still running at 0.1 s.
        seconds(0.1);
        // The content moves left as the index grows, so page 2 rests at -1280.
        EXPECT_FLOAT_EQ(scene->view->getContentOffset().x, -c.to * kPageWidth);
        // In rows without a report, the right dot is still lit from goToPage or from the first
        // layout.
        EXPECT_EQ(highlightedDots(scene->dots), std::vector<int>{c.to + 1});
    }
}

TEST_F(RMPageViewTest, CancelledTouchSettlesOnAPageLikeARelease) {
    // 300 points are well past the turning distance, so a cancel that merely stopped the drag
    // would leave the view between pages.
    swipe(-300.f, true);
    seconds(0.3);
    EXPECT_EQ(scene->view->getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(scene->view->getContentOffset().x, -kPageWidth);
}

TEST_F(RMPageViewTest, TouchesOutsideTheContentAreNotTaken) {
    // Ten points below the bottom edge; the same drag inside the view would be long enough to turn
    // a page.
    down(300.f, kViewY - 10.f);
    move(0.f, kViewY - 10.f);
    up(0.f, kViewY - 10.f);
    EXPECT_FLOAT_EQ(scene->view->getContentOffset().x, 0.f);
    EXPECT_EQ(scene->scrolls, 0);
}

TEST_F(RMPageViewTest, ScrollNotificationsStopWhenTheScrollEnds) {
    scene->view->scrollPageIndex(2);
    EXPECT_EQ(scene->pageChanges, 1);
    seconds(0.4);
    EXPECT_FLOAT_EQ(scene->view->getContentOffset().x, -2 * kPageWidth);
    // Taken once the view is at rest, so any notice in the following second would raise the count.
    const int during = scene->scrolls;
    EXPECT_GE(during, 15);  // one a frame while it moved
    seconds(1.0);
    EXPECT_EQ(scene->scrolls, during);
}

TEST_F(RMPageViewTest, WithoutADelegateTheViewSaysSoAndNeverSnaps) {
    std::vector<std::string> asserts;
    // The observer is set only around the creation, so the single message must come from there; it
    // refers to a local and is removed at once.
    engine::setAssertObserver([&](const std::string& message) { asserts.push_back(message); });
    RMPageView* bare = RMPageView::create(engine::Size(kPageWidth, kPageHeight), nullptr);
    engine::setAssertObserver(nullptr);
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(asserts.size(), 1u);
    EXPECT_NE(asserts[0].find("delegate should not be NULL!"), std::string::npos);
    bare->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    bare->addPage(engine::Node::create());
    // With a delegate, 500 points would turn a page. Here the page size stays empty and the index
    // stays 0.
    bare->adjust(-500.f);
    seconds(0.3);
    EXPECT_EQ(bare->getCurrentIndex(), 0);
    EXPECT_EQ(bare->getPageSize(), engine::Size());
}

TEST_F(RMPageViewTest, DotsAreRebuiltForANewPageCount) {
    DotLayer* dots = scene->dots;
    // Going from five dots with the fourth lit to three shows that neither old dots nor the old
    // page number survive a rebuild.
    dots->refreshPage(5);
    dots->changePage(4);
    dots->refreshPage(3);
    ASSERT_EQ(dots->getChildrenCount(), 3u);
    for (int j = 1; j <= 3; ++j) {
        engine::Node* dot = dots->getChildByTag(DotLayer::kDotTagBase + j);
        ASSERT_NE(dot, nullptr);
        // The dots stand 20 points apart, at 0, 20 and 40.
        EXPECT_EQ(dot->getPosition(), Vec2(20.f * (j - 1), 0.f));
    }
    EXPECT_EQ(highlightedDots(dots), std::vector<int>{1});
    // Two changes in a row show that the dot lit before goes dark again.
    dots->changePage(2);
    dots->changePage(3);
    EXPECT_EQ(highlightedDots(dots), std::vector<int>{3});
    dots->changePage(9);  // no such dot: nothing lights up, nothing breaks
    EXPECT_TRUE(highlightedDots(dots).empty());
    dots->refreshPage(0);
    EXPECT_EQ(dots->getChildrenCount(), 0u);
}

}  // namespace
