/*
 * Builds a node sized to the window, reading that size once, after Node::init() has succeeded.
 */
#include "engine/nodes/Layer.h"

#include "engine/nodes/SceneHost.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(SceneServices::instance().getWinSize());
    return true;
}

}  // namespace engine
