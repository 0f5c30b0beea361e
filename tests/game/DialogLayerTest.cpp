/*
 * Drives DialogLayer by taps, keys and direct calls above a small recording scene, and checks
 * which question appears, who hears the answer and what remains afterwards. A typical test opens a
 * dialog, acts at fixed screen points, and then reads the scene's recorded answers, presses and
 * keys, looks for the popup by its tag, and compares the traced events. The scene is shown anew
 * for each test, and the exit question is answered in a child process because it ends the session.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "Layer/DialogLayer.h"
#include "Scene/ParentScene.h"
#include "SceneFixture.h"
#include "engine/base/EventKeyboard.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

namespace {

using nlohmann::json;

// A scene with a next button under where the dialog's panel lies, recording answers.
class AnsweringScene : public ParentScene {
public:
    // Until autorelease() hands the scene to the pool, this method owns it, so a failed init
    // deletes it here and gives null.
    static AnsweringScene* create() {
        auto* scene = new (std::nothrow) AnsweringScene();
        if (!scene || !scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->setName("AnsweringScene");
        // The panel covers x 75 to 565 and y 250 to 710, so (320, 500) lies beneath it. A tap
        // there that gets past the dialog shows up in `nexts`.
        scene->addButton("common/public_btn_next.png", engine::Vec2(320.f, 500.f), ScreenEdge::None, 1,
                         kTagNext);
        scene->autorelease();
        return scene;
    }
    // The base version is not called, so what follows an answer in these tests comes from the
    // dialog itself.
    void dialogOk(int type) override { answers.push_back(type); }
    void nextAction() override { ++nexts; }
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override {
        // Keys are dropped until a test sets `onKey`.
        if (onKey) keys.push_back(keyCode);
    }

    std::vector<int> answers;
    std::vector<int> keys;
    bool onKey = false;
    int nexts = 0;
};

// The dialog's buttons on a 640 x 960 screen: the 490 x 460 panel centred at (320, 480).
const engine::Vec2 kOk(320.f, 250.f + 172.5f);
// The panel's lower edge is at 480 - 460 / 2 = 250, which puts Cancel at y 322.5 and OK 100
// higher, at 422.5.
const engine::Vec2 kCancel(320.f, 250.f + 72.5f);

class DialogLayerTest : public SceneTest {
protected:
    // The scene most recently shown by this fixture; a test that shows another must assign it
    // here, or its checks read the old one.
    AnsweringScene* scene = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        scene = show(AnsweringScene::create());
        ASSERT_NE(scene, nullptr);
    }
    // Passes on what open() returns, null included, after running one frame.
    DialogLayer* openDialog(int type, DialogDelegate* delegate) {
        DialogLayer* dialog = DialogLayer::open(scene, type, delegate);
        frames(1);
        return dialog;
    }
};

TEST_F(DialogLayerTest, EachTypeAsksItsQuestion) {
    const struct {
        int type;
        const char* question;
    } cases[] = {
        {1, "Are you sure you want to exit this game?"},
        {2, "Are you sure you want to return to the main menu? Your current progress will be lost."},
        {3, "Are you sure you want to reset and start over?"},
        {4, "Are you sure you want to choose another character? Your current progress will be lost."},
        {5, "Are you sure you delete this photo?"},
        {6, "Are you sure you want to go back? Your current progress will be lost."},
        {7, "Are you sure you want to reset and start over?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        DialogLayer* dialog = openDialog(c.type, scene);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getMessageLabel()->getString(), c.question);
        EXPECT_LE(dialog->getMessageLabel()->getContentSize().width, 400.f);
        // Measured on the panel: 245 is half its width of 490. A text at most 400 wide then leaves
        // at least 45 on each side.
        EXPECT_EQ(dialog->getMessageLabel()->getPosition(), engine::Vec2(245.f, 328.f));
        // An open popup blocks the next one, so each must go before the following type is asked.
        dialog->removeFromParent();
    }
}

TEST_F(DialogLayerTest, QuestionIsReadableOnThePanel) {
    openDialog(1, scene);
    // Draws the frame first, so that the pixels read below include the dialog.
    engine::Director::getInstance()->drawScene();
    // The two lines of the question, around (245, 328) on the panel: (320, 578) on screen.
    engine::Image* shot = engine::Renderer::getInstance()->readScreen(120, 538, 400, 80);
    ASSERT_NE(shot, nullptr);
    int ink = 0;
    for (int y = 0; y < shot->getHeight(); ++y)
        for (int x = 0; x < shot->getWidth(); ++x) {
            const engine::Color4B c = gltest::pixelAt(shot, x, y);
            // Counts a pixel as ink when its channels average below 150. The area has 400 * 80 =
            // 32000 pixels, so the checks accept 1501 to 15999 dark ones.
            ink += c.r + c.g + c.b < 450;
        }
    EXPECT_GT(ink, 1500) << "dark glyphs on the light panel";
    EXPECT_LT(ink, 400 * 80 / 2) << "the panel itself stays light";
}

TEST_F(DialogLayerTest, OkTellsTheDelegateAndClosesWhereOneIsSet) {
    const struct {
        int type;
        bool withDelegate;
        std::vector<int> answers;
        // Type 2 goes home with or without a delegate, so that move is the dialog's own work and
        // not the delegate's.
        bool goesHome;
    } cases[] = {
        {2, true, {2}, true},  {2, false, {}, true},  {3, true, {3}, false}, {3, false, {}, false},
        {4, true, {4}, false}, {5, true, {5}, false}, {7, true, {7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.withDelegate ? " with" : " without"));
        // A case may end on Home, so each starts from a fresh scene with no recorded answers.
        scene = show(AnsweringScene::create());
        openDialog(c.type, c.withDelegate ? scene : nullptr);
        tap(kOk);
        EXPECT_EQ(scene->answers, c.answers);
        EXPECT_EQ(scene->getChildByTag(DialogLayer::kPopupTag), nullptr);
        EXPECT_EQ(engine::Director::getInstance()->isInTransition(), c.goesHome);
        // Long enough for a transition to finish, so the running scene is the final one. The
        // scene's own members are read before this wait, as moving on may release it.
        seconds(1.1);
        EXPECT_EQ(runningName(), c.goesHome ? "Home" : "AnsweringScene");
    }
}

TEST_F(DialogLayerTest, CancelClosesWithoutAnAnswerAndTheSceneCarriesOn) {
    openDialog(4, scene);
    tap(kCancel);
    EXPECT_TRUE(scene->answers.empty());
    EXPECT_EQ(scene->getChildByTag(DialogLayer::kPopupTag), nullptr);
    // The same point is blocked while a dialog is open, so one press here shows that closing gave
    // touches back to the scene.
    tap(320.f, 500.f);
    EXPECT_EQ(scene->nexts, 1);
    EXPECT_EQ(traced("dialog"), std::vector<json>{json({{"type", 4}})});
    EXPECT_EQ(traced("dialog-answer"), std::vector<json>{json({{"type", 4}, {"ok", false}})});
}

// While a question is open the back key answers it as cancel and reaches nothing else:
// the scene beneath neither hears the key nor gets an answer; the next key is its own.
TEST_F(DialogLayerTest, BackKeyAnswersCancelAndGoesNoFurther) {
    // Recording is on, so an empty `keys` means the dialog kept the key and not that the scene
    // ignored it.
    scene->onKey = true;
    openDialog(4, scene);
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(scene->getChildByTag(DialogLayer::kPopupTag), nullptr);
    EXPECT_TRUE(scene->answers.empty());
    EXPECT_TRUE(scene->keys.empty());
    EXPECT_EQ(traced("dialog-answer"), std::vector<json>{json({{"type", 4}, {"ok", false}})});
    openDialog(4, scene);
    key(42);
    EXPECT_NE(scene->getChildByTag(DialogLayer::kPopupTag), nullptr) << "other keys leave the question open";
    EXPECT_TRUE(scene->keys.empty());
    // Removed directly rather than answered, so the back key that follows has no dialog to go to
    // and must reach the scene.
    scene->getChildByTag(DialogLayer::kPopupTag)->removeFromParent();
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(scene->keys, std::vector<int>{engine::EventKeyboard::kKeyBack});
}

TEST_F(DialogLayerTest, TouchesOutsideTheButtonsNeverReachTheSceneBeneath) {
    openDialog(3, scene);
    tap(320.f, 500.f);  // on the panel, over the scene's next button
    tap(20.f, 20.f);    // on the veil
    EXPECT_EQ(scene->nexts, 0);
    EXPECT_NE(scene->getChildByTag(DialogLayer::kPopupTag), nullptr);
}

TEST_F(DialogLayerTest, OnlyTheFirstPressCounts) {
    DialogLayer* dialog = openDialog(3, scene);
    // The first onAction closes the dialog, which could free it along with both buttons. The extra
    // reference keeps them alive for the two later calls.
    dialog->retain();
    engine::Node* ok = dialog->getButtonMenu()->getChildByTag(DialogLayer::kOkTag);
    engine::Node* cancel = dialog->getButtonMenu()->getChildByTag(DialogLayer::kCancelTag);
    // Called directly because taps no longer reach a closed dialog. The later OK and Cancel must
    // add neither an answer nor a trace entry.
    dialog->onAction(ok);
    dialog->onAction(ok);
    dialog->onAction(cancel);
    dialog->release();
    EXPECT_EQ(scene->answers, std::vector<int>{3});
    EXPECT_EQ(traced("dialog-answer").size(), 1u);
}

TEST_F(DialogLayerTest, AnOpenPopupBlocksASecondOne) {
    ASSERT_NE(openDialog(3, scene), nullptr);
    // Both refusals, for a popup already open and for a null parent, return null and leave no
    // trace entry, so the count stays at one.
    EXPECT_EQ(DialogLayer::open(scene, 4, scene), nullptr);
    EXPECT_EQ(DialogLayer::open(nullptr, 4, scene), nullptr);
    EXPECT_EQ(traced("dialog").size(), 1u);
}

TEST_F(DialogLayerTest, OkOnTheExitQuestionEndsTheSessionWithoutTheDelegate) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the director is ending, no transition runs, the delegate
    // heard nothing although one was set, and an endSession call was traced. The trace is closed
    // before it is read back.
    EXPECT_EXIT(
        {
            openDialog(1, scene);
            tap(kOk);
            engine::Trace::instance().close();
            bool ended = engine::Director::getInstance()->isEnding();
            bool noTransition = !engine::Director::getInstance()->isInTransition();
            bool told = !scene->answers.empty();
            bool endSession = false;
            for (const json& call : traced("platform"))
                endSession = endSession || call["call"] == "endSession";
            std::exit(ended && noTransition && !told && endSession ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
