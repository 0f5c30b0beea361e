#include "Scene/Loading.h"

#include "base/Director.h"
#include "nodes/LayerColor.h"

Loading* Loading::scene() {
    auto* layer = new Loading();
    if (!layer->init() || !layer->initScene()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Loading::initScene() {
    setName("Loading");
    engine::Size size = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(255, 228, 236, 255), size.width, size.height), -1);
    return true;
}
