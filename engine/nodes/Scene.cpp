#include "engine/nodes/Scene.h"

#include "engine/nodes/SceneHost.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(SceneServices::instance().getWinSize());
    return true;
}

std::string Scene::getTraceName() const {
    // The children are kept in draw order; the first added is the oldest arrival.
    const Node* first = nullptr;
    for (const Node* child : _children)
        if (!first || child->getOrderOfArrival() < first->getOrderOfArrival()) first = child;
    return first ? first->getName() : std::string();
}

}  // namespace engine
