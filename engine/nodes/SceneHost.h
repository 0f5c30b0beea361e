#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/math/Geometry.h"
#include "engine/nodes/EventDispatcher.h"

namespace engine {

class Scene;
class TransitionFade;

// What nodes and actions ask of whoever runs the scenes (the Director, a module above
// this one), which installs itself with SceneServices::setHost.
class SceneHost {
public:
    virtual ~SceneHost() = default;
    // The world's size in points; (0, 0) without a screen.
    virtual Size getWinSize() const = 0;
    // Screen pixels per world point, for text drawn sharp at the shown size.
    virtual float getRenderScale() const = 0;
    // The scene being shown; null before the first.
    virtual Scene* getRunningScene() const = 0;
    // A fade has finished and hands the screen to its scene.
    virtual void transitionFinished(TransitionFade* transition) = 0;
};

// The services every node starts with: the scheduler, the action manager and the event
// dispatcher, and the pixels per point of render targets. They live here, not with the
// host, so a node made before anything runs has the same ones as every later node.
// Without a host the screen is (0, 0), the render scale 1 and no scene runs.
class SceneServices {
public:
    static SceneServices& instance();

    Scheduler* getScheduler() { return &_scheduler; }
    ActionManager* getActionManager() { return &_actionManager; }
    EventDispatcher* getEventDispatcher() { return &_eventDispatcher; }

    void setContentScaleFactor(float scale) { _contentScale = scale > 0.f ? scale : 1.f; }
    float getContentScaleFactor() const { return _contentScale; }

    void setHost(SceneHost* host) { _host = host; }
    SceneHost* getHost() const { return _host; }
    Size getWinSize() const { return _host ? _host->getWinSize() : Size(); }
    float getRenderScale() const { return _host ? _host->getRenderScale() : 1.f; }
    Scene* getRunningScene() const { return _host ? _host->getRunningScene() : nullptr; }

    // Whether the system may take the GL context while the app is in the background (set as
    // it goes there): render textures keep a copy of their pixels only then.
    void setContextMayBeLost(bool may) { _contextMayBeLost = may; }
    bool contextMayBeLost() const { return _contextMayBeLost; }

    SceneServices(const SceneServices&) = delete;
    SceneServices& operator=(const SceneServices&) = delete;

private:
    SceneServices() = default;
    Scheduler _scheduler;
    ActionManager _actionManager;
    EventDispatcher _eventDispatcher;
    float _contentScale = 1.f;
    SceneHost* _host = nullptr;
    bool _contextMayBeLost = true;
};

}  // namespace engine
