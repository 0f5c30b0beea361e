/*
 * Lines up widgets in a scrolling column or row. _items holds the order, while the same widgets
 * are also children of the scroll container; adding and removing update both and then call
 * refreshView. That recomputes the container's length and each item's position from scratch, so no
 * position is carried over from an earlier layout.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine {

ListView* ListView::create() {
    auto* list = new ListView();
    return finishCreate(list, list->init());
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<ssize_t>(_items.size()));
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item) return;
    // Negative indices insert at the front; without this test the cast would turn them into huge
    // values and append.
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), _items.size());
    _items.insert(at, item);
    addChild(item);
    refreshView();
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    removeChild(item);
    _items.erase(static_cast<size_t>(index));
    refreshView();
}

void ListView::removeAllItems() {
    for (Widget* item : _items) removeChild(item);
    _items.clear();
    refreshView();
}

// Only negative indices are caught here; those past the end rely on _items.at giving null.
Widget* ListView::getItem(ssize_t index) const {
    if (index < 0) return nullptr;
    return _items.at(static_cast<size_t>(index));
}

ssize_t ListView::getIndex(Widget* item) const {
    return static_cast<ssize_t>(_items.getIndex(item));
}

void ListView::setItemsMargin(float margin) {
    _margin = margin;
    refreshView();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    refreshView();
}

// The base only lets the container grow, so the refresh afterwards is what shrinks it again, for
// example to a narrower view's width.
void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    refreshView();
}

// Item sizes and scales are read at the time of the call. Directions other than HORIZONTAL are
// laid out as a column.
void ListView::refreshView() {
    if (!getInnerContainer()) return;
    const bool horizontal = getDirection() == Direction::HORIZONTAL;
    float length = 0.f;
    for (Widget* item : _items) {
        const Size s = item->getContentSize();
        length += (horizontal ? s.width * item->getScaleX() : s.height * item->getScaleY());
    }
    if (_items.size() > 1) length += _margin * static_cast<float>(_items.size() - 1);
    const Size view = getContentSize();
    setInnerContainerSize(horizontal ? Size(length, view.height) : Size(view.width, length));
    // Read back because the container is never smaller than the view. Three items 50 high with
    // margin 10 need 170, but in a view 300 high the container is 300, so they sit at y 250, 190
    // and 130, against the top.
    const Size inner = getInnerContainerSize();

    // Along the list from the top (or left); centred across it. Positions take
    // each item's anchor into account, so items of any anchor line up by their edges.
    float along = 0.f;
    for (Widget* item : _items) {
        const Size s(item->getContentSize().width * item->getScaleX(),
                     item->getContentSize().height * item->getScaleY());
        const Vec2 anchor = item->getAnchorPoint();
        float x = 0.f, y = 0.f;
        if (horizontal) {
            x = along;
            y = (inner.height - s.height) / 2.f;
            along += s.width + _margin;
        } else {
            y = inner.height - along - s.height;
            x = (inner.width - s.width) / 2.f;
            along += s.height + _margin;
        }
        item->setPosition(Vec2(x + anchor.x * s.width, y + anchor.y * s.height));
    }
}

}  // namespace engine
