#pragma once

#include <sys/types.h>

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// A scroll view whose items stand in one column (vertical, the default) or one row
// (horizontal), `margin` points apart, in the order given: the first item at the top
// (or the left). The container grows to hold them all (at least the view size) and
// keeps its top edge in place as items come and go. Items keep their own sizes and are
// centred across the list.
class ListView : public ScrollView {
public:
    // Auto-released; never null.
    static ListView* create();

    // A null item is ignored. The list retains its items.
    void pushBackCustomItem(Widget* item);
    // `index` past the end appends.
    void insertCustomItem(Widget* item, ssize_t index);
    // Out-of-range indices do nothing.
    void removeItem(ssize_t index);
    void removeAllItems();
    // Null out of range. Owned by the list.
    Widget* getItem(ssize_t index) const;
    const Vector<Widget*>& getItems() const { return _items; }
    // -1 when `item` is not in the list.
    ssize_t getIndex(Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }

    // Places the items again; done by every change above and by size changes.
    void refreshView();

    void setDirection(Direction direction) override;
    void setContentSize(const Size& size) override;

protected:
    ListView() = default;
    bool init() override;

private:
    Vector<Widget*> _items;
    float _margin = 0.f;
};

}  // namespace engine
