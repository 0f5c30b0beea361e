/*
 * Breaks text into lines and draws them into a bitmap with SDL_ttf. Line breaking and drawing take
 * their font from one cache of open fonts, keyed by path and pixel size, so the widths measured
 * are those of the font drawn. Drawing first has the lines placed, which also prepares the bitmap,
 * then blends each line's shadow, outline and fill in that order. Fonts are changed briefly while
 * an outline is drawn, so one must not be used from two threads at once.
 */
#include "engine/text/FontRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/text/TextLayout.h"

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

// A failed measurement counts as width 0, so the line is still placed rather than the whole text
// given up.
int textWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Draws a line's coverage (the alpha of an ARGB surface) in one colour into `out`.
void blendSurface(const SDL_Surface* glyphs, int dstX, int dstY, const Color4B& color, TextBitmap& out) {
    const auto* format = glyphs->format;
    auto alphaAt = [glyphs, format](int x, int y) {
        // The pitch is in bytes and may include padding, so the row is found by bytes before it is
        // read as 32-bit pixels. A pixel 0x80FFFFFF gives coverage 128.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                            static_cast<size_t>(y) * glyphs->pitch);
        return (row[x] & format->Amask) >> format->Ashift;
    };
    blendCoverage(glyphs->w, glyphs->h, alphaAt, dstX, dstY, color, out);
}

// The two functions keep the bare font pointer, so they must not be used after clearCache has
// closed the font. The second tells how many characters fit in wrap pixels, 0 when measuring
// fails.
TextMeasure measureOf(TTF_Font* font) {
    return {[font](const std::string& text) { return textWidth(font, text); },
            [font](const std::string& text, int wrap) {
                int extent = 0, count = 0;
                TTF_MeasureUTF8(font, text.c_str(), wrap, &extent, &count);
                return count;
            }};
}

// Drawn in white because only the alpha is used later, which lets one surface serve both shadow
// and fill. The conversion guarantees the 32-bit pixels blendSurface reads; null means that
// drawing or converting failed.
SurfaceHandle renderLine(TTF_Font* font, const std::string& line) {
    SurfaceHandle surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    return surface;
}

}  // namespace

struct FontRasterizer::Impl {
    bool ready = false;
    std::map<std::pair<std::string, int>, FontHandle> fonts;
    std::set<std::string> reportedMissing;

    TTF_Font* font(const std::string& path, int size) {
        if (!ready) return nullptr;
        auto key = std::make_pair(path, size);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second.get();
        FontHandle opened(TTF_OpenFont(path.c_str(), size));
        if (!opened) {
            // Logged once per path, whatever the size. The failure itself is not cached, so each
            // later request tries to open the file again.
            if (reportedMissing.insert(path).second) {
                logError("FONT: cannot open font '%s': %s", path.c_str(), TTF_GetError());
            }
            return nullptr;
        }
        // Taken before the move, which leaves the handle empty.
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
    // Copied first because the next line destroys the state holding it. That line also closes the
    // cached fonts, which has to happen while the library is still running.
    bool ready = _impl->ready;
    _impl.reset();
    if (ready) TTF_Quit();
}

void FontRasterizer::clearCache() {
    _impl->fonts.clear();
}

std::vector<std::string> FontRasterizer::breakLines(const std::string& text, const TextStyle& style) {
    TTF_Font* font = _impl->font(style.fontPath, std::max(style.pixelSize, 1));
    if (!font) return {};
    // A positive box width takes precedence over the wrap width.
    return breakTextLines(text, style.boxWidth > 0 ? style.boxWidth : style.wrapWidth, measureOf(font));
}

bool FontRasterizer::render(const std::string& text, const TextStyle& style, TextBitmap& out) {
    out = TextBitmap{};
    TTF_Font* font = _impl->font(style.fontPath, std::max(style.pixelSize, 1));
    if (!font) return false;

    std::vector<std::string> lines;
    if (!text.empty()) lines = breakLines(text, style);
    std::vector<int> widths;
    for (const auto& line : lines) widths.push_back(textWidth(font, line));
    // Runs for empty text too, with no lines, so the bitmap is still laid out and the call
    // succeeds. The loop below uses one index for origins and lines, so there must not be more
    // origins than lines.
    std::vector<LineOrigin> origins = placeTextLines(lines, widths, TTF_FontLineSkip(font), style, out);

    const int pad = std::max(style.outlineSize, 0);
    const int sdx = style.shadow ? style.shadowDx : 0;
    const int sdy = style.shadow ? style.shadowDy : 0;
    for (size_t i = 0; i < origins.size(); ++i) {
        if (lines[i].empty()) continue;
        const int x = origins[i].x, y = origins[i].y;
        // Rendered while the font has no outline, for the shadow and the fill.
        SurfaceHandle glyphs = renderLine(font, lines[i]);
        if (!glyphs) {
            logError("FONT: cannot draw text: %s", TTF_GetError());
            out = TextBitmap{};
            return false;
        }
        if (style.shadow) blendSurface(glyphs.get(), x + sdx, y + sdy, style.shadowColor, out);
        if (pad > 0) {
            // The outline setting belongs to the cached font, so it goes back to 0 at once; left
            // on, it would affect later measuring and drawing.
            TTF_SetFontOutline(font, pad);
            SurfaceHandle outline = renderLine(font, lines[i]);
            TTF_SetFontOutline(font, 0);
            // An outlined surface reaches pad pixels further on each side, so it starts that much
            // earlier: with pad 2, text at x 10 has its outline at 8. If the outline cannot be
            // drawn, the text appears without it.
            if (outline) blendSurface(outline.get(), x - pad, y - pad, style.outlineColor, out);
        }
        // Comes last so that the fill covers the inner part of the outline.
        blendSurface(glyphs.get(), x, y, style.color, out);
    }
    return true;
}

}  // namespace engine
