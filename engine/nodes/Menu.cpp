/*
 * Follows one touch at a time over a set of items. onTouchBegan() claims it and sets _tracking;
 * from then on select() moves the selection, and the reference that goes with it, to whatever
 * itemForTouch() finds under the finger, until onTouchEnded() activates it or onTouchCancelled()
 * drops it. _tracking gates the later handlers, so once onExit() has cleared it the rest of that
 * touch is ignored. The align methods place the children and take no part in this.
 */
#include "engine/nodes/Menu.h"

#include <algorithm>
#include <vector>

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/SceneHost.h"

namespace engine {

namespace {

// A node's own flag does not tell whether it is on screen, as a hidden ancestor hides it too.
bool isShownWithAncestors(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Vector<MenuItem*> list;
    for (MenuItem* item : items) list.pushBack(item);
    return createWithArray(list);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return finishCreate(menu, menu->initWithItems(items));
}

bool Menu::initWithItems(const Vector<MenuItem*>& items) {
    if (!init()) return false;
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));
    setContentSize(SceneServices::instance().getWinSize());
    int order = 0;
    // Rising z-orders 0, 1, 2 put later items on top, so they also win the touch where items
    // overlap.
    for (MenuItem* item : items) addChild(item, order++);

    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    // The handlers capture a plain pointer to the menu, which is why the destructor removes the
    // listener.
    _listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

Menu::~Menu() {
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener);
        releaseAndNull(_listener);
    }
    releaseAndNull(_selectedItem);
}

void Menu::onExit() {
    if (_tracking) {
        if (_selectedItem) _selectedItem->unselected();
        releaseAndNull(_selectedItem);
        _tracking = false;
    }
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    // Topmost first: reverse drawing order (z-order, then order of addition).
    std::vector<Node*> children(getChildren().begin(), getChildren().end());
    // Sorts a copy, because the child list itself may still be waiting for sortAllChildren().
    std::stable_sort(children.begin(), children.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    const Vec2 location = touch->getLocation();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Size size = item->getContentSize();
        if (size.width <= 0.f || size.height <= 0.f) continue;
        const Vec2 local = item->convertToNodeSpace(location);
        if (Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    assignRetained(_selectedItem, item);
    if (_selectedItem) _selectedItem->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_tracking || !_enabled || !isShownWithAncestors(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _tracking = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    // A finger off the items gives null, which clears the selection but keeps tracking, so sliding
    // back selects again.
    if (_tracking) select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) return;
    _tracking = false;
    // Where the finger is lifted decides, even if no move reported it there.
    select(itemForTouch(touch));
    MenuItem* item = _selectedItem;
    if (!item) return;
    // The item's callback may remove the menu and the item; keep both alive meanwhile.
    retain();
    // The reference taken by select() passes to the local pointer and is given up below; with the
    // field empty, onExit() or the destructor cannot release it a second time.
    _selectedItem = nullptr;
    item->unselected();
    item->activate();
    item->release();
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!_tracking) return;
    _tracking = false;
    select(nullptr);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // There is one gap fewer than there are items: two items 40 high with padding 5 give -5 + 45 +
    // 45 = 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0.f, y - h / 2.f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 30 and 50 with padding 10 total 90, so x starts at -45 and the centres land at -30
    // and 20.
    float x = -width / 2.f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.f, 0.f));
        x += w + padding;
    }
}

}  // namespace engine
