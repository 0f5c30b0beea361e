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

void ScreenBase::follow(const std::vector<ScreenItem>& frame, const std::vector<ScreenItem>& previous) {
    const size_t count = std::min(frame.size(), kMaxItems);
    _ages.resize(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const bool same =
            i < previous.size() && frame[i].changed.empty() && sameDrawing(frame[i], previous[i]);
        if (same) {
            _ages[i] = std::min(_ages[i] + 1, kSettledFrames);
        } else {
            _ages[i] = 0;
            if (i < _held) _held = 0;
        }
    }
    if (_held > count) _held = 0;
}

size_t ScreenBase::settledItems(const std::vector<ScreenItem>& frame) const {
    size_t settled = 0;
    const size_t count = std::min(frame.size(), _ages.size());
    while (settled < count && _ages[settled] >= kSettledFrames && holdable(frame[settled])) ++settled;
    return settled;
}

}  // namespace engine
