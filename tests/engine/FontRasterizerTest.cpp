/*
 * Renders short strings through the shared FontRasterizer and checks line counts, box sizes, ink
 * placement and raw RGBA bytes. The styles start from one helper that fixes font and pixel size,
 * so a test changes just the settings it is about. Most size checks compare one render with
 * another instead of quoting glyph measurements, which keeps them independent of the test font's
 * exact metrics. The rasterizer is a singleton, so anything it remembers, such as a font that
 * failed to load, carries over between calls within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestFont.h"
#include "engine/base/Log.h"
#include "engine/text/FontRasterizer.h"

namespace {

using engine::FontRasterizer;
using engine::TextBitmap;
using engine::TextStyle;

// A wrap of 0 means no width limit: the line-breaking cases pass it and expect breaks at newlines
// alone. Fields not set here keep TextStyle's defaults, so changing those defaults changes what
// these tests cover.
TextStyle styleWithWrap(int wrap) {
    TextStyle style;
    style.fontPath = testFontPath();
    style.pixelSize = 32;
    style.wrapWidth = wrap;
    return style;
}

// Must stay long enough to need at least three lines at a width of 400, or the first test fails.
const char* kQuestion =
    "Are you sure you want to return to the main menu? Your current progress will be lost.";

TEST(FontRasterizer, WrapsWithinTheWidthAndGrowsDownwards) {
    auto& fonts = FontRasterizer::getInstance();
    TextBitmap oneLine, wrapped, wrappedMore;
    ASSERT_TRUE(fonts.render("Are you sure?", styleWithWrap(400), oneLine));
    ASSERT_TRUE(fonts.render(kQuestion, styleWithWrap(400), wrapped));
    ASSERT_TRUE(fonts.render(std::string(kQuestion) + " " + kQuestion, styleWithWrap(400), wrappedMore));

    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_GT(wrappedMore.lineCount, wrapped.lineCount);
    EXPECT_GT(wrapped.height, oneLine.height);
    EXPECT_GT(wrappedMore.height, wrapped.height);
    // Exact equality means that lines stack at one fixed height with no extra gap or padding: four
    // lines must be exactly four times as tall as one.
    EXPECT_EQ(wrapped.height, oneLine.height * wrapped.lineCount);
    for (const TextBitmap* b : {&oneLine, &wrapped, &wrappedMore}) {
        EXPECT_LE(b->width, 400);
        EXPECT_GT(b->width, 0);
        // The buffer covers the ink rectangle alone, not the full width by height, at four bytes
        // per pixel. Ink of 10 by 5 gives 200 bytes even inside a much larger box.
        EXPECT_EQ(b->pixels.size(), static_cast<size_t>(b->inkWidth) * b->inkHeight * 4);
    }
}

TEST(FontRasterizer, LineBreaking) {
    struct Case {
        const char* text;
        int wrap;
        std::vector<std::string> lines;
    };
    // Three newlines give four lines, and the two adjacent ones must yield an empty string instead
    // of being merged.
    const Case cases[] = {
        {"one\ntwo\n\nfour", 0, {"one", "two", "", "four"}},
        {"short words fit", 1000, {"short words fit"}},
    };
    auto& fonts = FontRasterizer::getInstance();
    for (const auto& c : cases) {
        EXPECT_EQ(fonts.breakLines(c.text, styleWithWrap(c.wrap)), c.lines) << c.text;
    }
    // A word wider than the line is cut inside the word, every piece fitting.
    TextStyle narrow = styleWithWrap(120);
    auto pieces = fonts.breakLines("Unbreakablewordwithoutanyspaces", narrow);
    ASSERT_GE(pieces.size(), 3u);
    std::string joined;
    for (const auto& piece : pieces) {
        TextBitmap b;
        ASSERT_TRUE(fonts.render(piece, narrow, b));
        EXPECT_LE(b.width, 120) << piece;
        joined += piece;
    }
    // Joining the pieces must restore the word exactly, so a cut may neither drop or repeat a
    // character nor insert a hyphen.
    EXPECT_EQ(joined, "Unbreakablewordwithoutanyspaces");
}

TEST(FontRasterizer, FixedBoxAlignsTheInk) {
    auto& fonts = FontRasterizer::getInstance();
    struct Case {
        engine::TextHAlignment h;
        engine::TextVAlignment v;
        float expectX, expectY;  // where the ink's centre sits, as a fraction of the free room
    };
    const Case cases[] = {
        {engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP, 0.f, 0.f},
        {engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER, 0.5f, 0.5f},
        {engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM, 1.f, 1.f},
    };
    for (const auto& c : cases) {
        TextStyle style = styleWithWrap(0);
        // Once a box is given, the bitmap reports the box's size whatever the text measures, and
        // alignment only moves the ink within it.
        style.boxWidth = 300;
        style.boxHeight = 200;
        style.hAlignment = c.h;
        style.vAlignment = c.v;
        TextBitmap b;
        ASSERT_TRUE(fonts.render("Hi", style, b));
        EXPECT_EQ(b.width, 300);
        EXPECT_EQ(b.height, 200);
        // The free room is the box minus the ink, and the ink's offset is a fraction of it. Ink 40
        // wide in a box of 300 leaves 260, so left, centre and right give 0, 130 and 260. The
        // tolerance of 1 absorbs rounding when the room is odd.
        EXPECT_NEAR(b.inkX, (300 - b.inkWidth) * c.expectX, 1.0);
        EXPECT_NEAR(b.inkY, (200 - b.inkHeight) * c.expectY, 1.0);
    }
}

TEST(FontRasterizer, PixelsArePremultipliedInTheTextColour) {
    TextStyle style = styleWithWrap(0);
    style.color = {255, 0, 0, 255};
    TextBitmap b;
    ASSERT_TRUE(FontRasterizer::getInstance().render("Lumora", style, b));
    int opaque = 0;
    for (size_t i = 0; i < b.pixels.size(); i += 4) {
        // Premultiplied red is scaled by alpha, so it can't exceed alpha even on soft glyph edges,
        // while green and blue stay 0 at any coverage.
        EXPECT_LE(b.pixels[i], b.pixels[i + 3]);
        EXPECT_EQ(b.pixels[i + 1], 0);
        EXPECT_EQ(b.pixels[i + 2], 0);
        if (b.pixels[i + 3] == 255) {
            EXPECT_EQ(b.pixels[i], 255);
            ++opaque;
        }
    }
    // Without this count the loop would also pass on an empty or fully transparent bitmap.
    EXPECT_GT(opaque, 50);
}

TEST(FontRasterizer, OutlineAndShadowWidenTheInkInTheirColours) {
    auto& fonts = FontRasterizer::getInstance();
    TextStyle plain = styleWithWrap(0);
    TextBitmap base;
    ASSERT_TRUE(fonts.render("Lumora", plain, base));

    TextStyle outlined = plain;
    outlined.outlineSize = 3;
    outlined.outlineColor = {0, 0, 255, 255};
    TextStyle shadowed = plain;
    shadowed.shadow = true;
    shadowed.shadowDx = 4;
    shadowed.shadowDy = 5;
    shadowed.shadowColor = {0, 255, 0, 255};
    struct Case {
        const TextStyle* style;
        int extraW, extraH;
        int channel;  // the effect's colour channel, seen where the white glyphs are not
    };
    // An outline of 3 grows the text on both sides, hence 2 * 3 = 6 in each direction. A shadow is
    // a single shifted copy, so it adds its offset once: 4 across and 5 down.
    for (const Case& c : {Case{&outlined, 6, 6, 2}, Case{&shadowed, 4, 5, 1}}) {
        TextBitmap b;
        ASSERT_TRUE(fonts.render("Lumora", *c.style, b));
        EXPECT_EQ(b.width, base.width + c.extraW);
        EXPECT_EQ(b.height, base.height + c.extraH);
        int effectOnly = 0;
        for (size_t i = 0; i < b.pixels.size(); i += 4) {
            const uint8_t* p = &b.pixels[i];
            // White glyph pixels have red at 255, so requiring red to be 0 counts only opaque
            // pixels where the effect shows by itself.
            if (p[3] == 255 && p[c.channel] == 255 && p[0] == 0) ++effectOnly;
        }
        EXPECT_GT(effectOnly, 100) << "channel " << c.channel;
    }
}

TEST(FontRasterizer, MissingFontLogsOnceAndDrawsNothing) {
    int lines = 0;
    engine::setLogObserver([&](engine::LogLevel level, const std::string& message) {
        if (level == engine::LogLevel::Error && message.find("FONT:") != std::string::npos) ++lines;
    });
    TextStyle style = styleWithWrap(0);
    style.fontPath = "/nonexistent/font-for-test.ttf";
    TextBitmap b;
    EXPECT_FALSE(FontRasterizer::getInstance().render("text", style, b));
    EXPECT_FALSE(FontRasterizer::getInstance().render("again", style, b));
    // The observer captures a local by reference, so it has to be removed before the test returns;
    // otherwise a later log call would write to a dead variable.
    engine::setLogObserver(nullptr);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(b.width, 0);
    EXPECT_TRUE(b.pixels.empty());
}

}  // namespace
