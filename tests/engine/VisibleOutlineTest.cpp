/*
 * Checks the polygon that computeVisibleOutline fits around the visible pixels of an RGBA picture,
 * and the choice trimmingPays makes about using it at a given drawn size. The pictures are discs
 * made in memory, so their visible area is known. Outline corners are fractions of the picture
 * with y down, and inside tests points against them in the same space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/renderer/VisibleOutline.h"

namespace {

// Only alpha is set, and a pixel counts when its centre lies within the radius. With radius 30
// around 32, pixel (2, 32) is 29.5 away and visible, while (1, 32) is 30.5 away and stays clear.
std::vector<unsigned char> disc(int size, float radius, float cx, float cy) {
    std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= radius) px[(y * size + x) * 4 + 3] = 255;
        }
    }
    return px;
}

// Inside a convex polygon given clockwise in y-down space (or on its edge).
bool inside(const engine::VisibleOutline& o, float u, float v) {
    for (size_t i = 0; i < o.corners.size(); ++i) {
        engine::Vec2 a = o.corners[i], b = o.corners[(i + 1) % o.corners.size()];
        // Positive on the inner side: for the edge (0, 0) to (1, 0) and the point (0.5, 0.5) it is
        // 0.5. The small tolerance below accepts points on an edge despite rounding.
        float cross = (b.x - a.x) * (v - a.y) - (b.y - a.y) * (u - a.x);
        if (cross < -1e-5f) return false;
    }
    return true;
}

}  // namespace

TEST(VisibleOutline, DiscIsTrimmedAndEveryVisiblePixelStaysInside) {
    const int size = 64;
    auto px = disc(size, 30.f, 32.f, 32.f);
    engine::VisibleOutline outline;
    ASSERT_TRUE(engine::computeVisibleOutline(px.data(), size, size, outline));
    // The disc fills about 0.69 of the picture (pi * 30 * 30 / 4096), so the limit leaves room for
    // a polygon around it.
    EXPECT_LT(outline.coverage, 0.88f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!px[(y * size + x) * 4 + 3]) continue;
            // All four corners of the pixel are tested, since a polygon holding only its centre
            // could still cut part of it off.
            for (float dy : {0.f, 1.f}) {
                for (float dx : {0.f, 1.f}) {
                    ASSERT_TRUE(inside(outline, (x + dx) / size, (y + dy) / size)) << x << "," << y;
                }
            }
        }
    }
}

TEST(VisibleOutline, OffCentreBlobKeepsItsCorner) {
    const int size = 40;
    auto px = disc(size, 6.f, 8.f, 30.f);
    engine::VisibleOutline outline;
    ASSERT_TRUE(engine::computeVisibleOutline(px.data(), size, size, outline));
    EXPECT_LT(outline.coverage, 0.15f);
    // The blob's centre is (0.2, 0.75), so an outline flipped vertically would miss it.
    EXPECT_TRUE(inside(outline, 8.f / size, 30.f / size));
    EXPECT_FALSE(inside(outline, 0.8f, 0.2f));
}

TEST(VisibleOutline, NothingToGainOrNothingVisible) {
    std::vector<unsigned char> full(16 * 16 * 4, 255);
    std::vector<unsigned char> empty(16 * 16 * 4, 0);
    engine::VisibleOutline outline;
    EXPECT_FALSE(engine::computeVisibleOutline(full.data(), 16, 16, outline));
    EXPECT_FALSE(engine::computeVisibleOutline(empty.data(), 16, 16, outline));
    EXPECT_FALSE(engine::computeVisibleOutline(nullptr, 16, 16, outline));
}

TEST(VisibleOutline, TrimmingPaysOnlyWhereTheCornersOutweighTheExtraEdges) {
    // A 64 x 64 disc: an octagon with its corners cut off; a small blob in one corner.
    engine::VisibleOutline round, blob;
    auto roundPx = disc(64, 30.f, 32.f, 32.f);
    auto blobPx = disc(64, 9.f, 12.f, 52.f);
    ASSERT_TRUE(engine::computeVisibleOutline(roundPx.data(), 64, 64, round));
    ASSERT_TRUE(engine::computeVisibleOutline(blobPx.data(), 64, 64, blob));
    struct Case {
        const char* what;
        const engine::VisibleOutline* outline;
        engine::Vec2 across, down;
        bool pays;
    };
    // Scales a diagonal vector to unit length, so (80 * turn, 80 * turn) is a side of 80 pixels
    // turned by 45 degrees.
    const float turn = std::sqrt(0.5f);
    // The same outline gives different answers because the pixels saved grow with the drawn area
    // while the number of edges stays the same. The blob leaves over 3,800 of 4,096 pixels empty
    // at 1:1, but at 6 x 6 there are only 36 pixels in all.
    const std::vector<Case> cases = {
        {"disc drawn 1:1", &round, {64, 0}, {0, -64}, false},
        {"disc drawn at 80 pixels, turned", &round, {80 * turn, 80 * turn}, {80 * turn, -80 * turn}, false},
        {"disc drawn at 320 pixels", &round, {320, 0}, {0, -320}, true},
        {"disc drawn 720 x 1080", &round, {720, 0}, {0, -1080}, true},
        {"corner blob drawn 1:1", &blob, {64, 0}, {0, -64}, true},
        {"corner blob drawn at 6 pixels", &blob, {6, 0}, {0, -6}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::trimmingPays(*c.outline, c.across, c.down), c.pays) << c.what;
}
