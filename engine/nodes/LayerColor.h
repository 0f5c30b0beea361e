#pragma once

#include "engine/math/Color.h"
#include "engine/nodes/Layer.h"
#include "engine/renderer/Renderer.h"

namespace engine {

// A solid rectangle over its content size (the window size unless given), drawn with
// the renderer's white texture so it batches with sprites. Its colour's alpha is the
// node's opacity.
class LayerColor : public Layer {
public:
    // Window-sized. Auto-released; null on failure.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // True when the rectangle paints all of `worldRect` opaquely when drawn with
    // `nodeToWorld`.
    bool coversOpaquely(const AffineTransform& nodeToWorld, const Rect& worldRect) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;

private:
    BlendFunc drawBlend() const;

    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
