/*
 * Lays out labels with a test font and checks how the width limit, balancing, font size and fixed
 * dimensions affect the number of lines and the content size. A missing font is tried too, with a
 * log observer counting the errors. The last test draws a label and counts its bright pixels,
 * which ties the measured size to what appears on screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestFont.h"
#include "UiTestKit.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Image.h"

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;

namespace {

const char* kLong = "Are you sure you want to choose another character? Your current progress will be lost.";

class LabelTest : public UiTest {};

TEST_F(LabelTest, WrappedTextGrowsDownAndStaysWithinItsWidth) {
    Label* single = Label::createWithTTF("Are you sure?", testFontPath(), 32);
    Label* wrapped = Label::createWithTTF(kLong, testFontPath(), 32);
    // The two widths act differently: setMaxLineWidth is an upper limit, so the label may end up
    // narrower than 400, whereas the dimension given to `boxed` below becomes its content width of
    // exactly 300.
    wrapped->setMaxLineWidth(400);
    Label* longer = Label::createWithTTF(std::string(kLong) + " " + kLong, testFontPath(), 32);
    longer->setMaxLineWidth(400);
    Label* boxed = Label::createWithTTF(kLong, testFontPath(), 32, Size(300, 0), TextHAlignment::CENTER);

    EXPECT_EQ(single->getStringNumLines(), 1);
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    EXPECT_GT(longer->getStringNumLines(), wrapped->getStringNumLines());
    EXPECT_GT(wrapped->getContentSize().height, single->getContentSize().height);
    EXPECT_GT(longer->getContentSize().height, wrapped->getContentSize().height);
    EXPECT_LE(wrapped->getContentSize().width, 400.f);
    // The lower limit catches lines that are broken long before they are full.
    EXPECT_GT(wrapped->getContentSize().width, 300.f);
    EXPECT_FLOAT_EQ(boxed->getContentSize().width, 300.f);
    EXPECT_GT(boxed->getStringNumLines(), wrapped->getStringNumLines());
    // Line height in points does not depend on the number of lines.
    EXPECT_NEAR(wrapped->getContentSize().height / wrapped->getStringNumLines(),
                single->getContentSize().height, 1.0);
}

// Balanced lines keep the number of lines the width needs, at the narrowest width that
// keeps it: one point less and the text takes another line.
TEST_F(LabelTest, BalancedLinesAreAsManyButAsNarrowAsTheTextAllows) {
    // Cases marked false expect balancing to leave the width alone, as for a text that has no
    // second line to share its words with.
    struct Case {
        const char* text;
        float size, width;
        bool narrower;  // than the lines broken greedily
    } cases[] = {
        {"Your image was saved to your Camera Roll!", 26, 480, true},
        {kLong, 32, 400, true},
        {"Are you sure?", 32, 400, false},
        {"Lumora", 32, 0, false},
    };
    for (const Case& c : cases) {
        // The labels of a case share text and font size, so a difference in lines or width comes
        // from the balancing or the limit alone.
        Label* greedy = Label::createWithTTF(c.text, testFontPath(), c.size);
        greedy->setMaxLineWidth(c.width);
        Label* balanced = Label::createWithTTF(c.text, testFontPath(), c.size);
        balanced->setMaxLineWidth(c.width);
        balanced->setBalancedLines(true);
        EXPECT_EQ(balanced->getStringNumLines(), greedy->getStringNumLines()) << c.text;
        const float width = balanced->getContentSize().width;
        if (c.narrower) {
            EXPECT_LT(width, greedy->getContentSize().width) << c.text;
            Label* tighter = Label::createWithTTF(c.text, testFontPath(), c.size);
            // Rounding down before taking one off gives a whole limit at least one point below the
            // balanced width: 301.5 leads to 300. If the text still fitted in as many lines, the
            // balanced width would not have been the narrowest.
            tighter->setMaxLineWidth(std::floor(width) - 1.f);
            EXPECT_GT(tighter->getStringNumLines(), balanced->getStringNumLines()) << c.text;
        } else {
            EXPECT_FLOAT_EQ(width, greedy->getContentSize().width) << c.text;
        }
    }
}

TEST_F(LabelTest, ChangesRedrawOnlyWhenTheyChangeSomething) {
    Label* label = Label::createWithTTF("Lumora", testFontPath(), 40);
    const Size before = label->getContentSize();
    label->setString("Lumora");
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    // Setting the same text again, or a colour, must not alter the measured size.
    EXPECT_EQ(label->getContentSize(), before);
    label->setString("Lumora Lumora");
    // The new text is the old one twice with a space between, so it is about double as wide; 1.5
    // leaves room for the font's spacing.
    EXPECT_GT(label->getContentSize().width, before.width * 1.5f);
    label->setFontSize(20);
    EXPECT_LT(label->getContentSize().height, before.height);
    label->setDimensions(500, 200);
    // Fixed dimensions take the place of the size measured from the text.
    EXPECT_EQ(label->getContentSize(), Size(500, 200));
}

TEST_F(LabelTest, MissingFontLogsOnceAndShowsNothing) {
    int errors = 0;
    // The observer holds a reference to the local counter, so it has to be taken off again before
    // this function ends.
    engine::setLogObserver([&](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    Label* a = Label::createWithTTF("text", "fonts/not-there.ttf", 30);
    Label* b = Label::createWithTTF("more", "fonts/not-there.ttf", 30, Size(200, 50));
    b->setString("changed");
    engine::setLogObserver(nullptr);
    // Two labels and a later change of text ask for the same missing font, yet just one error may
    // be logged.
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(a->hasFont());
    // Without a font there is no text to measure: the size is zero unless dimensions were given,
    // and those are kept.
    EXPECT_EQ(a->getContentSize(), Size());
    EXPECT_EQ(b->getContentSize(), Size(200, 50));
    scene->addChild(a);
    // A label without a font must also get through a drawn frame.
    frames(1);
}

TEST_F(LabelTest, CentredLinesDrawInsideTheirBox) {
    Label* label = Label::createWithTTF(kLong, testFontPath(), 32, Size(), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    label->setMaxLineWidth(400);
    label->setTextColor(engine::Color4B(255, 230, 80, 255));
    label->setPosition(Vec2(320, 480));
    scene->addChild(label);
    engine::Image* image = shot("label_centred");
    ASSERT_NE(image, nullptr);
    // The edges below are worked out from half the size on either side of the position, which
    // holds for a label anchored at its middle.
    const Size size = label->getContentSize();
    const float left = 320 - size.width / 2, right = 320 + size.width / 2;
    const float bottom = 480 - size.height / 2, top = 480 + size.height / 2;
    int inside = 0, outside = 0;
    // The scan reaches beyond the box on each side. With lines at most 400 wide the box lies
    // within x 120 to 520, so stray ink between 40 and 600 would be noticed.
    for (int y = 300; y < 660; ++y) {
        for (int x = 40; x < 600; ++x) {
            const engine::Color4B p = shotPixel(image, static_cast<float>(x), static_cast<float>(y));
            // The text's red is 255, so this threshold skips the faint rims of the letters.
            if (p.r < 128) continue;
            const bool within = x >= left - 1 && x <= right + 1 && y >= bottom - 1 && y <= top + 1;
            (within ? inside : outside)++;
        }
    }
    // Without a minimum of ink, a blank picture would pass the check for nothing outside.
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(outside, 0);
    // Centred lines: as much ink left of the middle as right of it, roughly.
    int leftInk = 0, rightInk = 0;
    for (int y = static_cast<int>(bottom); y < static_cast<int>(top); ++y) {
        for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
            if (shotPixel(image, static_cast<float>(x), static_cast<float>(y)).r >= 128)
                (x < 320 ? leftInk : rightInk)++;
        }
    }
    // The share may lie between 0.4 and 0.6, because the letters on the two sides differ; text set
    // flush to one side would shift it.
    EXPECT_NEAR(static_cast<double>(leftInk) / (leftInk + rightInk), 0.5, 0.1);
}

}  // namespace
