#pragma once

#include <initializer_list>

#include "engine/base/Vector.h"
#include "engine/nodes/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer holding menu items and handling their touches: one one-by-one listener with
// scene-graph priority that swallows the touches it claims. A touch is claimed only
// when it begins on an enabled, visible item (the topmost one first); the item is
// selected while the finger stays on it, the finger moving onto another item selects
// that one instead, leaving every item unselects, and lifting the finger on the
// selected item activates it. A cancelled touch activates nothing. The menu sits at
// (0, 0) with anchor (0, 0), the size of the screen.
class Menu : public Layer {
public:
    // Items may be null (skipped), so a list may end in nullptr. Auto-released; never
    // null.
    static Menu* create(std::initializer_list<MenuItem*> items);
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        return create({first, static_cast<MenuItem*>(rest)...});
    }
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return create({item}); }

    // Items are ordinary children; addChild of a MenuItem makes it part of the menu.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Stacks the items top to bottom (or left to right), centred on the menu's origin,
    // `padding` points apart.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.f); }
    void alignItemsHorizontallyWithPadding(float padding);

    // The item being tracked, or null.
    MenuItem* getSelectedItem() const { return _selectedItem; }

    void onExit() override;

protected:
    Menu() = default;
    ~Menu() override;
    bool initWithItems(const Vector<MenuItem*>& items);

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    MenuItem* itemForTouch(Touch* touch);
    void select(MenuItem* item);

    EventListenerTouchOneByOne* _listener = nullptr;
    MenuItem* _selectedItem = nullptr;  // retained while tracked
    bool _enabled = true;
    bool _tracking = false;
};

}  // namespace engine
