#pragma once

#include <functional>

#include "Layer/RMPageViewDelegate.h"
#include "engine/ui/ScrollView.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

// A sideways (or upright) paged view of tool pages. The content follows the finger; on
// release a drag shorter than 100 points springs back to its page in 0.15 s, a longer
// one moves by whole pages (one more than the number of whole pages dragged), clamped to
// the first and last page, and reports the page change. Pages are nodes added in order;
// page i carries the tag 10086 + i. The view's own touch listener never swallows, so
// the icons on the pages see the same touches first.
class RMPageView : public engine::ScrollView {
public:
    static constexpr int kPageTagBase = 10086;
    // A drag shorter than this springs back to the page it started on.
    static constexpr float kTurnDistance = 100.f;
    static constexpr float kSnapSeconds = 0.15f;
    static constexpr float kScrollToPageSeconds = 0.3f;
    // More pages than any tool table needs: owners lay out no more than this, so a
    // damaged page number cannot make a page (and a query) for every number up to it.
    static constexpr int kMaxPages = 20;

    // A view of `viewSize` whose page size comes from `delegate` (not retained). A null
    // delegate is reported through the assertion log; the view then has a page size
    // of zero and does not snap. Auto-released; null when the base view cannot be made.
    static RMPageView* create(const engine::Size& viewSize, RMPageViewDelegate* delegate);

    virtual bool initWithViewSize(const engine::Size& viewSize, RMPageViewDelegate* delegate);
    // Moves the content over `seconds`, telling the delegate on each frame until the
    // scroll ends or a touch on the view ends.
    void setContentOffsetInDuration(const engine::Vec2& offset, float seconds) override;
    // Moves the content at once (or, animated, over 0.15 s) and tells the delegate.
    void setContentOffset(const engine::Vec2& offset, bool animated = false) override;
    virtual RMPageViewDelegate* getDelegate() const { return _pageDelegate; }
    virtual void setDelegate(RMPageViewDelegate* delegate) { _pageDelegate = delegate; }

    // Appends `page` after the others, keeping its own position within the page.
    void addPage(engine::Node* page);
    // Page `index` (0-based), or null outside 0 .. page count - 1.
    engine::Node* getPageAtIndex(int index) const;
    int getCurrentIndex() const { return _currentIndex; }
    int getPageCount() const { return _pageCount; }
    const engine::Size& getPageSize() const { return _pageSize; }
    // Scrolls to page `index` in 0.3 s and reports the change.
    void scrollPageIndex(int index);
    // The snapping rule for a drag of `distance` points along the scroll axis.
    void adjust(float distance);
    // Lets go of the touch under way (a tool on a page took it): the content springs back
    // to its page and follows that finger no more, so its release turns no page.
    void holdTouch();

    // Called with the view when a swipe or scrollPageIndex chooses a page.
    std::function<void(RMPageView*)> onPageChanged;

    // The page view handles its own touches; the base's scrolling stays out.
    void interceptTouchEvent(TouchEventType type, engine::Widget* sender, engine::Touch* touch) override {}

protected:
    RMPageView() = default;

private:
    bool isHorizontal() const { return getDirection() == Direction::HORIZONTAL; }
    float alongAxis(const engine::Vec2& v) const { return isHorizontal() ? v.x : v.y; }
    engine::Vec2 onAxis(float value) const {
        return isHorizontal() ? engine::Vec2(value, 0.f) : engine::Vec2(0.f, value);
    }
    engine::Vec2 offsetOfPage(int index) const;
    bool onPageTouchBegan(engine::Touch* touch);
    void onPageTouchMoved(engine::Touch* touch);
    void onPageTouchEnded(engine::Touch* touch);
    void performedAnimatedScroll(float dt);

    int _currentIndex = 0;
    float _startOffset = 0.f;
    engine::Size _viewSize;
    engine::Size _pageSize;
    RMPageViewDelegate* _pageDelegate = nullptr;
    int _pageCount = 0;
    bool _released = false;
    bool _held = false;
};
