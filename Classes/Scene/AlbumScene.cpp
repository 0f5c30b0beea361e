#include "Scene/AlbumScene.h"

#include <algorithm>
#include <cstdint>

#include "Db/DataManager.h"
#include "Db/DressPhotoStore.h"
#include "Db/SqlText.h"
#include "Layer/DialogLayer.h"
#include "Layer/DotLayer.h"
#include "Utils/ControlManager.h"
#include "Utils/MyAdManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/PictureHeader.h"
#include "engine/renderer/PictureWriter.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace {

constexpr int kPageViewZ = 1;
constexpr int kDotsZ = 2;
constexpr int kButtonZ = 100;
constexpr int kPhotoZ = 0;
constexpr int kFrameZ = 0;
constexpr int kDeleteZ = 2;
// The inner window of the frame picture "common/bg_photo.png", which a photo fills
// without covering the frame's border, whatever the screen it was taken on.
const engine::Size kFrameInner(269.f, 355.f);
constexpr float kLeftRotation = -15.f;
constexpr float kRightRotation = 15.f;
const engine::Vec2 kLeftSlot(213.f, 707.f);
const engine::Vec2 kRightSlot(436.f, 255.f);
const engine::Vec2 kLoneSlot(320.f, 480.f);
constexpr float kDotsCentreX = 320.f;
constexpr float kDotsY = 40.f;
constexpr char kRefreshKey[] = "AlbumScene::refreshPageView";

// What a frame shows of a 640 x 960 capture: 640 x 844.
constexpr int kShownWidth = 640;
constexpr int kShownHeight = 844;

// The scale at which the part `shown` of a photo fills the frame's inner window.
float frameScaleFor(const engine::Size& shown) {
    if (shown.width <= 0.f || shown.height <= 0.f) return 1.f;
    return std::min(kFrameInner.width / shown.width, kFrameInner.height / shown.height);
}

int photoIdOf(engine::Node* button) {
    return static_cast<int>(reinterpret_cast<intptr_t>(button->getUserData()));
}

}  // namespace

engine::Scene* AlbumScene::createScene() {
    return inNewScene(create());
}

AlbumScene* AlbumScene::create() {
    auto* layer = new AlbumScene();
    return engine::finishCreate(layer, layer->init());
}

bool AlbumScene::init() {
    if (!ParentScene::init()) return false;
    setName("AlbumScene");
    _editMode = false;
    initLoadBg("bg/album_bg.jpg");

    _pageView = engine::PageView::create();
    _pageView->setContentSize(_realDesignSize);
    _pageView->removeAllPages();
    _pageView->setTouchEnabled(true);
    _pageView->addEventListener(
        [this](engine::Ref* sender, engine::PageView::EventType type) { pageViewEvent(sender, type); });
    _pageView->setAnchorPoint(engine::Vec2(0.f, 0.f));
    _pageView->setPosition(0.f, 0.f);
    addChild(_pageView, kPageViewZ);

    _dots = DotLayer::create();
    if (!_dots) return false;
    addChild(_dots, kDotsZ);

    initPageView();

    addButton("common/show_btn_home.png", engine::Vec2(65.f, 900.f), ScreenEdge::Top | ScreenEdge::Left,
              kButtonZ, kTagHome);
    addButton("common/public_btn_back.png", engine::Vec2(475.f, 900.f), ScreenEdge::Top | ScreenEdge::Right,
              kButtonZ, kTagBack);
    engine::Button* edit = engine::Button::create("common/album_del.png");
    edit->setPosition(ZRVisibleRect::getPosition(575.f, 900.f, ScreenEdge::Top | ScreenEdge::Right));
    edit->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onAlbumBtn(sender, type); });
    addChild(edit, kButtonZ, kTagEdit);

    engine::AudioEngine::getInstance()->playBackgroundMusic("play_bgm.mp3", true);
    return true;
}

void AlbumScene::onEnter() {
    ParentScene::onEnter();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    MyAdManager::getInstance()->removeBannerAd();
}

engine::Rect AlbumScene::cropFor(const engine::Size& size) {
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) return engine::Rect(0.f, 0.f, size.width, size.height);
    const float r = 1.f - static_cast<float>(w) / static_cast<float>(h);
    if (r <= 0.3f) return engine::Rect(0.f, 0.f, static_cast<float>(w), static_cast<float>(h));
    // The strips are sized for a full-screen capture; a small picture would lose more
    // than its height and a taller one would overflow the frame, so both keep the
    // proportions of the full-screen capture instead.
    const int tallest = w * kShownHeight / kShownWidth;
    int shown = h - static_cast<int>(r * 350.f);
    if (shown <= 0 || shown > tallest) shown = std::min(h, tallest);
    const int c = h - shown;
    return engine::Rect(0.f, static_cast<float>(c / 2), static_cast<float>(w), static_cast<float>(shown));
}

void AlbumScene::initPageView() {
    // A photo just taken may still be on its way into the album: it joins it first.
    engine::PictureWriter::instance().waitForAll();
    engine::Vector<DressPhoto*> photos =
        DataManager::getInstance()->queryDressPhotoAll(SqlText::kSelectDressPhotos);
    const int n = static_cast<int>(photos.size());
    _pageCount = n / 2 + n % 2;
    // Pages start empty; each is filled when the view comes near it, and all of them
    // are laid out in one go, so a large album opens as fast as a small one.
    _pendingPages.assign(static_cast<size_t>(_pageCount), {});
    _filledPages.assign(static_cast<size_t>(_pageCount), false);
    std::vector<engine::Widget*> panels;
    panels.reserve(static_cast<size_t>(_pageCount));
    int k = 0;
    for (int p = 0; p < _pageCount; ++p) {
        engine::Layout* panel = engine::Layout::create();
        panel->setContentSize(_realDesignSize);
        panel->setTag(p + 1);
        std::vector<PendingSlot>& slots = _pendingPages[static_cast<size_t>(p)];
        DressPhoto* left = photos.at(k++);
        // On a screen taller than the design area, a photo alone on its page stands in the
        // screen's middle: in the upper slot it would leave most of the screen empty below it.
        const bool alone = k == n;
        const bool tall = ZRVisibleRect::getDesignOffset().y > 0.f;
        slots.push_back({left->getIid(), left->getName(), alone && tall ? kLoneSlot : kLeftSlot,
                         kLeftRotation, kTagDeleteLeft});
        if (k < n) {
            DressPhoto* right = photos.at(k++);
            slots.push_back({right->getIid(), right->getName(), kRightSlot, kRightRotation, kTagDeleteRight});
        }
        panels.push_back(panel);
    }
    _pageView->addPages(panels);
    const int dots = _pageCount > 0 ? _pageCount : 1;
    _dots->refreshPage(dots);
    // Centred under the pages, below the lower frame's corner: higher up, the row would
    // lie on the lower photo.
    ZRVisibleRect::setPosition(_dots,
                               engine::Vec2(kDotsCentreX - DotLayer::kDotSpacing * (dots - 1) / 2.f, kDotsY),
                               ScreenEdge::Bottom);
    fillPagesNear(static_cast<int>(_pageView->getCurrentPageIndex()));
}

void AlbumScene::addPhotoSlot(engine::Node* panel, const PendingSlot& slot) {
    // Centred with the design area, like the rest of the scene.
    const engine::Vec2 at = ZRVisibleRect::getPosition(slot.designPoint.x, slot.designPoint.y);
    if (engine::Sprite* frame = engine::Sprite::create("common/bg_photo.png")) {
        frame->setPosition(at);
        frame->setRotation(slot.rotation);
        panel->addChild(frame, kFrameZ);
    }
    addPicture(panel, slot, at);

    engine::Button* remove = engine::Button::create("common/album_delete.png");
    remove->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(slot.photoId)));
    remove->setPosition(at);
    remove->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onAlbumBtn(sender, type); });
    remove->setVisible(_editMode);
    panel->addChild(remove, kDeleteZ, slot.deleteTag);
}

void AlbumScene::fillPagesNear(int page) {
    for (int p = 0; p < static_cast<int>(_pendingPages.size()); ++p) {
        const bool near = p >= page - 1 && p <= page + 1;
        if (near == _filledPages[static_cast<size_t>(p)]) continue;
        engine::Widget* panel = _pageView->getPage(p);
        if (!panel) continue;
        if (near) {
            for (const PendingSlot& slot : _pendingPages[static_cast<size_t>(p)]) addPhotoSlot(panel, slot);
        } else {
            emptyPage(p);
        }
        _filledPages[static_cast<size_t>(p)] = near;
    }
}

void AlbumScene::emptyPage(int p) {
    _pageView->getPage(p)->removeAllChildren();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const PendingSlot& slot : _pendingPages[static_cast<size_t>(p)]) {
        const std::string path = DressPhotoStore::picturePath(slot.photoId, slot.name);
        if (!path.empty()) cache->removeTextureForKey(path);
    }
}

void AlbumScene::addPicture(engine::Node* panel, const PendingSlot& slot, const engine::Vec2& at) {
    const std::string path = DressPhotoStore::picturePath(slot.photoId, slot.name);
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) {
        engine::logWarning("ALBUM: the picture of photo %d (\"%s\") is missing; its frame stays empty",
                           slot.photoId, slot.name.c_str());
        return;
    }
    // A freed id is given to the next photo: the file may be newer than a cached picture.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->removeTextureForKey(path);
    // Kept at the size its frame shows it, not at the size it was taken: a page holds
    // two photos, and a capture of a whole screen is a whole screen of pixels.
    int wide = 0, high = 0;
    float shownScale = 1.f;
    if (engine::readPictureSize(path, wide, high))
        shownScale =
            frameScaleFor(cropFor(engine::Size(static_cast<float>(wide), static_cast<float>(high))).size) *
            ZRVisibleRect::getRealDesignScale();
    engine::Sprite* photo = engine::Sprite::createWithTexture(cache->addImageShrunk(path, shownScale));
    if (!photo) return;
    photo->setTextureRect(cropFor(photo->getContentSize()));
    if (engine::Texture2D* texture = photo->getTexture()) texture->setAntiAliasTexParameters();
    photo->setPosition(at);
    photo->setRotation(slot.rotation);
    photo->setScale(frameScaleFor(photo->getContentSize()));
    panel->addChild(photo, kPhotoZ);
}

void AlbumScene::refreshPageView(float dt) {
    const int shown = static_cast<int>(_pageView->getCurrentPageIndex());
    _pageView->removeAllPages();
    initPageView();
    const int page = std::max(0, std::min(shown, _pageCount - 1));
    _pageView->setCurrentPageIndex(page);
    _dots->changePage(page + 1);
    fillPagesNear(page);
}

void AlbumScene::onAlbumBtn(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::ENDED || !sender) return;
    auto* button = static_cast<engine::Node*>(sender);
    if (button->getTag() == kTagEdit) {
        _editMode = !_editMode;
        for (engine::Widget* page : _pageView->getPages()) {
            for (int tag : {kTagDeleteLeft, kTagDeleteRight}) {
                if (engine::Node* remove = page->getChildByTag(tag)) remove->setVisible(_editMode);
            }
        }
        return;
    }
    _selectedPhotoId = photoIdOf(button);
    DialogLayer::open(this, kDeleteQuestion, this);
}

void AlbumScene::pageViewEvent(engine::Ref* sender, engine::PageView::EventType type) {
    if (type != engine::PageView::EventType::TURNING) return;
    const int page = static_cast<int>(_pageView->getCurrentPageIndex());
    _dots->changePage(page + 1);
    fillPagesNear(page);
}

void AlbumScene::dialogOk(int type) {
    if (type != kDeleteQuestion) {
        ParentScene::dialogOk(type);
        return;
    }
    DressPhotoStore::removePhoto(_selectedPhotoId);
    scheduleOnce([this](float dt) { refreshPageView(dt); }, kRefreshDelaySeconds, kRefreshKey);
}

void AlbumScene::backAction() {
    // The album is opened from the show stage, whose look lives on in its saved picture.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    ControlManager::getInstance()->goShow();
}

void AlbumScene::onKeyReleasedCallBack(int keyCode, engine::Event* event) {
    if (keyCode != engine::EventKeyboard::kKeyBack) return;
    backAction();
}
