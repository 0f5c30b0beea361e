/*
 * Checks where a host message appears, how long it stays and that a newer one replaces it. Toasts
 * are found by name among a scene's direct children.
 */
#include <gtest/gtest.h>

#include "Layer/ToastLayer.h"
#include "Scene/Home.h"
#include "SceneFixture.h"
#include "engine/actions/TransitionFade.h"
#include "platform/ZRSystemFunction.h"

namespace {

class ToastLayerTest : public SceneTest {
protected:
    // Null when there is no scene, no child of that name, or the child is not a toast.
    static ToastLayer* toastOn(engine::Node* scene) {
        return dynamic_cast<ToastLayer*>(scene ? scene->getChildByName("Toast") : nullptr);
    }
};

TEST_F(ToastLayerTest, HostAlertsShowOverTheSceneAndGoAway) {
    show(Home::create());  // a game scene installs the presenter
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ZRSystemFunction().popAlertDialog("first");
    ZRSystemFunction().popAlertDialog("Saved to the gallery");
    ToastLayer* toast = toastOn(running);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "Saved to the gallery");
    int toasts = 0;
    for (engine::Node* child : running->getChildren()) toasts += dynamic_cast<ToastLayer*>(child) != nullptr;
    EXPECT_EQ(toasts, 1) << "a new message replaces the one shown";
    EXPECT_EQ(runningName(), "Home") << "the toast does not rename the scene";
    // Still present after the full shown time, and gone 0.6 seconds later.
    seconds(ToastLayer::kShownSeconds);
    EXPECT_NE(toastOn(running), nullptr);
    seconds(0.6);
    EXPECT_EQ(toastOn(running), nullptr);
}

// The toast must hang on the scene being faded in, as one on the outgoing scene would vanish with
// it.
TEST_F(ToastLayerTest, DuringAFadeTheMessageGoesToTheIncomingScene) {
    show(Home::create());
    engine::Scene* next = Home::createScene();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.f, next));
    ASSERT_NE(ToastLayer::show("hello"), nullptr);
    EXPECT_NE(toastOn(next), nullptr);
}

}  // namespace
