#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/text/FontRasterizer.h"

namespace engine {

// Line breaking and placement of text, shared by the font rasterizers; measuring and
// drawing glyphs are theirs.
struct TextMeasure {
    // Width of a line in pixels.
    std::function<int(const std::string& text)> width;
    // How many code points of `text`, from its start, fit in `wrap` pixels.
    std::function<int(const std::string& text, int wrap)> fitting;
};

// Byte length of the first `chars` UTF-8 code points of `text`.
size_t utf8Prefix(const std::string& text, int chars);

// The lines `text` breaks into: at '\n', and at spaces (or inside a word that alone is
// too wide) where a line would be wider than `wrap`; 0 breaks only at '\n'.
std::vector<std::string> breakTextLines(const std::string& text, int wrap, const TextMeasure& measure);

// Where each line's glyphs go inside the ink rectangle, before outline and shadow.
struct LineOrigin {
    int x = 0;
    int y = 0;
};

// Sizes `out`'s box and ink rectangle for `lines` (their widths in `widths`, a line
// skip apart) under `style`, and allocates the ink's pixels. Empty when nothing is
// drawn (no lines, or ink outside the box).
std::vector<LineOrigin> placeTextLines(const std::vector<std::string>& lines, const std::vector<int>& widths,
                                       int lineSkip, const TextStyle& style, TextBitmap& out);

// Source-over of a coverage mask (`alphaAt(x, y)` 0..255 over width x height) in one
// colour onto the premultiplied ink of `out`, its top-left corner at (dstX, dstY).
template <class AlphaAt>
void blendCoverage(int width, int height, AlphaAt alphaAt, int dstX, int dstY, const Color4B& color,
                   TextBitmap& out) {
    for (int y = 0; y < height; ++y) {
        int ty = dstY + y;
        if (ty < 0 || ty >= out.inkHeight) continue;
        for (int x = 0; x < width; ++x) {
            int tx = dstX + x;
            if (tx < 0 || tx >= out.inkWidth) continue;
            uint32_t coverage = alphaAt(x, y);
            if (coverage == 0) continue;
            uint32_t a = coverage * color.a / 255;
            uint8_t* p = &out.pixels[(static_cast<size_t>(ty) * out.inkWidth + tx) * 4];
            uint32_t keep = 255 - a;
            p[0] = static_cast<uint8_t>(color.r * a / 255 + p[0] * keep / 255);
            p[1] = static_cast<uint8_t>(color.g * a / 255 + p[1] * keep / 255);
            p[2] = static_cast<uint8_t>(color.b * a / 255 + p[2] * keep / 255);
            p[3] = static_cast<uint8_t>(a + p[3] * keep / 255);
        }
    }
}

}  // namespace engine
