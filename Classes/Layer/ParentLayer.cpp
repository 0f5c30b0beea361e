/*
 * Lays the veil as the first child, so that what a popup adds afterwards at the same z-order is
 * drawn above it.
 */
#include "Layer/ParentLayer.h"

#include "engine/nodes/LayerColor.h"

namespace {
constexpr uint8_t kVeilOpacity = 180;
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
