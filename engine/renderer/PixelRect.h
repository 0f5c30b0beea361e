#pragma once

#include <algorithm>

namespace engine {

// A rectangle of framebuffer pixels, origin bottom-left as GL counts them. Empty when
// either side is 0 or less.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    long area() const { return empty() ? 0 : static_cast<long>(w) * h; }
    int right() const { return x + w; }
    int top() const { return y + h; }

    // The common part; empty when they do not overlap.
    PixelRect intersect(const PixelRect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(right(), o.right()), y1 = std::min(top(), o.top());
        return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    // The smallest rectangle holding both; an empty side counts as nothing.
    PixelRect unite(const PixelRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(right(), o.right()) - x0, std::max(top(), o.top()) - y0};
    }
    bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const PixelRect& o) const { return !(*this == o); }
};

}  // namespace engine
