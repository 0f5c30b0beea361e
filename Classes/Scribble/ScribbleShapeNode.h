#pragma once

#include <string>

#include "Scribble/ScribbleNode.h"
#include "Scribble/ScribbleShape.h"
#include "engine/math/Color.h"

// A canvas node whose painter clips every dab to a shape picture (ScribbleShape) and
// can paint a solid colour instead of a target picture. Its canvas is shown with
// premultiplied-alpha blending.
class ScribbleShapeNode : public ScribbleNode {
public:
    // As ScribbleNode::create. Auto-released; null on failure.
    static ScribbleShapeNode* create(const engine::Size& size);

    bool initWithSize(const engine::Size& size) override;

    // Owned by this node.
    ScribbleShape* getScribble() const;

    // Later dabs use this colour (RGBA, 0..1) until a target picture is given again.
    bool useTargetColor(const engine::Color4F& color);

protected:
    ScribbleShapeNode();
};
