/*
 * Builds the title screen from a background and three buttons, starts its music, and handles play
 * and the back key. create() runs init() and createScene() wraps the result; on entering,
 * onEnter() trims the picture caches and takes the banner ad away.
 */
#include "Scene/Home.h"

#include "Layer/DialogLayer.h"
#include "Utils/MyAdManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/TextureCache.h"

namespace {
constexpr int kButtonZ = 20;
constexpr int kExitQuestion = 1;
}  // namespace

engine::Scene* Home::createScene() {
    return inNewScene(create());
}

Home* Home::create() {
    auto* layer = new Home();
    return engine::finishCreate(layer, layer->init());
}

bool Home::init() {
    if (!ParentScene::init()) return false;
    setName("Home");
    initLoadBg("bg/bg_home.jpg");
    addButton("home/home_btn_play.png", engine::Vec2(320.f, 332.f), ScreenEdge::Bottom, kButtonZ, kTagPlay);
    // The saved switch is read here to pick the button's picture. Both pictures get the same tag,
    // so a tap is identified the same way whether sound is on or off.
    const bool soundOn = engine::UserDefault::getInstance()->getBoolForKey("kIs_Sound");
    addButton(soundOn ? "home/home_btn_sound_on.png" : "home/home_btn_sound_off.png",
              engine::Vec2(127.5f, 109.5f), ScreenEdge::Bottom, kButtonZ, kTagSoundTitle);
    addMoreGamesButton("home/home_btn_moregames.png", engine::Vec2(512.5f, 109.5f), ScreenEdge::Bottom,
                       kButtonZ);
    engine::AudioEngine::getInstance()->playBackgroundMusic("home.mp3", true);
    return true;
}

void Home::onEnter() {
    ParentScene::onEnter();
    // The scenes before the title are gone: their pictures can go too.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    // Cached sprite frames hold references to their textures, so the frames are purged first; the
    // other way round those textures would still count as used and stay in memory.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    MyAdManager::getInstance()->removeBannerAd();
}

void Home::playAction() {
    engine::AudioEngine::getInstance()->playEffect("button_play.mp3");
    MyAdManager::getInstance()->firstShowAd();
}

void Home::onKeyReleasedCallBack(int keyCode, engine::Event* event) {
    if (keyCode != engine::EventKeyboard::kKeyBack) return;
    DialogLayer::open(this, kExitQuestion, this);
}
