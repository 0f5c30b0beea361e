#include "Layer/ParentLayer.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/LayerColor.h"

namespace {
constexpr uint8_t kVeilOpacity = 180;
constexpr float kUnlockSeconds = 1.0f;
}  // namespace

bool ParentLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size size = getContentSize();
    if (auto* veil =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, kVeilOpacity), size.width, size.height))
        addChild(veil);
    return true;
}

void ParentLayer::onKeyReleasedCallBack(int keyCode, engine::Event* event) {}

void ParentLayer::stopMenuTouch() {
    runAction(engine::Sequence::create(engine::DelayTime::create(kUnlockSeconds),
                                       engine::CallFunc::create([this] { enableMenu(); })));
}
