/*
 * Gives scenes their common frame: background, button bars, settings panel, menu lock, sounds and
 * key handling. Buttons made here report to onBtn, which uses the tag to apply the lock, choose a
 * sound and call the matching action method, such as the backAction that a scene overrides.
 * Released keys pass through routeKey, which offers them to an open popup, then to the settings
 * panel, then to the scene. addLeftBar records the panel positions that toggleSettingsPanel
 * animates between, and initLoadBg fills in the design sizes.
 */
#include "Scene/ParentScene.h"

#include "Layer/DialogLayer.h"
#include "Layer/ToastLayer.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "platform/ZRSystemFunction.h"

namespace {
constexpr int kMenuUnlockActionTag = 0x4d4c;  // the pending unlock of the menu lock
constexpr float kPanelMoveSeconds = 0.6f;
constexpr float kPanelFoldSeconds = 0.75f;
constexpr float kPanelUnfoldSeconds = 0.45f;
constexpr const char* kSoundKey = "kIs_Sound";
constexpr int kPanelZ = 20;

// Null means onBtn plays nothing. The settings button is among these because toggleSettingsPanel
// plays its own sound, which differs for folding and unfolding.
const char* soundForTag(int tag) {
    switch (tag) {
        case ParentScene::kTagBack:
            return "button_back.mp3";
        case ParentScene::kTagNext:
            return "button_next.mp3";
        case ParentScene::kTagHome:
            return "button_home.mp3";
        case ParentScene::kTagSoundTitle:
        case ParentScene::kTagSoundPanel:
        case ParentScene::kTagMore:
        case ParentScene::kTagReset:
            return "button_common.mp3";
        case ParentScene::kTagAlbum:
            return "pickup_papernote4.mp3";
        default:
            return nullptr;
    }
}

// The sound switches and the save button neither wait for the menu lock nor start it, so they
// react even just after another button was tapped.
bool isLockable(int tag) {
    return tag != ParentScene::kTagSoundTitle && tag != ParentScene::kTagSoundPanel &&
           tag != ParentScene::kTagSave;
}
}  // namespace

ParentScene::~ParentScene() {
    // Observers are not retained by the centre: none may outlive the scene.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// Puts the layer into a new scene, which then owns it. A null layer gives a null scene, so a
// failed create can be passed straight in.
engine::Scene* ParentScene::inNewScene(ParentScene* layer) {
    engine::Scene* scene = layer ? engine::Scene::create() : nullptr;
    if (scene) scene->addChild(layer);
    return scene;
}

bool ParentScene::init() {
    if (!engine::Layer::init()) return false;
    _menuLocked = false;
    _useSoundId = 0;
    // The panel counts as open from the start because addLeftBar lays its buttons out unfolded;
    // the first toggle therefore folds it.
    _settingsOpen = 1;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode, engine::Event* event) { routeKey(keyCode, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    ToastLayer::installAsAlertPresenter();
    return true;
}

void ParentScene::routeKey(int keyCode, engine::Event* event) {
    // What is open on top takes the key and the scene hears nothing: a question answers
    // cancel, the clothes chooser closes, a settings panel the player opened folds up.
    if (auto* popup = dynamic_cast<ParentLayer*>(getChildByTag(DialogLayer::kPopupTag))) {
        popup->onKeyReleasedCallBack(keyCode, event);
        return;
    }
    // A panel that has stood open since set-up does not take the back key. The flag is set when a
    // toggle unfolds the panel and cleared when one folds it.
    if (keyCode == engine::EventKeyboard::kKeyBack && _settingsOpen == 1 && _panelOpenedByPlayer) {
        // While the menu is locked the key is still used up, so the scene does not treat it as a
        // wish to leave.
        if (!_menuLocked) {
            stopMenuTouch(kMenuLockSeconds);
            toggleSettingsPanel();
        }
        return;
    }
    onKeyReleasedCallBack(keyCode, event);
}

void ParentScene::onKeyReleasedCallBack(int keyCode, engine::Event* event) {
    engine::logDebug(" -------------- onkey ---------");
}

void ParentScene::initLoadBg(const std::string& path) {
    // Both sizes are stored before the picture is loaded, so they are valid even when it is
    // missing.
    _designSize = ZRVisibleRect::getDesignSize();
    _realDesignSize = ZRVisibleRect::getRealDesignSize();
    _background = engine::Sprite::create(path);
    if (!_background) return;
    addChild(_background, -1);
    ZRVisibleRect::setPosition(_background, engine::Vec2(_designSize.width / 2.f, _designSize.height / 2.f));
    _background->setScale(ZRVisibleRect::getCoverScale(_background->getContentSize()));
}

// Fills the strip under the design area on screens taller than the design. The picture hangs by
// its top edge from design height 0, meeting the bottom of the close-up. No strip, or no picture,
// adds nothing.
void ParentScene::addBelowCloseUp(const std::string& path) {
    const float band = ZRVisibleRect::getDesignOffset().y;
    if (!(band > 0.f)) return;
    engine::Sprite* below = engine::Sprite::create(path);
    if (!below) return;
    below->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    ZRVisibleRect::setPosition(below, engine::Vec2(ZRVisibleRect::getDesignSize().width / 2.f, 0.f));
    const float height = below->getContentSize().height;
    // Only enlarges: a strip of 150 points and a picture of 100 give scale 1.5, while a strip of
    // 80 leaves the picture at its own size with the surplus below the screen.
    if (height > 0.f && band > height) below->setScale(band / height);
    addChild(below, 0);
}

// Continues a princess's hair into the same strip, hung from the same line. It is not scaled, so
// that it keeps the size of the hair above it.
void ParentScene::addHairBelowCloseUp(int modelId) {
    if (!(ZRVisibleRect::getDesignOffset().y > 0.f)) return;
    const std::string path = "closeup/" + std::to_string(modelId) + "/hair_below.png";
    // Only hair long enough to pass the close-up's edge has a picture.
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
    engine::Sprite* hair = engine::Sprite::create(path);
    if (!hair) return;
    hair->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    ZRVisibleRect::setPosition(hair, engine::Vec2(ZRVisibleRect::getDesignSize().width / 2.f, 0.f));
    // Shares z-order 0 with the picture from addBelowCloseUp, so the one added later is drawn on
    // top.
    addChild(hair, 0);
}

// The default answer just stops notifications to this scene. An override that does not call it
// keeps its observers until the destructor removes them.
void ParentScene::dialogOk(int type) {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// Places a button by design point, moved with the given screen edges, and wires it to onBtn. The
// tag decides what a tap does there; a tag without a case has no action.
engine::Button* ParentScene::addButton(const std::string& picture, const engine::Vec2& designPoint,
                                       ScreenEdge edges, int zOrder, int tag) {
    engine::Button* button = engine::Button::create(picture);
    button->setPosition(ZRVisibleRect::getPosition(designPoint.x, designPoint.y, edges));
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onBtn(sender, type); });
    addChild(button, zOrder, tag);
    return button;
}

void ParentScene::addMoreGamesButton(const std::string& picture, const engine::Vec2& designPoint,
                                     ScreenEdge edges, int zOrder) {
    // The button is left out entirely where the platform has no further games to show.
    if (ZRSystemFunction().hasMoreGames()) addButton(picture, designPoint, edges, zOrder, kTagMore);
}

void ParentScene::addLeftBar(int type) {
    engine::Button* settings = addButton("common/public_btn_settings_off.png", engine::Vec2(60.f, 900.f),
                                         ScreenEdge::Top | ScreenEdge::Left, 30, kTagSettings);
    addMoreGamesButton("common/public_btn_more.png", engine::Vec2(165.f, 900.f),
                       ScreenEdge::Top | ScreenEdge::Left, 20);
    if (engine::Sprite* box = engine::Sprite::create("common/settings_box.png")) {
        // Anchored at the top, so that scaling its height to 0 rolls the box up towards the
        // settings button.
        box->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        ZRVisibleRect::setPosition(box, engine::Vec2(60.f, 940.f), ScreenEdge::Top | ScreenEdge::Left);
        addChild(box, kPanelZ, kTagPanelBox);
    }
    // Derived from where the settings button really ended up, so the panel follows it on any
    // screen shape: home lies 95 points below it, reset 185 and sound 275.
    _settingsPosition = settings->getPosition();
    _homePosition = _settingsPosition - engine::Vec2(0.f, 95.f);
    _resetPosition = _homePosition - engine::Vec2(0.f, 90.f);
    _soundPosition = _resetPosition - engine::Vec2(0.f, 90.f);

    engine::Button* home = engine::Button::create("common/settings_btn_home.png");
    engine::Button* reset = engine::Button::create("common/settings_btn_reset.png");
    engine::Button* sound = engine::Button::create("common/settings_btn_sound_on.png");
    if (!engine::UserDefault::getInstance()->getBoolForKey(kSoundKey))
        sound->loadTextureNormal("common/settings_btn_sound_off.png");
    // All three stand above the panel box, which would hide them otherwise; folded,
    // they hide under the settings button (z-order 30).
    const struct {
        engine::Button* button;
        engine::Vec2 position;
        int tag;
    } panel[] = {{home, _homePosition, kTagHome},
                 {reset, _resetPosition, kTagReset},
                 {sound, _soundPosition, kTagSoundPanel}};
    for (const auto& entry : panel) {
        // These are already final positions. addButton would convert them from design points a
        // second time, which is why it is not used here.
        entry.button->setPosition(entry.position);
        entry.button->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onBtn(sender, type); });
        // The z-order equals that of the box; being added after it is what puts the buttons in
        // front.
        addChild(entry.button, kPanelZ, entry.tag);
    }
}

void ParentScene::addRightBar(int type) {
    addButton("common/public_btn_next.png", engine::Vec2(580.f, 900.f), ScreenEdge::Top | ScreenEdge::Right,
              1, kTagNext);
    addButton("common/public_btn_back.png", engine::Vec2(475.f, 900.f), ScreenEdge::Top | ScreenEdge::Right,
              1, kTagBack);
}

// Common entry for the buttons wired here. It acts when a touch ends on the button, not when it
// begins.
void ParentScene::onBtn(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::ENDED || !sender) return;
    auto* button = static_cast<engine::Node*>(sender);
    const int tag = button->getTag();
    if (isLockable(tag)) {
        // Tested before the sound is chosen, so an ignored tap is also silent.
        if (_menuLocked) return;
        stopMenuTouch(kMenuLockSeconds);
    }
    if (const char* sound = soundForTag(tag)) engine::AudioEngine::getInstance()->playEffect(sound);

    switch (tag) {
        case kTagBack:
            backAction();
            break;
        case kTagNext:
            nextAction();
            break;
        case kTagHome:
            // The 2 is the kind of question, handed back to dialogOk if the player agrees.
            DialogLayer::open(this, 2, this);
            break;
        case kTagSoundTitle:
            // The title and panel switches change the same stored setting and differ only in their
            // pictures.
            toggleSound(static_cast<engine::Button*>(button), "home/home_btn_sound_on.png",
                        "home/home_btn_sound_off.png");
            break;
        case kTagSoundPanel:
            toggleSound(static_cast<engine::Button*>(button), "common/settings_btn_sound_on.png",
                        "common/settings_btn_sound_off.png");
            break;
        case kTagMore:
            ZRSystemFunction().showMoreGame();
            break;
        case kTagPlay:
            playAction();
            break;
        case kTagSave:
            saveAction();
            break;
        case kTagSettings:
            toggleSettingsPanel();
            break;
        case kTagReset:
            resetAction();
            break;
        case kTagAlbum:
            albumAction();
            break;
        case kTagSwitchBg:
            switchBgAction();
            break;
        // The three choices share one handler, which receives the tag to tell them apart.
        case 200:
        case 201:
        case 202:
            selectAction(tag);
            break;
        default:
            break;
    }
}

// Flips the stored setting and writes it out at once, so it survives the game being closed
// abruptly. Sound is silenced through the volumes and not stopped, so music is heard again as soon
// as they go back to 1.
void ParentScene::toggleSound(engine::Button* button, const char* onPicture, const char* offPicture) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const bool on = !settings->getBoolForKey(kSoundKey);
    settings->setBoolForKey(kSoundKey, on);
    settings->flush();
    button->loadTextureNormal(on ? onPicture : offPicture);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(on ? 1.f : 0.f);
    audio->setEffectsVolume(on ? 1.f : 0.f);
}

void ParentScene::toggleSettingsPanel() {
    auto* settings = dynamic_cast<engine::Button*>(getChildByTag(kTagSettings));
    engine::Node* box = getChildByTag(kTagPanelBox);
    engine::Node* sound = getChildByTag(kTagSoundPanel);
    engine::Node* home = getChildByTag(kTagHome);
    engine::Node* reset = getChildByTag(kTagReset);
    // A scene without the left bar lacks these nodes, and the toggle then does nothing.
    if (!settings || !box || !sound || !home || !reset) return;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The state changes when the movement starts, not when it ends.
    if (_settingsOpen == 1) {
        _settingsOpen = 0;
        _panelOpenedByPlayer = false;
        // Folding gathers the three buttons at the settings button, whose higher z-order covers
        // them.
        for (engine::Node* button : {sound, home, reset})
            button->runAction(engine::MoveTo::create(kPanelMoveSeconds, _settingsPosition));
        box->runAction(engine::ScaleTo::create(kPanelFoldSeconds, 0.8f, 0.f));
        // The "_on" picture goes with the folded panel and "_off" with the open one, which is also
        // how addLeftBar starts.
        settings->loadTextureNormal("common/public_btn_settings_on.png");
        audio->playEffect("button_setting_out.mp3");
    } else {
        _settingsOpen = 1;
        _panelOpenedByPlayer = true;
        sound->runAction(engine::MoveTo::create(kPanelMoveSeconds, _soundPosition));
        home->runAction(engine::MoveTo::create(kPanelMoveSeconds, _homePosition));
        reset->runAction(engine::MoveTo::create(kPanelMoveSeconds, _resetPosition));
        box->runAction(engine::ScaleTo::create(kPanelUnfoldSeconds, 1.f, 1.f));
        settings->loadTextureNormal("common/public_btn_settings_off.png");
        audio->playEffect("button_setting_in.mp3");
    }
}

// Locks the menu for at least the given time; overlapping calls keep the later end. With 0.3 s
// left, a call for 0.2 s changes nothing, while one for 0.6 s replaces the pending unlock.
void ParentScene::stopMenuTouch(float seconds) {
    _menuLocked = true;
    if (auto* pending = dynamic_cast<engine::ActionInterval*>(getActionByTag(kMenuUnlockActionTag))) {
        if (pending->getDuration() - pending->getElapsed() >= seconds) return;
        stopAction(pending);
    }
    // The unlock is an action on this scene, so stopping all of the scene's actions would leave
    // the menu locked.
    auto* unlock = engine::Sequence::create(engine::DelayTime::create(seconds),
                                            engine::CallFunc::create([this] { _menuLocked = false; }));
    unlock->setTag(kMenuUnlockActionTag);
    runAction(unlock);
}

void ParentScene::enableMenu() {
    // An unlock left pending would be found by the next stopMenuTouch and could stretch a shorter
    // lock to its own remaining time.
    stopActionByTag(kMenuUnlockActionTag);
    _menuLocked = false;
}

void ParentScene::playPickSound(const std::string& name) {
    // Names of up to two characters mean no sound: "no" is silent, while "pat" plays "pat.mp3".
    if (name.size() <= 2) return;
    engine::AudioEngine::getInstance()->playEffect(name + ".mp3");
}

// Starts a looping sound and remembers its id, 0 meaning none. While one runs, further calls are
// ignored even with another name, so it can be called on every touch move.
void ParentScene::playUseSound(const std::string& name) {
    if (_useSoundId != 0 || name.size() <= 2) return;
    _useSoundId = engine::AudioEngine::getInstance()->playEffect(name + ".mp3", true);
}

// May be called when nothing is playing. Clearing the id is what lets playUseSound start a sound
// again.
void ParentScene::stopUseSound() {
    if (_useSoundId == 0) return;
    engine::AudioEngine::getInstance()->stopEffect(_useSoundId);
    _useSoundId = 0;
}

void ParentScene::onExit() {
    // A tool sound loops until stopped: it must not follow the player into the next scene.
    stopUseSound();
    engine::Layer::onExit();
}
