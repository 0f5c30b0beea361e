#include "Layer/IconLayer.h"

#include <algorithm>
#include <cstdint>

#include "Db/Clothes.h"
#include "Layer/IconLayerDelegate.h"
#include "Utils/ButtonSprite.h"
#include "Utils/MyAdManager.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Button.h"

namespace {
constexpr int kCloseZ = 20;
constexpr int kIconTagBase = 100;
constexpr int kRingTag = 50;
// The strip lies along the bottom of the screen, under her feet.
const engine::Vec2 kStripCentre(320.f, 76.f);
const engine::Vec2 kClosePosition(604.f, 146.f);
const engine::Size kStripSize(636.f, 156.f);
// How much of each end of the strip's picture is its rounded end.
constexpr float kStripEndWidth = 64.f;
}  // namespace

IconLayer* IconLayer::create() {
    auto* layer = new IconLayer();
    return engine::finishCreate(layer, layer->init() && layer->initIconLayer());
}

std::string IconLayer::iconPath(const std::string& name, long index) {
    return "dress/" + name + "/icon/" + std::to_string(index) + ".png";
}

engine::Sprite* IconLayer::stripBackground() {
    // As on the design area, the strip leaves a margin of 2 points at each side of the screen.
    const float margin = (ZRVisibleRect::getDesignSize().width - kStripSize.width) / 2.f;
    const float width = std::max(kStripSize.width, ZRVisibleRect::getRealDesignSize().width - 2.f * margin);
    engine::Sprite* picture = engine::Sprite::create("dressui/popup_bg.png");
    if (!picture) {
        // Without its picture the strip keeps its size, so the icons still fit.
        engine::Sprite* strip = engine::Sprite::create();
        strip->setContentSize(engine::Size(width, kStripSize.height));
        return strip;
    }
    const engine::Size size = picture->getContentSize();
    if (!(width > size.width)) return picture;
    // A wider screen gets a wider strip: the picture's rounded ends, and between them a
    // slice of its middle, which is the same all along, drawn as wide as is left.
    engine::Texture2D* texture = picture->getTexture();
    const float end = std::min(kStripEndWidth, size.width / 2.f - 1.f);
    engine::Sprite* strip = engine::Sprite::create();
    strip->setContentSize(engine::Size(width, size.height));
    engine::Sprite* left =
        engine::Sprite::createWithTexture(texture, engine::Rect(0.f, 0.f, end, size.height));
    engine::Sprite* middle = engine::Sprite::createWithTexture(
        texture, engine::Rect(size.width / 2.f - 1.f, 0.f, 2.f, size.height));
    engine::Sprite* right =
        engine::Sprite::createWithTexture(texture, engine::Rect(size.width - end, 0.f, end, size.height));
    left->setAnchorPoint(engine::Vec2(0.f, 0.f));
    middle->setAnchorPoint(engine::Vec2(0.f, 0.f));
    middle->setPosition(engine::Vec2(end, 0.f));
    middle->setScaleX((width - 2.f * end) / 2.f);
    right->setAnchorPoint(engine::Vec2(0.f, 0.f));
    right->setPosition(engine::Vec2(width - end, 0.f));
    strip->addChild(left);
    strip->addChild(middle);
    strip->addChild(right);
    return strip;
}

bool IconLayer::initIconLayer() {
    // No veil: the doll above the strip stays in full view while she is dressed.
    removeAllChildren();
    if (Clothes* clothes = UserManager::getInstance()->getClothes()) {
        _iconCount = clothes->getIconCount() > 0 ? clothes->getIconCount() : 0;
        _categoryName = clothes->getName();
    }

    engine::Sprite* background = stripBackground();
    ZRVisibleRect::setPosition(background, kStripCentre, ScreenEdge::Bottom);
    addChild(background);
    _background = background;
    _popupWidth = background->getContentSize().width;
    _popupHeight = background->getContentSize().height;

    // Kept beside the strip's right end, which follows the screen's right edge.
    engine::Button* close = engine::Button::create("dressui/close.png");
    close->setPosition(ZRVisibleRect::getPosition(kClosePosition.x, kClosePosition.y,
                                                  ScreenEdge::Bottom | ScreenEdge::Right));
    close->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onBtn(sender, type); });
    addChild(close, kCloseZ, kCloseTag);

    _table = engine::TableView::create(this, engine::Size(_popupWidth - 20.f, _popupHeight - 16.f));
    _table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    _table->setPosition(engine::Vec2(10.f, 8.f));
    _table->setDelegate(this);
    background->addChild(_table);
    return true;
}

void IconLayer::onEnter() {
    ParentLayer::onEnter();
    if (_touchBlockInstalled) return;
    // Claims the touches on the strip that its icons leave; the rest of the screen (the
    // category list, the bars) stays in play.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return _background && _background->getBoundingBox().containsPoint(
                                  _background->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _touchBlockInstalled = true;
}

ssize_t IconLayer::numberOfCellsInTableView(engine::TableView*) {
    return _iconCount;
}

engine::Size IconLayer::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size IconLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(kCellWidth, _popupHeight - 16.f);
}

engine::TableViewCell* IconLayer::tableCellAtIndex(engine::TableView* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();

    const long item = static_cast<long>(index);
    engine::Sprite* back = engine::Sprite::create("dressui/cell_bg.png");
    if (!back) back = engine::Sprite::create();
    back->setPosition(engine::Vec2(kCellWidth / 2.f, (_popupHeight - 16.f) / 2.f));
    cell->addChild(back);

    ButtonSprite* icon = ButtonSprite::create(iconPath(_categoryName, item));
    const engine::Size size = back->getContentSize();
    icon->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    icon->setOnClickListener(this, &IconLayer::onSel);
    icon->setTag(kIconTagBase);
    icon->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(item)));
    back->addChild(icon);
    if (item == _chosen) addRing(back);
    return cell;
}

void IconLayer::setChosen(long index) {
    _chosen = index;
    if (!_table) return;
    // Only the rings change: the icons stay, since one of them may be reporting its tap.
    for (engine::TableViewCell* cell : _table->getShownCells()) {
        if (cell->getChildren().empty()) continue;
        engine::Node* back = cell->getChildren().at(0);
        engine::Node* icon = back->getChildByTag(kIconTagBase);
        if (!icon) continue;
        const long item = static_cast<long>(reinterpret_cast<intptr_t>(icon->getUserData()));
        engine::Node* ring = back->getChildByTag(kRingTag);
        if (item != _chosen && ring) ring->removeFromParent();
        if (item == _chosen && !ring) addRing(back);
    }
}

void IconLayer::addRing(engine::Node* back) {
    if (engine::Sprite* ring = engine::Sprite::create("dressui/cell_sel.png")) {
        const engine::Size size = back->getContentSize();
        ring->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
        back->addChild(ring, 1, kRingTag);
    }
}

void IconLayer::onSel(engine::Ref* sender) {
    auto* icon = dynamic_cast<engine::Node*>(sender);
    if (!icon) return;
    const long item = static_cast<long>(reinterpret_cast<intptr_t>(icon->getUserData()));
    MyAdManager::getInstance()->removeBannerAd();
    setChosen(item);
    if (_delegate) _delegate->iconLayerBack(item);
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
