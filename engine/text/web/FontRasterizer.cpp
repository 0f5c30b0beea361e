// Text through stb_truetype, for builds without SDL_ttf (the browser build). Sizes,
// line skips and outlines follow what SDL_ttf gives on the desktop: the pixel size is
// the em size, a line is ascent to descent tall and lines are a line skip apart.
#include "engine/text/FontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/text/TextLayout.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<int> codepoints(const std::string& text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte. That byte, or a lead whose sequence runs past
        // the end, yields one U+FFFD and decoding resumes at the next byte.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For E2 82 AC that leaves 2, then 0x82, then 0x20AC.
        int cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Coverage (0..255) of one line of text, `width` x `height`, top row first.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// One font at one pixel size. `info` points into the file bytes held by Impl::files, so a Face
// must not be used after those are gone.
struct Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1.f;
    int ascent = 0;  // pixels
    int height = 0;  // ascent to descent
    int lineSkip = 0;

    // Pen movement in pixels from `cp` to the following code point, kerning included; `next` is 0
    // at the end of a line, where there is nothing to kern against. The result stays fractional so
    // that rounding errors don't add up along the line.
    float advance(int cp, int next) const {
        int adv = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &adv, &bearing);
        float x = adv * scale;
        if (next) x += stbtt_GetCodepointKernAdvance(&info, cp, next) * scale;
        return x;
    }

    int textWidth(const std::string& text) const {
        std::vector<int> cps = codepoints(text);
        float x = 0.f;
        for (size_t i = 0; i < cps.size(); ++i) x += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
        // Rounded up once, after summing. For a whole number `wrap`, the rounded width exceeds it
        // exactly when the raw sum does, so this agrees with the test in fitting().
        return static_cast<int>(std::ceil(x));
    }

    // How many code points of `text` fit in `wrap` pixels.
    int fitting(const std::string& text, int wrap) const {
        std::vector<int> cps = codepoints(text);
        float x = 0.f;
        int count = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            x += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
            if (x > wrap) break;
            ++count;
        }
        return count;
    }

    // Draws the glyphs along a fractional pen position, using the same advances as textWidth(),
    // into a bitmap exactly as wide as that measure. Parts of a glyph that reach outside the
    // bitmap are clipped. A line with no width returns without any alpha bytes.
    Coverage renderLine(const std::string& text) const {
        Coverage out;
        out.width = textWidth(text);
        out.height = height;
        if (out.width <= 0 || out.height <= 0) return out;
        out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
        std::vector<int> cps = codepoints(text);
        float x = 0.f;
        for (size_t i = 0; i < cps.size(); ++i) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The glyph is rasterised at the pen's fractional part and placed at its whole part: a
            // pen at 10.25 draws with a shift of 0.25 from column 10 + x0.
            float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&info, cps[i], scale, scale, shift, 0.f, &x0, &y0, &x1, &y1);
            int w = x1 - x0, h = y1 - y0;
            if (w > 0 && h > 0) {
                std::vector<unsigned char> glyph(static_cast<size_t>(w) * h);
                stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), w, h, w, scale, scale, shift, 0.f,
                                                  cps[i]);
                int left = static_cast<int>(std::floor(x)) + x0;
                // y0 counts from the baseline with y pointing down, so it is negative above it: an
                // ascent of 12 and a y0 of -9 start the glyph at row 3.
                int top = ascent + y0;
                for (int gy = 0; gy < h; ++gy) {
                    int ty = top + gy;
                    if (ty < 0 || ty >= out.height) continue;
                    for (int gx = 0; gx < w; ++gx) {
                        int tx = left + gx;
                        if (tx < 0 || tx >= out.width) continue;
                        uint8_t& dst = out.alpha[static_cast<size_t>(ty) * out.width + tx];
                        // Neighbouring glyph boxes can overlap, so coverage is added and capped at
                        // 255 instead of overwritten; 200 and 100 give 255, not a wrapped 44.
                        dst = static_cast<uint8_t>(
                            std::min(255, dst + glyph[static_cast<size_t>(gy) * w + gx]));
                    }
                }
            }
            x += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
        }
        return out;
    }
};

// The line grown by `pad` pixels on every side, each pixel taking the strongest
// coverage within a disc of radius `pad`, as a stroked outline does.
Coverage outlineOf(const Coverage& line, int pad) {
    Coverage out;
    out.width = line.width + 2 * pad;
    out.height = line.height + 2 * pad;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    std::vector<std::pair<int, int>> disc;
    for (int dy = -pad; dy <= pad; ++dy)
        for (int dx = -pad; dx <= pad; ++dx)
            if (dx * dx + dy * dy <= pad * pad + pad) disc.emplace_back(dx, dy);
    for (int y = 0; y < line.height; ++y) {
        for (int x = 0; x < line.width; ++x) {
            uint8_t a = line.alpha[static_cast<size_t>(y) * line.width + x];
            if (a == 0) continue;
            for (const auto& [dx, dy] : disc) {
                // No bounds check is needed: dx and dy stay within -pad..pad, and `out` is larger
                // than the line by exactly that much on each side.
                uint8_t& dst = out.alpha[static_cast<size_t>(y + pad + dy) * out.width + (x + pad + dx)];
                dst = std::max(dst, a);
            }
        }
    }
    return out;
}

void blend(const Coverage& glyphs, int dstX, int dstY, const Color4B& color, TextBitmap& out) {
    auto alphaAt = [&glyphs](int x, int y) {
        return glyphs.alpha[static_cast<size_t>(y) * glyphs.width + x];
    };
    blendCoverage(glyphs.width, glyphs.height, alphaAt, dstX, dstY, color, out);
}

// The callbacks keep the bare pointer, so the measure may be used only while the face stays
// cached.
TextMeasure measureOf(const Face* face) {
    return {[face](const std::string& text) { return face->textWidth(text); },
            [face](const std::string& text, int wrap) { return face->fitting(text, wrap); }};
}

}  // namespace

// Two cache levels: the bytes of a font file are kept once per path and shared by the faces made
// from them, one per path and size. Both are maps whose elements keep their address when others
// are added, which the returned Face pointers and the data pointers inside the faces depend on.
struct FontRasterizer::Impl {
    std::map<std::string, std::vector<unsigned char>> files;
    std::map<std::pair<std::string, int>, Face> faces;
    std::set<std::string> reportedMissing;

    const Face* face(const std::string& path, int size) {
        auto key = std::make_pair(path, size);
        auto it = faces.find(key);
        if (it != faces.end()) return &it->second;
        auto file = files.find(path);
        if (file == files.end()) {
            std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
            // An empty result is stored too, so that path is not read again until clearCache().
            file = files.emplace(path, std::move(bytes)).first;
        }
        Face made;
        const unsigned char* data = file->second.data();
        // An empty file has no data to parse, so it goes straight to the failure branch.
        int offset = file->second.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
        if (offset < 0 || !stbtt_InitFont(&made.info, data, offset)) {
            // insert() reports true only for a new path, which limits the log to one message per
            // path. The failed face itself is not cached, so later calls come through here again.
            if (reportedMissing.insert(path).second) logError("FONT: cannot open font '%s'", path.c_str());
            return nullptr;
        }
        made.scale = stbtt_ScaleForMappingEmToPixels(&made.info, static_cast<float>(size));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&made.info, &ascent, &descent, &gap);
        made.ascent = static_cast<int>(std::ceil(ascent * made.scale));
        // The descent is negative in font units, hence the sign change. Ascent and descent round
        // up separately, while the line skip rounds their sum: at a scale of 0.01, an ascent of
        // 1901, a descent of -498 and no gap give a height of 20 + 5 = 25 but a skip of 24.
        made.height = made.ascent + static_cast<int>(std::ceil(-descent * made.scale));
        made.lineSkip = static_cast<int>(std::lround((ascent - descent + gap) * made.scale));
        return &faces.emplace(key, std::move(made)).first->second;
    }
};

FontRasterizer& FontRasterizer::getInstance() {
    static FontRasterizer instance;
    return instance;
}

FontRasterizer::FontRasterizer() : _impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
FontRasterizer::~FontRasterizer() = default;

// Faces and file bytes must go together, since each face points into the bytes. Any Face pointer
// or TextMeasure obtained earlier is invalid afterwards. The list of reported paths stays, so a
// missing font is not logged again.
void FontRasterizer::clearCache() {
    _impl->faces.clear();
    _impl->files.clear();
}

std::vector<std::string> FontRasterizer::breakLines(const std::string& text, const TextStyle& style) {
    const Face* font = _impl->face(style.fontPath, std::max(style.pixelSize, 1));
    if (!font) return {};
    // A fixed box width takes precedence over the wrap width.
    return breakTextLines(text, style.boxWidth > 0 ? style.boxWidth : style.wrapWidth, measureOf(font));
}

bool FontRasterizer::render(const std::string& text, const TextStyle& style, TextBitmap& out) {
    out = TextBitmap{};
    const Face* font = _impl->face(style.fontPath, std::max(style.pixelSize, 1));
    if (!font) return false;

    std::vector<std::string> lines;
    // breakTextLines() would return one empty line for empty text, so it is skipped to keep the
    // line count at 0.
    if (!text.empty()) lines = breakLines(text, style);
    std::vector<int> widths;
    for (const auto& line : lines) widths.push_back(font->textWidth(line));
    std::vector<LineOrigin> origins = placeTextLines(lines, widths, font->lineSkip, style, out);

    const int pad = std::max(style.outlineSize, 0);
    const int sdx = style.shadow ? style.shadowDx : 0;
    const int sdy = style.shadow ? style.shadowDy : 0;
    // `origins` is either empty, when there is nothing to draw, or has one entry per line.
    for (size_t i = 0; i < origins.size(); ++i) {
        if (lines[i].empty()) continue;
        const int x = origins[i].x, y = origins[i].y;
        Coverage glyphs = font->renderLine(lines[i]);
        // Painted from back to front: shadow, outline, glyphs. The shadow is cast by the glyphs
        // alone, without the outline. As this runs line by line, a lower line's shadow or outline
        // can cover the glyphs of the line above where they overlap.
        if (style.shadow) blend(glyphs, x + sdx, y + sdy, style.shadowColor, out);
        // The outline bitmap has `pad` extra pixels on each side, so it starts that much earlier
        // to stay centred on the glyphs.
        if (pad > 0) blend(outlineOf(glyphs, pad), x - pad, y - pad, style.outlineColor, out);
        blend(glyphs, x, y, style.color, out);
    }
    return true;
}

}  // namespace engine
