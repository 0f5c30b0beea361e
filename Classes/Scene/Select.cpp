/*
 * Draws four overlapping figures and turns a tap on one into the chosen model id. One table,
 * kModels, drives both halves: init walks it forwards to place the sprites, and modelAt walks it
 * backwards to find what a tap hit. A tap passes from the listener set up in onEnter through the
 * menu lock to onSelect, which stores the id and changes the scene. The back button and the back
 * key both end in backAction.
 */
#include "Scene/Select.h"

#include <cstdio>
#include <iterator>

#include "Utils/ControlManager.h"
#include "Utils/MyAdManager.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Random.h"
#include "engine/base/Touch.h"
#include "engine/base/Trace.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/TextureCache.h"

namespace {
constexpr float kSelectLockSeconds = 1.0f;
constexpr int kBarZ = 20;

// The tap area is kept apart from the sprite: position places the picture, while hit alone decides
// what a tap chooses. Moving a figure means changing both.
struct ModelPlace {
    int id;
    engine::Vec2 position;
    engine::Rect hit;  // design units
};

// In the order they are drawn: later ones stand in front.
const ModelPlace kModels[] = {
    {4, {340.5f, 418.5f}, {244.f, 661.f, 179.f, 250.f}},
    {3, {461.f, 343.f}, {447.f, 453.f, 178.f, 305.f}},
    {2, {183.f, 343.5f}, {10.f, 415.f, 192.f, 342.f}},
    {1, {306.f, 289.f}, {215.f, 294.f, 207.f, 350.f}},
};
}  // namespace

engine::Scene* Select::scene() {
    return inNewScene(create());
}

Select* Select::create() {
    auto* layer = new Select();
    return engine::finishCreate(layer, layer->init());
}

bool Select::init() {
    if (!ParentScene::init()) return false;
    setName("Select");
    initLoadBg("bg/bg_select.jpg");
    for (const ModelPlace& model : kModels) addModel(model.position, model.id);
    // Added after the models at the same z-order 0, so the flowers are drawn over them.
    if (engine::Sprite* flowers = engine::Sprite::create("select/select_flower.png")) {
        ZRVisibleRect::setPosition(flowers, engine::Vec2(320.f, 250.f), ScreenEdge::Bottom);
        addChild(flowers, 0);
    }
    addButton("common/public_btn_back.png", engine::Vec2(60.f, 900.f), ScreenEdge::Top | ScreenEdge::Left,
              kBarZ, kTagBack);
    addMoreGamesButton("common/public_btn_more.png", engine::Vec2(165.f, 900.f),
                       ScreenEdge::Top | ScreenEdge::Left, kBarZ);
    engine::AudioEngine::getInstance()->playBackgroundMusic("home.mp3", true);
    return true;
}

void Select::addModel(const engine::Vec2& position, int id) {
    char file[40];
    std::snprintf(file, sizeof file, "select/select_%d.png", id);
    engine::Sprite* model = engine::Sprite::create(file);
    if (!model) return;
    ZRVisibleRect::setPosition(model, position);
    addChild(model, 0);
}

void Select::onEnter() {
    ParentScene::onEnter();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    // Clears a lock left from an earlier visit, so the scene takes taps as soon as it is entered.
    enableMenu();
    // onEnter can run again on the same layer; the flag keeps it to one listener.
    if (!_touchListenerInstalled) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            if (isMenuLocked()) return false;
            // Locked before the tap is judged, so a tap that hits nobody also starts the lock, and
            // a second quick tap cannot choose again.
            stopMenuTouch(kSelectLockSeconds);
            onSelect(convertToNodeSpace(touch->getLocation()));
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        _touchListenerInstalled = true;
    }
    MyAdManager::getInstance()->removeBannerAd();
}

int Select::modelAt(const engine::Vec2& point) {
    // Front to back; the rectangles do not overlap.
    for (auto it = std::rbegin(kModels); it != std::rend(kModels); ++it) {
        // Mapped from design units at each call. Where the mapping changes nothing, (300, 400)
        // lies within 215 to 422 by 294 to 644 and gives 1; (430, 400) falls between the
        // rectangles and gives 0.
        const engine::Rect r = ZRVisibleRect::getRect(it->hit.origin.x, it->hit.origin.y, it->hit.size.width,
                                                      it->hit.size.height);
        if (r.containsPoint(point)) return it->id;
    }
    return 0;
}

int Select::onSelect(const engine::Vec2& point) {
    const int id = modelAt(point);
    if (id == 0) return 0;
    char voice[32];
    // The remainder is 0 to 6, so the voice number runs from 1 to 7: a draw of 9 gives 2, then
    // female_dara_3.mp3.
    std::snprintf(voice, sizeof voice, "female_dara_%u.mp3", engine::Random::randomUint32() % 7 + 1);
    engine::AudioEngine::getInstance()->playEffect(voice);
    // Stored before the scene changes, because later scenes read it: ShowModel names its smile
    // picture by this id.
    UserManager::getInstance()->setModelid(id);
    engine::Trace::instance().record("model", {{"id", id}});
    ControlManager::getInstance()->goSpa();
    return id;
}

void Select::backAction() {
    MyAdManager::getInstance()->backHome();
}

// The key does not consult the menu lock; the transition check holds it back instead.
void Select::onKeyReleasedCallBack(int keyCode, engine::Event* event) {
    if (keyCode != engine::EventKeyboard::kKeyBack) return;
    // A fade already under way (a princess was just chosen) is not interrupted.
    if (engine::Director::getInstance()->isInTransition()) return;
    backAction();
}
