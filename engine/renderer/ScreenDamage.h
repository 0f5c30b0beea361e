#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/renderer/PixelRect.h"
#include "engine/renderer/Quad.h"

namespace engine {

// One thing a frame drew on the screen, reduced to what decides its pixels.
struct ScreenItem {
    Quad quad{};           // world positions as drawn; unused by clears
    uint64_t texture = 0;  // Texture2D serial
    uint64_t state = 0;    // GLProgramState id
    uint64_t stateVersion = 0;
    BlendFunc blend{1, 0};
    Vec2 quadData;  // for programs that read it, else (0, 0)
    Color4F clearColor;
    bool isClear = false;
    // Drawn with a program whose inputs the frame cannot see (textures of its own):
    // never taken as unchanged.
    bool opaqueInputs = false;
    PixelRect clip;                  // the scissor in force (the whole screen without one)
    PixelRect bounds;                // the pixels it can touch, inside clip
    std::vector<PixelRect> changed;  // where its texture's content changed since the last frame
};

// True when both items put the same pixels on the screen given the same texture content.
bool sameDrawing(const ScreenItem& a, const ScreenItem& b);

// Up to a few rectangles that together cover every pixel added, inside a bounding
// rectangle (the screen, a texture). A rectangle merges with another when the merge adds
// few pixels that neither needs; rectangles may overlap (each is redrawn whole).
class DamageRegion {
public:
    explicit DamageRegion(const PixelRect& screen = PixelRect()) : _screen(screen) {}
    void add(const PixelRect& rect);
    void addScreen() { add(_screen); }
    void clear() { _rects.clear(); }
    // Forgets the rectangles lying wholly inside `area`.
    void dropInside(const PixelRect& area);
    bool empty() const { return _rects.empty(); }
    // The rectangles; one rectangle of the whole bounds when most of it changed.
    std::vector<PixelRect> rects() const;

    static constexpr size_t kMaxRects = 6;

private:
    void mergeInto(size_t index);

    PixelRect _screen;
    std::vector<PixelRect> _rects;
};

// Keeps what the previous frame drew and tells which parts of the screen the next frame
// changes: items matched in order across both frames with the same drawing add only where
// their texture changed; every other item adds its bounds, in the old frame and the new.
class ScreenDamage {
public:
    // The rectangles of `frame` that differ from the previous frame (the whole screen
    // after invalidate(), at the first frame, or when the screen size changed).
    std::vector<PixelRect> compare(const std::vector<ScreenItem>& frame, const PixelRect& screen) const;
    // `frame` becomes the previous frame (its contents are swapped out).
    void keep(std::vector<ScreenItem>& frame, const PixelRect& screen);
    void invalidate() { _valid = false; }
    // False after invalidate() and before the first frame kept.
    bool hasFrame() const { return _valid; }
    // The frame kept last (kept even when invalidated).
    const std::vector<ScreenItem>& previousFrame() const { return _previous; }

private:
    std::vector<ScreenItem> _previous;
    PixelRect _screen;
    bool _valid = false;
};

}  // namespace engine
