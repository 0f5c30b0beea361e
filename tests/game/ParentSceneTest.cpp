/*
 * Exercises the behaviour ParentScene gives its scenes: the menu lock, the settings panel, the
 * sound switch, the home question, key handling and tool sounds. Before each fixture test a fresh
 * BarScene is shown; taps at fixed screen points and key releases then go in as a player's would.
 * Results are read from the counters BarScene keeps in its overridden hooks, from the nodes
 * themselves, and from the traced sounds, volumes and dialogs. Steps of time between taps matter,
 * since a tap that falls inside the menu lock is dropped.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Layer/DialogLayer.h"
#include "Scene/Home.h"
#include "Scene/ParentScene.h"
#include "Scene/Select.h"
#include "Scene/ShowModel.h"
#include "SceneFixture.h"
#include "engine/base/EventKeyboard.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"

namespace {

using nlohmann::json;

// A scene with both bars that counts its hook calls and keys.
class BarScene : public ParentScene {
public:
    // Returns null when init fails, after deleting the half-made scene. On success the scene
    // belongs to the autorelease pool, so it has to be shown or retained before the pool is
    // drained.
    static BarScene* create() {
        auto* scene = new (std::nothrow) BarScene();
        if (!scene || !scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->setName("BarScene");
        scene->initLoadBg("bg/bg_spa.jpg");
        scene->addLeftBar(1);
        scene->addRightBar(1);
        scene->autorelease();
        return scene;
    }
    void backAction() override { ++calls["back"]; }
    void nextAction() override { ++calls["next"]; }
    void resetAction() override { ++calls["reset"]; }
    // The base version is not called, so a key that gets here is recorded and has no further
    // effect.
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override { keys.push_back(keyCode); }

    // A hook that was not called has no entry, so comparing with {{"next", 1}} also proves that
    // back and reset stayed silent.
    std::map<std::string, int> calls;
    std::vector<int> keys;
};

// Where the bar buttons stand on a 640 x 960 screen (no margins).
const engine::Vec2 kNext(580.f, 900.f);
const engine::Vec2 kBack(475.f, 900.f);
const engine::Vec2 kSettings(60.f, 900.f);
// Home, reset and sound stand here only while the panel is unfolded; folded, all three lie at
// kSettings.
const engine::Vec2 kHome(60.f, 805.f);
const engine::Vec2 kReset(60.f, 715.f);
const engine::Vec2 kSound(60.f, 625.f);

// Compares texture pointers, which works because the cache hands out the same texture for the same
// file. A null node, or one that is not a Button, gives false.
bool showsPicture(engine::Node* node, const char* file) {
    auto* button = dynamic_cast<engine::Button*>(node);
    return button && button->getRendererNormal() &&
           button->getRendererNormal()->getTexture() == engine::TextureCache::getInstance()->addImage(file);
}

class ParentSceneTest : public SceneTest {
protected:
    BarScene* scene = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        scene = show(BarScene::create());
        // Fatal in SetUp, so a test body never starts with a null scene.
        ASSERT_NE(scene, nullptr);
    }
};

TEST_F(ParentSceneTest, MenuLockLetsOneLockableTapThroughPerPointEightSeconds) {
    struct Case {
        const char* name;
        engine::Vec2 first, second;
        double gap;
        std::map<std::string, int> calls;
        int soundToggles;
    };
    // The lock is shared by the buttons it covers: back at 0 s makes next at 0.3 s fall inside the
    // 0.8 s, so only back is counted. The sound button neither obeys the lock nor starts it, which
    // the last two rows check from both sides.
    const Case cases[] = {
        {"double next", kNext, kNext, 0.5, {{"next", 1}}, 0},
        {"next after the lock", kNext, kNext, 0.85, {{"next", 2}}, 0},
        {"back then next", kBack, kNext, 0.3, {{"back", 1}}, 0},
        {"sound bypasses the lock", kNext, kSound, 0.1, {{"next", 1}}, 1},
        {"sound does not lock", kSound, kReset, 0.1, {{"reset", 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case starts with empty counters and no lock left from the case before.
        scene = show(BarScene::create());
        // The setting outlives the scene, so it is put back to on for each case.
        engine::UserDefault::getInstance()->setBoolForKey("kIs_Sound", true);
        tap(c.first);
        seconds(c.gap);
        tap(c.second);
        EXPECT_EQ(scene->calls, c.calls);
        const bool soundOn = engine::UserDefault::getInstance()->getBoolForKey("kIs_Sound");
        // Starting from on, an even number of toggles leaves it on: 0 gives true, 1 gives false.
        EXPECT_EQ(soundOn, c.soundToggles % 2 == 0);
        seconds(1.0);
    }
}

TEST_F(ParentSceneTest, IgnoredTapPlaysNoSound) {
    tap(kNext);
    tap(kNext);
    // No time passes between the two taps, so the second is locked out; a single entry shows that
    // the lock is checked before the sound is played.
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"button_next.mp3"});
}

// Overlapping locks end at the later of their two ends. With 2.0 s and then 0.5 s requested
// together, the menu is still locked at 1.0 s and free at 2.1 s.
TEST_F(ParentSceneTest, ShorterLockNeverCutsALongerOneShort) {
    scene->stopMenuTouch(2.0f);
    scene->stopMenuTouch(0.5f);
    seconds(1.0);
    EXPECT_TRUE(scene->isMenuLocked());
    seconds(1.1);
    EXPECT_FALSE(scene->isMenuLocked());

    // The other order: the longer request must extend the shorter one, so at 1.0 s the menu is
    // still locked.
    scene->stopMenuTouch(0.5f);
    scene->stopMenuTouch(2.0f);
    seconds(1.0);
    EXPECT_TRUE(scene->isMenuLocked());
    scene->enableMenu();
    EXPECT_FALSE(scene->isMenuLocked());
    // Passes the moment the 2.0 s lock would have ended, to show that nothing left over from it
    // changes the state after enableMenu.
    seconds(1.5);
    EXPECT_FALSE(scene->isMenuLocked());
}

TEST_F(ParentSceneTest, SoundSwitchWritesTheSettingAndBothVolumes) {
    engine::UserDefault::getInstance()->setBoolForKey("kIs_Sound", true);
    tap(kSound);
    // Parsed from the file and not asked of UserDefault, which proves that the tap itself saved
    // the setting to disk.
    json stored = json::parse(readTextFile(engine::UserDefault::getInstance()->getFilePath()));
    EXPECT_EQ(stored["kIs_Sound"], false);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.f);
    EXPECT_TRUE(
        showsPicture(scene->getChildByTag(ParentScene::kTagSoundPanel), "common/settings_btn_sound_off.png"));

    tap(kSound);
    stored = json::parse(readTextFile(engine::UserDefault::getInstance()->getFilePath()));
    EXPECT_EQ(stored["kIs_Sound"], true);
    EXPECT_TRUE(
        showsPicture(scene->getChildByTag(ParentScene::kTagSoundPanel), "common/settings_btn_sound_on.png"));
    const std::vector<json> volumes = traced("volume");
    // Each volume change is a line of its own: music first, then effects.
    ASSERT_GE(volumes.size(), 4u);
    // Counted from the end, because earlier lines may stand before these. The last four are music
    // off, both off, music on, both on, so size - 3 is the end of the first tap and back() the end
    // of the second. The size check above keeps the unsigned subtraction from wrapping.
    EXPECT_EQ(volumes[volumes.size() - 3], json({{"music", 0.0}, {"effects", 0.0}}));
    EXPECT_EQ(volumes.back(), json({{"music", 1.0}, {"effects", 1.0}}));
}

TEST_F(ParentSceneTest, SettingsPanelFoldsUnderItsButtonAndUnfolds) {
    EXPECT_EQ(scene->getSettingsOpen(), 1);
    EXPECT_EQ(scene->getChildByTag(ParentScene::kTagHome)->getPosition(), kHome);
    tap(kSettings);
    tap(kSettings);  // inside the lock: ignored
    // Outlasts both the folding movement and the 0.8 s lock, so positions are final and the next
    // tap counts.
    seconds(0.85);
    EXPECT_EQ(scene->getSettingsOpen(), 0);
    for (int tag : {ParentScene::kTagHome, ParentScene::kTagReset, ParentScene::kTagSoundPanel})
        EXPECT_EQ(scene->getChildByTag(tag)->getPosition(), kSettings) << tag;
    // The box stays a child of the scene when folded and is only scaled flat, so this pointer
    // serves for the unfolded check too.
    engine::Node* box = scene->getChildByTag(ParentScene::kTagPanelBox);
    EXPECT_FLOAT_EQ(box->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(box->getScaleY(), 0.f);
    EXPECT_TRUE(
        showsPicture(scene->getChildByTag(ParentScene::kTagSettings), "common/public_btn_settings_on.png"));

    tap(kSettings);
    seconds(0.85);
    EXPECT_EQ(scene->getSettingsOpen(), 1);
    EXPECT_EQ(scene->getChildByTag(ParentScene::kTagHome)->getPosition(), kHome);
    EXPECT_EQ(scene->getChildByTag(ParentScene::kTagReset)->getPosition(), kReset);
    EXPECT_EQ(scene->getChildByTag(ParentScene::kTagSoundPanel)->getPosition(), kSound);
    EXPECT_FLOAT_EQ(box->getScaleY(), 1.f);
    // Three taps but two sounds: folding plays the "out" sound, unfolding the "in" sound, and the
    // locked tap none.
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"button_setting_out.mp3", "button_setting_in.mp3"}));
}

TEST_F(ParentSceneTest, OpenPanelShowsItsButtonsOverTheBox) {
    // The middle of each panel button, drawn with and without it: it must change the
    // picture, so the box is not hiding it.
    auto centre = [](const engine::Vec2& p) {
        // A change of visibility reaches the pixels only with a new frame, so one is drawn before
        // each reading.
        engine::Director::getInstance()->drawScene();
        // The block starts 10 below and left of the point, for kHome at (50, 795), so its pixel
        // (10, 10) lies on the button's centre or within a pixel of it.
        engine::Image* image = engine::Renderer::getInstance()->readScreen(
            static_cast<int>(p.x) - 10, static_cast<int>(p.y) - 10, 20, 20);
        // If reading fails, both samples are the same default colour, and the test fails instead
        // of passing unnoticed.
        return image ? gltest::pixelAt(image, 10, 10) : engine::Color4B();
    };
    for (int tag : {ParentScene::kTagHome, ParentScene::kTagReset, ParentScene::kTagSoundPanel}) {
        SCOPED_TRACE(tag);
        engine::Node* button = scene->getChildByTag(tag);
        const engine::Color4B shown = centre(button->getPosition());
        button->setVisible(false);
        const engine::Color4B hidden = centre(button->getPosition());
        // Shown again before the next round, so that each button is judged with the other two in
        // place.
        button->setVisible(true);
        EXPECT_FALSE(gltest::colorNear(shown, hidden, 8));
    }
}

TEST_F(ParentSceneTest, HomeButtonAsksOnceWithTheMainMenuQuestion) {
    tap(kHome);
    auto* dialog = dynamic_cast<DialogLayer*>(scene->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), 2);
    EXPECT_EQ(dialog->getLocalZOrder(), DialogLayer::kPopupTag);
    EXPECT_EQ(dialog->getDialogDelegate(), scene);
    // While a dialog is open on the scene, a second one is refused with null. The single traced
    // line below confirms that the refused call left no record.
    EXPECT_EQ(DialogLayer::open(scene, 2, scene), nullptr);
    EXPECT_EQ(traced("dialog"), std::vector<json>{json({{"type", 2}})});
}

TEST_F(ParentSceneTest, EveryReleasedKeyReachesTheHook) {
    key(engine::EventKeyboard::kKeyBack);
    key(42);
    // The back key is in the list because the panel, though open, is still as it was laid out; the
    // next test covers a panel that takes the key for itself.
    EXPECT_EQ(scene->keys, (std::vector<int>{engine::EventKeyboard::kKeyBack, 42}));
}

// The panel as laid out is no popup; once the player has folded it and opened it again,
// the back key folds it first and the scene hears nothing of that key.
TEST_F(ParentSceneTest, BackKeyFoldsAPanelThePlayerOpened) {
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(scene->getSettingsOpen(), 1);
    tap(kSettings);
    // Without this wait the second tap would fall inside the lock and the panel would stay folded.
    seconds(0.85);
    tap(kSettings);
    seconds(0.85);
    ASSERT_EQ(scene->getSettingsOpen(), 1);
    key(engine::EventKeyboard::kKeyBack);
    seconds(0.85);
    EXPECT_EQ(scene->getSettingsOpen(), 0);
    EXPECT_EQ(scene->getChildByTag(ParentScene::kTagHome)->getPosition(), kSettings);
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(scene->getSettingsOpen(), 0);
    // Three back keys were released but two are recorded: the middle one was used up by folding
    // the panel.
    EXPECT_EQ(scene->keys,
              (std::vector<int>{engine::EventKeyboard::kKeyBack, engine::EventKeyboard::kKeyBack}));
}

// A host without a catalogue gets no more-games button, in any scene that has one; the
// other buttons stay where they are.
TEST_F(ParentSceneTest, NoCatalogueNoMoreGamesButton) {
    // The casts give each lambda the exact return type ParentScene*; a lambda returning Home*
    // would not convert to this function pointer type.
    const struct {
        const char* name;
        ParentScene* (*make)();
    } scenes[] = {
        {"Home", [] { return static_cast<ParentScene*>(Home::create()); }},
        {"Select", [] { return static_cast<ParentScene*>(Select::create()); }},
        {"BarScene", [] { return static_cast<ParentScene*>(BarScene::create()); }},
        {"ShowModel", [] { return static_cast<ParentScene*>(ShowModel::create()); }},
    };
    for (const auto& c : scenes) {
        SCOPED_TRACE(c.name);
        // Indexed by the catalogue flag: placed[0] without a catalogue, placed[1] with one.
        std::vector<std::pair<int, engine::Vec2>> placed[2];
        for (int catalogue = 0; catalogue < 2; ++catalogue) {
            // The host has to be in place before the scene is made, because the scene's buttons
            // depend on it.
            if (catalogue)
                SystemFunctionManager::getInstance()->setHost(std::make_unique<CatalogueHost>());
            else
                SystemFunctionManager::getInstance()->setHost(std::make_unique<DesktopHost>());
            // This local hides the fixture's scene of the same name inside the loop.
            ParentScene* scene = show(c.make());
            ASSERT_NE(scene, nullptr);
            frames(1);
            EXPECT_EQ(scene->getChildByTag(ParentScene::kTagMore) != nullptr, catalogue == 1);
            for (engine::Node* child : scene->getChildren())
                if (child->getTag() != ParentScene::kTagMore && dynamic_cast<engine::Button*>(child))
                    placed[catalogue].push_back({child->getTag(), child->getPosition()});
        }
        // Two empty lists would also be equal, so the comparison below means something only if
        // buttons were found.
        EXPECT_FALSE(placed[0].empty());
        EXPECT_EQ(placed[0], placed[1]);
    }
}

TEST_F(ParentSceneTest, ToolSoundsPlayOnceAndTheUseSoundLoopsUntilStopped) {
    // This call must play nothing: of the four sound calls here, just brush_pick and the first
    // make_use_brush leave a line.
    scene->playPickSound("ab");
    scene->playPickSound("brush_pick");
    scene->playUseSound("make_use_brush");
    const unsigned id = scene->getUseSoundId();
    // Id 0 stands for no use sound playing.
    EXPECT_NE(id, 0u);
    // Asking for the sound that already loops keeps the running one, so the id stays and no second
    // loop starts.
    scene->playUseSound("make_use_brush");
    EXPECT_EQ(scene->getUseSoundId(), id);
    const std::vector<json> sounds = traced("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["file"], "brush_pick.mp3");
    EXPECT_EQ(sounds[0]["loop"], false);
    EXPECT_EQ(sounds[1]["file"], "make_use_brush.mp3");
    EXPECT_EQ(sounds[1]["loop"], true);

    // Leaving the scene stops the loop, so it cannot follow the player.
    show(BarScene::create());
    // Exactly one stop, carrying the id of the loop started above.
    EXPECT_EQ(traced("sound-stop"), std::vector<json>{json({{"id", id}})});
    EXPECT_EQ(scene->getUseSoundId(), 0u);
}

}  // namespace
