#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/TextAlignment.h"
#include "engine/math/Color.h"

namespace engine {

// How a piece of text is laid out and coloured; every length is in pixels.
struct TextStyle {
    std::string fontPath;  // absolute path of a TTF/OTF file
    int pixelSize = 12;
    Color4B color = {255, 255, 255, 255};
    // Lines longer than this break at spaces (or inside a word that alone is too
    // long); 0 breaks only at '\n'.
    int wrapWidth = 0;
    // A fixed box; 0 in either direction fits that direction to the text. Text
    // outside a fixed box is cut off.
    int boxWidth = 0;
    int boxHeight = 0;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    int outlineSize = 0;  // 0: no outline
    Color4B outlineColor = {0, 0, 0, 255};
    bool shadow = false;
    int shadowDx = 0;  // shadow offset, y pointing down
    int shadowDy = 0;
    Color4B shadowColor = {0, 0, 0, 128};
};

// The result of rasterising: a box of width x height pixels of which only the
// ink rectangle carries pixels (premultiplied RGBA rows, top row first), so the
// transparent rest never has to be drawn.
struct TextBitmap {
    int width = 0;
    int height = 0;
    int inkX = 0;  // from the box's top-left corner
    int inkY = 0;
    int inkWidth = 0;
    int inkHeight = 0;
    std::vector<uint8_t> pixels;  // inkWidth * inkHeight * 4 bytes
    int lineCount = 0;
};

// Turns UTF-8 text into pixels through SDL_ttf. Opened fonts stay cached by path
// and pixel size for the life of the process.
class FontRasterizer {
public:
    static FontRasterizer& getInstance();
    ~FontRasterizer();

    // Lays out and draws `text`. False when the font cannot be opened (logged once
    // per path) or drawing fails; `out` is then an empty bitmap. Empty text gives
    // true with no lines and no ink (the box keeps its fixed size, if any).
    bool render(const std::string& text, const TextStyle& style, TextBitmap& out);

    // The lines `text` breaks into under `style` (its wrap width or box width);
    // empty when the font cannot be opened.
    std::vector<std::string> breakLines(const std::string& text, const TextStyle& style);

    // Closes every cached font.
    void clearCache();

private:
    FontRasterizer();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
