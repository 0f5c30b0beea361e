#pragma once

#include "Scene/ParentScene.h"

namespace engine {
class Scene;
}

// The character choice: four princesses behind a row of flowers. Tapping one plays a
// voice line, stores her model id (1 to 4) in the play state and goes on to the spa.
// Back (the button or the back key) returns to the title; More opens the host's
// more-games page. Every tap on the scene locks it for 1 s.
class Select : public ParentScene {
public:
    // An engine scene holding a new Select; null when it cannot be built. Auto-released.
    static engine::Scene* scene();
    // Auto-released; null when it cannot be built.
    static Select* create();

    bool init() override;
    void onEnter() override;
    // A princess sprite "select/select_<id>.png" at the design point, at z-order 0.
    void addModel(const engine::Vec2& position, int id);
    // The princess whose rectangle holds `point` (scene space), if any: voice line,
    // model id, spa. Returns the chosen id, or 0 when the point chose nobody.
    int onSelect(const engine::Vec2& point);
    void backAction() override;
    // Only the back key (code 6) goes back.
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override;

    // The model id a point in scene space chooses, or 0.
    static int modelAt(const engine::Vec2& point);

protected:
    Select() = default;

private:
    bool _touchListenerInstalled = false;
};
