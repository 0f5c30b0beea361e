#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Scribble/Scribble.h"
#include "engine/base/Map.h"
#include "engine/math/Geometry.h"
#include "engine/nodes/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

// A canvas node: an off-screen canvas shown as its child, centred on the node's origin,
// a painter, and a cache of target pictures by path. Points to paint are world points.
// Starts with a transparent canvas, brush type Paint and no target (painting without a
// target draws nothing).
class ScribbleNode : public engine::Node {
public:
    // A node with a canvas of `size` points (each side truncated to whole points).
    // Null when the canvas cannot be made (a side below 1 point, or GL refuses).
    // Auto-released.
    static ScribbleNode* create(const engine::Size& size);
    ~ScribbleNode() override;

    // Dabs at world points through the painter (see Scribble::paint). Virtual so that a
    // subclass can convert the points first.
    virtual void paint(const engine::Vec2& point);
    virtual void paint(const engine::Vec2& from, const engine::Vec2& to);
    virtual void paint(const std::vector<engine::Vec2>& points);
    // Node set-up, then the canvas; false when the canvas cannot be made.
    virtual bool initWithSize(const engine::Size& size);

    // Owned by this node.
    engine::RenderTexture* getCanvas() const { return _canvas; }
    // The size given at creation (the canvas itself has whole points).
    const engine::Size& getCanvasSize() const { return _canvasSize; }
    // Owned by this node.
    Scribble* getScribble() const { return _scribble.get(); }

    // Linear filtering of the canvas when it is shown (it starts nearest).
    void antiAliasing();

    // The picture `path` (through the texture cache) becomes the brush and `type` the
    // brush type. False, with nothing changed, for an empty path or a picture that cannot
    // be loaded. Not for every dab: it rebuilds the brush frame.
    bool useBrush(const std::string& path, Scribble::BrushType type);
    bool useBrush(Scribble::BrushType type);

    // Caches a sprite of picture `path` at `position` (canvas picture space; default the
    // canvas centre) unless `path` is cached already. False when the path is empty or the
    // picture cannot be loaded (then nothing is cached).
    bool addTarget(const std::string& path, const engine::Vec2& position);
    bool addTarget(const std::string& path);
    // Makes the cached picture `path` (added first when needed) the painter's target;
    // with a position, the cached sprite moves there. False, with the target unchanged,
    // when the picture cannot be had.
    bool useTarget(const std::string& path, const engine::Vec2& position);
    bool useTarget(const std::string& path);
    // An uncached sprite as the target. False (logged) for null.
    bool useTarget(engine::Sprite* target, const engine::Vec2& position);
    bool useTarget(engine::Sprite* target);

    // Opaque white canvas picture again, and every canvas pixel transparent black.
    bool resetCanvas();

protected:
    // Builds the painter `scribble` (null: a Scribble on an empty brush) and sets it up:
    // its program, brush type Paint, solid output.
    explicit ScribbleNode(std::unique_ptr<Scribble> scribble = nullptr);

private:
    engine::Map<std::string, engine::Sprite*> _targets;
    engine::RenderTexture* _canvas = nullptr;
    engine::Size _canvasSize;
    std::unique_ptr<Scribble> _scribble;
};
