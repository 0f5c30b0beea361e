#pragma once

#include "Scene/ParentScene.h"

namespace engine {
class Scene;
}

// The title: play (to the character choice), the sound switch and more games over the
// title picture, with the title music. The back key asks whether to leave the game.
class Home : public ParentScene {
public:
    // An engine scene holding a new Home; null when it cannot be built. Auto-released.
    static engine::Scene* createScene();
    // Auto-released; null when it cannot be built.
    static Home* create();

    bool init() override;
    void onEnter() override;
    void playAction() override;
    // The back key (code 6) opens the exit question, once.
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override;

protected:
    Home() = default;
};
