#include "Layer/IconLayer.h"

#include <cstdint>
#include <new>

#include "Db/Clothes.h"
#include "Layer/IconLayerDelegate.h"
#include "Utils/ButtonSprite.h"
#include "Utils/MyAdManager.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouchOneByOne.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace {
constexpr int kCloseZ = 20;
constexpr float kCellY = 65.f;
constexpr int kIconTagBase = 100;
}  // namespace

IconLayer* IconLayer::create() {
    auto* layer = new (std::nothrow) IconLayer();
    if (layer && layer->init() && layer->initIconLayer()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::string IconLayer::iconPath(const std::string& name, long index) {
    return "dress/" + name + "/icon/" + std::to_string(index) + ".png";
}

bool IconLayer::initIconLayer() {
    if (Clothes* clothes = UserManager::getInstance()->getClothes()) {
        _iconCount = clothes->getIconCount() > 0 ? clothes->getIconCount() : 0;
        _categoryName = clothes->getName();
    }

    engine::Sprite* background = engine::Sprite::create("dressui/popup_bg.png");
    if (!background) {
        // Without its picture the chooser keeps its size, so the icons still fit.
        background = engine::Sprite::create();
        background->setContentSize(engine::Size(560.f, 620.f));
    }
    ZRVisibleRect::setPosition(background, engine::Vec2(320.f, 480.f), false, false, false, false);
    addChild(background);
    _popupWidth = background->getContentSize().width;
    _popupHeight = background->getContentSize().height;
    const int width = static_cast<int>(_popupWidth);
    const int height = static_cast<int>(_popupHeight);

    engine::Button* close = engine::Button::create("dressui/close.png");
    close->setPosition(ZRVisibleRect::getPosition(606.f, 764.f, false, false, false, false));
    close->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onBtn(sender, type); });
    addChild(close, kCloseZ, kCloseTag);

    _table = engine::TableView::create(
        this, engine::Size(static_cast<float>(width - 20), static_cast<float>(height - 30)));
    _table->setDirection(engine::ScrollView::Direction::VERTICAL);
    _table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    _table->setPosition(engine::Vec2(10.f, 10.f));
    _table->setDelegate(this);
    background->addChild(_table);
    return true;
}

void IconLayer::onEnter() {
    ParentLayer::onEnter();
    if (_touchBlockInstalled) return;
    // Claims every touch its children leave, so nothing beneath the popup gets one.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _touchBlockInstalled = true;
}

ssize_t IconLayer::numberOfCellsInTableView(engine::TableView*) {
    return _iconCount / kColumns + (_iconCount % kColumns > 0 ? 1 : 0);
}

engine::Size IconLayer::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size IconLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(_popupWidth, kRowHeight);
}

engine::TableViewCell* IconLayer::tableCellAtIndex(engine::TableView* table, ssize_t index) {
    engine::TableViewCell* row = table->dequeueCell();
    if (row)
        row->removeAllChildren();
    else
        row = engine::TableViewCell::create();

    const int step = static_cast<int>(_popupWidth / kColumns - 5.f);
    for (int k = 1; k <= kColumns; ++k) {
        const long item = static_cast<long>(index) * kColumns + k - 1;
        if (item >= _iconCount) break;
        engine::Sprite* cell = engine::Sprite::create("dressui/cell_bg.png");
        if (!cell) cell = engine::Sprite::create();
        cell->setPosition(engine::Vec2(static_cast<float>(step / 2 + step * (k - 1)), kCellY));
        row->addChild(cell);

        ButtonSprite* icon = ButtonSprite::create(iconPath(_categoryName, item));
        const engine::Size size = cell->getContentSize();
        icon->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
        icon->setOnClickListener(this, &IconLayer::onSel);
        icon->setTag(kIconTagBase + k);
        icon->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(item)));
        cell->addChild(icon);
    }
    return row;
}

void IconLayer::onSel(engine::Ref* sender) {
    auto* icon = dynamic_cast<engine::Node*>(sender);
    if (!icon) return;
    const long item = static_cast<long>(reinterpret_cast<intptr_t>(icon->getUserData()));
    MyAdManager::getInstance()->removeBannerAd();
    if (_delegate) _delegate->iconLayerBack(item);
    close();
}

void IconLayer::onBtn(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() != kCloseTag) return;
    MyAdManager::getInstance()->removeBannerAd();
    close();
}

void IconLayer::close() {
    // A second tap in the same frame finds the popup already gone.
    if (getParent()) removeFromParent();
}
