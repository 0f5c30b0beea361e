#include "BenchDress.h"

#include "Scene/Dress.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "base/Director.h"
#include "nodes/RenderTexture.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"

engine::Scene* dressBenchScene() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    engine::RenderTexture* photo =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!photo) return nullptr;
    if (engine::Sprite* face = engine::Sprite::create("make2/model/1/model.png")) {
        face->setPosition(ZRVisibleRect::getPosition(320.f, 480.f, false, false, false, false));
        photo->begin();
        face->visit();
        photo->end();
    }
    UserManager::getInstance()->setModelid(1);
    UserManager::getInstance()->setMakeTexture(photo);
    return Dress::createScene();
}
