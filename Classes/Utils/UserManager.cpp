/*
 * Holds one process-wide set of play state. Object values are kept by reference count through
 * assignRetained(), so they outlive the scene that made them until they are replaced or set to
 * null.
 */
#include "Utils/UserManager.h"

#include "Db/Clothes.h"
#include "Db/Salon.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

UserManager* UserManager::getInstance() {
    static UserManager* instance = new UserManager();
    return instance;
}

// A new retained member needs its own line here; numbers and strings do not.
UserManager::~UserManager() {
    engine::releaseAndNull(_clothes);
    engine::releaseAndNull(_salon);
    engine::releaseAndNull(_model);
    engine::releaseAndNull(_headLayer);
    engine::releaseAndNull(_head1);
    engine::releaseAndNull(_makeTexture);
}

void UserManager::setClothes(Clothes* value) {
    engine::assignRetained(_clothes, value);
}

void UserManager::setSalon(Salon* value) {
    engine::assignRetained(_salon, value);
}

void UserManager::setModel(engine::Sprite* value) {
    engine::assignRetained(_model, value);
}

void UserManager::setHeadLayer(engine::Layer* value) {
    engine::assignRetained(_headLayer, value);
}

void UserManager::setHead1(engine::Sprite* value) {
    engine::assignRetained(_head1, value);
}

void UserManager::setMakeTexture(engine::RenderTexture* value) {
    // Replacing the canvas gives up the reference to the old one, so a pointer taken earlier from
    // getMakeTexture() may no longer be valid.
    engine::assignRetained(_makeTexture, value);
}
