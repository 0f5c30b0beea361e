#include "Scene/Dress.h"

#include <cmath>
#include <cstdio>

#include "Db/DataManager.h"
#include "Db/SqlText.h"
#include "Layer/DialogLayer.h"
#include "Layer/IconLayer.h"
#include "Utils/ControlManager.h"
#include "Utils/MyAdManager.h"
#include "Utils/PictureShrink.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {
constexpr int kModelZ = 1;
constexpr int kFaceZ = 2;
constexpr int kArmatureZ = 3;
constexpr int kArrowZ = 20;
constexpr int kChooserZ = 5000;
constexpr int kResetQuestion = 3;
constexpr float kItemHeight = 100.f;
constexpr float kScrollSeconds = 1.f;
const engine::Size kListSize(110.f, 500.f);
const engine::Size kItemSize(110.f, 100.f);
// The make-up photo is the whole make-up scene; this lays its close-up face on the figure's head.
const engine::Vec2 kFacePosition(322.2f, 709.84f);
constexpr float kFaceScale = 0.28f;
// Her idle motion: the whole doll (body, face and clothes together) sways about her feet
// and breathes, so nothing slides against anything else.
const engine::Vec2 kFeet(325.f, 155.f);
constexpr float kSwayDegrees = 0.9f;
constexpr float kSwaySeconds = 2.4f;
constexpr float kBreathScale = 1.006f;
constexpr float kBreathSeconds = 1.7f;
constexpr int kIdleTag = 77;
constexpr const char* kShowTimer = "nextShow";
constexpr const char* kWallAbove = "bg/bg_dress_top.jpg";
constexpr const char* kVoiceTimer = "playManSound";

std::string itemPicture(const std::string& name, int index) {
    return "dress/" + name + "/" + std::to_string(index) + ".png";
}
}  // namespace

engine::Scene* Dress::createScene() {
    return inNewScene(create());
}

Dress* Dress::create() {
    auto* layer = new Dress();
    return engine::finishCreate(layer, layer->init());
}

Dress::~Dress() {
    // A capture whose show never came (the scene went another way) still holds its canvas.
    engine::releaseAndNull(_canvas);
    engine::releaseAndNull(_makeupShrunk);
}

bool Dress::init() {
    if (!ParentScene::init()) return false;
    setName("Dress");
    _topIndex = 0;
    _bottomIndex = 0;
    _makeupPlaced = false;
    initLoadBg("bg/bg_dress.jpg");
    _categories = DataManager::getInstance()->queryClothes(SqlText::kSelectDress);
    if (_categories.size() == 0) engine::logError("DRESS: the dress table gave no categories");

    keepStageAboveStrip();

    _container = engine::Layer::create();
    // Pivoted at her feet, so her idle motion turns and lifts her from the floor.
    const engine::Vec2 feet = ZRVisibleRect::getPosition(kFeet.x, kFeet.y);
    const engine::Size area = _container->getContentSize();
    _container->setAnchorPoint(engine::Vec2(feet.x / area.width, feet.y / area.height));
    _container->setPosition(feet);
    _stage->addChild(_container);

    if (engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(_armatureFile))
        _armature = engine::Armature::create(kArmatureName);
    if (_armature) {
        _armature->setPosition(ZRVisibleRect::getPosition(320.f, 480.f));
        _container->addChild(_armature, kArmatureZ);
        _armature->getAnimation()->playWithIndex(0);
    } else {
        engine::logError("DRESS: no armature %s; the princess is shown without clothes", kArmatureName);
    }
    initModelDress();

    if (engine::Button* up = engine::Button::create("dressui/dressup_btn_top.png")) {
        up->setPosition(ZRVisibleRect::getPosition(580.f, 760.f, ScreenEdge::Bottom | ScreenEdge::Right));
        up->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onDressClick(sender, type); });
        addChild(up, kArrowZ, kTagUp);
    }
    if (engine::Button* down = engine::Button::create("dressui/dressup_btn_down.png")) {
        down->setPosition(ZRVisibleRect::getPosition(580.f, 200.f, ScreenEdge::Bottom | ScreenEdge::Right));
        down->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onDressClick(sender, type); });
        addChild(down, kArrowZ, kTagDown);
    }
    addCategoryList();
    hideBone("model");

    char model[40];
    std::snprintf(model, sizeof model, "dress/model/%d.png", UserManager::getInstance()->getModelid());
    _model = engine::Sprite::create(model);
    if (_model) {
        _model->setPosition(ZRVisibleRect::getPosition(320.f, 479.f));
        _container->addChild(_model, kModelZ);
    }

    addLeftBar(2);
    addRightBar(1);
    engine::AudioEngine::getInstance()->playBackgroundMusic("dress.mp3", true);
    return true;
}

void Dress::keepStageAboveStrip() {
    // On a screen taller than the design area, the doll, her mirror and rug (the background)
    // and the category buttons keep their distance from the item strip at the bottom, as on
    // the design area; the wall carries on above the background. The doll's own layer is
    // moved by its parent, so the show picture, drawn from that layer alone, is the same.
    const float lift = ZRVisibleRect::getDesignOffset().y;
    _stage = engine::Node::create();
    _stage->setPosition(engine::Vec2(0.f, -lift));
    addChild(_stage);
    if (!_background || !(lift > 0.f)) return;
    _background->setScale(1.f);
    ZRVisibleRect::setPosition(_background, engine::Vec2(_designSize.width / 2.f, _designSize.height / 2.f),
                               ScreenEdge::Bottom);
    const float wallTop = _background->getPosition().y + _background->getContentSize().height / 2.f;
    const float band = _realDesignSize.height - wallTop;
    if (!(band > 0.f)) return;
    engine::Sprite* wall = engine::Sprite::create(kWallAbove);
    if (!wall) return;
    wall->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    wall->setPosition(engine::Vec2(_realDesignSize.width / 2.f, wallTop));
    const float height = wall->getContentSize().height;
    if (height > 0.f && band > height) wall->setScale(band / height);
    addChild(wall, -1);
}

void Dress::addCategoryList() {
    _categoryList = engine::ListView::create();
    _categoryList->setDirection(engine::ScrollView::Direction::VERTICAL);
    _categoryList->setBounceEnabled(true);
    _categoryList->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _categoryList->setPosition(
        ZRVisibleRect::getPosition(580.f, 480.f, ScreenEdge::Bottom | ScreenEdge::Right));
    _categoryList->setContentSize(kListSize);
    addChild(_categoryList);

    int n = 0;
    for (size_t i = 0; i < _categories.size(); ++i) {
        Clothes* clothes = _categories.at(i);
        if (clothes->getIid() >= kFirstHiddenId) continue;
        engine::Layout* item = engine::Layout::create();
        item->setContentSize(kItemSize);
        _categoryList->pushBackCustomItem(item);
        if (engine::Sprite* back = engine::Sprite::create("dressui/icon_bg.png")) {
            back->setPosition(engine::Vec2(kItemSize.width / 2.f, kItemSize.height / 2.f));
            item->addChild(back);
        }
        engine::Button* button = engine::Button::create("dressui/" + clothes->getName() + ".png");
        button->setPosition(engine::Vec2(kItemSize.width / 2.f, kItemSize.height / 2.f));
        button->setTag(kTagCategoryBase + n);
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onDressClick(sender, type); });
        item->addChild(button);
        ++n;
    }
}

void Dress::onEnter() {
    ParentScene::onEnter();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    if (!_makeupPlaced) {
        _makeupPlaced = true;
        placeMakeupFace();
    }
    startIdle();
    MyAdManager::getInstance()->showBannerAd();
}

void Dress::startIdle() {
    if (!_container || _container->getActionByTag(kIdleTag)) return;
    auto* sway = engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateTo::create(kSwaySeconds, kSwayDegrees)),
        engine::EaseSineInOut::create(engine::RotateTo::create(kSwaySeconds, -kSwayDegrees))));
    sway->setTag(kIdleTag);
    _container->runAction(sway);
    auto* breath = engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::ScaleTo::create(kBreathSeconds, 1.f, kBreathScale)),
        engine::EaseSineInOut::create(engine::ScaleTo::create(kBreathSeconds, 1.f, 1.f))));
    breath->setTag(kIdleTag + 1);
    _container->runAction(breath);
}

void Dress::holdStill() {
    if (!_container) return;
    _container->stopAllActions();
    _container->setRotation(0.f);
    _container->setScale(1.f);
}

void Dress::placeMakeupFace() {
    engine::RenderTexture* photo = UserManager::getInstance()->getMakeTexture();
    if (!photo || !photo->getSprite() || !photo->getSprite()->getTexture()) {
        engine::logWarning("DRESS: no make-up photo; the princess keeps her plain face");
        return;
    }
    // A sprite of our own over the photo's texture: the photo's own sprite may still be
    // shown by the scene this one replaces (a reset fades from one dress scene to the next).
    // Shown at a fraction of its size, the photo is first halved smoothly, or her face
    // would be jagged.
    const ShrunkPicture shrunk = shrinkPicture(photo->getSprite(), kFaceScale);
    if (shrunk.canvas) {
        _makeupShrunk = shrunk.canvas;
        _makeupShrunk->retain();
    }
    engine::Sprite* shown = shrunk.canvas ? shrunk.canvas->getSprite() : photo->getSprite();
    _makeupFace = engine::Sprite::createWithTexture(shown->getTexture());
    if (!_makeupFace) return;
    _makeupFace->setFlippedY(shown->isFlippedY());
    _makeupFace->setPosition(ZRVisibleRect::getPosition(kFacePosition.x, kFacePosition.y));
    _makeupFace->setScale(shrunk.remainingScale);
    _container->addChild(_makeupFace, kFaceZ);
}

void Dress::initModelDress() {
    for (size_t i = 0; i < _categories.size(); ++i) {
        Clothes* clothes = _categories.at(i);
        if (clothes->getIsHide() != 1 || !_armature) continue;
        if (engine::Bone* bone = _armature->getBone(clothes->getName())) {
            if (engine::Node* display = bone->getDisplayRenderNode()) display->setVisible(false);
        }
    }
    const int model = UserManager::getInstance()->getModelid();
    addClothes("hair_1", model - 1);
    // Her arms lie over the clothes (a hand on her hip, the other holding the bag).
    addClothes("arms", model);
}

bool Dress::closeChooser() {
    auto* chooser = dynamic_cast<IconLayer*>(getChildByTag(IconLayer::kChooserTag));
    if (!chooser) return false;
    chooser->close();
    return true;
}

int Dress::wornItem(const std::string& name) const {
    const auto found = _worn.find(name);
    return found == _worn.end() ? -1 : found->second;
}

void Dress::hideBone(const std::string& name) {
    _worn[name] = -1;
    if (!_armature) return;
    if (engine::Bone* bone = _armature->getBone(name)) bone->changeDisplayWithIndex(-1, true);
}

void Dress::addClothes(const std::string& name, int index) {
    _worn[name] = index;
    if (!_armature) return;
    engine::Bone* bone = _armature->getBone(name);
    if (!bone) return;
    bone->changeDisplayWithIndex(0, true);
    engine::Sprite* picture = engine::Sprite::create(itemPicture(name, index));
    auto* display = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode());
    if (!display) return;
    if (picture) display->setSpriteFrame(picture->getSpriteFrame());
    display->setVisible(true);
}

Clothes* Dress::categoryForTag(int tag) const {
    int n = tag - kTagCategoryBase;
    if (n < 0) return nullptr;
    for (size_t i = 0; i < _categories.size(); ++i) {
        Clothes* clothes = _categories.at(i);
        if (clothes->getIid() >= kFirstHiddenId) continue;
        if (n-- == 0) return clothes;
    }
    return nullptr;
}

void Dress::onDressClick(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::ENDED) return;
    // The picture for the show is already taken: what changes now would not be in it.
    if (_capturePending) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    if (tag == kTagUp) {
        scrollCategories(true);
        return;
    }
    if (tag == kTagDown) {
        scrollCategories(false);
        return;
    }
    Clothes* clothes = categoryForTag(tag);
    if (!clothes || getChildByTag(DialogLayer::kPopupTag)) return;
    // Another category's strip gives way to this one.
    closeChooser();
    UserManager::getInstance()->setClothes(clothes);
    IconLayer* chooser = IconLayer::create();
    if (!chooser) return;
    chooser->setDelegate(this);
    chooser->setChosen(wornItem(clothes->getName()));
    addChild(chooser, kChooserZ, IconLayer::kChooserTag);
    char sound[40];
    std::snprintf(sound, sizeof sound, "select_filtericon%u.mp3", engine::Random::randomUint32() % 8 + 1);
    engine::AudioEngine::getInstance()->playEffect(sound);
}

void Dress::scrollCategories(bool towardsFirst) {
    if (!_categoryList) return;
    const float y = _categoryList->getInnerContainerPosition().y;
    const float range =
        _categoryList->getInnerContainerSize().height - _categoryList->getContentSize().height;
    // A list that fits its view has nowhere to go (and the percentage would divide by 0).
    if (range <= 0.f) return;
    float d;
    if (towardsFirst) {
        if (y < -(range - 1.f)) return;
        d = std::floor((kItemHeight + 1.f - y) / kItemHeight);
    } else {
        if (y > -1.f) return;
        d = std::ceil((-y - kItemHeight - 1.f) / kItemHeight);
    }
    float percent = 100.f - (d * kItemHeight / range) * 100.f;
    percent = percent < 0.f ? 0.f : (percent > 100.f ? 100.f : percent);
    _categoryList->scrollToPercentVertical(percent, kScrollSeconds, true);
}

void Dress::iconLayerBack(long index) {
    Clothes* clothes = UserManager::getInstance()->getClothes();
    if (!clothes) return;
    const int item = static_cast<int>(index);
    switch (clothes->getIid()) {
        case kDressId:
            hideBone("top");
            hideBone("bottom");
            break;
        case kTopId:
            _topIndex = item;
            hideBone("dress");
            addClothes("bottom", _bottomIndex);
            break;
        case kBottomId:
            _bottomIndex = item;
            hideBone("dress");
            addClothes("top", _topIndex);
            break;
        default:
            break;
    }
    addClothes(clothes->getName(), item);
    scheduleOnce([this](float dt) { playManSound(dt); }, kVoiceDelaySeconds, kVoiceTimer);
}

void Dress::playManSound(float) {
    char sound[40];
    std::snprintf(sound, sizeof sound, "female2_dara_%u.mp3", engine::Random::randomUint32() % 19 + 1);
    engine::AudioEngine::getInstance()->playEffect(sound);
}

void Dress::onKeyReleasedCallBack(int keyCode, engine::Event*) {
    if (keyCode != engine::EventKeyboard::kKeyBack) return;
    // The back key first puts away the strip of items, and does nothing else.
    if (closeChooser()) return;
    backAction();
}

void Dress::backAction() {
    // Make-up starts anew, so her make-up and clothes would be lost: ask first.
    if (_capturePending) return;
    DialogLayer::open(this, DialogLayer::kGoBackQuestion, this);
}

void Dress::nextAction() {
    if (_capturePending) return;
    _capturePending = true;
    captureShowPicture();
    UserManager::getInstance()->setModelShowName(kShowPicture);
    scheduleOnce([this](float dt) { nextShow(dt); }, kShowDelaySeconds, kShowTimer);
}

void Dress::captureShowPicture() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kShowPicture;
    if (files->isFileExist(path)) files->removeFile(path);
    // The show loads the picture by this path: an old copy in the cache would show the
    // princess as she was dressed last time.
    engine::TextureCache::getInstance()->removeTextureForKey(path);

    // The show gets her standing straight.
    holdStill();
    const engine::Size size = getContentSize();
    _canvas = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!_canvas) {
        logShowPictureNotWritten();
        return;
    }
    _canvas->retain();
    _canvas->begin();
    _container->visit();
    _canvas->end();
    _canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
    engine::Renderer::getInstance()->flush();
    // Compressing the PNG takes longer than a frame: it is read back in the next frame and
    // written meanwhile, and the show reading it waits for it. The scene may be gone when
    // it is written.
    _canvas->saveToFileLater(kShowPicture, true, [](bool written) {
        if (!written) logShowPictureNotWritten();
    });
}

void Dress::logShowPictureNotWritten() {
    engine::logError("DRESS: %s was not written; the show will have an empty stage", kShowPicture);
}

void Dress::nextShow(float) {
    engine::releaseAndNull(_canvas);
    MyAdManager::getInstance()->lastShowAd();
    forgetArmatureFile();
}

void Dress::resetAction() {
    DialogLayer::open(this, kResetQuestion, this);
}

void Dress::dialogOk(int type) {
    forgetArmatureFile();
    if (type == kResetQuestion) {
        ControlManager::getInstance()->goDress();
    } else if (type == DialogLayer::kGoBackQuestion) {
        ControlManager::getInstance()->goMake();
    }
}

void Dress::forgetArmatureFile() {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(_armatureFile);
}
