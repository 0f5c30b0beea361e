/*
 * Turns text into lines and the lines into positions, leaving width measurement to the callbacks
 * of a TextMeasure. Breaking goes from the whole text to paragraphs at '\n', then to words at
 * spaces, then to pieces of a word that is too wide. Placement takes the finished lines with their
 * widths, sizes the box, clips the text block to it and returns one origin per line relative to
 * the clipped rectangle.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

// Splits a word that is wider than `wrap` on its own into pieces that fit.
void breakLongWord(const TextMeasure& measure, std::string word, int wrap, std::vector<std::string>& lines,
                   std::string& rest) {
    while (measure.width(word) > wrap) {
        // At least one code point is cut off each time, so the loop ends even when `wrap` is
        // narrower than a single glyph.
        size_t cut = utf8Prefix(word, std::max(measure.fitting(word, wrap), 1));
        lines.push_back(word.substr(0, cut));
        word = word.substr(cut);
    }
    rest = word;
}

void breakParagraph(const TextMeasure& measure, const std::string& paragraph, int wrap,
                    std::vector<std::string>& lines) {
    // A paragraph that fits is kept as it is, spaces included. Past this point `wrap` is positive,
    // which breakLongWord relies on to finish.
    if (wrap <= 0 || measure.width(paragraph) <= wrap) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    size_t start = 0;
    // Greedy filling: with 10-pixel characters and a wrap of 50, "aaa bbb cc" gives "aaa", "bbb"
    // and "cc", since "aaa bbb" is 70 wide and "bbb cc" is 60. The last word sets `start` to size
    // + 1, which ends the loop.
    while (start <= paragraph.size()) {
        size_t space = paragraph.find(' ', start);
        if (space == std::string::npos) space = paragraph.size();
        std::string word = paragraph.substr(start, space - start);
        start = space + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure.width(candidate) <= wrap) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        // The tail of a split word becomes the current line, so following words can still join it.
        breakLongWord(measure, word, wrap, lines, line);
    }
    lines.push_back(line);
}

}  // namespace

size_t utf8Prefix(const std::string& text, int chars) {
    size_t i = 0;
    while (i < text.size() && chars > 0) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

std::vector<std::string> breakTextLines(const std::string& text, int wrap, const TextMeasure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t newline = text.find('\n', start);
        // Without a further newline the count is huge and substr stops at the end of the text.
        // Empty text therefore yields one empty line, and so does the part after a final '\n'.
        breakParagraph(measure, text.substr(start, newline - start), wrap, lines);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

std::vector<LineOrigin> placeTextLines(const std::vector<std::string>& lines, const std::vector<int>& widths,
                                       int lineSkip, const TextStyle& style, TextBitmap& out) {
    int widest = 0;
    for (int w : widths) widest = std::max(widest, w);
    // The text block grows by the outline on every side and by the shadow offset.
    const int pad = std::max(style.outlineSize, 0);
    const int sdx = style.shadow ? style.shadowDx : 0;
    const int sdy = style.shadow ? style.shadowDy : 0;
    const int blockW = lines.empty() ? 0 : widest + 2 * pad + std::abs(sdx);
    const int blockH =
        lines.empty() ? 0 : static_cast<int>(lines.size()) * lineSkip + 2 * pad + std::abs(sdy);
    out.width = style.boxWidth > 0 ? style.boxWidth : blockW;
    out.height = style.boxHeight > 0 ? style.boxHeight : blockH;
    out.lineCount = static_cast<int>(lines.size());
    // The ink fields and pixels are left as they came in, so the caller passes a fresh bitmap.
    if (lines.empty()) return {};

    int blockY = 0;
    if (style.vAlignment == TextVAlignment::CENTER) blockY = (out.height - blockH) / 2;
    if (style.vAlignment == TextVAlignment::BOTTOM) blockY = out.height - blockH;
    auto lineX = [&](int width) {
        // Negative when the line is wider than a fixed box: centring then cuts both sides, right
        // alignment cuts the left and left alignment cuts the right.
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
    out.inkX = std::max(left, 0);
    out.inkY = std::max(blockY, 0);
    out.inkWidth = std::min(right, out.width) - out.inkX;
    out.inkHeight = std::min(blockY + blockH, out.height) - out.inkY;
    if (out.inkWidth <= 0 || out.inkHeight <= 0) {
        out.inkWidth = out.inkHeight = 0;
        return {};
    }
    out.pixels.assign(static_cast<size_t>(out.inkWidth) * out.inkHeight * 4, 0);

    // A shadow going left or up needs room before the glyphs. With an outline of 2 and a shadow dx
    // of -3, glyphs start 5 pixels into their line's block. Subtracting the ink corner makes the
    // result relative to the pixel buffer, and negative where the text is clipped.
    const int originX = pad + std::max(-sdx, 0) - out.inkX;
    const int originY = blockY + pad + std::max(-sdy, 0) - out.inkY;
    std::vector<LineOrigin> origins;
    for (size_t i = 0; i < lines.size(); ++i) {
        origins.push_back({lineX(widths[i]) + originX, originY + static_cast<int>(i) * lineSkip});
    }
    return origins;
}

}  // namespace engine
