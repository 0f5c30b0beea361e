#include "engine/renderer/ScreenBase.h"

#include <algorithm>

#include "engine/renderer/GL.h"
#include "engine/renderer/ItemMatch.h"

namespace engine {

namespace {

// Blending that reads the destination's alpha could see the picture's alpha where the
// screen (perhaps without alpha) has another.
bool readsOnlyColour(unsigned factor) {
    return factor != GL_DST_ALPHA && factor != GL_ONE_MINUS_DST_ALPHA && factor != GL_SRC_ALPHA_SATURATE;
}

bool holdable(const ScreenItem& item) {
    return item.isClear || (readsOnlyColour(item.blend.src) && readsOnlyColour(item.blend.dst));
}

// The rectangles of the items the picture does not hold, in the frame's order so far:
// an item above the picture's first ones may join it only where none of them lies. Past
// a few dozen rectangles (a close-up drawn in pieces), no further item is taken.
class Uncovered {
public:
    void add(const PixelRect& r) { _rects.push_back(r); }
    bool clear(const PixelRect& r) const {
        if (_rects.size() > kMostRects) return false;
        for (const PixelRect& u : _rects)
            if (u.overlaps(r)) return false;
        return true;
    }

private:
    static constexpr size_t kMostRects = 64;
    std::vector<PixelRect> _rects;
};

}  // namespace

void ScreenBase::follow(const std::vector<ScreenItem>& frame, const std::vector<ScreenItem>& previous,
                        const PixelRect& screen) {
    if (_held == 0) _stale = DamageRegion(screen);
    // Matched as the screen's comparison matches them: a piece more or less in the middle
    // of the picture's items leaves it stale only where that piece is. Outside the stale
    // rectangles, the matched held items put the same pixels as before.
    const size_t n = std::min(previous.size(), kMaxItems), m = std::min(frame.size(), kMaxItems);
    std::vector<uint32_t> ages(m, 0);
    std::vector<bool> above(m, false);
    const auto wasAbove = [&](size_t k) { return k < _above.size() && _above[k]; };
    size_t heldEnd = _held == 0 ? 0 : m;  // the frame's items the picture stands for
    bool ended = _held == 0;
    // After a step that took the previous frame's items up to `taken`: the picture's
    // items end where this frame stands once all of them are taken.
    const auto noteHeldEnd = [&](size_t taken, size_t now) {
        if (!ended && taken >= _held) {
            heldEnd = now;
            ended = true;
        }
    };
    matchItems(previous, n, frame, m, [&](const ItemStep& step) {
        const bool inPicture = !ended;
        switch (step.kind) {
            case ItemStep::Kind::Same:
                if (inPicture || wasAbove(step.before))
                    for (const PixelRect& r : frame[step.now].changed) _stale.add(r);
                above[step.now] = wasAbove(step.before);
                ages[step.now] =
                    std::min((step.before < _ages.size() ? _ages[step.before] : 0) + 1, kSettledFrames);
                noteHeldEnd(step.before + 1, step.now + 1);
                break;
            case ItemStep::Kind::Added:
                if (inPicture) _stale.add(frame[step.now].bounds);
                break;
            case ItemStep::Kind::Removed:
                if (step.before < _held || wasAbove(step.before)) _stale.add(previous[step.before].bounds);
                noteHeldEnd(step.before + 1, step.now);
                break;
            case ItemStep::Kind::Replaced:
                if (step.before < _held || wasAbove(step.before)) _stale.add(previous[step.before].bounds);
                if (inPicture) _stale.add(frame[step.now].bounds);
                noteHeldEnd(step.before + 1, step.now + 1);
                break;
        }
    });
    // Held items the previous frame did not have: nothing of the picture can be trusted.
    if (_held > n) _stale.add(screen);
    _ages.swap(ages);
    _held = std::min(heldEnd, m);
    _above.swap(above);
    for (size_t k = 0; k < _held; ++k) {
        if (!holdable(frame[k])) {
            drop();
            return;
        }
    }
    if (_held == 0) {
        _above.clear();
        return;
    }
    dropCovered(frame);
}

void ScreenBase::dropCovered(const std::vector<ScreenItem>& frame) {
    Uncovered uncovered;
    for (size_t k = _held; k < _above.size(); ++k) {
        if (_above[k] && uncovered.clear(frame[k].bounds)) continue;
        if (_above[k]) {
            _above[k] = false;
            _stale.add(frame[k].bounds);
        }
        uncovered.add(frame[k].bounds);
    }
}

size_t ScreenBase::settledItems(const std::vector<ScreenItem>& frame) const {
    size_t settled = 0;
    const size_t count = std::min(frame.size(), _ages.size());
    while (settled < count && _ages[settled] >= kSettledFrames && holdable(frame[settled])) ++settled;
    return settled;
}

std::vector<bool> ScreenBase::settledAbove(const std::vector<ScreenItem>& frame, size_t count) const {
    const size_t end = std::min(frame.size(), _ages.size());
    std::vector<bool> above(end, false);
    if (count == 0) return above;
    Uncovered uncovered;
    for (size_t k = count; k < end; ++k) {
        above[k] = _ages[k] >= kSettledFrames && holdable(frame[k]) && uncovered.clear(frame[k].bounds);
        if (!above[k]) uncovered.add(frame[k].bounds);
    }
    return above;
}

}  // namespace engine
