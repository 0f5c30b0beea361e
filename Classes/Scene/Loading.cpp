/*
 * Shows the intro and moves on to the title when its animation chain has run. initScene() starts
 * the eye and the left animation side by side; playAnim() ends in animCallback(), whose code
 * starts the next link or leaves the scene. The sheets for the later links are requested meanwhile
 * and kept in _laterSheets.
 */
#include "Scene/Loading.h"

#include "Utils/ControlManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/TextureCache.h"
#include "platform/ZRSystemFunction.h"

namespace {
constexpr const char* kBackdrop = "loading/loading.png";
constexpr const char* kMascot = "loading/mole.png";
constexpr const char* kCarrierPicture = "loading/transparent.png";
constexpr const char* kEyeSheet = "loading/eye_animation.png";
constexpr const char* kLeftSheet = "loading/left.png";
constexpr const char* kFirstRightSheet = "loading/right1.png";
constexpr const char* kSecondRightSheet = "loading/right2.png";
// The later sheets are asked for once the first frames, which wait for their own
// pictures, are shown: the worker then decodes them long before the left animation ends.
constexpr float kLaterSheetsDelay = 0.1f;
const engine::Vec2 kCentre(320.f, 480.f);

// The eye's code has no case of its own in animCallback(), so its end starts nothing: the chain
// alone decides when the intro is over.
enum AnimCode { kLeftEnded = 0, kFirstRightEnded = 1, kSecondRightEnded = 2, kEyeEnded = 9 };
}  // namespace

Loading* Loading::scene() {
    auto* layer = new Loading();
    return engine::finishCreate(layer, layer->initScene());
}

void Loading::prefetchPictures() {
    // The backdrop, the largest, first.
    for (const char* picture : {kBackdrop, kMascot, kCarrierPicture, kEyeSheet, kLeftSheet})
        engine::TextureCache::getInstance()->prefetch(picture);
}

bool Loading::initScene() {
    if (!engine::Layer::init()) return false;
    setName("Loading");
    if (engine::Sprite* backdrop = engine::Sprite::create(kBackdrop)) {
        ZRVisibleRect::setPosition(backdrop, kCentre);
        // Scaled to cover the screen, and at z -1 it stays under the mascot and the carriers,
        // which are at z 1.
        backdrop->setScale(ZRVisibleRect::getCoverScale(backdrop->getContentSize()));
        addChild(backdrop, -1, 0);
    }
    if (engine::Sprite* mascot = engine::Sprite::create(kMascot)) {
        ZRVisibleRect::setPosition(mascot, kCentre);
        addChild(mascot, 1, 0);
    }
    playAnim(3, 6, 18, engine::Vec2(310.f, 570.f), kEyeSheet, kEyeEnded, 0.12f);
    // Only 15 of the 2 x 8 = 16 cells are played, 15 x 0.08 = 1.2 s. The eye takes 18 x 0.12 =
    // 2.16 s, so it is still moving when the first right animation begins.
    playAnim(2, 8, 15, engine::Vec2(66.f, 446.f), kLeftSheet, kLeftEnded, 0.08f);
    scheduleOnce([this](float) { requestLaterSheets(); }, kLaterSheetsDelay, "loading-later-sheets");
    return true;
}

// The vector's references keep both sheets from being purged as unused before playAnim() asks for
// them by name. Requested at 0.1 s, they have about 1.1 s and 2.3 s to decode.
void Loading::requestLaterSheets() {
    // A sheet still decoding when its animation starts would hold up that frame.
    for (const char* sheet : {kFirstRightSheet, kSecondRightSheet})
        _laterSheets.pushBack(engine::TextureCache::getInstance()->addImage(sheet));
}

void Loading::playAnim(int rows, int columns, int frames, const engine::Vec2& position,
                       const std::string& sheet, int code, float secondsPerFrame) {
    engine::Sprite* carrier = engine::Sprite::create(kCarrierPicture);
    // An empty sprite will do, since the animation brings its own frames; the chain only needs a
    // node to run its action on.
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

// The first right animation starts at 1.2 s, the second at 2.4 s, and the title follows at 2.4 +
// 18 x 0.08 = 3.84 s. The carrier passed as `node` is not used here and stays a child of the
// layer.
void Loading::animCallback(engine::Node* node, int code) {
    switch (code) {
        case kLeftEnded:
            playAnim(2, 8, 15, engine::Vec2(545.f, 585.f), kFirstRightSheet, kFirstRightEnded, 0.08f);
            break;
        case kFirstRightEnded:
            playAnim(3, 6, 18, engine::Vec2(510.f, 441.f), kSecondRightSheet, kSecondRightEnded, 0.08f);
            break;
        case kSecondRightEnded:
            ControlManager::getInstance()->goHome();
            ZRSystemFunction().showNewsBlast();
            break;
        default:
            break;
    }
}
