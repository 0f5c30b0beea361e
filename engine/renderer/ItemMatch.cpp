/*
 * Compares two frames' draw lists and reports, through a callback, which items stayed, came, went
 * or changed. Each item is first boiled down to a 64-bit digest, so the many comparisons of the
 * look-ahead are mostly between integers, and sameDrawing confirms a hit. A single forward walk
 * with one index per list then emits the steps, neither index ever moving back.
 */
#include "engine/renderer/ItemMatch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Depends on the order of the calls: the same values folded in another order generally give
// another hash.
uint64_t mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0x100000001b3ull;
}

// Equal floats give equal bits once -0 is made +0.
uint64_t floatBits(float value) {
    const float normal = value + 0.f;
    uint32_t bits = 0;
    std::memcpy(&bits, &normal, sizeof bits);
    return bits;
}

// Packs 16 bits of each field side by side: x 1, y 2, w 3, h 4 give 0x0001000200030004. Larger
// values lose their high bits, which can only cause a digest clash that sameDrawing settles.
uint64_t rectBits(const PixelRect& r) {
    return (static_cast<uint64_t>(static_cast<uint16_t>(r.x)) << 48) ^
           (static_cast<uint64_t>(static_cast<uint16_t>(r.y)) << 32) ^
           (static_cast<uint64_t>(static_cast<uint16_t>(r.w)) << 16) ^ static_cast<uint16_t>(r.h);
}

uint64_t vertexDigest(uint64_t hash, const V2F_C4B_T2F& v) {
    hash = mix(hash, floatBits(v.vertices.x) << 32 | floatBits(v.vertices.y));
    hash = mix(hash, floatBits(v.texCoords.x) << 32 | floatBits(v.texCoords.y));
    return mix(hash, static_cast<uint64_t>(v.colors.r) << 24 | static_cast<uint64_t>(v.colors.g) << 16 |
                         static_cast<uint64_t>(v.colors.b) << 8 | v.colors.a);
}

// A digest of what sameDrawing compares: items drawn the same have equal digests, so the
// look-ahead compares digests and asks sameDrawing only where they agree.
uint64_t drawingDigest(const ScreenItem& item) {
    // Fold in only what sameDrawing compares: a field it ignores would give items drawn the same
    // different digests, and they would never be matched.
    uint64_t hash = mix(item.isClear ? 1 : 2, rectBits(item.clip));
    hash = mix(hash, rectBits(item.bounds));
    if (item.isClear) {
        hash = mix(hash, floatBits(item.clearColor.r) << 32 | floatBits(item.clearColor.g));
        return mix(hash, floatBits(item.clearColor.b) << 32 | floatBits(item.clearColor.a));
    }
    hash = mix(hash, item.texture);
    hash = mix(hash, item.state);
    hash = mix(hash, item.stateVersion);
    hash = mix(hash, static_cast<uint64_t>(item.blend.src) << 32 | item.blend.dst);
    hash = mix(hash, floatBits(item.quadData.x) << 32 | floatBits(item.quadData.y));
    for (const V2F_C4B_T2F* v : {&item.quad.tl, &item.quad.bl, &item.quad.tr, &item.quad.br})
        hash = vertexDigest(hash, *v);
    return hash;
}

}  // namespace

void matchItems(const std::vector<ScreenItem>& before, size_t beforeCount, const std::vector<ScreenItem>& now,
                size_t nowCount, const std::function<void(const ItemStep&)>& step) {
    using Kind = ItemStep::Kind;
    // A count beyond its list is cut to the list's size.
    const size_t n = std::min(beforeCount, before.size()), m = std::min(nowCount, now.size());
    std::vector<uint64_t> beforeDigests(n), nowDigests(m);
    for (size_t k = 0; k < n; ++k) beforeDigests[k] = drawingDigest(before[k]);
    for (size_t k = 0; k < m; ++k) nowDigests[k] = drawingDigest(now[k]);
    const auto same = [&](size_t b, size_t c) {
        return beforeDigests[b] == nowDigests[c] && sameDrawing(before[b], now[c]);
    };
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (same(i, j)) {
            step({Kind::Same, i++, j++});
            continue;
        }
        bool resynced = false;
        // The nearest match wins, and at equal distance an addition is preferred to a removal.
        // With A B C before and A X B C now, B meets X; one ahead in `now` is B again, so X is
        // Added and B and C match. The inner loops count `ahead` down to 0, so it is `resynced`
        // that ends the search.
        for (size_t ahead = 1; ahead <= kMatchLookAhead && !resynced; ++ahead) {
            if (j + ahead < m && same(i, j + ahead)) {
                for (; ahead > 0; --ahead) step({Kind::Added, i, j++});
                resynced = true;
            } else if (i + ahead < n && same(i + ahead, j)) {
                for (; ahead > 0; --ahead) step({Kind::Removed, i++, j});
                resynced = true;
            }
        }
        if (!resynced) step({Kind::Replaced, i++, j++});
    }
    // One list is used up by now, so at most one of these loops runs.
    for (; i < n; ++i) step({Kind::Removed, i, j});
    for (; j < m; ++j) step({Kind::Added, i, j});
}

}  // namespace engine
