#include "engine/renderer/ScreenBase.h"

#include <algorithm>

#include "engine/renderer/GL.h"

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

}  // namespace

void ScreenBase::follow(const std::vector<ScreenItem>& frame, const std::vector<ScreenItem>& previous,
                        const PixelRect& screen) {
    if (_held == 0) _stale = DamageRegion(screen);
    // The items are matched in order as the screen's comparison matches them, skipping
    // over a few added or removed: a piece more or less in the middle of the picture's
    // items leaves it stale only where that piece is. Outside the stale rectangles, the
    // matched held items put the same pixels as before.
    const size_t n = std::min(previous.size(), kMaxItems), m = std::min(frame.size(), kMaxItems);
    std::vector<uint32_t> ages(m, 0);
    size_t i = 0, j = 0;
    size_t heldEnd = _held == 0 ? 0 : m;  // the frame's items the picture stands for
    bool ended = _held == 0;
    const auto noteHeldEnd = [&] {
        if (!ended && i >= _held) {
            heldEnd = j;
            ended = true;
        }
    };
    const auto removed = [&](size_t k) {
        if (k < _held) _stale.add(previous[k].bounds);
    };
    const auto added = [&](size_t k) {
        if (!ended) _stale.add(frame[k].bounds);
    };
    while (i < n && j < m) {
        if (sameDrawing(previous[i], frame[j])) {
            if (!ended)
                for (const PixelRect& r : frame[j].changed) _stale.add(r);
            ages[j] = std::min((i < _ages.size() ? _ages[i] : 0) + 1, kSettledFrames);
            ++i;
            ++j;
            noteHeldEnd();
            continue;
        }
        bool resynced = false;
        for (size_t ahead = 1; ahead <= ScreenDamage::kLookAhead && !resynced; ++ahead) {
            if (j + ahead < m && sameDrawing(previous[i], frame[j + ahead])) {
                for (; ahead > 0; --ahead) added(j++);
                resynced = true;
            } else if (i + ahead < n && sameDrawing(previous[i + ahead], frame[j])) {
                for (; ahead > 0; --ahead) removed(i++);
                noteHeldEnd();
                resynced = true;
            }
        }
        if (resynced) continue;
        removed(i);
        added(j);
        ++i;
        ++j;
        noteHeldEnd();
    }
    for (size_t k = i; k < _held; ++k) _stale.add(k < previous.size() ? previous[k].bounds : screen);
    if (!ended) heldEnd = j;
    _ages.swap(ages);
    _held = std::min(heldEnd, m);
    for (size_t k = 0; k < _held; ++k) {
        if (!holdable(frame[k])) {
            drop();
            break;
        }
    }
}

size_t ScreenBase::settledItems(const std::vector<ScreenItem>& frame) const {
    size_t settled = 0;
    const size_t count = std::min(frame.size(), _ages.size());
    while (settled < count && _ages[settled] >= kSettledFrames && holdable(frame[settled])) ++settled;
    return settled;
}

}  // namespace engine
