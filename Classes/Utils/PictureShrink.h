#pragma once

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

// A picture shown much smaller than its size, drawn once in one step, skips most of its
// texels and looks jagged. shrinkPicture halves it with linear filtering (each texel of
// a half averages 2 x 2) until one more halving would go below the scale it is shown at.
struct ShrunkPicture {
    engine::RenderTexture* canvas = nullptr;  // auto-released; null: no halving done
    float remainingScale = 1.f;               // what is left to scale the canvas by
};

// `picture` as drawn by its own sprite (its flip included), to be shown at `scale`.
// Null canvas when `scale` is half or more, or a canvas cannot be made (logged).
ShrunkPicture shrinkPicture(engine::Sprite* picture, float scale);
