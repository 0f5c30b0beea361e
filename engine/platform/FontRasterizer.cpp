/*
 * Lays out text and draws it into a premultiplied RGBA bitmap with SDL_ttf. The render method gets
 * an open font from the cache in Impl, has breakLines wrap the text, works out the size of the
 * block and the part of it that holds ink, then blends each line as shadow, outline and fill. Only
 * the ink rectangle gets pixels; width and height describe the full area. The font library must be
 * running before a font is opened and until the last one is closed.
 */
#include "platform/FontRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/Log.h"

namespace engine {

namespace {

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceFreer>;

int textWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    // Text that cannot be measured counts as 0 wide and so fits on a line.
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Byte length of the first `chars` UTF-8 code points of `text`.
size_t utf8Prefix(const std::string& text, int chars) {
    // Continuation bytes have the form 10xxxxxx and belong to the code point before them, so a
    // two-byte letter such as C3 A9 counts as one char and adds 2.
    size_t i = 0;
    while (i < text.size() && chars > 0) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

// Splits a word that is wider than `wrap` on its own into pieces that fit.
void breakLongWord(TTF_Font* font, std::string word, int wrap, std::vector<std::string>& lines,
                   std::string& rest) {
    while (textWidth(font, word) > wrap) {
        int extent = 0, count = 0;
        TTF_MeasureUTF8(font, word.c_str(), wrap, &extent, &count);
        // The count is in characters, not bytes, hence utf8Prefix. At least one character is taken
        // even when none fits; otherwise the word would never get shorter and the loop would not
        // end.
        size_t cut = utf8Prefix(word, std::max(count, 1));
        lines.push_back(word.substr(0, cut));
        word = word.substr(cut);
    }
    rest = word;
}

void breakParagraph(TTF_Font* font, const std::string& paragraph, int wrap, std::vector<std::string>& lines) {
    // A paragraph that fits is kept whole, and an empty one still adds an empty line.
    if (wrap <= 0 || textWidth(font, paragraph) <= wrap) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    size_t start = 0;
    // The bound is inclusive so that a trailing space yields one last empty word. After the final
    // word, start is size + 1 and the loop ends.
    while (start <= paragraph.size()) {
        size_t space = paragraph.find(' ', start);
        if (space == std::string::npos) space = paragraph.size();
        std::string word = paragraph.substr(start, space - start);
        start = space + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(font, candidate) <= wrap) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        // A word that fits by itself comes back whole as the new line. A longer one leaves its
        // last piece there, so the next words can join it.
        breakLongWord(font, word, wrap, lines, line);
    }
    lines.push_back(line);
}

// Source-over of a coverage mask in one colour onto premultiplied RGBA.
void blendCoverage(const SDL_Surface* glyphs, int dstX, int dstY, const Color4B& color, TextBitmap& out) {
    // Pixels are read as 32-bit values, which renderLine ensures by converting to ARGB8888. Only
    // alpha is used, as the glyphs are drawn in white.
    const auto* format = glyphs->format;
    for (int y = 0; y < glyphs->h; ++y) {
        int ty = dstY + y;
        if (ty < 0 || ty >= out.inkHeight) continue;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                            static_cast<size_t>(y) * glyphs->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            int tx = dstX + x;
            if (tx < 0 || tx >= out.inkWidth) continue;
            uint32_t coverage = (row[x] & format->Amask) >> format->Ashift;
            if (coverage == 0) continue;
            uint32_t a = coverage * color.a / 255;
            uint8_t* p = &out.pixels[(static_cast<size_t>(ty) * out.inkWidth + tx) * 4];
            uint32_t keep = 255 - a;
            // The sum cannot pass 255, because the first part is at most a and the second at most
            // keep. With a 128, colour 100 over 200 gives 50 + 99 = 149.
            p[0] = static_cast<uint8_t>(color.r * a / 255 + p[0] * keep / 255);
            p[1] = static_cast<uint8_t>(color.g * a / 255 + p[1] * keep / 255);
            p[2] = static_cast<uint8_t>(color.b * a / 255 + p[2] * keep / 255);
            p[3] = static_cast<uint8_t>(a + p[3] * keep / 255);
        }
    }
}

SurfaceHandle renderLine(TTF_Font* font, const std::string& line) {
    SurfaceHandle surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The conversion reads the old surface before reset frees it. If it fails, the handle is
        // left null, which callers must check.
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    return surface;
}

}  // namespace

struct FontRasterizer::Impl {
    bool ready = false;
    std::map<std::pair<std::string, int>, FontHandle> fonts;
    // Paths already logged. A font that fails to open is tried again on each request but reported
    // once, whatever the size.
    std::set<std::string> reportedMissing;

    // The cache keeps ownership of the returned font, so the pointer is good only until clearCache
    // or destruction. Each path and size pair has its own entry.
    TTF_Font* font(const std::string& path, int size) {
        if (!ready) return nullptr;
        auto key = std::make_pair(path, size);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second.get();
        FontHandle opened(TTF_OpenFont(path.c_str(), size));
        if (!opened) {
            if (reportedMissing.insert(path).second) {
                logError("FONT: cannot open font '%s': %s", path.c_str(), TTF_GetError());
            }
            return nullptr;
        }
        TTF_Font* raw = opened.get();
        fonts.emplace(key, std::move(opened));
        return raw;
    }
};

FontRasterizer& FontRasterizer::getInstance() {
    static FontRasterizer instance;
    return instance;
}

FontRasterizer::FontRasterizer() : _impl(std::make_unique<Impl>()) {
    _impl->ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!_impl->ready) logError("FONT: cannot start the font library: %s", TTF_GetError());
}

FontRasterizer::~FontRasterizer() {
    bool ready = _impl->ready;
    // Closes the cached fonts, which must happen before TTF_Quit; the ready flag is copied first
    // because it goes away with _impl.
    _impl.reset();
    if (ready) TTF_Quit();
}

void FontRasterizer::clearCache() {
    _impl->fonts.clear();
}

std::vector<std::string> FontRasterizer::breakLines(const std::string& text, const TextStyle& style) {
    std::vector<std::string> lines;
    TTF_Font* font = _impl->font(style.fontPath, std::max(style.pixelSize, 1));
    if (!font) return lines;
    // A box width takes precedence over the wrap width; if neither is positive, only newlines
    // break lines.
    int wrap = style.boxWidth > 0 ? style.boxWidth : style.wrapWidth;
    size_t start = 0;
    while (true) {
        size_t newline = text.find('\n', start);
        // At the last paragraph newline is npos, and substr cuts the oversized count to the end of
        // the text.
        breakParagraph(font, text.substr(start, newline - start), wrap, lines);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

bool FontRasterizer::render(const std::string& text, const TextStyle& style, TextBitmap& out) {
    out = TextBitmap{};
    TTF_Font* font = _impl->font(style.fontPath, std::max(style.pixelSize, 1));
    if (!font) return false;

    std::vector<std::string> lines;
    // breakLines would return one empty line for empty text, giving it a line's height, so it is
    // not called.
    if (!text.empty()) lines = breakLines(text, style);
    const int lineSkip = TTF_FontLineSkip(font);
    int widest = 0;
    std::vector<int> widths;
    for (const auto& line : lines) {
        widths.push_back(textWidth(font, line));
        widest = std::max(widest, widths.back());
    }

    // The text block grows by the outline on every side and by the shadow offset.
    const int pad = std::max(style.outlineSize, 0);
    const int sdx = style.shadow ? style.shadowDx : 0;
    const int sdy = style.shadow ? style.shadowDy : 0;
    // With the widest line at 100, an outline of 2 and a shadow offset of -3, the block is 100 + 4
    // + 3 = 107 wide.
    const int blockW = lines.empty() ? 0 : widest + 2 * pad + std::abs(sdx);
    const int blockH =
        lines.empty() ? 0 : static_cast<int>(lines.size()) * lineSkip + 2 * pad + std::abs(sdy);
    out.width = style.boxWidth > 0 ? style.boxWidth : blockW;
    out.height = style.boxHeight > 0 ? style.boxHeight : blockH;
    out.lineCount = static_cast<int>(lines.size());
    if (lines.empty()) return true;

    int blockY = 0;
    // Text taller than its box makes blockY negative, and the overflow is cut off below.
    if (style.vAlignment == TextVAlignment::CENTER) blockY = (out.height - blockH) / 2;
    if (style.vAlignment == TextVAlignment::BOTTOM) blockY = out.height - blockH;
    // Left edge of a line together with its outline and shadow. It can be negative when the line
    // is wider than the box.
    auto lineX = [&](int width) {
        int room = out.width - (width + 2 * pad + std::abs(sdx));
        if (style.hAlignment == TextHAlignment::CENTER) return room / 2;
        if (style.hAlignment == TextHAlignment::RIGHT) return room;
        return 0;
    };
    int left = out.width, right = 0;
    for (int w : widths) {
        left = std::min(left, lineX(w));
        right = std::max(right, lineX(w) + w + 2 * pad + std::abs(sdx));
    }
    // The ink rectangle spans all lines but is clipped to the bitmap, so the pixel buffer never
    // covers more than width by height.
    out.inkX = std::max(left, 0);
    out.inkY = std::max(blockY, 0);
    out.inkWidth = std::min(right, out.width) - out.inkX;
    out.inkHeight = std::min(blockY + blockH, out.height) - out.inkY;
    if (out.inkWidth <= 0 || out.inkHeight <= 0) {
        out.inkWidth = out.inkHeight = 0;
        return true;
    }
    out.pixels.assign(static_cast<size_t>(out.inkWidth) * out.inkHeight * 4, 0);

    // Glyph origin of each line inside the ink rectangle, before outline and shadow.
    const int originX = pad + std::max(-sdx, 0) - out.inkX;
    const int originY = blockY + pad + std::max(-sdy, 0) - out.inkY;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing, but its index still counts in y and keeps the gap.
        if (lines[i].empty()) continue;
        int x = lineX(widths[i]) + originX;
        int y = originY + static_cast<int>(i) * lineSkip;
        SurfaceHandle glyphs = renderLine(font, lines[i]);
        if (!glyphs) {
            logError("FONT: cannot draw text: %s", TTF_GetError());
            out = TextBitmap{};
            return false;
        }
        // Later layers cover earlier ones, so the order must stay shadow, outline, fill.
        if (style.shadow) blendCoverage(glyphs.get(), x + sdx, y + sdy, style.shadowColor, out);
        if (pad > 0) {
            TTF_SetFontOutline(font, pad);
            SurfaceHandle outline = renderLine(font, lines[i]);
            // The font is shared through the cache, so the outline has to go back to 0 or later
            // measuring and drawing would include it.
            TTF_SetFontOutline(font, 0);
            // The outlined glyphs reach pad pixels further on each side, hence the shift. If they
            // cannot be drawn, the line goes without an outline.
            if (outline) blendCoverage(outline.get(), x - pad, y - pad, style.outlineColor, out);
        }
        blendCoverage(glyphs.get(), x, y, style.color, out);
    }
    return true;
}

}  // namespace engine
