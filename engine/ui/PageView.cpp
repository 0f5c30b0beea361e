/*
 * Shows widgets one view at a time and settles on a whole page when a touch ends. _pages gives the
 * order and _currentPage the page shown or being scrolled to; changes to pages, size or direction
 * run layoutPages, which sizes the container, places the pages and brings the index back into
 * range. offsetForPage and pagePosition convert between page numbers and container offsets, and
 * onReleased uses both to choose a page and pass it to turnTo.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace engine {

PageView* PageView::create() {
    auto* view = new PageView();
    return finishCreate(view, view->init());
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    setBounceEnabled(true);
    // Coasting is off because onReleased picks the resting place itself.
    setInertiaScrollEnabled(false);
    return true;
}

void PageView::addPage(Widget* page) {
    insertPage(page, static_cast<int>(_pages.size()));
}

void PageView::insertPage(Widget* page, int index) {
    if (!page) return;
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), _pages.size());
    _pages.insert(at, page);
    addChild(page);
    // The page that was shown stays shown.
    if (_pages.size() > 1 && static_cast<ssize_t>(at) <= _currentPage) ++_currentPage;
    layoutPages();
}

void PageView::addPages(const std::vector<Widget*>& pages) {
    for (Widget* page : pages) {
        if (!page) continue;
        _pages.pushBack(page);
        addChild(page);
    }
    layoutPages();
}

// Removing the current page leaves the index alone, so the following page takes its place. If it
// was the last, clampIndex in layoutPages steps back: with three pages and page 2 shown, removing
// it shows page 1.
void PageView::removePageAtIndex(ssize_t index) {
    Widget* page = getPage(index);
    if (!page) return;
    removeChild(page);
    _pages.erase(static_cast<size_t>(index));
    if (index < _currentPage) --_currentPage;
    layoutPages();
}

void PageView::removeAllPages() {
    for (Widget* page : _pages) removeChild(page);
    _pages.clear();
    _currentPage = 0;
    layoutPages();
}

Widget* PageView::getPage(ssize_t index) const {
    if (index < 0) return nullptr;
    return _pages.at(static_cast<size_t>(index));
}

void PageView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    layoutPages();
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

ssize_t PageView::clampIndex(ssize_t index) const {
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // permit.
    if (_pages.empty()) return 0;
    return std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(_pages.size()) - 1);
}

// Page 0 is at the top, so vertical offsets start at the lowest container position and rise. Three
// pages 100 high give a minimum of -200, and pages 0, 1 and 2 map to -200, -100 and 0.
Vec2 PageView::offsetForPage(ssize_t index) const {
    const Size view = getContentSize();
    if (horizontal()) return Vec2(-static_cast<float>(index) * view.width, 0.f);
    return Vec2(0.f, minContainerOffset().y + static_cast<float>(index) * view.height);
}

// Inverse of offsetForPage: with a view 320 wide, an offset of -480 is position 1.5. A view
// without length gives 0 instead of dividing by zero.
float PageView::pagePosition() const {
    const Size view = getContentSize();
    const Vec2 offset = getInnerContainerPosition();
    if (horizontal()) return view.width > 0.f ? -offset.x / view.width : 0.f;
    return view.height > 0.f ? (offset.y - minContainerOffset().y) / view.height : 0.f;
}

void PageView::layoutPages() {
    if (!getInnerContainer()) return;
    const Size view = getContentSize();
    const float count = static_cast<float>(_pages.size());
    setInnerContainerSize(horizontal() ? Size(view.width * count, view.height)
                                       : Size(view.width, view.height * count));
    const float innerHeight = getInnerContainerSize().height;
    for (size_t i = 0; i < _pages.size(); ++i) {
        Widget* page = _pages.at(i);
        const Size s = page->getContentSize();
        const Vec2 anchor = page->getAnchorPoint();
        const float slotX = horizontal() ? view.width * static_cast<float>(i) : 0.f;
        const float slotY = horizontal() ? 0.f : innerHeight - view.height * static_cast<float>(i + 1);
        page->setPosition(Vec2(slotX + anchor.x * s.width * page->getScaleX(),
                               slotY + anchor.y * s.height * page->getScaleY()));
    }
    _currentPage = clampIndex(_currentPage);
    // Setting the position stops an auto scroll, so a running scroll or a drag is left to finish
    // by itself.
    if (!isAutoScrolling() && !isDragging()) setInnerContainerPosition(offsetForPage(_currentPage));
}

void PageView::setCurrentPageIndex(ssize_t index) {
    _currentPage = clampIndex(index);
    setInnerContainerPosition(offsetForPage(_currentPage));
}

void PageView::scrollToPage(ssize_t index, float seconds) {
    turnTo(clampIndex(index), seconds);
}

// The index must already be clamped. It changes before the scroll starts, so callbacks during the
// scroll see the destination page.
void PageView::turnTo(ssize_t index, float seconds) {
    const bool turned = index != _currentPage;
    _currentPage = index;
    startAutoScroll(offsetForPage(index), seconds, true);
    if (turned && _pageCallback) {
        // The copy keeps the function alive if the callback replaces _pageCallback while it runs.
        PageEventCallback callback = _pageCallback;
        callback(this, EventType::TURNING);
    }
}

// Also runs after a press without a drag, which resettles a page scroll that the press stopped
// midway.
void PageView::onReleased(const Vec2& velocity, bool dragged) {
    if (_pages.empty()) {
        ScrollView::onReleased(velocity, dragged);
        return;
    }
    const float position = pagePosition();
    // Content moving towards lower coordinates shows the following pages horizontally,
    // the preceding ones vertically (page 0 is at the top).
    const float along = horizontal() ? -velocity.x : velocity.y;
    // A fast flick goes by direction, not by the nearest page: at position 1.2, forwards gives
    // floor + 1 = 2 and backwards ceil - 1 = 1. From exactly 1 they give 2 and 0. Results beyond
    // either end are clamped below.
    ssize_t target = static_cast<ssize_t>(std::lround(position));
    if (dragged && std::fabs(along) > kFlickSpeed) {
        target = along > 0.f ? static_cast<ssize_t>(std::floor(position)) + 1
                             : static_cast<ssize_t>(std::ceil(position)) - 1;
    }
    retain();
    turnTo(clampIndex(target), kPageScrollSeconds);
    release();
}

}  // namespace engine
