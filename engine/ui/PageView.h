#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// A scroll view of pages side by side (horizontal, the default) or stacked (vertical),
// each one view size long, that settles on whole pages. Page i's bottom-left corner
// sits at i view widths (or i view heights from the top). On release it snaps to the
// nearest page, so a drag past half a page turns it; a quick flick turns to the
// neighbouring page in its direction even when short. TURNING is reported once each
// time the current page changes through a drag or scrollToPage; setCurrentPageIndex
// and changes to the page list adjust the index silently.
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageEventCallback = std::function<void(Ref* sender, EventType type)>;

    // Flicks faster than this (points per second) turn a page.
    static constexpr float kFlickSpeed = 500.f;
    static constexpr float kPageScrollSeconds = 0.3f;

    // Horizontal, bouncing. Auto-released; never null.
    static PageView* create();

    // A null page is ignored. The view retains its pages.
    void addPage(Widget* page);
    // `index` past the end appends.
    void insertPage(Widget* page, int index);
    // Appends every page of `pages` (null ones skipped) and lays the pages out once, where
    // adding them one by one would lay all of them out again for each.
    void addPages(const std::vector<Widget*>& pages);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    const Vector<Widget*>& getPages() const { return _pages; }
    const Vector<Widget*>& getItems() const { return _pages; }
    // Null out of range. Owned by the view.
    Widget* getPage(ssize_t index) const;

    // 0 when there are no pages.
    ssize_t getCurrentPageIndex() const { return _currentPage; }
    // Shows page `index` (limited to the pages there are) at once, without the event.
    void setCurrentPageIndex(ssize_t index);
    // Scrolls to page `index` (limited) over `seconds`.
    void scrollToPage(ssize_t index) { scrollToPage(index, kPageScrollSeconds); }
    void scrollToPage(ssize_t index, float seconds);

    // The page-turn callback; the scroll events stay available through the base's
    // addEventListener.
    using ScrollView::addEventListener;
    void addEventListener(const PageEventCallback& callback) { _pageCallback = callback; }

    void setDirection(Direction direction) override;
    void setContentSize(const Size& size) override;

protected:
    PageView() = default;
    bool init() override;
    void onReleased(const Vec2& velocity, bool dragged) override;

private:
    bool horizontal() const { return getDirection() != Direction::VERTICAL; }
    // Offset of the container that shows page `index`.
    Vec2 offsetForPage(ssize_t index) const;
    // The page position the content is at, in pages (fractional while between pages).
    float pagePosition() const;
    ssize_t clampIndex(ssize_t index) const;
    void layoutPages();
    void turnTo(ssize_t index, float seconds);

    Vector<Widget*> _pages;
    ssize_t _currentPage = 0;
    PageEventCallback _pageCallback;
};

}  // namespace engine
