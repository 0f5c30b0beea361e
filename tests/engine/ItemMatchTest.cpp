#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/renderer/ItemMatch.h"

using engine::ItemStep;
using engine::PixelRect;
using engine::ScreenItem;

namespace {

const PixelRect kScreen{0, 0, 640, 960};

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
        const char kind[] = {'=', '+', '-', '~'};
        if (!steps.empty()) steps += ' ';
        steps += kind[static_cast<int>(step.kind)];
        steps += std::to_string(step.before) + '/' + std::to_string(step.now);
    });
    return steps;
}

}  // namespace

TEST(ItemMatch, PairsItemsDrawnTheSameAndSkipsOverAFewAddedOrRemoved) {
    constexpr size_t kAll = std::numeric_limits<size_t>::max();
    std::vector<ScreenItem> moved = items({1, 2, 3});
    moved[1] = item(2, 5);
    std::vector<ScreenItem> painted = items({1, 2, 3});
    painted[1].changed = {{2, 2, 4, 4}};
    std::vector<ScreenItem> ownInputs = items({1, 2});
    ownInputs[1].opaqueInputs = true;
    std::vector<ScreenItem> nineAdded = items({1});
    for (uint64_t t = 10; t < 19; ++t) nineAdded.push_back(item(t));
    nineAdded.push_back(item(2));
    std::vector<ScreenItem> eightAdded = items({1, 10, 11, 12, 13, 14, 15, 16, 17, 2});
    struct Case {
        const char* what;
        std::vector<ScreenItem> before, now;
        std::string steps;
        size_t beforeCount = kAll, nowCount = kAll;
    } cases[] = {
        {"the same list", items({1, 2, 3}), items({1, 2, 3}), "=0/0 =1/1 =2/2"},
        {"an item moved", items({1, 2, 3}), moved, "=0/0 ~1/1 =2/2"},
        {"a painted canvas is drawn the same", items({1, 2, 3}), painted, "=0/0 =1/1 =2/2"},
        {"one put in among the others", items({1, 2, 3}), items({1, 9, 2, 3}), "=0/0 +1/1 =1/2 =2/3"},
        {"two put in", items({1, 2, 3}), items({1, 8, 9, 2, 3}), "=0/0 +1/1 +1/2 =1/3 =2/4"},
        {"one removed", items({1, 2, 3}), items({1, 3}), "=0/0 -1/1 =2/1"},
        {"one removed, another put in", items({1, 2, 3, 4}), items({1, 3, 9, 4}), "=0/0 -1/1 =2/1 +3/2 =3/3"},
        {"a shorter frame", items({1, 2, 3}), items({1}), "=0/0 -1/1 -2/1"},
        {"a longer frame", items({1}), items({1, 2, 3}), "=0/0 +1/1 +1/2"},
        {"an empty frame", items({1, 2}), {}, "-0/0 -1/0"},
        {"a program with inputs of its own never matches", items({1, 2}), ownInputs, "=0/0 ~1/1"},
        {"eight put in are skipped over", items({1, 2}), eightAdded,
         "=0/0 +1/1 +1/2 +1/3 +1/4 +1/5 +1/6 +1/7 +1/8 =1/9"},
        {"nine put in are past the look-ahead", items({1, 2}), nineAdded,
         "=0/0 ~1/1 +2/2 +2/3 +2/4 +2/5 +2/6 +2/7 +2/8 +2/9 +2/10"},
        {"only the leading items counted", items({1, 2, 3}), items({1, 2, 3}), "=0/0 =1/1 -2/2", 3, 2},
        {"counts past the lists' ends", items({1, 2}), items({1}), "=0/0 -1/1", 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walk(c.before, c.beforeCount, c.now, c.nowCount), c.steps) << c.what;
    }
}
