/*
 * Turns drags into page-by-page scrolling of a container in which the pages lie end to end. A
 * touch start notes the content's offset, moves shift the content with the finger, and the end
 * hands the distance travelled to adjust(), which chooses a page and starts the snap. holdTouch()
 * can cut this short, after which the remaining moves and the end of that touch are ignored.
 * Animated moves also schedule a callback that reports to the delegate and stops itself once the
 * content has arrived or _released is set.
 */
#include "Layer/RMPageView.h"

#include <cmath>

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"

namespace {
constexpr const char* kNotifierKey = "RMPageView.performedAnimatedScroll";
}  // namespace

RMPageView* RMPageView::create(const engine::Size& viewSize, RMPageViewDelegate* delegate) {
    auto* view = new RMPageView();
    return engine::finishCreate(view, view->initWithViewSize(viewSize, delegate));
}

bool RMPageView::initWithViewSize(const engine::Size& viewSize, RMPageViewDelegate* delegate) {
    if (!engine::ScrollView::initWithViewSize(viewSize)) return false;
    _viewSize = viewSize;
    _pageDelegate = delegate;
    ENGINE_ASSERT(delegate, "delegate should not be NULL!");
    // The page size is read only here; a delegate set later does not change it.
    if (delegate) _pageSize = delegate->sizeForPerPage();
    _pageCount = 0;
    _currentIndex = 0;
    // Turns off the base's own touch handling, as the listener below does the dragging.
    setTouchEnabled(false);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onPageTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onPageTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onPageTouchEnded(touch); };
    // A cancelled touch must not leave the content between two pages.
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { onPageTouchEnded(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void RMPageView::setContentOffset(const engine::Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kSnapSeconds);
        return;
    }
    engine::ScrollView::setContentOffset(offset, false);
    if (_pageDelegate) _pageDelegate->pageViewDidScroll(this);
}

void RMPageView::setContentOffsetInDuration(const engine::Vec2& offset, float seconds) {
    engine::ScrollView::setContentOffsetInDuration(offset, seconds);
    schedule([this](float dt) { performedAnimatedScroll(dt); }, kNotifierKey);
}

void RMPageView::performedAnimatedScroll(float dt) {
    if (_released) {
        unschedule(kNotifierKey);
        return;
    }
    if (_pageDelegate) _pageDelegate->pageViewDidScroll(this);
    // Once the content has arrived there is nothing more to report.
    if (!isAutoScrolling()) unschedule(kNotifierKey);
}

void RMPageView::addPage(engine::Node* page) {
    if (!page) return;
    // The count before adding is also the new page's index. With pages 600 wide, the third one
    // (count 2) is shifted by 1200 and the container becomes 1800 wide.
    const int count = _pageCount;
    const engine::Vec2 own = page->getPosition();
    if (isHorizontal()) {
        page->setPosition(count * _pageSize.width + own.x, own.y);
        setInnerContainerSize(engine::Size((count + 1) * _pageSize.width, _pageSize.height));
    } else {
        page->setPosition(own.x, count * _pageSize.height + own.y);
        setInnerContainerSize(engine::Size(_pageSize.width, (count + 1) * _pageSize.height));
    }
    getContainer()->addChild(page, 0, kPageTagBase + count);
    ++_pageCount;
}

engine::Node* RMPageView::getPageAtIndex(int index) const {
    if (index < 0 || index >= _pageCount) return nullptr;
    return getContainer()->getChildByTag(kPageTagBase + index);
}

// The index is stored and the scroll started before onPageChanged runs, so the callback already
// sees the new page as current.
void RMPageView::scrollPageIndex(int index) {
    _currentIndex = index;
    setContentOffsetInDuration(engine::Vec2(-index * _viewSize.width, 0.f), kScrollToPageSeconds);
    if (onPageChanged) onPageChanged(this);
}

// Negative because the content moves against the reading direction: with pages 600 wide, page 2 is
// in view when the content stands at x = -1200.
engine::Vec2 RMPageView::offsetOfPage(int index) const {
    return onAxis(-index * (isHorizontal() ? _pageSize.width : _pageSize.height));
}

void RMPageView::adjust(float distance) {
    const float extent = isHorizontal() ? _pageSize.width : _pageSize.height;
    // Without a page size (no delegate) there are no pages to snap to.
    if (extent <= 0.f) return;
    // The comparison is strict, so a drag of exactly 100 points already turns the page.
    if (std::fabs(distance) < kTurnDistance) {
        setContentOffsetInDuration(offsetOfPage(_currentIndex), kSnapSeconds);
        return;
    }
    // The cast drops the fraction. With pages 600 wide, a distance of -150 gives 0.25 + 1 = 1.25,
    // so one page, and -700 gives about 2.17, so two. A negative distance moves to a higher index,
    // a positive one to a lower.
    const int pages = static_cast<int>(std::fabs(distance / extent) + 1.f);
    _currentIndex += distance < 0.f ? pages : -pages;
    if (_currentIndex < 0)
        _currentIndex = 0;
    else if (_currentIndex > _pageCount - 1)
        _currentIndex = _pageCount - 1;
    // Worked out before the callback, so the snap below goes to this page whatever the callback
    // does to the index. The callback also runs when clamping has left the index as it was.
    const engine::Vec2 target = offsetOfPage(_currentIndex);
    if (onPageChanged) onPageChanged(this);
    setContentOffsetInDuration(target, kSnapSeconds);
}

void RMPageView::holdTouch() {
    // A tool may call this repeatedly during one touch; only the first call starts the spring
    // back.
    if (_held) return;
    _held = true;
    setContentOffsetInDuration(offsetOfPage(_currentIndex), kSnapSeconds);
}

bool RMPageView::onPageTouchBegan(engine::Touch* touch) {
    _released = false;
    _held = false;
    // May lie between two pages if a snap was still running; the drag is then measured from there.
    _startOffset = alongAxis(getContentOffset());
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    const engine::Rect content(engine::Vec2(), getContainer()->getContentSize());
    if (!content.containsPoint(local)) return false;
    // The new drag starts where the content is now, not where a snap was taking it.
    stopAutoScroll();
    return true;
}

void RMPageView::onPageTouchMoved(engine::Touch* touch) {
    if (_held) return;
    // Takes the whole way from the touch's start, not the last step, so no rounding adds up. From
    // a start offset of -600, a finger 150 points to the left puts the content at -750.
    const float delta = alongAxis(touch->getLocation() - touch->getStartLocation());
    setContentOffset(onAxis(_startOffset + delta));
}

void RMPageView::onPageTouchEnded(engine::Touch* touch) {
    // A held touch skips adjust(), since holdTouch() has already sent the content back to its
    // page.
    if (!_held) adjust(alongAxis(getContentOffset()) - _startOffset);
    _held = false;
    _released = true;
}
