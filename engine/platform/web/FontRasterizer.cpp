// Text through stb_truetype, for builds without SDL_ttf (the browser build). Sizes,
// line skips and outlines follow what SDL_ttf gives on the desktop: the pixel size is
// the em size, a line is ascent to descent tall and lines are a line skip apart.
#include "platform/FontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "base/FileUtils.h"
#include "base/Log.h"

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
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte (0x80 to 0xBF) matches no case and gives 0.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray byte, or a sequence running past the end of the text, costs one byte only, so
        // decoding resumes at the very next one.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For C3 A9 it is 0x7F >> 2 = 0x1F,
        // leaving 3; then 3 << 6 | 0x29 gives 0xE9.
        int cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Byte length of the first `chars` UTF-8 code points of `text`.
size_t utf8Prefix(const std::string& text, int chars) {
    size_t i = 0;
    while (i < text.size() && chars > 0) {
        // Steps over a lead byte and then its continuation bytes (10xxxxxx), so a cut at the
        // result never splits a character. Asking for more characters than there are gives the
        // whole length.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

// Coverage (0..255) of one line of text, `width` x `height`, top row first.
struct Coverage {
    int width = 0;
    int height = 0;
    // Row by row, pixel (x, y) at y * width + x; left empty when the line has no area.
    std::vector<uint8_t> alpha;
};

// A font at one pixel size. `info` keeps a pointer into the font file's data rather than a copy,
// so the bytes held in Impl::files must outlive the face.
struct Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1.f;
    int ascent = 0;  // pixels
    int height = 0;  // ascent to descent
    int lineSkip = 0;

    // Pen movement in fractional pixels, with the kerning towards `next`; a `next` of 0 marks the
    // end of the text and adds none.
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
        // Rounded up once, after summing: three advances of 5.4 make 16.2 and so 17 pixels, not
        // 18.
        return static_cast<int>(std::ceil(x));
    }

    // How many code points of `text` fit in `wrap` pixels.
    int fitting(const std::string& text, int wrap) const {
        std::vector<int> cps = codepoints(text);
        float x = 0.f;
        int count = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            x += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
            // With advances of 6 and a wrap of 13 the sums run 6, 12, 18, so two fit. The result
            // is 0 when even the first is too wide.
            if (x > wrap) break;
            ++count;
        }
        return count;
    }

    // Walks the pen with the same advances that textWidth() sums, so the bitmap's width and the
    // glyph positions agree.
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
            // The glyph is rasterized at the pen's fraction and placed at its whole part: at x =
            // 12.25 it is drawn with shift 0.25 from column 12. The box and the bitmap must get
            // the same shift, or the bitmap would not fit its box.
            float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&info, cps[i], scale, scale, shift, 0.f, &x0, &y0, &x1, &y1);
            int w = x1 - x0, h = y1 - y0;
            if (w > 0 && h > 0) {
                std::vector<unsigned char> glyph(static_cast<size_t>(w) * h);
                stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), w, h, w, scale, scale, shift, 0.f,
                                                  cps[i]);
                int left = static_cast<int>(std::floor(x)) + x0;
                // y0 counts down from the baseline and is negative above it: with an ascent of 12
                // and y0 of -9 the glyph starts at row 3.
                int top = ascent + y0;
                for (int gy = 0; gy < h; ++gy) {
                    int ty = top + gy;
                    if (ty < 0 || ty >= out.height) continue;
                    for (int gx = 0; gx < w; ++gx) {
                        int tx = left + gx;
                        if (tx < 0 || tx >= out.width) continue;
                        uint8_t& dst = out.alpha[static_cast<size_t>(ty) * out.width + tx];
                        // Neighbouring glyphs may overlap, so coverage adds up and stops at 255
                        // instead of wrapping round.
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
    // The extra `pad` in the limit rounds the disc out: for pad 1 the limit is 2 and the corners
    // count; for pad 2 it is 6, so (2, 1) is in and (2, 2) is out.
    for (int dy = -pad; dy <= pad; ++dy)
        for (int dx = -pad; dx <= pad; ++dx)
            if (dx * dx + dy * dy <= pad * pad + pad) disc.emplace_back(dx, dy);
    for (int y = 0; y < line.height; ++y) {
        for (int x = 0; x < line.width; ++x) {
            uint8_t a = line.alpha[static_cast<size_t>(y) * line.width + x];
            if (a == 0) continue;
            for (const auto& [dx, dy] : disc) {
                // Needs no bounds check: the offsets stay within `pad` and the output has that
                // margin on every side.
                uint8_t& dst = out.alpha[static_cast<size_t>(y + pad + dy) * out.width + (x + pad + dx)];
                dst = std::max(dst, a);
            }
        }
    }
    return out;
}

// Cuts a word into pieces that fit, pushing each as a finished line, and hands the tail back in
// `rest` as the line still being filled. A word that already fits passes through whole.
void breakLongWord(const Face& face, std::string word, int wrap, std::vector<std::string>& lines,
                   std::string& rest) {
    while (face.textWidth(word) > wrap) {
        // At least one character is taken even if it is wider than `wrap`; a cut of zero would
        // leave the word unchanged and the loop would never end.
        size_t cut = utf8Prefix(word, std::max(face.fitting(word, wrap), 1));
        lines.push_back(word.substr(0, cut));
        word = word.substr(cut);
    }
    rest = word;
}

// Greedy wrapping: words join the current line while it still fits. A wrap of 0 or less means no
// wrapping.
void breakParagraph(const Face& face, const std::string& paragraph, int wrap,
                    std::vector<std::string>& lines) {
    if (wrap <= 0 || face.textWidth(paragraph) <= wrap) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t space = paragraph.find(' ', start);
        if (space == std::string::npos) space = paragraph.size();
        std::string word = paragraph.substr(start, space - start);
        // After the last word this is one past the paragraph's size, which ends the loop.
        start = space + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (face.textWidth(candidate) <= wrap) {
            line = candidate;
            continue;
        }
        // The full line must be pushed first, because breakLongWord() then overwrites `line` with
        // the start of the next one.
        if (!line.empty()) lines.push_back(line);
        breakLongWord(face, word, wrap, lines, line);
    }
    lines.push_back(line);
}

// Source-over of a coverage mask in one colour onto premultiplied RGBA.
void blendCoverage(const Coverage& glyphs, int dstX, int dstY, const Color4B& color, TextBitmap& out) {
    for (int y = 0; y < glyphs.height; ++y) {
        int ty = dstY + y;
        if (ty < 0 || ty >= out.inkHeight) continue;
        for (int x = 0; x < glyphs.width; ++x) {
            int tx = dstX + x;
            if (tx < 0 || tx >= out.inkWidth) continue;
            uint32_t coverage = glyphs.alpha[static_cast<size_t>(y) * glyphs.width + x];
            if (coverage == 0) continue;
            // The mask scales the colour's own alpha: coverage 128 at alpha 200 gives 100.
            uint32_t a = coverage * color.a / 255;
            uint8_t* p = &out.pixels[(static_cast<size_t>(ty) * out.inkWidth + tx) * 4];
            uint32_t keep = 255 - a;
            // The colour is premultiplied here, and what lies beneath keeps the remaining share:
            // red 255 at a = 100 over 200 gives 100 + 121 = 221. The two shares are at most a and
            // 255 - a, so the sum fits a byte.
            p[0] = static_cast<uint8_t>(color.r * a / 255 + p[0] * keep / 255);
            p[1] = static_cast<uint8_t>(color.g * a / 255 + p[1] * keep / 255);
            p[2] = static_cast<uint8_t>(color.b * a / 255 + p[2] * keep / 255);
            p[3] = static_cast<uint8_t>(a + p[3] * keep / 255);
        }
    }
}

}  // namespace

// Font data is cached by path and shared by the faces of every size made from it. Map entries do
// not move when others are added, so a pointer from face() holds until the cache is cleared.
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
            // Whatever the load returned is kept, even when empty, so the file is not read again
            // before clearCache().
            file = files.emplace(path, std::move(bytes)).first;
        }
        Face made;
        const unsigned char* data = file->second.data();
        int offset = file->second.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
        if (offset < 0 || !stbtt_InitFont(&made.info, data, offset)) {
            // Logged once per path; clearCache() leaves this set alone, so the message does not
            // come back after it.
            if (reportedMissing.insert(path).second) logError("FONT: cannot open font '%s'", path.c_str());
            return nullptr;
        }
        made.scale = stbtt_ScaleForMappingEmToPixels(&made.info, static_cast<float>(size));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&made.info, &ascent, &descent, &gap);
        made.ascent = static_cast<int>(std::ceil(ascent * made.scale));
        // The descent is negative in the font's metrics. Both parts round up on their own: 11.2
        // and -2.9 pixels make 12 + 3 = 15, while the line skip rounds the plain sum and can be
        // smaller.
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

// Defined here because destroying the unique_ptr needs the complete Impl.
FontRasterizer::~FontRasterizer() = default;

// Both maps go together, since faces point into the file data. The next use of a font loads it
// again.
void FontRasterizer::clearCache() {
    _impl->faces.clear();
    _impl->files.clear();
}

// Splits at each newline, then wraps every piece. Empty lines are kept: "a\n\nb" gives three
// lines, and empty text gives one. The list is empty only if the font cannot be opened.
std::vector<std::string> FontRasterizer::breakLines(const std::string& text, const TextStyle& style) {
    std::vector<std::string> lines;
    const Face* font = _impl->face(style.fontPath, std::max(style.pixelSize, 1));
    if (!font) return lines;
    int wrap = style.boxWidth > 0 ? style.boxWidth : style.wrapWidth;
    size_t start = 0;
    while (true) {
        size_t newline = text.find('\n', start);
        breakParagraph(*font, text.substr(start, newline - start), wrap, lines);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

// Measures the lines, places them in the box, allocates just the rectangle that ink can touch and
// blends each line into it. False means the font could not be opened; empty text succeeds without
// pixels.
bool FontRasterizer::render(const std::string& text, const TextStyle& style, TextBitmap& out) {
    out = TextBitmap{};
    const Face* font = _impl->face(style.fontPath, std::max(style.pixelSize, 1));
    if (!font) return false;

    std::vector<std::string> lines;
    // breakLines() would give one empty line for empty text, and with it a block one line tall.
    if (!text.empty()) lines = breakLines(text, style);
    const int lineSkip = font->lineSkip;
    int widest = 0;
    std::vector<int> widths;
    for (const auto& line : lines) {
        widths.push_back(font->textWidth(line));
        widest = std::max(widest, widths.back());
    }

    // The text block grows by the outline on every side and by the shadow offset.
    const int pad = std::max(style.outlineSize, 0);
    const int sdx = style.shadow ? style.shadowDx : 0;
    const int sdy = style.shadow ? style.shadowDy : 0;
    const int blockW = lines.empty() ? 0 : widest + 2 * pad + std::abs(sdx);
    // Two lines with a skip of 20, an outline of 2 and a shadow offset of -3 take 40 + 4 + 3 = 47
    // pixels.
    const int blockH =
        lines.empty() ? 0 : static_cast<int>(lines.size()) * lineSkip + 2 * pad + std::abs(sdy);
    out.width = style.boxWidth > 0 ? style.boxWidth : blockW;
    out.height = style.boxHeight > 0 ? style.boxHeight : blockH;
    out.lineCount = static_cast<int>(lines.size());
    if (lines.empty()) return true;

    int blockY = 0;
    // Negative when the block is taller than the box: 47 in 40 gives -3, and the overhang is
    // clipped below.
    if (style.vAlignment == TextVAlignment::CENTER) blockY = (out.height - blockH) / 2;
    if (style.vAlignment == TextVAlignment::BOTTOM) blockY = out.height - blockH;
    // Left edge of a line's own block, outline and shadow included; negative when that is wider
    // than the box.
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
    // The ink rectangle is the part of the block inside the box, in the box's coordinates.
    out.inkX = std::max(left, 0);
    out.inkY = std::max(blockY, 0);
    out.inkWidth = std::min(right, out.width) - out.inkX;
    out.inkHeight = std::min(blockY + blockH, out.height) - out.inkY;
    if (out.inkWidth <= 0 || out.inkHeight <= 0) {
        out.inkWidth = out.inkHeight = 0;
        return true;
    }
    // Zeroed pixels are transparent, the start that source-over blending needs.
    out.pixels.assign(static_cast<size_t>(out.inkWidth) * out.inkHeight * 4, 0);

    // Glyph origin of each line inside the ink rectangle, before outline and shadow.
    const int originX = pad + std::max(-sdx, 0) - out.inkX;
    // A negative shadow offset pushes the glyphs down to make room above: with an offset of -3 and
    // an outline of 2 they start at row 5, the shadow at row 2.
    const int originY = blockY + pad + std::max(-sdy, 0) - out.inkY;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        int x = lineX(widths[i]) + originX;
        int y = originY + static_cast<int>(i) * lineSkip;
        Coverage glyphs = font->renderLine(lines[i]);
        // Drawn from back to front: shadow, outline, then the glyphs. The outline mask is larger
        // by `pad` on each side, so it starts that much further up and left.
        if (style.shadow) blendCoverage(glyphs, x + sdx, y + sdy, style.shadowColor, out);
        if (pad > 0) blendCoverage(outlineOf(glyphs, pad), x - pad, y - pad, style.outlineColor, out);
        blendCoverage(glyphs, x, y, style.color, out);
    }
    return true;
}

}  // namespace engine
