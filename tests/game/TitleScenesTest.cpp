/*
 * Runs the intro, the title and the character choice, feeding taps and keys at fixed points and
 * letting scene time pass. Results are read from the live nodes and from the trace, where scene
 * changes, sounds, music, dialogs and host calls leave lines in order. Several tests repeat an
 * input during a fade or an open dialog to check that it starts nothing further. Waits are set
 * just past the expected end of a fade or lock, so a change to those durations in the scenes needs
 * a matching change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layer/DialogLayer.h"
#include "Scene/Home.h"
#include "Scene/Loading.h"
#include "Scene/Select.h"
#include "SceneFixture.h"
#include "Utils/UserManager.h"
#include "engine/base/EventKeyboard.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"

namespace {

using nlohmann::json;

class TitleScenesTest : public SceneTest {
protected:
    // Scene trace lines so far.
    size_t sceneChanges() const { return traced("scene").size(); }
};

// The child count shows the chain advancing: 4 at first, 5 after 1.25 seconds, 6 after 2.5. The
// last waits bracket the start of the fade, which has not begun when they add up to 3.8 seconds
// and has begun 0.1 later.
TEST_F(TitleScenesTest, IntroChainsItsAnimationsForThreeSecondsAndAHalfThenFadesToTheTitle) {
    Loading* intro = show(Loading::scene());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getName(), "Loading");
    EXPECT_EQ(intro->getChildrenCount(), 4u);  // backdrop, mascot, eye and left carriers
    seconds(1.25);
    EXPECT_EQ(intro->getChildrenCount(), 5u) << "the first right animation follows the left one";
    // Input in the middle of the intro, which must neither skip it nor leave it.
    tap(320.f, 480.f);
    key(engine::EventKeyboard::kKeyBack);
    seconds(1.25);
    EXPECT_EQ(intro->getChildrenCount(), 6u);
    // The two waits of 1.25 are taken off, so this one ends at 3.8 seconds.
    seconds(3.8 - 2.5);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_EQ(runningName(), "Loading");
    seconds(0.1);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    EXPECT_EQ(traced("platform").back(), json({{"call", "showNewsBlast"}}));
    seconds(1.0);
    EXPECT_EQ(runningName(), "Home");
    // Taps and keys during the intro did not matter: nothing else started.
    EXPECT_EQ(sceneChanges(), 2u);
}

// A sheet first asked for when its animation starts would be decoded inside that frame.
TEST_F(TitleScenesTest, IntroAsksForItsLaterSheetsWhileTheFirstAnimationsPlay) {
    Loading* intro = show(Loading::scene());
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    seconds(0.25);
    ASSERT_EQ(intro->getChildrenCount(), 4u) << "the left animation still plays";
    for (const char* sheet : {"loading/right1.png", "loading/right2.png"}) {
        SCOPED_TRACE(sheet);
        // Looked up by key and not through addImage, which would load the sheet itself and hide a
        // missing request.
        engine::Texture2D* texture = textures->getTextureForKey(sheet);
        ASSERT_NE(texture, nullptr);
        // Held by the intro, so dropping unused textures does not undo the request.
        textures->removeUnusedTextures();
        EXPECT_EQ(textures->getTextureForKey(sheet), texture);
    }
}

// Frame 18 has index 17, so in six columns it sits in column 17 % 6 = 5 and row 17 / 6 = 2. With
// cells of 160 x 80 its corner is (800, 160).
TEST_F(TitleScenesTest, IntroCarriersKeepTheirLastFrame) {
    Loading* intro = show(Loading::scene());
    seconds(2.3);
    // The eye ran 18 frames of a 3 x 6 grid over a 960 x 240 sheet: the last cell.
    int cut = 0;
    // The eye's carrier is recognised by its texture; the other children are passed over.
    for (engine::Node* child : intro->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || sprite->getTexture() !=
                           engine::TextureCache::getInstance()->addImage("loading/eye_animation.png"))
            continue;
        ++cut;
        const engine::Rect r = sprite->getTextureRect();
        EXPECT_FLOAT_EQ(r.size.width, 960.f / 6.f);
        EXPECT_FLOAT_EQ(r.size.height, 240.f / 3.f);
        EXPECT_FLOAT_EQ(r.origin.x, 5 * 960.f / 6.f);
        EXPECT_FLOAT_EQ(r.origin.y, 2 * 240.f / 3.f);
    }
    // Without this count the test would pass even if no child carried the eye sheet.
    EXPECT_EQ(cut, 1);
}

TEST_F(TitleScenesTest, TitleShowsTheSoundSwitchAsStoredAndPlaysItsMusic) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        // Stored before the scene is created, so the switch is built from this value.
        engine::UserDefault::getInstance()->setBoolForKey("kIs_Sound", soundOn);
        Home* home = show(Home::create());
        ASSERT_NE(home, nullptr);
        auto* sound = dynamic_cast<engine::Button*>(home->getChildByTag(ParentScene::kTagSoundTitle));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getRendererNormal()->getTexture(),
                  engine::TextureCache::getInstance()->addImage(soundOn ? "home/home_btn_sound_on.png"
                                                                        : "home/home_btn_sound_off.png"));
        EXPECT_EQ(sound->getPosition(), engine::Vec2(127.5f, 109.5f));
        EXPECT_EQ(home->getChildByTag(ParentScene::kTagPlay)->getPosition(), engine::Vec2(320.f, 332.f));
    }
    // Looks only at the last music line, whichever of the two title scenes wrote it.
    EXPECT_EQ(traced("music").back(), json({{"file", "home.mp3"}, {"loop", true}}));
}

TEST_F(TitleScenesTest, PlayTwiceQuicklyStartsOneTransition) {
    show(Home::create());
    // Counted after the title is shown, so its own scene line is left out of the comparison.
    const size_t before = sceneChanges();
    // Both taps land on the play button's position; the single sound shows that the second one was
    // ignored as well.
    tap(320.f, 332.f);
    tap(320.f, 332.f);
    EXPECT_EQ(sceneChanges(), before + 1);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"button_play.mp3"});
    seconds(1.1);
    EXPECT_EQ(runningName(), "Select");
}

// The back key asks to leave; a second one answers the question as cancel, and the game
// stays on the title.
TEST_F(TitleScenesTest, BackKeyOnTheTitleAsksToLeaveAndASecondOneCancels) {
    Home* home = show(Home::create());
    key(42);  // not the back key
    EXPECT_EQ(home->getChildByTag(DialogLayer::kPopupTag), nullptr);
    key(engine::EventKeyboard::kKeyBack);
    auto* dialog = dynamic_cast<DialogLayer*>(home->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), 1);
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(home->getChildByTag(DialogLayer::kPopupTag), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());
    // Exactly one question and one answer: the second key press closed the dialog and did not open
    // another.
    EXPECT_EQ(traced("dialog"), std::vector<json>{json({{"type", 1}})});
    EXPECT_EQ(traced("dialog-answer"), std::vector<json>{json({{"type", 1}, {"ok", false}})});
}

// An id of 0 means no princess. The last four points probe the edges: (215, 294) still belongs to
// 1, while (214, 294), one point to the left, belongs to nobody.
TEST_F(TitleScenesTest, EachPrincessHasHerRectangle) {
    const struct {
        float x, y;
        int id;
    } cases[] = {{300, 400, 1}, {100, 600, 2}, {500, 600, 3}, {330, 800, 4}, {100, 100, 0},
                 {215, 294, 1}, {422, 644, 1}, {214, 294, 0}, {244, 911, 4}};
    for (const auto& c : cases) EXPECT_EQ(Select::modelAt(engine::Vec2(c.x, c.y)), c.id) << c.x << "," << c.y;
}

// Starts from princess 1 so that the stored 3 proves a change. The second tap, at (100, 600),
// falls on princess 2 and would overwrite the choice if the menu were not locked.
TEST_F(TitleScenesTest, ChoosingAPrincessStoresHerAndLocksTheSecondTap) {
    UserManager::getInstance()->setModelid(1);
    show(Select::create());
    frames(1);
    tap(500.f, 600.f);
    seconds(0.5);
    tap(100.f, 600.f);
    EXPECT_EQ(UserManager::getInstance()->getModelid(), 3);
    EXPECT_EQ(traced("model"), std::vector<json>{json({{"id", 3}})});
    const std::vector<std::string> sounds = soundsPlayed();
    ASSERT_EQ(sounds.size(), 1u);
    // rfind from position 0 is a prefix test: the voice must be hers, but which of her clips plays
    // is left open.
    EXPECT_EQ(sounds[0].rfind("female_dara_", 0), 0u) << sounds[0];
    seconds(0.6);
    EXPECT_EQ(runningName(), "Spa");
}

// The point (100, 100) belongs to no princess, so nothing is stored and no fade starts, yet the
// menu still locks and frees itself within 1.05 seconds.
TEST_F(TitleScenesTest, TapOutsideEveryPrincessOnlyLocks) {
    Select* select = show(Select::create());
    frames(1);
    tap(100.f, 100.f);
    EXPECT_TRUE(select->isMenuLocked());
    EXPECT_TRUE(traced("model").empty());
    seconds(1.05);
    EXPECT_FALSE(select->isMenuLocked());
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
}

TEST_F(TitleScenesTest, OnlyTheBackKeyLeavesTheCharacterChoice) {
    show(Select::create());
    frames(1);
    // None of these codes is the back key, so the scene must stay.
    for (int code : {1, 42, 140}) key(code);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    const size_t changes = sceneChanges();
    key(engine::EventKeyboard::kKeyBack);  // during the fade
    EXPECT_EQ(sceneChanges(), changes);
    seconds(1.1);
    EXPECT_EQ(runningName(), "Home");
}

TEST_F(TitleScenesTest, MoreGamesOpensTheHostPage) {
    // Installed before the scene is created, so the host is in place for everything the scene
    // does.
    SystemFunctionManager::getInstance()->setHost(std::make_unique<CatalogueHost>());
    show(Select::create());
    frames(1);
    tap(165.f, 900.f);
    EXPECT_EQ(traced("platform").back(), json({{"call", "showMoreGame"}}));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"button_common.mp3"});
}

}  // namespace
