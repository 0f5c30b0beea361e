#include "Scene/ShowModel.h"

#include <memory>

#include <string>

#include "Db/DressPhotoStore.h"
#include "Layer/DialogLayer.h"
#include "Utils/ControlManager.h"
#include "Utils/MyAdManager.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "platform/AlumnAdapter.h"
#include "platform/ZRSystemFunction.h"

namespace {

constexpr int kButtonZ = 10;
constexpr int kCharacterZ = 1;
constexpr int kConfettiZ = 2;
constexpr int kTwinkleZ = 3;
constexpr int kFlashZ = 50;
constexpr int kConfettiWarmSteps = 80;
constexpr float kConfettiWarmStep = 0.1f;
constexpr uint8_t kFlashOpacity = 190;
constexpr float kFlashSeconds = 0.35f;
// She stands at the design point (320, 155) (her feet) and sways about it.
const engine::Vec2 kFeet(320.f, 155.f);
constexpr float kSwayDegrees = 0.8f;
constexpr float kSwaySeconds = 2.6f;
// The light show after a photo: a burst of hearts and twinkles over the stage.
constexpr int kLightShowZ = 40;
constexpr float kLightShowSeconds = 1.2f;
constexpr float kLightShowRate = 90.f;
constexpr char kSavePhotoKey[] = "ShowModel::savePhoto";
constexpr float kEntranceSeconds = 0.5f;
constexpr float kEntranceScale = 0.94f;
// Her smile: "show/smile_<princess>.png" is drawn to lie over her lips at this point of the
// dress-up screen (design, y up), which the dressed picture holds pixel for pixel.
const engine::Vec2 kSmileAt(324.f, 709.f);
constexpr float kSmileInSeconds = 0.2f;
constexpr float kSmileHoldSeconds = 2.4f;
constexpr float kSmileOutSeconds = 0.4f;

// The buttons showBtn hides for a capture, in the order it sets them.
constexpr int kButtonTags[] = {ParentScene::kTagBack, ParentScene::kTagHome, ParentScene::kTagSave,
                               ParentScene::kTagMore, ParentScene::kTagAlbum};

}  // namespace

engine::Scene* ShowModel::createScene() {
    return inNewScene(create());
}

ShowModel* ShowModel::create() {
    auto* layer = new ShowModel();
    return engine::finishCreate(layer, layer->init());
}

ShowModel::~ShowModel() {
    releaseCapture();
    engine::releaseAndNull(_characterPicture);
}

bool ShowModel::init() {
    if (!ParentScene::init()) return false;
    setName("ShowModel");
    _canvas = nullptr;
    _image = nullptr;
    initLoadBg("bg/bg_show.jpg");
    addButton("common/public_btn_back.png", engine::Vec2(65.f, 900.f), ScreenEdge::Top | ScreenEdge::Left,
              kButtonZ, kTagBack);
    addButton("show/share_btn_home.png", engine::Vec2(128.f, 101.f), ScreenEdge::Bottom, kButtonZ, kTagHome);
    addMoreGamesButton("show/share_btn_bg.png", engine::Vec2(320.f, 101.f), ScreenEdge::Bottom, kButtonZ);
    addButton("show/share_btn_photo.png", engine::Vec2(512.f, 101.f), ScreenEdge::Bottom, kButtonZ, kTagSave);
    // Mirrors the back button: the player's photos, in the game's own album.
    addButton("show/share_btn_album.png", engine::Vec2(575.f, 900.f), ScreenEdge::Top | ScreenEdge::Right,
              kButtonZ, kTagAlbum);
    addStageEffects();
    loadCharacterPicture();
    engine::AudioEngine::getInstance()->playBackgroundMusic("share.mp3", true);
    return true;
}

void ShowModel::loadCharacterPicture() {
    const std::string name = UserManager::getInstance()->getModelShowName();
    if (name.empty()) return;
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The dress scene rewrites the file on every visit: never show a cached older one.
    cache->removeTextureForKey(path);
    engine::assignRetained(_characterPicture, cache->addImage(path));
}

void ShowModel::addStageEffects() {
    // Hearts fall from just above the top edge; twinkles rise from the spotlit floor.
    if (auto* confetti = engine::ParticleSystemQuad::create("show_confetti.plist")) {
        ZRVisibleRect::setPosition(confetti, engine::Vec2(320.f, 990.f), ScreenEdge::Top);
        // Already falling all the way down when the curtain opens.
        for (int step = 0; step < kConfettiWarmSteps; ++step) confetti->update(kConfettiWarmStep);
        addChild(confetti, kConfettiZ);
    }
    if (auto* twinkle = engine::ParticleSystemQuad::create("show_twinkle.plist")) {
        ZRVisibleRect::setPosition(twinkle, engine::Vec2(320.f, 250.f));
        addChild(twinkle, kTwinkleZ);
    }
}

void ShowModel::onEnter() {
    ParentScene::onEnter();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    placeCharacter();
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* sender) { saveOk(sender); }, kSaveImageEnd);
    MyAdManager::getInstance()->removeBannerAd();
}

void ShowModel::placeCharacter() {
    if (_character) {
        _character->removeFromParent();
        _character = nullptr;
    }
    const std::string name = UserManager::getInstance()->getModelShowName();
    if (name.empty()) {
        engine::logWarning("SHOW: no dressed character was drawn; the stage stays empty");
        return;
    }
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    _character = _characterPicture ? engine::Sprite::createWithTexture(_characterPicture) : nullptr;
    engine::releaseAndNull(_characterPicture);
    if (!_character) {
        engine::logWarning("SHOW: the dressed character %s cannot be shown; the stage stays empty",
                           path.c_str());
        return;
    }
    // The picture is the whole dress-up screen: anchored at her feet, so she grows up from
    // the floor as she comes on and sways about where she stands. On a screen taller than
    // the design area her feet lie above the picture's bottom by the design area's offset.
    const engine::Vec2 feet = ZRVisibleRect::getPosition(kFeet.x, kFeet.y);
    _character->setAnchorPoint(engine::Vec2(0.5f, feet.y / _character->getContentSize().height));
    _character->setPosition(feet);
    addChild(_character, kCharacterZ, kTagCharacter);
    _character->setOpacity(0);
    _character->setScale(kEntranceScale);
    _character->runAction(
        engine::Spawn::create(engine::FadeIn::create(kEntranceSeconds),
                              engine::EaseBackOut::create(engine::ScaleTo::create(kEntranceSeconds, 1.f))));
    _character->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateTo::create(kSwaySeconds, kSwayDegrees)),
        engine::EaseSineInOut::create(engine::RotateTo::create(kSwaySeconds, -kSwayDegrees)))));
    smile(kEntranceSeconds);
}

void ShowModel::smile(float delay) {
    if (!_character) return;
    auto* lips = dynamic_cast<engine::Sprite*>(_character->getChildByTag(kTagSmile));
    if (!lips) {
        lips = engine::Sprite::create("show/smile_" +
                                      std::to_string(UserManager::getInstance()->getModelid()) + ".png");
        if (!lips) return;
        // The dressed picture is the dress-up screen: her lips sit where they sat there.
        lips->setPosition(ZRVisibleRect::getPosition(kSmileAt.x, kSmileAt.y));
        _character->addChild(lips, 1, kTagSmile);
    }
    lips->stopAllActions();
    lips->setOpacity(0);
    lips->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::FadeIn::create(kSmileInSeconds),
        engine::DelayTime::create(kSmileHoldSeconds), engine::FadeOut::create(kSmileOutSeconds)));
}

void ShowModel::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    ParentScene::onExit();
}

void ShowModel::showBtn(bool visible) {
    for (int tag : kButtonTags) {
        if (engine::Node* button = getChildByTag(tag)) button->setVisible(visible);
    }
}

void ShowModel::saveAction() {
    if (isMenuLocked() || _exporting) return;
    stopMenuTouch(kSaveLockSeconds);
    // A capture whose export never ran must not pile up under the new one.
    releaseCapture();

    const engine::Size size = getContentSize();
    engine::RenderTexture* canvas =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas) {
        engine::logError("SHOW: no canvas for the photo; nothing is exported");
        ZRSystemFunction().popAlertDialog(AlumnAdapter::kFailedMessage);
        return;
    }
    _canvas = canvas;
    _canvas->retain();

    showBtn(false);
    _canvas->begin();
    visit();
    _canvas->end();
    if (engine::Texture2D* texture = _canvas->getSprite()->getTexture()) texture->setAntiAliasTexParameters();
    scheduleOnce([this](float dt) { savePhoto(dt); }, kSaveDelaySeconds, kSavePhotoKey);
    engine::Renderer::getInstance()->flush();
    showBtn(true);
    // The stage's photo button has no sound of its own: the shutter is its answer.
    engine::AudioEngine::getInstance()->playEffect("camera_shutter.mp3");
    flash();
}

void ShowModel::flash() {
    // Added after the capture, so the photo never shows it.
    engine::LayerColor* light = engine::LayerColor::create(engine::Color4B(255, 255, 255, kFlashOpacity));
    if (!light) return;
    addChild(light, kFlashZ);
    light->runAction(
        engine::Sequence::create(engine::FadeOut::create(kFlashSeconds), engine::RemoveSelf::create()));
    lightShow();
}

void ShowModel::lightShow() {
    const struct {
        const char* file;
        engine::Vec2 at;
    } bursts[] = {{"show_confetti.plist", engine::Vec2(320.f, 900.f)},
                  {"show_twinkle.plist", engine::Vec2(320.f, 250.f)},
                  {"stars_spinning.plist", engine::Vec2(320.f, 560.f)}};
    for (const auto& burst : bursts) {
        engine::ParticleSystemQuad* sparks = engine::ParticleSystemQuad::create(burst.file);
        if (!sparks) continue;
        ZRVisibleRect::setPosition(sparks, burst.at);
        sparks->setEmissionRate(kLightShowRate);
        sparks->setDuration(kLightShowSeconds);
        sparks->setAutoRemoveOnFinish(true);
        addChild(sparks, kLightShowZ, kTagLightShow);
    }
    smile(0.f);
}

void ShowModel::savePhoto(float dt) {
    if (!_canvas) return;
    engine::Image* image = _canvas->newImage();
    if (!image) {
        engine::logError("SHOW: the photo cannot be read back; nothing is exported");
        ZRSystemFunction().popAlertDialog(AlumnAdapter::kFailedMessage);
        photoDone();
        return;
    }
    _image = image;
    _image->retain();
    // Encoding the JPEG and the album's PNG takes several frames' time: both are done on
    // the writer's worker, and the player is told once both are known. The album keeps its
    // own copy in the game's folder, whatever became of the gallery's. The stage is held
    // until then, though it may have left the screen.
    retain();
    _exporting = true;
    auto outcome = std::make_shared<PhotoOutcome>();
    const auto told = [this, outcome] {
        if (--outcome->waiting > 0) return;
        _exporting = false;
        ZRSystemFunction().popAlertDialog(AlumnAdapter::resultMessage(outcome->exported, outcome->inAlbum));
        photoDone();
        release();
    };
    AlumnAdapter::saveToAlumn(_image, [outcome, told](bool saved) {
        outcome->exported = saved;
        told();
    });
    DressPhotoStore::addPhotoLater(_image, [outcome, told](int id) {
        outcome->inAlbum = id > 0;
        told();
    });
}

void ShowModel::photoDone() {
    engine::NotificationCenter::getInstance()->postNotification(kSaveImageEnd, this);
    // Nobody may be listening (the scene is off screen): the capture goes either way.
    releaseCapture();
}

void ShowModel::saveOk(engine::Ref* sender) {
    releaseCapture();
}

void ShowModel::releaseCapture() {
    if (_canvas) {
        _canvas->release();
        _canvas = nullptr;
    }
    if (_image) {
        _image->release();
        _image = nullptr;
    }
}

void ShowModel::showBackDialog() {
    DialogLayer::open(this, kBackQuestion, this);
}

void ShowModel::backAction() {
    showBackDialog();
}

void ShowModel::albumAction() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    ControlManager::getInstance()->goAlbum();
}

void ShowModel::dialogOk(int type) {
    ParentScene::dialogOk(type);
    if (type == kBackQuestion) ControlManager::getInstance()->goDress();
}

void ShowModel::onKeyReleasedCallBack(int keyCode, engine::Event* event) {
    if (keyCode != engine::EventKeyboard::kKeyBack) return;
    backAction();
}
