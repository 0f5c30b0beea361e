#pragma once

#include <string>

#include "Layer/DialogDelegate.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/math/Geometry.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class Event;
class Scene;
class Sprite;
}  // namespace engine

// The base of every game scene after the intro: the background, the left bar (settings
// panel with home, reset and sound, and more games) and the right bar (next, back), the
// one button handler onBtn with the button sounds and a 0.8 s lock against double taps,
// the back key delivered to onKeyReleasedCallBack, dialog answers through dialogOk, and
// the tool-sound helpers. Each scene overrides the hooks it needs.
class ParentScene : public engine::Layer, public DialogDelegate {
public:
    // Button tags; onBtn dispatches on them.
    static constexpr int kTagBack = 100;
    static constexpr int kTagNext = 101;
    static constexpr int kTagHome = 102;
    static constexpr int kTagSoundTitle = 103;
    static constexpr int kTagSoundPanel = 104;
    static constexpr int kTagMore = 105;
    static constexpr int kTagPlay = 107;
    static constexpr int kTagSave = 108;
    static constexpr int kTagSettings = 109;
    static constexpr int kTagReset = 110;
    static constexpr int kTagAlbum = 112;
    static constexpr int kTagSwitchBg = 114;
    static constexpr int kTagPanelBox = 353;
    static constexpr float kMenuLockSeconds = 0.8f;

    // The engine layer, the key listener, the panel expanded, the menu unlocked. False
    // only when the engine layer cannot be set up.
    bool init() override;

    // A new engine scene holding `layer`, as a scene()/createScene() hands it to the
    // navigator; null when `layer` is (its create() failed).
    static engine::Scene* inNewScene(ParentScene* layer);

    // Every released key while nothing is open on top (a popup, a settings panel the
    // player opened: they take the key first); here it only logs. Scenes react to the
    // back key (code 6).
    virtual void onKeyReleasedCallBack(int keyCode, engine::Event* event);
    // The picture `path` centred on the real screen at z-order -1, grown evenly only where
    // the screen outruns it; also copies the design sizes for the scene's layout.
    virtual void initLoadBg(const std::string& path);
    // On a screen taller than the design area, the picture `path` hung from the design
    // area's lower edge at z-order 0, grown evenly when the band below is taller than it:
    // the close-up's clothes carried on down to the counter. Call it before adding the
    // princess so she lies over it.
    void addBelowCloseUp(const std::string& path);
    // The same band's hair of princess `modelId`, where hers hangs on past the close-up's
    // lower edge (a braid, long locks), over the clothes there and under the counter, at its
    // own size so that it meets the hair above it. Nothing for shorter hair.
    void addHairBelowCloseUp(int modelId);
    // Hooks of the buttons; they do nothing here.
    virtual void backAction() {}
    virtual void nextAction() {}
    virtual void resetAction() {}
    virtual void playAction() {}
    virtual void selectAction(int tag) {}
    virtual void saveAction() {}
    virtual void albumAction() {}
    virtual void switchBgAction() {}
    // Removes this scene's notification observers.
    void dialogOk(int type) override;

    // The bars; the argument is accepted and ignored.
    void addLeftBar(int type);
    void addRightBar(int type);
    // A push button of one picture bound to onBtn, at the design point mapped with the
    // edge flags, added to the scene. Never null (a missing picture is logged and the
    // button is empty, never hit).
    engine::Button* addButton(const std::string& picture, const engine::Vec2& designPoint, ScreenEdge edges,
                              int zOrder, int tag);

    // The more-games button (tag kTagMore), placed like addButton; nothing when the host
    // has no catalogue of more games, so the other buttons keep their places.
    void addMoreGamesButton(const std::string& picture, const engine::Vec2& designPoint, ScreenEdge edges,
                            int zOrder);

    // The shared handler: acts on complete taps only (ENDED).
    void onBtn(engine::Ref* sender, engine::Widget::TouchEventType type);

    // Locks the lockable buttons for `seconds`. A lock already running that ends later
    // is kept: a shorter lock never cuts a longer one short.
    void stopMenuTouch(float seconds);
    // Unlocks at once.
    void enableMenu();
    bool isMenuLocked() const { return _menuLocked; }
    // 1 while the settings panel is expanded, 0 while collapsed.
    int getSettingsOpen() const { return _settingsOpen; }

    // Plays `name` + ".mp3" once when the name has more than 2 characters.
    void playPickSound(const std::string& name);
    // Starts `name` + ".mp3" looping unless a use sound already plays.
    void playUseSound(const std::string& name);
    // Stops the use sound, if one plays.
    void stopUseSound();
    unsigned getUseSoundId() const { return _useSoundId; }

    void onExit() override;

protected:
    ParentScene() = default;
    ~ParentScene() override;

    engine::Sprite* _background = nullptr;  // child
    engine::Size _designSize;
    engine::Size _realDesignSize;

private:
    void routeKey(int keyCode, engine::Event* event);
    void toggleSettingsPanel();
    void toggleSound(engine::Button* button, const char* onPicture, const char* offPicture);

    bool _menuLocked = false;
    int _settingsOpen = 0;
    // The panel starts expanded as part of the layout; once the player has folded it and
    // opened it again it is something open on top, which the back key folds first.
    bool _panelOpenedByPlayer = false;
    engine::Vec2 _settingsPosition;
    engine::Vec2 _soundPosition;
    engine::Vec2 _homePosition;
    engine::Vec2 _resetPosition;
    unsigned _useSoundId = 0;
};
