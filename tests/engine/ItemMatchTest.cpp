/*
 * Compares the draw lists of two successive frames by running matchItems and writing the steps it
 * reports as one line of text, such as "=0/0 ~1/1 =2/2". Items differ mostly by texture number,
 * and a few cases alter a single field to learn whether it counts as a difference. The expected
 * text for the look-ahead cases is computed from kMatchLookAhead and so follows its value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/renderer/ItemMatch.h"

using engine::ItemStep;
using engine::kMatchLookAhead;
using engine::PixelRect;
using engine::ScreenItem;

namespace {

const PixelRect kScreen{0, 0, 640, 960};

// Two items with the same texture and x are drawn the same. State and clip are fixed, and x moves
// the bounds and the quad's corner together, so a shifted item is consistent in itself.
ScreenItem item(uint64_t texture, int x = 0) {
    ScreenItem i;
    i.texture = texture;
    i.state = 1;
    i.clip = kScreen;
    i.bounds = {x, 0, 10, 10};
    i.quad.tl.vertices = {static_cast<float>(x), 10.f};
    return i;
}

std::vector<ScreenItem> items(std::initializer_list<uint64_t> textures) {
    std::vector<ScreenItem> list;
    for (uint64_t t : textures) list.push_back(item(t));
    return list;
}

// The steps as text: "=" same, "+" added, "-" removed, "~" replaced, each with the
// places it stands at in the frame before and in this one.
std::string walk(const std::vector<ScreenItem>& before, size_t beforeCount,
                 const std::vector<ScreenItem>& now, size_t nowCount) {
    std::string steps;
    engine::matchItems(before, beforeCount, now, nowCount, [&](const ItemStep& step) {
        // The step's kind is used as an index, so these marks must stand in the order of the
        // kinds' values.
        const char kind[] = {'=', '+', '-', '~'};
        if (!steps.empty()) steps += ' ';
        steps += kind[static_cast<int>(step.kind)];
        steps += std::to_string(step.before) + '/' + std::to_string(step.now);
    });
    return steps;
}

}  // namespace

TEST(ItemMatch, PairsItemsDrawnTheSameAndSkipsOverAFewAddedOrRemoved) {
    // Larger than any list here. Cases that name no counts pass this value, so matchItems has to
    // cut it down to the length of each list.
    constexpr size_t kAll = std::numeric_limits<size_t>::max();
    std::vector<ScreenItem> moved = items({1, 2, 3});
    // Same texture as before but at x = 5, which has to come out as replaced.
    moved[1] = item(2, 5);
    std::vector<ScreenItem> painted = items({1, 2, 3});
    // Only the record of the painted area differs; texture and corners are as before, so the pair
    // still counts as the same.
    painted[1].changed = {{2, 2, 4, 4}};
    std::vector<ScreenItem> negativeZero = items({1, 2, 3});
    // -0 equals 0 as a number but has other bits, so a comparison byte by byte would wrongly
    // report a replacement.
    negativeZero[1].quad.tl.vertices.x = -0.f;
    std::vector<ScreenItem> ownInputs = items({1, 2});
    // The item equals its partner in everything but this flag, which alone must prevent the match.
    ownInputs[1].opaqueInputs = true;
    // Between 1 and 2, `count` items the other frame does not have.
    const auto putIn = [](size_t count) {
        std::vector<ScreenItem> list = items({1});
        // Textures from 100 upwards cannot be mistaken for the 1 and 2 around them.
        for (size_t k = 0; k < count; ++k) list.push_back(item(100 + k));
        list.push_back(item(2));
        return list;
    };
    // `count` added steps, at `beforeAt` in the frame before and from `firstNow` in this one.
    const auto addedSteps = [](size_t count, size_t beforeAt, size_t firstNow) {
        // The place in the frame before stands still while the one in this frame advances:
        // addedSteps(2, 1, 1) gives " +1/1 +1/2".
        std::string steps;
        for (size_t k = firstNow; k < firstNow + count; ++k)
            steps += " +" + std::to_string(beforeAt) + '/' + std::to_string(k);
        return steps;
    };
    // With n items put in, they take places 1 to n of this frame and 2 is found again at n + 1.
    // With one item more, 2 itself is the last of the added steps, since its partner was already
    // used up by the replacement.
    const std::string allSkipped =
        "=0/0" + addedSteps(kMatchLookAhead, 1, 1) + " =1/" + std::to_string(kMatchLookAhead + 1);
    // Past the look-ahead, 2 is taken as replaced by the first new item, and no longer matches.
    const std::string pastLookAhead = "=0/0 ~1/1" + addedSteps(kMatchLookAhead + 1, 2, 2);
    // Open eyes in 23 pieces give way to closed ones in 8; the hair above stays as it was.
    std::vector<ScreenItem> openEyes = items({1}), closedEyes = items({1});
    // The pieces of one picture share a texture and differ in x, so each piece has at most one
    // equal in the other frame.
    for (int k = 0; k < 23; ++k) openEyes.push_back(item(50, k));
    for (int k = 0; k < 8; ++k) closedEyes.push_back(item(60, k));
    for (int k = 0; k < 3; ++k) {
        openEyes.push_back(item(70, k));
        closedEyes.push_back(item(70, k));
    }
    // Of 23 old pieces, 8 are replaced one for one and the other 15 are removed, with the place in
    // this frame waiting at 9. The hair then pairs 24 to 26 with 9 to 11.
    std::string eyesSwapped = "=0/0";
    for (int k = 1; k <= 8; ++k) eyesSwapped += " ~" + std::to_string(k) + '/' + std::to_string(k);
    for (int k = 9; k <= 23; ++k) eyesSwapped += " -" + std::to_string(k) + "/9";
    for (int k = 0; k < 3; ++k) eyesSwapped += " =" + std::to_string(24 + k) + '/' + std::to_string(9 + k);
    // The opposite direction mirrors this: the 15 surplus pieces are added while the place in the
    // frame before waits at 9.
    std::string eyesOpened = "=0/0";
    for (int k = 1; k <= 8; ++k) eyesOpened += " ~" + std::to_string(k) + '/' + std::to_string(k);
    for (int k = 9; k <= 23; ++k) eyesOpened += " +9/" + std::to_string(k);
    for (int k = 0; k < 3; ++k) eyesOpened += " =" + std::to_string(9 + k) + '/' + std::to_string(24 + k);
    struct Case {
        const char* what;
        std::vector<ScreenItem> before, now;
        std::string steps;
        size_t beforeCount = kAll, nowCount = kAll;
    } cases[] = {
        {"the same list", items({1, 2, 3}), items({1, 2, 3}), "=0/0 =1/1 =2/2"},
        {"an item moved", items({1, 2, 3}), moved, "=0/0 ~1/1 =2/2"},
        {"a painted canvas is drawn the same", items({1, 2, 3}), painted, "=0/0 =1/1 =2/2"},
        {"a corner at -0 is drawn as at 0", items({1, 2, 3}), negativeZero, "=0/0 =1/1 =2/2"},
        {"one put in among the others", items({1, 2, 3}), items({1, 9, 2, 3}), "=0/0 +1/1 =1/2 =2/3"},
        {"two put in", items({1, 2, 3}), items({1, 8, 9, 2, 3}), "=0/0 +1/1 +1/2 =1/3 =2/4"},
        {"one removed", items({1, 2, 3}), items({1, 3}), "=0/0 -1/1 =2/1"},
        {"one removed, another put in", items({1, 2, 3, 4}), items({1, 3, 9, 4}), "=0/0 -1/1 =2/1 +3/2 =3/3"},
        {"a shorter frame", items({1, 2, 3}), items({1}), "=0/0 -1/1 -2/1"},
        {"a longer frame", items({1}), items({1, 2, 3}), "=0/0 +1/1 +1/2"},
        {"an empty frame", items({1, 2}), {}, "-0/0 -1/0"},
        {"a program with inputs of its own never matches", items({1, 2}), ownInputs, "=0/0 ~1/1"},
        {"as many put in as the look-ahead are skipped over", items({1, 2}), putIn(kMatchLookAhead),
         allSkipped},
        {"one more is past the look-ahead", items({1, 2}), putIn(kMatchLookAhead + 1), pastLookAhead},
        {"a picture in many pieces swapped for one in few", openEyes, closedEyes, eyesSwapped},
        {"a picture in few pieces swapped for one in many", closedEyes, openEyes, eyesOpened},
        {"only the leading items counted", items({1, 2, 3}), items({1, 2, 3}), "=0/0 =1/1 -2/2", 3, 2},
        {"counts past the lists' ends", items({1, 2}), items({1}), "=0/0 -1/1", 5, 5},
    };
    for (const Case& c : cases) {
        // Comparing the whole text makes a surplus, missing or misplaced step fail, not only a
        // wrong kind.
        EXPECT_EQ(walk(c.before, c.beforeCount, c.now, c.nowCount), c.steps) << c.what;
    }
}
