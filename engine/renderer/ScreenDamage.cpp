#include "engine/renderer/ScreenDamage.h"

#include "engine/renderer/ItemMatch.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

bool sameVertex(const V2F_C4B_T2F& a, const V2F_C4B_T2F& b) {
    return a.vertices.x == b.vertices.x && a.vertices.y == b.vertices.y && a.colors == b.colors &&
           a.texCoords.x == b.texCoords.x && a.texCoords.y == b.texCoords.y;
}

// Pixels one pass over both rectangles draws beyond two passes, one over each: the
// pixels neither needs, less those two passes would draw twice (negative for a pair
// that overlaps mostly, such as the pieces of a swaying figure).
long mergeWaste(const PixelRect& a, const PixelRect& b) {
    return a.unite(b).area() - a.area() - b.area();
}

// Merging costs less than a separate pass over the frame's items below this waste.
constexpr long kFreeWaste = 64 * 64;
// Beyond this share of the screen one full pass is cheaper than several partial ones.
constexpr double kMostOfScreen = 0.6;

}  // namespace

bool sameDrawing(const ScreenItem& a, const ScreenItem& b) {
    if (a.opaqueInputs || b.opaqueInputs) return false;
    if (a.isClear != b.isClear || a.clip != b.clip || a.bounds != b.bounds) return false;
    if (a.isClear) {
        return a.clearColor.r == b.clearColor.r && a.clearColor.g == b.clearColor.g &&
               a.clearColor.b == b.clearColor.b && a.clearColor.a == b.clearColor.a;
    }
    return a.texture == b.texture && a.state == b.state && a.stateVersion == b.stateVersion &&
           a.blend == b.blend && a.quadData.x == b.quadData.x && a.quadData.y == b.quadData.y &&
           sameVertex(a.quad.tl, b.quad.tl) && sameVertex(a.quad.bl, b.quad.bl) &&
           sameVertex(a.quad.tr, b.quad.tr) && sameVertex(a.quad.br, b.quad.br);
}

void DamageRegion::add(const PixelRect& rect) {
    const PixelRect r = rect.intersect(_screen);
    if (r.empty()) return;
    for (size_t i = 0; i < _rects.size(); ++i) {
        if (_rects[i].intersect(r) == r) return;
        if (mergeWaste(_rects[i], r) <= kFreeWaste) {
            _rects[i] = _rects[i].unite(r);
            mergeInto(i);
            return;
        }
    }
    _rects.push_back(r);
    if (_rects.size() <= kMaxRects) return;
    // Too many passes: merge the pair that wastes least.
    size_t bestA = 0, bestB = 1;
    long best = std::numeric_limits<long>::max();
    for (size_t a = 0; a < _rects.size(); ++a) {
        for (size_t b = a + 1; b < _rects.size(); ++b) {
            const long waste = mergeWaste(_rects[a], _rects[b]);
            if (waste < best) {
                best = waste;
                bestA = a;
                bestB = b;
            }
        }
    }
    _rects[bestA] = _rects[bestA].unite(_rects[bestB]);
    _rects.erase(_rects.begin() + static_cast<long>(bestB));
    mergeInto(bestA);
}

// A grown rectangle may now take others in cheaply: fold them in until none does.
void DamageRegion::mergeInto(size_t index) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t j = 0; j < _rects.size(); ++j) {
            if (j == index) continue;
            if (mergeWaste(_rects[index], _rects[j]) <= kFreeWaste) {
                _rects[index] = _rects[index].unite(_rects[j]);
                _rects.erase(_rects.begin() + static_cast<long>(j));
                if (j < index) --index;
                merged = true;
                break;
            }
        }
    }
}

void DamageRegion::dropInside(const PixelRect& area) {
    _rects.erase(std::remove_if(_rects.begin(), _rects.end(),
                                [&](const PixelRect& r) { return area.intersect(r) == r; }),
                 _rects.end());
}

std::vector<PixelRect> DamageRegion::rects() const {
    long total = 0;
    for (const PixelRect& r : _rects) total += r.area();
    if (total > static_cast<long>(kMostOfScreen * static_cast<double>(_screen.area()))) return {_screen};
    return _rects;
}

std::vector<PixelRect> ScreenDamage::compare(const std::vector<ScreenItem>& frame,
                                             const PixelRect& screen) const {
    DamageRegion region(screen);
    if (!_valid || screen != _screen) {
        region.addScreen();
        return region.rects();
    }
    // Items drawn the same in both frames are matched in order; every other item, in
    // either frame, changes the pixels under it. A pixel under matched items only sees
    // the same drawings in the same order, so it needs no redraw unless their texture
    // changed.
    matchItems(_previous, _previous.size(), frame, frame.size(), [&](const ItemStep& step) {
        switch (step.kind) {
            case ItemStep::Kind::Same:
                for (const PixelRect& r : frame[step.now].changed) region.add(r);
                break;
            case ItemStep::Kind::Added:
                region.add(frame[step.now].bounds);
                break;
            case ItemStep::Kind::Removed:
                region.add(_previous[step.before].bounds);
                break;
            case ItemStep::Kind::Replaced:
                region.add(_previous[step.before].bounds);
                region.add(frame[step.now].bounds);
                break;
        }
    });
    return region.rects();
}

void ScreenDamage::keep(std::vector<ScreenItem>& frame, const PixelRect& screen) {
    _previous.swap(frame);
    frame.clear();
    _screen = screen;
    _valid = true;
}

}  // namespace engine
