#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/nodes/Scene.h"

namespace engine {

class Texture2D;

// A scene that fades from the running scene to another through a colour (black by
// default): for the first half the old scene fades out, then the new one fades in.
// Give it to Director::replaceScene. The old scene gets onExitTransitionDidStart when
// the fade begins and onExit at the midpoint, when it leaves the screen; the new scene
// gets onEnter at the midpoint, when it is put on screen, and
// onEnterTransitionDidFinish at the end, when it becomes the running scene.
class TransitionFade : public Scene {
public:
    // Null for a null scene. Retains the scene. Auto-released.
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    Scene* getInScene() const { return _in; }
    // The scene being replaced; null before start() and after the midpoint has passed
    // and the fade finished.
    Scene* getOutScene() const { return _out; }
    // The scene drawn now: the old one before the midpoint, the new one after.
    Scene* getShownScene() const { return _swapped ? _in : _out; }
    float getDuration() const { return _duration; }
    // Seconds until the new scene is shown; 0 from then on.
    double getSecondsToMidpoint() const;

    // The new scene's trace name: the trace records it when the fade begins.
    std::string getTraceName() const override;

    // Called by the Director with the scene being replaced (may be null).
    void start(Scene* outScene);
    // Jumps to the end; called when another scene replaces this one before it finished.
    void finish();

    void update(float dt) override;
    using Node::visit;
    // The shown scene (unless the veil hides it), then the veil.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    // Opacity of the veil now: 0 at the ends of the fade, 255 at the midpoint.
    uint8_t getVeilOpacity() const;
    // The veil over the whole visible world, nothing when it is clear.
    void drawVeil(Renderer& renderer) const;
    // `layer` (the shown scene drawn into a texture of the screen's size, rows up) over the
    // whole visible world, under the veil. A black veil darkens the layer in the same
    // opaque pass; another colour is drawn over it.
    void drawLayerUnderVeil(Renderer& renderer, Texture2D* layer) const;

private:
    TransitionFade(float duration, Scene* scene, const Color3B& color);
    void swapScenes();

    Scene* _in;
    Scene* _out = nullptr;
    float _duration;
    Color3B _color;
    double _elapsed = 0.0;
    bool _started = false;
    bool _swapped = false;
    bool _finished = false;
};

}  // namespace engine
