#include "Scene/Loading.h"

#include <new>

#include "Utils/ControlManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "platform/ZRSystemFunction.h"

namespace {
constexpr const char* kCarrierPicture = "loading/transparent.png";
const engine::Vec2 kCentre(320.f, 480.f);

enum AnimCode { kLeftEnded = 0, kFirstRightEnded = 1, kSecondRightEnded = 2, kEyeEnded = 9 };
}  // namespace

Loading* Loading::scene() {
    auto* layer = new Loading();
    return engine::finishCreate(layer, layer->initScene());
}

bool Loading::initScene() {
    if (!engine::Layer::init()) return false;
    setName("Loading");
    if (engine::Sprite* backdrop = engine::Sprite::create("loading/loading.png")) {
        ZRVisibleRect::setPosition(backdrop, kCentre);
        addChild(backdrop, -1, 0);
    }
    if (engine::Sprite* mascot = engine::Sprite::create("loading/mole.png")) {
        ZRVisibleRect::setPosition(mascot, kCentre);
        addChild(mascot, 1, 0);
    }
    playAnim(3, 6, 18, engine::Vec2(310.f, 570.f), "loading/eye_animation.png", kEyeEnded, 0.12f);
    playAnim(2, 8, 15, engine::Vec2(66.f, 446.f), "loading/left.png", kLeftEnded, 0.08f);
    return true;
}

void Loading::playAnim(int rows, int columns, int frames, const engine::Vec2& position,
                       const std::string& sheet, int code, float secondsPerFrame) {
    engine::Sprite* carrier = engine::Sprite::create(kCarrierPicture);
    if (!carrier) carrier = engine::Sprite::create();
    addChild(carrier, 1, 0);
    ZRVisibleRect::setPosition(carrier, position);

    engine::Animation* animation =
        engine::Animation::createWithGridSheet(sheet, rows, columns, frames, secondsPerFrame);
    // Without its sheet the chain still reaches the title, after the same time.
    engine::FiniteTimeAction* play =
        animation ? static_cast<engine::FiniteTimeAction*>(engine::Animate::create(animation))
                  : engine::DelayTime::create(frames * secondsPerFrame);
    carrier->runAction(engine::Sequence::create(
        play, engine::CallFunc::create([this, carrier, code] { animCallback(carrier, code); })));
}

void Loading::animCallback(engine::Node* node, int code) {
    switch (code) {
        case kLeftEnded:
            playAnim(2, 8, 15, engine::Vec2(545.f, 585.f), "loading/right1.png", kFirstRightEnded, 0.08f);
            break;
        case kFirstRightEnded:
            playAnim(3, 6, 18, engine::Vec2(510.f, 441.f), "loading/right2.png", kSecondRightEnded, 0.08f);
            break;
        case kSecondRightEnded:
            ControlManager::getInstance()->goHome();
            ZRSystemFunction().showNewsBlast();
            break;
        default:
            break;
    }
}
