/*
 * Builds a one-message strip and hangs it on a scene as a direct child. show() picks the scene,
 * has create() build the toast and then swaps it for the one before, which it finds by node name.
 * From there an action sequence runs the toast's life, so the caller need not remove it. Alerts
 * from the platform bridge take the same path.
 */
#include "Layer/ToastLayer.h"

#include <algorithm>

#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/actions/TransitionFade.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "platform/SystemFunctionManager.h"

namespace {
constexpr const char* kToastName = "Toast";
constexpr const char* kFont = "roboto-slab.bold.ttf";
constexpr float kFontSize = 26.f;
constexpr float kLineWidth = 480.f;
constexpr float kPadding = 24.f;
constexpr float kFadeSeconds = 0.25f;
// The strip's lower edge: above the tops of the bottom buttons of every scene (the stage's
// 130-point buttons stand at 101), however many lines the message takes.
constexpr float kDesignBottom = 180.f;
}  // namespace

ToastLayer* ToastLayer::create(const std::string& text) {
    auto* toast = new ToastLayer();
    return engine::finishCreate(toast, toast->init() && toast->initWithText(text));
}

bool ToastLayer::initWithText(const std::string& text) {
    _text = text;
    setName(kToastName);
    // The fade acts on this layer alone; the flag here and the one on the strip pass its opacity
    // down to the text.
    setCascadeOpacityEnabled(true);
    engine::Label* label = engine::Label::createWithTTF(text, kFont, kFontSize);
    label->setMaxLineWidth(kLineWidth);
    label->setBalancedLines(true);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    const engine::Size textSize = label->getContentSize();
    // A text 60 wide still gets a strip of 120 + 48 = 168.
    const float width = std::max(textSize.width, 120.f) + 2.f * kPadding;
    const float height = textSize.height + 2.f * kPadding;
    auto* strip = engine::LayerColor::create(engine::Color4B(40, 20, 50, 220), width, height);
    if (!strip) return false;
    strip->setCascadeOpacityEnabled(true);
    const engine::Vec2 base = ZRVisibleRect::getPosition(320.f, kDesignBottom, ScreenEdge::Bottom);
    // Moves left by half the width to centre the strip: one 528 wide starts 264 left of the base
    // point.
    strip->setPosition(base - engine::Vec2(width / 2.f, 0.f));
    label->setPosition(width / 2.f, height / 2.f);
    strip->addChild(label);
    addChild(strip);

    setOpacity(0);
    // Takes 0.25 + 2.5 + 0.25 = 3 seconds; removal must come last.
    runAction(engine::Sequence::create(
        engine::FadeTo::create(kFadeSeconds, 255), engine::DelayTime::create(kShownSeconds),
        engine::FadeTo::create(kFadeSeconds, 0), engine::RemoveSelf::create()));
    return true;
}

ToastLayer* ToastLayer::show(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The fade is itself the running scene, but only until it ends.
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene) {
        engine::logWarning("TOAST: no scene to show \"%s\" on", text.c_str());
        return nullptr;
    }
    ToastLayer* toast = create(text);
    if (!toast) return nullptr;
    // Comes after create(), so a failed one leaves the old toast up, and before addChild(), as
    // both share the name.
    scene->removeChildByName(kToastName);
    scene->addChild(toast, kToastZOrder);
    return toast;
}

void ToastLayer::installAsAlertPresenter() {
    SystemFunctionManager::getInstance()->setAlertPresenter([](const std::string& text) { show(text); });
}
