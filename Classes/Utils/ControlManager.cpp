/*
 * Switches scenes: each go method picks a factory from one shared table, build() runs and times
 * it, and fadeTo() gives the new scene to the Director inside a fade. goHome() can also start the
 * very first scene.
 */
#include "Utils/ControlManager.h"

#include <chrono>
#include <functional>

#include "Scene/AlbumScene.h"
#include "Scene/Dress.h"
#include "Scene/Home.h"
#include "Scene/Make.h"
#include "Scene/Select.h"
#include "Scene/ShowModel.h"
#include "Scene/Spa.h"
#include "engine/actions/TransitionFade.h"
#include "engine/app/Director.h"
#include "engine/nodes/Scene.h"

namespace {

using SceneFactory = std::function<engine::Scene*()>;

// The factory of every scene a transition leads to, one entry each.
struct SceneFactories {
    // The lambdas build a scene only when called; creating the table builds none.
    SceneFactory home = [] { return Home::createScene(); };

    SceneFactory select = [] { return Select::scene(); };

    SceneFactory spa = [] { return Spa::scene(); };

    SceneFactory make = [] { return Make::scene(); };

    SceneFactory dress = [] { return Dress::createScene(); };

    SceneFactory show = [] { return ShowModel::createScene(); };

    SceneFactory album = [] { return AlbumScene::createScene(); };
};

// Built at the first call, so the table does not depend on the order in which globals are
// initialised.
const SceneFactories& factories() {
    static const SceneFactories table;
    return table;
}

constexpr float kFadeSeconds = 1.0f;

void fadeTo(engine::Scene* scene) {
    // A factory that returned null leaves the running scene in place.
    if (!scene) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, scene));
}

}  // namespace

// The steady clock keeps the measurement free of changes to the system time. Each call overwrites
// the last value, even when the scene is null; a build of a quarter of a second is stored as
// 250.0.
engine::Scene* ControlManager::build(const SceneFactory& factory) {
    const auto start = std::chrono::steady_clock::now();
    engine::Scene* scene = factory();
    _lastBuildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return scene;
}

ControlManager* ControlManager::getInstance() {
    static ControlManager* instance = new ControlManager();
    return instance;
}

void ControlManager::goHome() {
    engine::Director* director = engine::Director::getInstance();
    // A fade needs a scene to fade out from, so the first one goes through runWithScene(). If its
    // factory gives null, nothing starts and a later call comes back to this branch.
    if (!director->getRunningScene()) {
        if (engine::Scene* scene = build(factories().home)) director->runWithScene(scene);
        return;
    }
    fadeTo(build(factories().home));
}

void ControlManager::goSelect() {
    // The new scene is built in full while the old one is still running, so both are in memory
    // until the fade is over.
    fadeTo(build(factories().select));
}

void ControlManager::goSpa() {
    fadeTo(build(factories().spa));
}

void ControlManager::goMake() {
    fadeTo(build(factories().make));
}

void ControlManager::goDress() {
    fadeTo(build(factories().dress));
}

void ControlManager::goShow() {
    fadeTo(build(factories().show));
}

void ControlManager::goAlbum() {
    fadeTo(build(factories().album));
}

void ControlManager::rtnSelect() {}
