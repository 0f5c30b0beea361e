#include "engine/renderer/ItemMatch.h"

#include <algorithm>

namespace engine {

void matchItems(const std::vector<ScreenItem>& before, size_t beforeCount, const std::vector<ScreenItem>& now,
                size_t nowCount, const std::function<void(const ItemStep&)>& step) {
    using Kind = ItemStep::Kind;
    const size_t n = std::min(beforeCount, before.size()), m = std::min(nowCount, now.size());
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (sameDrawing(before[i], now[j])) {
            step({Kind::Same, i++, j++});
            continue;
        }
        bool resynced = false;
        for (size_t ahead = 1; ahead <= kMatchLookAhead && !resynced; ++ahead) {
            if (j + ahead < m && sameDrawing(before[i], now[j + ahead])) {
                for (; ahead > 0; --ahead) step({Kind::Added, i, j++});
                resynced = true;
            } else if (i + ahead < n && sameDrawing(before[i + ahead], now[j])) {
                for (; ahead > 0; --ahead) step({Kind::Removed, i++, j});
                resynced = true;
            }
        }
        if (!resynced) step({Kind::Replaced, i++, j++});
    }
    for (; i < n; ++i) step({Kind::Removed, i, j});
    for (; j < m; ++j) step({Kind::Added, i, j});
}

}  // namespace engine
