#pragma once

#include "Scribble/Scribble.h"
#include "engine/math/Color.h"

// A painter that also clips every dab to a shape picture (its non-transparent texels)
// and can paint one solid colour instead of copying a target picture. The shape and
// the target are aligned at their top-left corners and both are placed by the shape
// sprite's position, so getTarget() answers the shape.
class ScribbleShape : public Scribble {
public:
    // As Scribble; no shape.
    explicit ScribbleShape(engine::Sprite* brush);
    ~ScribbleShape() override;

    // Builds and installs the program from ScribbleShapeShader_frag.
    void setBrushShader() override;
    // Scribble::setTarget, then the dabs sample the target picture again (also when the
    // sprite shows the current target's texture). Null is logged and ignored.
    void setTarget(engine::Sprite* target) override;
    // Every later dab has this colour (RGBA, 0..1, stored in the canvas as given, so
    // translucent colours are passed premultiplied) until a target picture is given
    // again; the target sprite is kept.
    void setTarget(const engine::Color4F& color);
    // The shape sprite; null before the first setShape.
    engine::Sprite* getTarget() const override;

    // Makes `shape` the clip mask (retained), with the same-texture rule as setTarget.
    // Null is logged and ignored.
    void setShape(engine::Sprite* shape);
    // Sends the sprite's size and texture as the shape; null is ignored.
    void setShapeTexture(engine::Sprite* shape);

protected:
    bool hasPaintSource() const override;

private:
    engine::Sprite* _shape = nullptr;
    bool _usesColor = false;
};
